// TEMPORARY: placeholder so the library links while the splitter is written.
#include "app/ArgumentList.h"

int ArgumentList::FindArgument(const wchar_t*) const { return -1; }
const wchar_t* ArgumentList::GetArgument(int) const { return L""; }
void ArgumentList::Free() { strings.Clear(); count = 0; }
void ParseArguments(ArgumentList& list, const wchar_t*) { list.count = 0; }
static const ArgumentList* programArguments;
const ArgumentList* GetProgramArguments() { return programArguments; }
void SetProgramArguments(const ArgumentList* list) { programArguments = list; }
