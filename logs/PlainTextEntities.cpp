#include "logs/PlainTextEntities.h"

namespace {

// U+00A0 to U+00FF in order: HTML names the whole upper half of Latin-1.
const wchar_t* const kLatin1Names[96] = {
    L"nbsp",   L"iexcl",  L"cent",   L"pound",  L"curren", L"yen",    L"brvbar", L"sect",
    L"uml",    L"copy",   L"ordf",   L"laquo",  L"not",    L"shy",    L"reg",    L"macr",
    L"deg",    L"plusmn", L"sup2",   L"sup3",   L"acute",  L"micro",  L"para",   L"middot",
    L"cedil",  L"sup1",   L"ordm",   L"raquo",  L"frac14", L"frac12", L"frac34", L"iquest",
    L"Agrave", L"Aacute", L"Acirc",  L"Atilde", L"Auml",   L"Aring",  L"AElig",  L"Ccedil",
    L"Egrave", L"Eacute", L"Ecirc",  L"Euml",   L"Igrave", L"Iacute", L"Icirc",  L"Iuml",
    L"ETH",    L"Ntilde", L"Ograve", L"Oacute", L"Ocirc",  L"Otilde", L"Ouml",   L"times",
    L"Oslash", L"Ugrave", L"Uacute", L"Ucirc",  L"Uuml",   L"Yacute", L"THORN",  L"szlig",
    L"agrave", L"aacute", L"acirc",  L"atilde", L"auml",   L"aring",  L"aelig",  L"ccedil",
    L"egrave", L"eacute", L"ecirc",  L"euml",   L"igrave", L"iacute", L"icirc",  L"iuml",
    L"eth",    L"ntilde", L"ograve", L"oacute", L"ocirc",  L"otilde", L"ouml",   L"divide",
    L"oslash", L"ugrave", L"uacute", L"ucirc",  L"uuml",   L"yacute", L"thorn",  L"yuml",
};

struct NamedCharacter {
    const wchar_t* name;
    uint16_t code;
};

const NamedCharacter kOtherNames[] = {
    {L"amp", '&'},        {L"lt", '<'},         {L"gt", '>'},         {L"quot", '"'},
    {L"apos", '\''},      {L"OElig", 0x0152},   {L"oelig", 0x0153},   {L"Scaron", 0x0160},
    {L"scaron", 0x0161},  {L"Yuml", 0x0178},    {L"fnof", 0x0192},    {L"circ", 0x02C6},
    {L"tilde", 0x02DC},   {L"ensp", 0x2002},    {L"emsp", 0x2003},    {L"thinsp", 0x2009},
    {L"zwnj", 0x200C},    {L"zwj", 0x200D},     {L"lrm", 0x200E},     {L"rlm", 0x200F},
    {L"ndash", 0x2013},   {L"mdash", 0x2014},   {L"lsquo", 0x2018},   {L"rsquo", 0x2019},
    {L"sbquo", 0x201A},   {L"ldquo", 0x201C},   {L"rdquo", 0x201D},   {L"bdquo", 0x201E},
    {L"dagger", 0x2020},  {L"Dagger", 0x2021},  {L"bull", 0x2022},    {L"hellip", 0x2026},
    {L"permil", 0x2030},  {L"prime", 0x2032},   {L"Prime", 0x2033},   {L"lsaquo", 0x2039},
    {L"rsaquo", 0x203A},  {L"oline", 0x203E},   {L"frasl", 0x2044},   {L"euro", 0x20AC},
    {L"trade", 0x2122},   {L"larr", 0x2190},    {L"uarr", 0x2191},    {L"rarr", 0x2192},
    {L"darr", 0x2193},    {L"harr", 0x2194},    {L"minus", 0x2212},   {L"hearts", 0x2665},
};

// The longest name above is six letters; a longer run of letters names nothing known.
constexpr int kMaxNameLength = 8;
constexpr int kMaxReferenceDigits = 8;

bool SameName(const wchar_t* text, int length, const wchar_t* name) {
    int i = 0;
    for (; i < length && name[i]; i++) {
        if (text[i] != name[i])
            return false;
    }
    return i == length && !name[i];
}

bool IsNameUnit(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

uint32_t LookUpName(const wchar_t* name, int length) {
    // A reader wants the space that a non-breaking space shows, not a character that a search for
    // a space would miss.
    if (SameName(name, length, L"nbsp"))
        return L' ';
    for (int i = 0; i < 96; i++) {
        if (SameName(name, length, kLatin1Names[i]))
            return 0xA0 + static_cast<uint32_t>(i);
    }
    for (const NamedCharacter& entity : kOtherNames) {
        if (SameName(name, length, entity.name))
            return entity.code;
    }
    return 0;
}

int DigitValue(wchar_t c, bool hex) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (hex && c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (hex && c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

int ReadNumericReference(const wchar_t* text, const wchar_t* end, uint32_t& code) {
    const wchar_t* at = text + 1;
    bool hex = at < end && (*at == L'x' || *at == L'X');
    if (hex)
        at++;
    const wchar_t* digits = at;
    code = 0;
    for (int digit; at < end && at - digits < kMaxReferenceDigits && (digit = DigitValue(*at, hex)) >= 0;
         at++)
        code = code * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    if (at == digits || at >= end || *at != L';' || code == 0 || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return static_cast<int>(at + 1 - text);
}

} // namespace

int ReadCharacterReference(const wchar_t* text, const wchar_t* end, uint32_t& code) {
    if (text >= end)
        return 0;
    if (*text == L'#')
        return ReadNumericReference(text, end, code);
    int length = 0;
    while (text + length < end && length <= kMaxNameLength && IsNameUnit(text[length]))
        length++;
    if (length == 0 || length > kMaxNameLength || text + length >= end || text[length] != L';')
        return 0;
    code = LookUpName(text, length);
    return code ? length + 1 : 0;
}
