#include "logs/QueryMatch.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>

#include "logs/Conversation.h"
#include "logs/LogItem.h"
#include "logs/LogRow.h"
#include "logs/StringPool.h"
#include "report/ReportListView.h"

namespace {

constexpr uint64_t kDayUnits = 864000000000ull; // 100 ns units in a day
constexpr int kFirstShownYear = 1986;           // earlier years show no time in the list
constexpr int kPollEvery = 16384;               // rows between two looks at the stop check

// What a term is for each row: a table of answers per pool index for the text terms, the UTC
// bounds for a date.
struct PreparedTerm {
    QueryField field;
    bool all;               // an empty text: every row
    unsigned char* answers; // per pool index, or null; owned unless shared
    bool owned;
    int answerCount;
    unsigned typeMask;
    uint64_t from, to; // date: UTC times from <= t < to
};

bool Found(const PreparedTerm& term, int32_t index, unsigned char where) {
    return index >= 0 && index < term.answerCount && (term.answers[index] & where);
}

bool TermMatches(const PreparedTerm& term, const LogRow& row) {
    switch (term.field) {
    case QueryField::Any:
        return term.all || Found(term, row.userName, kFoundInText) ||
               Found(term, row.displayName, kFoundInText) || Found(term, row.chatMessage, kFoundInPlain) ||
               Found(term, row.fileName, kFoundInText);
    case QueryField::From:
        return term.all || Found(term, row.userName, kFoundInText) ||
               Found(term, row.displayName, kFoundInText);
    case QueryField::Chat:
        // As conversations are grouped: a chat by its chat id, a call or a transfer by the user
        // (an archive's file by the chat it was sent in).
        return term.all || Found(term, ConversationOf(row).byChat ? row.chatId : row.userName, kFoundInText);
    case QueryField::Type:
        return row.actionType >= 0 && row.actionType < 32 && (term.typeMask & (1u << row.actionType));
    case QueryField::Date: {
        uint64_t time = FileTimeValue(row.actionTime);
        return time >= term.from && time < term.to;
    }
    }
    return false;
}

// The offset the list adds to a UTC time to show it in local time: the one in force now, as the
// list's own conversion applies it to every time.
int64_t LocalOffset() {
    FILETIME now, local;
    GetSystemTimeAsFileTime(&now);
    if (!FileTimeToLocalFileTime(&now, &local))
        return 0;
    return static_cast<int64_t>(FileTimeValue(local) - FileTimeValue(now));
}

uint64_t ShownDayToUtc(int32_t day, int64_t offset) {
    int64_t value = static_cast<int64_t>(static_cast<uint64_t>(day) * kDayUnits) - offset;
    return value < 0 ? 0 : static_cast<uint64_t>(value);
}

void PrepareDate(PreparedTerm& prepared, const QueryTerm& term, int64_t offset) {
    int32_t firstShown = DayNumber(kFirstShownYear, 1, 1);
    int32_t first = term.firstDay == kOpenDay || term.firstDay < firstShown ? firstShown : term.firstDay;
    prepared.from = ShownDayToUtc(first, offset);
    // A zero time is no time: it never matches.
    if (prepared.from == 0)
        prepared.from = 1;
    prepared.to = term.lastDay == kOpenDay ? ~0ull : ShownDayToUtc(term.lastDay + 1, offset);
}

void FreeKept(QuerySearch& search) {
    for (int i = 0; i < search.keptCount; i++) {
        std::free(search.kept[i].text);
        std::free(search.kept[i].entries);
        search.kept[i] = KeptTerm();
    }
    search.keptCount = 0;
}

// The kept term whose entries hold every entry the new term can find: the same field (or a
// broader one) and a text that the new text contains.
const KeptTerm* Narrowable(const QuerySearch& search, QueryField field, const wchar_t* text, int length) {
    const KeptTerm* best = nullptr;
    for (int i = 0; i < search.keptCount; i++) {
        const KeptTerm& kept = search.kept[i];
        bool covers = kept.field == field || kept.field == QueryField::Any;
        if (!covers || kept.length > length || kept.length == 0)
            continue;
        bool inside = false;
        for (int at = 0; at + kept.length <= length && !inside; at++)
            inside = std::wmemcmp(text + at, kept.text, static_cast<size_t>(kept.length)) == 0;
        if (inside && (!best || kept.entryCount < best->entryCount))
            best = &kept;
    }
    return best;
}

struct TermTables {
    PreparedTerm* terms = nullptr;
    int count = 0;
    KeptTerm next[kKeptTerms];
    int nextCount = 0;

