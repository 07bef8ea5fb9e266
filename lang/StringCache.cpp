// GetString and its cache: every text asked for once is kept to the end of the program, so the
// pointers handed out stay valid and the translation file is read once per number.
#include "lang/LanguageFile.h"

#include "lang/FormatConversions.h"
#include "lang/LanguageState.h"

#include <cstdlib>
#include <cwchar>

namespace {

constexpr int kMaxCachedStrings = 256;
constexpr int kStringPoolSize = 32768; // characters, terminators included
constexpr int kStringBufferSize = 4096;

struct CachedString {
    int id; // with its kBuiltInOnly bit: the built-in and the translated text are kept apart
    int start;
};

// Program-wide: the texts are shared by every window, and entries are never removed.
struct StringCache {
    CachedString entries[kMaxCachedStrings];
    int count;
    wchar_t* pool;
    int used;
};

StringCache* cache;

const wchar_t* FindCached(int id) {
    for (int i = 0; i < cache->count; ++i) {
        if (cache->entries[i].id == id)
            return cache->pool + cache->entries[i].start;
    }
    return nullptr;
}

void LoadText(int id, wchar_t* text) {
    text[0] = L'\0';
    HINSTANCE module = GetModuleHandleW(nullptr);
    if (id & kBuiltInOnly) {
        LoadStringW(module, static_cast<UINT>(id & 0xFFFF), text, kStringBufferSize);
        return;
    }
    LoadStringW(module, static_cast<UINT>(id), text, kStringBufferSize);
    // Texts are used as formats: a translation whose conversions are not the built-in text's
    // would read arguments of other types, or ones never passed, so the built-in text stays.
    wchar_t translated[kStringBufferSize];
    SetLanguageSection(L"strings", -1);
    if (ReadLanguageNumber(id, translated, kStringBufferSize) && HasSameConversions(translated, text))
        wmemcpy(text, translated, wcslen(translated) + 1);
}

} // namespace

const wchar_t* GetString(int id) {
    if (!cache) {
        cache = static_cast<StringCache*>(std::calloc(1, sizeof(StringCache)));
        if (cache)
            cache->pool = static_cast<wchar_t*>(std::malloc(kStringPoolSize * sizeof(wchar_t)));
        if (!cache || !cache->pool) {
            FreeStringCache();
            return L"";
        }
    }
    if (const wchar_t* cached = FindCached(id))
        return cached;
    wchar_t text[kStringBufferSize];
    LoadText(id, text);
    int length = static_cast<int>(std::wcslen(text));
    if (length == 0)
        return L""; // not cached: looked up again next time
    if (cache->used + length + 2 >= kStringPoolSize || cache->count >= kMaxCachedStrings)
        return L"";
    wchar_t* stored = cache->pool + cache->used;
    wmemcpy(stored, text, static_cast<size_t>(length) + 1);
    cache->entries[cache->count].id = id;
    cache->entries[cache->count].start = cache->used;
    cache->count++;
    cache->used += length + 1;
    return stored;
}

void FreeStringCache() {
    if (cache)
        std::free(cache->pool);
    std::free(cache);
    cache = nullptr;
}
