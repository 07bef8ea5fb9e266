// The parse of a query: the text becomes tokens first (so that "OR" can look at both of its
// neighbours), then a recursive descent emits the postfix program. Nesting deeper than
// kMaxDepth is read as if its parentheses were not there, which keeps the stack small whatever the
// text; runs of "-" are counted rather than recursed.
#include "logs/Query.h"

#include <cstdlib>
#include <cwchar>

#include "logs/LogItem.h"
#include "logs/QueryFold.h"

#include "common/BoundedText.h" // after the system headers, whose unbounded functions it bans

namespace {

constexpr int kMaxDepth = 1024;

enum class TokenKind : uint8_t { Term, Open, Close, Not, Or };

struct Token {
    TokenKind kind;
    bool phrase;      // a quoted text: never an operator or a field
    QueryField field; // Term: the field its value is for
    int start;        // the whole token in the text
    int length;
    int valueStart; // Term: the value without field name and quotes
    int valueLength;
};

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x3000; // ideographic space
}

bool EndsWord(wchar_t c) {
    return IsBlank(c) || c == L'(' || c == L')' || c == L'"';
}

bool SameAsciiNoCase(const wchar_t* text, int length, const wchar_t* word) {
    int i = 0;
    for (; i < length && word[i]; i++) {
        wchar_t c = text[i];
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c + (L'a' - L'A'));
        if (c != word[i])
            return false;
    }
    return i == length && word[i] == L'\0';
}

struct FieldName {
    const wchar_t* name;
    QueryField field;
};

const FieldName kFields[] = {
    {L"from", QueryField::From},
    {L"chat", QueryField::Chat},
    {L"type", QueryField::Type},
    {L"date", QueryField::Date},
};

// The field a word names before its first colon; Any when the language does not know it.
QueryField FieldOf(const wchar_t* word, int length, int& nameLength) {
    nameLength = 0;
    for (int i = 0; i < length; i++) {
        if (word[i] != L':')
            continue;
        for (const FieldName& known : kFields) {
            if (SameAsciiNoCase(word, i, known.name)) {
                nameLength = i + 1;
                return known.field;
            }
        }
        return QueryField::Any;
    }
    return QueryField::Any;
}

// A phrase from its opening quote at position to the closing one or the end of the text.
int ReadPhrase(const wchar_t* text, int length, int position, int& valueStart, int& valueLength) {
    valueStart = position + 1;
    int end = valueStart;
    while (end < length && text[end] != L'"')
        end++;
    valueLength = end - valueStart;
    return end < length ? end + 1 : end;
}

int Tokenize(const wchar_t* text, int length, Token* tokens) {
    int count = 0;
    int i = 0;
    while (i < length) {
        wchar_t c = text[i];
        if (IsBlank(c)) {
            i++;
            continue;
        }
        Token token = {};
        token.start = i;
        token.field = QueryField::Any;
        if (c == L'(' || c == L')') {
            token.kind = c == L'(' ? TokenKind::Open : TokenKind::Close;
            token.length = 1;
            i++;
        } else if (c == L'-') {
            // A "-" before nothing excludes nothing.
            i++;
            if (i >= length || IsBlank(text[i]))
                continue;
            token.kind = TokenKind::Not;
            token.length = 1;
        } else if (c == L'"') {
            token.kind = TokenKind::Term;
            token.phrase = true;
            i = ReadPhrase(text, length, i, token.valueStart, token.valueLength);
            token.length = i - token.start;
        } else {
            int end = i;
            while (end < length && !EndsWord(text[end]))
                end++;
            token.kind = TokenKind::Term;
            int nameLength = 0;
            token.field = FieldOf(text + i, end - i, nameLength);
            token.valueStart = i + nameLength;
            token.valueLength = end - token.valueStart;
            // field:"a phrase"
            if (token.field != QueryField::Any && token.valueLength == 0 && end < length &&
                text[end] == L'"') {
                end = ReadPhrase(text, length, end, token.valueStart, token.valueLength);
                token.phrase = true;
            }
            i = end;
            token.length = end - token.start;
        }
        tokens[count++] = token;
    }
    // "OR" is the operator only between two operands; at either end, or beside another operator,
    // it is the word.
    for (int k = 0; k < count; k++) {
        Token& token = tokens[k];
        bool orWord = token.kind == TokenKind::Term && !token.phrase && token.field == QueryField::Any &&
                      token.length == 2 && text[token.start] == L'O' && text[token.start + 1] == L'R';
        if (!orWord || k == 0 || k + 1 == count)
            continue;
        TokenKind before = tokens[k - 1].kind;
        TokenKind after = tokens[k + 1].kind;
        if ((before == TokenKind::Term || before == TokenKind::Close) &&
            (after == TokenKind::Term || after == TokenKind::Open || after == TokenKind::Not))
            token.kind = TokenKind::Or;
    }
    return count;
}