    void Free() {
        for (int i = 0; i < count; i++) {
            if (terms[i].owned)
                std::free(terms[i].answers);
        }
        std::free(terms);
        for (int i = 0; i < nextCount; i++) {
            std::free(next[i].text);
            std::free(next[i].entries);
        }
        terms = nullptr;
        count = nextCount = 0;
    }
};

QueryRun PrepareTextTerm(QuerySearch& search, const Query& query, int index, TermTables& tables,
                         QueryStopCheck stop, void* context) {
    const QueryTerm& term = query.terms[index];
    PreparedTerm& prepared = tables.terms[index];
    const wchar_t* text = query.texts + term.textStart;
    if (term.textLength == 0) {
        prepared.all = true;
        return QueryRun::Done;
    }
    // The same text in the same field earlier in this query: the same answers.
    for (int j = 0; j < index; j++) {
        const QueryTerm& other = query.terms[j];
        if (other.field == term.field && tables.terms[j].answers && other.textLength == term.textLength &&
            std::wmemcmp(query.texts + other.textStart, text, static_cast<size_t>(term.textLength)) == 0) {
            prepared.answers = tables.terms[j].answers;
            prepared.answerCount = tables.terms[j].answerCount;
            return QueryRun::Done;
        }
    }
    const QueryCorpus& corpus = search.corpus;
    int poolCount = StringPool::Count();
    prepared.answers = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(poolCount) + 1, 1));
    prepared.owned = true;
    prepared.answerCount = poolCount;
    const KeptTerm* narrow = Narrowable(search, term.field, text, term.textLength);
    int room = narrow ? narrow->entryCount : corpus.entryCount;
    int* found = static_cast<int*>(std::malloc(sizeof(int) * (static_cast<size_t>(room) + 1)));
    if (!prepared.answers || !found) {
        std::free(found);
        return QueryRun::NoMemory;
    }
    bool plainToo = term.field == QueryField::Any;
    int count = SearchCorpus(corpus, text, term.textLength, plainToo, narrow ? narrow->entries : nullptr,
                             narrow ? narrow->entryCount : 0, found, stop, context);
    if (count < 0) {
        std::free(found);
        return QueryRun::Stopped;
    }
    for (int k = 0; k < count; k++) {
        int entry = found[k];
        int pool = corpus.pools[entry];
        if (pool >= 0 && pool < poolCount)
            prepared.answers[pool] |= corpus.plain[entry] ? kFoundInPlain : kFoundInText;
    }
    // Kept for the next query; a term beyond the room is searched in full next time.
    if (tables.nextCount < kKeptTerms) {
        KeptTerm& kept = tables.next[tables.nextCount];
        kept.text =
            static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * static_cast<size_t>(term.textLength)));
        if (kept.text) {
            std::wmemcpy(kept.text, text, static_cast<size_t>(term.textLength));
            kept.length = term.textLength;
            kept.field = term.field;
            kept.entries = found;
            kept.entryCount = count;
            tables.nextCount++;
            return QueryRun::Done;
        }
    }
    std::free(found);
    return QueryRun::Done;
}

// Runs the program over each row (store indexes in rows, or 0 .. count - 1 without them) and
// keeps those it answers true for; stack holds a value per step.
QueryRun KeepMatchingRows(const Query& query, const TermTables& tables, ReportListView& list, const int* rows,
                          int count, int* out, int& outCount, bool* stack, QueryStopCheck stop,
                          void* context) {
    for (int r = 0; r < count; r++) {
        if (stop && r % kPollEvery == kPollEvery - 1 && stop(context))
            return QueryRun::Stopped;
        int index = rows ? rows[r] : r;
        const auto& row = *static_cast<const LogRow*>(list.GetItemAt(index));
        int top = 0;
        for (int s = 0; s < query.stepCount; s++) {
            const QueryStep& step = query.steps[s];
            switch (step.op) {
            case QueryOp::Term:
                stack[top++] = TermMatches(tables.terms[step.value], row);
                break;
            case QueryOp::All:
                stack[top++] = true;
                break;
            case QueryOp::Not:
                stack[top - 1] = !stack[top - 1];
                break;
            case QueryOp::And:
            case QueryOp::Or: {
                bool any = false;
                bool all = true;
                for (int k = top - step.value; k < top; k++) {
                    any = any || stack[k];
                    all = all && stack[k];
                }
                top -= step.value;
                stack[top++] = step.op == QueryOp::And ? all : any;
                break;
            }
            }
        }
        if (top > 0 && stack[top - 1])
            out[outCount++] = index;
    }
    return QueryRun::Done;
}

} // namespace

void FreeQuerySearch(QuerySearch& search) {
    FreeKept(search);
    FreeCorpus(search.corpus);
    search.keptGeneration = -1;
}

