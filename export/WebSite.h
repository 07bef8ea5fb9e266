// The program's name and its home page, as the HTML credit line and the About dialog show them.
#pragma once

constexpr wchar_t kProgramName[] = L"Chronoquaint";
constexpr wchar_t kWebSiteAddress[] = L"https://chronoquaint.example.org/";
