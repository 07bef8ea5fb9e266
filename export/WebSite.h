// The program's name and its home page, as the HTML credit line and the About dialog show them.
#pragma once

constexpr wchar_t kProgramName[] = L"Chronoquaint";
// The same address as the credit link of the status bar and the About dialog.
constexpr wchar_t kWebSiteAddress[] = L"https://cq.example.org";