struct Parser {
    const wchar_t* text;
    const Token* tokens;
    int count;
    int position = 0;
    int ignoredOpens = 0; // parentheses beyond kMaxDepth, whose closing ones are passed over too
    Query* query;
    unsigned typeBits = 0;

    void Emit(QueryOp op, int value) {
        query->steps[query->stepCount].op = op;
        query->steps[query->stepCount].value = value;
        query->stepCount++;
    }

    void EmitTerm(const Token& token);
    bool ParseUnary(int depth);
    bool ParsePrimary(int depth);
    bool ParseOr(int depth);
    void ParseSequence(int depth);
};

unsigned TypeMaskOf(const wchar_t* value, int length) {
    struct TypeName {
        const wchar_t* name;
        unsigned mask;
    };
    static const TypeName kTypes[] = {
        {L"call", (1u << IncomingCall) | (1u << OutgoingCall)},
        {L"\x7535\x8BDD", (1u << IncomingCall) | (1u << OutgoingCall)}, // 电话
        {L"chat", 1u << ChatMessage},
        {L"\x804A\x5929", 1u << ChatMessage}, // 聊天
        {L"file", (1u << SendFile) | (1u << ReceiveFile)},
        {L"\x6587\x4EF6", (1u << SendFile) | (1u << ReceiveFile)}, // 文件
    };
    for (const TypeName& type : kTypes) {
        if (SameAsciiNoCase(value, length, type.name))
            return type.mask;
    }
    return 0;
}

void Parser::EmitTerm(const Token& token) {
    QueryTerm& term = query->terms[query->termCount];
    term = QueryTerm();
    term.field = token.field;
    const wchar_t* value = text + token.valueStart;
    if (token.field == QueryField::Type) {
        // An empty value asks for nothing yet: every type.
        term.typeMask = token.valueLength == 0 ? ~0u : TypeMaskOf(value, token.valueLength);
    } else if (token.field == QueryField::Date) {
        term.firstDay = kOpenDay;
        term.lastDay = kOpenDay;
        if (token.valueLength > 0 && !ParseDateRange(value, token.valueLength, term.firstDay, term.lastDay) &&
            !query->failed) {
            query->failed = true;
            int length = token.length < kQueryErrorSize ? token.length : kQueryErrorSize - 1;
            wmemcpy(query->failedTerm, text + token.start, static_cast<size_t>(length));
            query->failedTerm[length] = L'\0';
        }
    } else {
        term.textStart = query->textLength;
        term.textLength = token.valueLength;
        FoldText(value, token.valueLength, query->texts + query->textLength);
        query->textLength += token.valueLength;
    }
    Emit(QueryOp::Term, query->termCount++);
}

bool Parser::ParsePrimary(int depth) {
    if (position >= count)
        return false;
    const Token& token = tokens[position];
    if (token.kind == TokenKind::Term) {
        position++;
        EmitTerm(token);
        return true;
    }
    if (token.kind == TokenKind::Open) {
        position++;
        ParseSequence(depth + 1);
        return true;
    }
    return false;
}

bool Parser::ParseUnary(int depth) {
    int nots = 0;
    while (position < count) {
        TokenKind kind = tokens[position].kind;
        if (kind == TokenKind::Not) {
            nots++;
        } else if (kind == TokenKind::Open && depth + 1 > kMaxDepth) {
            ignoredOpens++;
        } else {
            break;
        }
        position++;
    }
    if (!ParsePrimary(depth))
        return false;
    if (nots & 1)
        Emit(QueryOp::Not, 0);
    return true;
}

bool Parser::ParseOr(int depth) {
    if (!ParseUnary(depth))
        return false;
    int operands = 1;
    while (position < count && tokens[position].kind == TokenKind::Or) {
        position++;
        if (ParseUnary(depth))
            operands++;
    }
    if (operands > 1)
        Emit(QueryOp::Or, operands);
    return true;
}

