#include "settings/ConfigFile.h"

#include <windows.h>

#include <cwchar>

#include "app/ArgumentList.h"
#include "app/PlainTextSwitch.h"
#include "common/BoundedText.h"
#include "logs/ProfileLocator.h"
#include "ui/MainWindow.h"

static_assert(sizeof(WINDOWPLACEMENT) == 44, "WinPos stores the 44-byte placement record");

bool GetConfigFilePath(wchar_t* path) {
    DWORD length = GetModuleFileNameW(nullptr, path, kMaxPath);
    // A path that filled the whole buffer was cut by the system and names some other file.
    if (length == 0 || length >= static_cast<DWORD>(kMaxPath)) {
        path[0] = L'\0';
        return false;
    }
    // The last dot of the whole path, which may lie in a folder name when the program file has no
    // extension; without any dot the suffix goes at the end.
    wchar_t* dot = wcsrchr(path, L'.');
    int base = dot ? static_cast<int>(dot - path) : static_cast<int>(length);
    static const wchar_t kSuffix[] = L".cfg";
    constexpr int kSuffixLength = static_cast<int>(sizeof(kSuffix) / sizeof(kSuffix[0])) - 1;
    if (base + kSuffixLength >= kMaxPath) {
        path[0] = L'\0';
        return false;
    }
    CopyText(path + base, kMaxPath - base, kSuffix);
    return true;
}

void LoadSaveSettings(MainWindow& window, bool saving) {
    wchar_t path[kMaxPath];
    LoadSaveSettings(window, saving, GetConfigFilePath(path) ? path : nullptr);
}

static void ExchangeOptions(ConfigFile& config, Options& options) {
    config.ExchangeBool(L"ShowGridLines", options.showGridLines, 0);
    config.ExchangeInt(L"SaveFilterIndex", options.saveFilterIndex, 0);
    config.ExchangeBool(L"ShowInfoTip", options.showInfoTip, 1);
    config.ExchangeBool(L"ShowTimeInGMT", options.showTimeInGMT, 0);
    config.ExchangeBool(L"ShowIncomingCalls", options.showIncomingCalls, 1);
    config.ExchangeBool(L"ShowOutgoingCalls", options.showOutgoingCalls, 1);
    config.ExchangeBool(L"ShowChatMessages", options.showChatMessages, 1);
    config.ExchangeBool(L"ShowSendFiles", options.showSendFiles, 1);
    config.ExchangeBool(L"ShowRecvFiles", options.showRecvFiles, 1);
    // A switch chose the option for this run only: the file keeps what it held.
    int32_t& plainText =
        config.saving && options.savedPlainText >= 0 ? options.savedPlainText : options.showPlainText;
    // Written only when on: a configuration saved with the option off stays as it always was.
    if (!config.saving || plainText)
        config.ExchangeBool(L"ShowPlainText", plainText, 0);
}

static void ExchangeWindowPos(ConfigFile& config, MainWindow& window) {
    bool hasWindow = window.window && IsWindow(window.window);
    if (config.saving) {
        if (hasWindow) {
            window.placement.length = sizeof(WINDOWPLACEMENT);
            GetWindowPlacement(window.window, &window.placement);
        }
    } else {
        // A missing key leaves an all-zero record, which ApplyWindowPos ignores.
        ZeroMemory(&window.placement, sizeof(window.placement));
    }
    config.ExchangeBytes(L"WinPos", &window.placement, sizeof(WINDOWPLACEMENT));
    if (!config.saving)
        ApplyWindowPos(window);
}

// After the configuration, which the line's choice overrides for this run.
static void ApplyPlainTextArgument(Options& options) {
    if (const ArgumentList* arguments = GetProgramArguments())
        ApplyPlainTextChoice(*arguments, options);
}

static void ApplyLogsFolderArgument(Options& options) {
    const ArgumentList* arguments = GetProgramArguments();
    if (!arguments)
        return;
    int position = arguments->FindArgument(L"/logsfolder");
    if (position < 0)
        return;
    // The record holds every folder the system can open. A longer text fills it and no more: a
    // folder of 32,767 characters leaves no room for a file inside it, so the load counts it as
    // unreadable instead of reading whatever shorter folder a cut would name.
    CopyText(options.logsFolder, arguments->GetArgument(position + 1));
}

void LoadSaveSettings(MainWindow& window, bool saving, const wchar_t* path) {
    if (!window.options)
        return;
    Options& options = *window.options;
    if (!saving)
        FindNewestProfile(options.logsFolder);
    if (window.noSaveLoad) {
        if (!saving)
            ApplyPlainTextArgument(options);
        return;
    }
    if (path) {
        ConfigFile config(saving, path);
        ExchangeOptions(config, options);
        ExchangeWindowPos(config, window);
        window.list.ExchangeColumnSettings(config);
    }
    if (!saving) {
        ApplyLogsFolderArgument(options);
        ApplyPlainTextArgument(options);
    }
}
