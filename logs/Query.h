// The query language of the search box and of "/query": blank-separated terms that must all
// match, "A OR B" (tighter than the blank), "( ... )" groups, "-" before a term or a group to
// exclude it; a term is a word, a "phrase" or field:value with the fields from:, chat:, type: and
// date:. ParseQuery turns the text into a postfix program over its terms (QueryMatch.h runs it),
// so that neither the parse of a deeply nested query nor its evaluation recurses per level.
#pragma once

#include <cstdint>

enum class QueryField : uint8_t { Any, From, Chat, Type, Date };

// What a term asks for. Texts are folded (QueryFold.h).
struct QueryTerm {
    QueryField field = QueryField::Any;
    int textStart = 0; // the folded value in Query::texts
    int textLength = 0;
    unsigned typeMask = 0; // type: bit (1 << ActionType)
    // date: the whole days asked for, as day numbers (days since 1 January 1601); either end
    // open with kOpenDay.
    int32_t firstDay = 0;
    int32_t lastDay = 0;
};

constexpr int32_t kOpenDay = -1;

enum class QueryOp : uint8_t {
    Term, // pushes whether term matches
    All,  // pushes true (an empty query or group)
    And,  // pops count values, pushes whether all hold
    Or,   // pops count values, pushes whether one holds
    Not,  // inverts the top value
};

struct QueryStep {
    QueryOp op;
    int value; // Term: the term's index; And and Or: the count of operands
};

constexpr int kQueryErrorSize = 128; // the term an error names, cut to fit

struct Query {
    QueryTerm* terms = nullptr;
    int termCount = 0;
    QueryStep* steps = nullptr;
    int stepCount = 0;
    wchar_t* texts = nullptr; // the folded values end to end
    int textLength = 0;
    // A date: value that is no date: the query matches nothing and names the term.
    bool failed = false;
    wchar_t failedTerm[kQueryErrorSize] = {};
};

// Parses length units of text; false only when there is no memory for the result. Whatever the
// text holds, the result is a query: what the language cannot read is taken as words.
bool ParseQuery(const wchar_t* text, int length, Query& query);
void FreeQuery(Query& query);
// True when the query holds no term at all (only blanks, lone "-", stray parentheses).
bool IsEmptyQuery(const Query& query);
// True when a term asks for a date, whose days depend on local time or GMT.
bool HasDateTerm(const Query& query);

// The day number of a calendar date, and a date: value's days; false when it is no date.
// Accepted: YYYY, YYYY-MM, YYYY-MM-DD, and A..B of those with either side left out.
int32_t DayNumber(int year, int month, int day);
bool ParseDateRange(const wchar_t* value, int length, int32_t& firstDay, int32_t& lastDay);