// Terms up to the ")" that closes this level (depth > 0) or the end; an unclosed "(" closes at
// the end, a ")" without its "(" is passed over.
void Parser::ParseSequence(int depth) {
    int operands = 0;
    while (position < count) {
        if (tokens[position].kind == TokenKind::Close) {
            position++;
            if (ignoredOpens > 0) {
                ignoredOpens--;
                continue;
            }
            if (depth > 0)
                break;
            continue;
        }
        int before = position;
        if (ParseOr(depth))
            operands++;
        else if (position == before)
            position++;
    }
    if (operands == 0)
        Emit(QueryOp::All, 0);
    else if (operands > 1)
        Emit(QueryOp::And, operands);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Digits only, exactly count of them.
bool ReadNumber(const wchar_t* text, int count, int& number) {
    number = 0;
    for (int i = 0; i < count; i++) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        number = number * 10 + (text[i] - L'0');
    }
    return true;
}

// One side of a range: its first and last day.
bool ParseDatePart(const wchar_t* text, int length, int32_t& first, int32_t& last) {
    int year = 0, month = 0, day = 0;
    if (length != 4 && length != 7 && length != 10)
        return false;
    if (!ReadNumber(text, 4, year) || year < 1601)
        return false;
    if (length == 4) {
        first = DayNumber(year, 1, 1);
        last = DayNumber(year + 1, 1, 1) - 1;
        return true;
    }
    if (text[4] != L'-' || !ReadNumber(text + 5, 2, month) || month < 1 || month > 12)
        return false;
    if (length == 7) {
        first = DayNumber(year, month, 1);
        last = first + DaysInMonth(year, month) - 1;
        return true;
    }
    if (text[7] != L'-' || !ReadNumber(text + 8, 2, day) || day < 1 || day > DaysInMonth(year, month))
        return false;
    first = last = DayNumber(year, month, day);
    return true;
}

} // namespace

int32_t DayNumber(int year, int month, int day) {
    // Days from 1 January 1601 by whole years, then months, in the Gregorian calendar.
    int y = year - 1601;
    int32_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; m++)
        days += DaysInMonth(year, m);
    return days + day - 1;
}

bool ParseDateRange(const wchar_t* value, int length, int32_t& firstDay, int32_t& lastDay) {
    firstDay = lastDay = kOpenDay;
    int dots = -1;
    for (int i = 0; i + 1 < length; i++) {
        if (value[i] == L'.' && value[i + 1] == L'.') {
            dots = i;
            break;
        }
    }
    int32_t first = 0, last = 0;
    if (dots < 0) {
        if (!ParseDatePart(value, length, first, last))
            return false;
        firstDay = first;
        lastDay = last;
        return true;
    }
    int afterLength = length - dots - 2;
    if (dots > 0) {
        if (!ParseDatePart(value, dots, first, last))
            return false;
        firstDay = first;
    }
    if (afterLength > 0) {
        if (!ParseDatePart(value + dots + 2, afterLength, first, last))
            return false;
        lastDay = last;
    }
    return true;
}

bool ParseQuery(const wchar_t* text, int length, Query& query) {
    FreeQuery(query);
    if (length < 0)
        length = 0;
    size_t room = static_cast<size_t>(length) + 1;
    auto* tokens = static_cast<Token*>(std::malloc(sizeof(Token) * room));
    query.terms = static_cast<QueryTerm*>(std::malloc(sizeof(QueryTerm) * room));
    // Every token emits at most one step, every level one more, and the whole query one.
    query.steps = static_cast<QueryStep*>(std::malloc(sizeof(QueryStep) * (2 * room + 1)));
    query.texts = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * room));
    if (!tokens || !query.terms || !query.steps || !query.texts) {
        std::free(tokens);
        FreeQuery(query);
        return false;
    }
    Parser parser;
    parser.text = text;
    parser.tokens = tokens;
    parser.count = Tokenize(text, length, tokens);
    parser.query = &query;
    parser.ParseSequence(0);
    std::free(tokens);
    return true;
}

void FreeQuery(Query& query) {
    std::free(query.terms);
    std::free(query.steps);
    std::free(query.texts);
    query = Query();
}

bool IsEmptyQuery(const Query& query) {
    return query.termCount == 0 && !query.failed;
}

bool HasDateTerm(const Query& query) {
    for (int i = 0; i < query.termCount; i++) {
        if (query.terms[i].field == QueryField::Date)
            return true;
    }
    return false;
}
