// "/query TEXT" and "/queryfile FILE" beside an export switch: only the entries the query keeps
// are exported. The command line's own splitter drops double quotes, so a query with phrases
// comes from a file (UTF-8, with or without its byte-order mark).
#pragma once

#include "common/TextBuffer.h"

struct ArgumentList;
class LogListView;

constexpr wchar_t kQuerySwitch[] = L"/query";
constexpr wchar_t kQueryFileSwitch[] = L"/queryfile";

enum class QueryArgument { None, Given, Failed };

// The query the arguments give, into text; Failed when its file cannot be read (the system's
// error code is then the last error).
QueryArgument ReadQueryArgument(const ArgumentList& arguments, TextBuffer& text);
// Keeps, in load order, only the stored entries the query text keeps; false when it names a
// term that is no date (an error box without owner says which) or there is no memory.
bool CheckQueryText(const TextBuffer& text);
bool KeepQueryMatches(LogListView& list, const TextBuffer& text, bool inGmt);