QueryRun FilterQueryRows(QuerySearch& search, const Query& query, ReportListView& list, const int* rows,
                         int count, bool inGmt, int* out, int& outCount, QueryStopCheck stop, void* context) {
    outCount = 0;
    if (query.failed)
        return QueryRun::Done;
    bool needsTexts = false;
    for (int i = 0; i < query.termCount; i++) {
        QueryField field = query.terms[i].field;
        if (field != QueryField::Type && field != QueryField::Date && query.terms[i].textLength > 0)
            needsTexts = true;
    }
    // A build that gave way keeps what it has folded so far.
    if (needsTexts && !PrepareCorpus(search.corpus, list, stop, context))
        return search.corpus.uses ? QueryRun::Stopped : QueryRun::NoMemory;
    // Entries kept from another load point at other texts.
    if (search.keptGeneration != search.corpus.generation) {
        FreeKept(search);
        search.keptGeneration = search.corpus.generation;
    }

    TermTables tables;
    tables.terms = static_cast<PreparedTerm*>(
        std::calloc(static_cast<size_t>(query.termCount) + 1, sizeof(PreparedTerm)));
    auto* stack = static_cast<bool*>(std::malloc(sizeof(bool) * (static_cast<size_t>(query.stepCount) + 1)));
    if (!tables.terms || !stack) {
        std::free(tables.terms);
        std::free(stack);
        return QueryRun::NoMemory;
    }
    tables.count = query.termCount;
    int64_t offset = inGmt ? 0 : LocalOffset();
    QueryRun run = QueryRun::Done;
    for (int i = 0; i < query.termCount && run == QueryRun::Done; i++) {
        PreparedTerm& prepared = tables.terms[i];
        const QueryTerm& term = query.terms[i];
        prepared.field = term.field;
        prepared.typeMask = term.typeMask;
        if (term.field == QueryField::Date)
            PrepareDate(prepared, term, offset);
        else if (term.field != QueryField::Type)
            run = PrepareTextTerm(search, query, i, tables, stop, context);
    }
    if (run == QueryRun::Done) {
        // The search is complete: its entries replace those of the last query.
        FreeKept(search);
        for (int i = 0; i < tables.nextCount; i++)
            search.kept[i] = tables.next[i];
        search.keptCount = tables.nextCount;
        tables.nextCount = 0;
    }
    if (run == QueryRun::Done)
        run = KeepMatchingRows(query, tables, list, rows, count, out, outCount, stack, stop, context);
    std::free(stack);
    tables.Free();
    return run;
}

namespace {

struct OnceSearch {
    const Query* query;
    TermTables* tables;
};

// Every text term looks at the text: a found one marks its pool index.
void AnswerTerms(int poolIndex, bool plain, const wchar_t* folded, int length, void* context) {
    auto* once = static_cast<OnceSearch*>(context);
    const Query& query = *once->query;
    for (int i = 0; i < query.termCount; i++) {
        const QueryTerm& term = query.terms[i];
        PreparedTerm& prepared = once->tables->terms[i];
        if (!prepared.answers || (plain && term.field != QueryField::Any) ||
            poolIndex >= prepared.answerCount)
            continue;
        if (HoldsFolded(folded, static_cast<size_t>(length), query.texts + term.textStart, term.textLength))
            prepared.answers[poolIndex] |= plain ? kFoundInPlain : kFoundInText;
    }
}

} // namespace

QueryRun FilterStoredRowsOnce(const Query& query, ReportListView& list, bool inGmt, int* out, int& outCount) {
    outCount = 0;
    if (query.failed)
        return QueryRun::Done;
    TermTables tables;
    tables.terms = static_cast<PreparedTerm*>(
        std::calloc(static_cast<size_t>(query.termCount) + 1, sizeof(PreparedTerm)));
    auto* stack = static_cast<bool*>(std::malloc(sizeof(bool) * (static_cast<size_t>(query.stepCount) + 1)));
    bool ok = tables.terms && stack;
    if (ok)
        tables.count = query.termCount;
    int64_t offset = inGmt ? 0 : LocalOffset();
    int poolCount = StringPool::Count();
    bool needsTexts = false;
    for (int i = 0; ok && i < query.termCount; i++) {
        PreparedTerm& prepared = tables.terms[i];
        const QueryTerm& term = query.terms[i];
        prepared.field = term.field;
        prepared.typeMask = term.typeMask;
        if (term.field == QueryField::Date) {
            PrepareDate(prepared, term, offset);
        } else if (term.field != QueryField::Type) {
            prepared.all = term.textLength == 0;
            if (prepared.all)
                continue;
            prepared.answers =
                static_cast<unsigned char*>(std::calloc(static_cast<size_t>(poolCount) + 1, 1));
            prepared.owned = true;
            prepared.answerCount = poolCount;
            ok = prepared.answers != nullptr;
            needsTexts = true;
        }
    }
    OnceSearch once = {&query, &tables};
    if (ok && needsTexts)
        ok = VisitFoldedTexts(list, AnswerTerms, &once);
    QueryRun run = ok ? KeepMatchingRows(query, tables, list, nullptr, list.itemCount, out, outCount, stack,
                                         nullptr, nullptr)
                      : QueryRun::NoMemory;
    std::free(stack);
    if (tables.terms)
        tables.Free();
    return run;
}
