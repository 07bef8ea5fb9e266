#include "export/RunnableFileType.h"

#include <windows.h>

#include <cwchar>

namespace {

// Programs and installers, the script hosts' types (Windows Script Host, PowerShell, the HTML
// application host, Java and Python where they are installed), shell links and shortcuts that
// start whatever they name, and the system's own command files (control panel items, registry
// imports, setup information, management consoles, compiled help, scheduled tasks).
const wchar_t* const kRunnableExtensions[] = {
    L"exe", L"com", L"bat", L"cmd", L"scr", L"pif", L"msi", L"msp", L"mst", L"msc", L"msh", L"msh1",
    L"msh2", L"mshxml", L"msh1xml", L"msh2xml", L"cpl", L"dll", L"ocx", L"sys", L"drv", L"js", L"jse",
    L"vb", L"vbs", L"vbe", L"vbscript", L"wsf", L"wsh", L"wsc", L"ws", L"sct", L"ps1", L"ps1xml", L"ps2",
    L"ps2xml", L"psc1", L"psc2", L"psd1", L"psm1", L"pssc", L"cdxml", L"hta", L"htt", L"jar", L"py",
    L"pyc", L"pyo", L"pyw", L"pyz", L"pyzw", L"pl", L"rb", L"lnk", L"url", L"website", L"scf", L"shb",
    L"shs", L"xnk", L"reg", L"inf", L"ins", L"isp", L"job", L"chm", L"hlp", L"gadget", L"application",
    L"appref-ms", L"xbap", L"appx", L"appxbundle", L"msix", L"msixbundle", L"appinstaller",
    L"diagcab", L"settingcontent-ms", L"library-ms", L"searchconnector-ms", L"mcf", L"mde", L"mda",
    L"ade", L"adp", L"accde", L"wsb", L"its", L"xll",
};

} // namespace

bool IsRunnableFileName(const wchar_t* name) {
    if (!name)
        return false;
    int end = static_cast<int>(std::wcslen(name));
    while (end > 0 && (name[end - 1] == L'.' || name[end - 1] == L' '))
        end--;
    int dot = end - 1;
    while (dot >= 0 && name[dot] != L'.' && name[dot] != L'\\' && name[dot] != L'/' && name[dot] != L':')
        dot--;
    if (dot < 0 || name[dot] != L'.')
        return false;
    const wchar_t* extension = name + dot + 1;
    int length = end - dot - 1;
    for (const wchar_t* runnable : kRunnableExtensions) {
        if (CompareStringOrdinal(extension, length, runnable, -1, TRUE) == CSTR_EQUAL)
            return true;
    }
    return false;
}
