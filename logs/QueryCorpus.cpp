#include "logs/QueryCorpus.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "common/TextBuffer.h"
#include "logs/LogRow.h"
#include "logs/PlainText.h"
#include "logs/QueryFold.h"
#include "logs/StringPool.h"
#include "report/ReportListView.h"

namespace {

constexpr unsigned char kUsedAsText = 1;
constexpr unsigned char kUsedAsMessage = 2;
constexpr int kPollEvery = 4096; // texts or records between two looks at the stop check

void MarkUse(unsigned char* uses, int count, int index, unsigned char use) {
    if (index >= 0 && index < count)
        uses[index] |= use;
}

// What each pool index is to the rows: a text as it is stored, a chat message, or both.
void MarkUses(ReportListView& list, unsigned char* uses, int count) {
    for (int i = 0; i < list.itemCount; i++) {
        const auto* row = static_cast<const LogRow*>(list.GetItemAt(i));
        MarkUse(uses, count, row->userName, kUsedAsText);
        MarkUse(uses, count, row->displayName, kUsedAsText);
        MarkUse(uses, count, row->fileName, kUsedAsText);
        MarkUse(uses, count, row->chatId, kUsedAsText);
        MarkUse(uses, count, row->chatMessage, kUsedAsMessage);
    }
}

bool ReserveUnits(QueryCorpus& corpus, size_t more) {
    if (corpus.unitCount + more <= corpus.unitCapacity)
        return true;
    size_t capacity = corpus.unitCapacity ? corpus.unitCapacity : 65536;
    while (capacity < corpus.unitCount + more)
        capacity *= 2;
    auto* grown = static_cast<wchar_t*>(std::realloc(corpus.units, capacity * sizeof(wchar_t)));
    if (!grown)
        return false;
    corpus.units = grown;
    corpus.unitCapacity = capacity;
    return true;
}

// Room for more entries after the ones there, and the start position after the last of them.
bool ReserveEntries(QueryCorpus& corpus, int more = 1) {
    if (corpus.entryCount + more < corpus.entryCapacity)
        return true;
    int capacity = corpus.entryCapacity ? corpus.entryCapacity : 4096;
    while (capacity <= corpus.entryCount + more)
        capacity *= 2;
    auto* starts =
        static_cast<size_t*>(std::realloc(corpus.starts, sizeof(size_t) * static_cast<size_t>(capacity)));
    if (starts)
        corpus.starts = starts;
    auto* pools = static_cast<int*>(std::realloc(corpus.pools, sizeof(int) * static_cast<size_t>(capacity)));
    if (pools)
        corpus.pools = pools;
    auto* plain = static_cast<unsigned char*>(std::realloc(corpus.plain, static_cast<size_t>(capacity)));
    if (plain)
        corpus.plain = plain;
    if (!starts || !pools || !plain)
        return false;
    corpus.entryCapacity = capacity;
    return true;
}

bool AddEntry(QueryCorpus& corpus, int index, bool plain, const wchar_t* text, int length) {
    if (!ReserveEntries(corpus) || !ReserveUnits(corpus, static_cast<size_t>(length) + 1))
        return false;
    corpus.starts[corpus.entryCount] = corpus.unitCount;
    corpus.pools[corpus.entryCount] = index;
    corpus.plain[corpus.entryCount] = plain ? 1 : 0;
    corpus.entryCount++;
    FoldText(text, length, corpus.units + corpus.unitCount);
    corpus.unitCount += static_cast<size_t>(length);
    corpus.units[corpus.unitCount++] = L'\0';
    corpus.starts[corpus.entryCount] = corpus.unitCount;
    return true;
}

bool Stopped(QueryStopCheck stop, void* context, int step) {
    return stop && step % kPollEvery == kPollEvery - 1 && stop(context);
}

} // namespace

void FreeCorpus(QueryCorpus& corpus) {
    std::free(corpus.uses);
    std::free(corpus.units);
    std::free(corpus.starts);
    std::free(corpus.pools);
    std::free(corpus.plain);
    corpus = QueryCorpus();
}

bool PrepareCorpus(QueryCorpus& corpus, ReportListView& list, QueryStopCheck stop, void* context) {
    int generation = StringPool::Generation();
    int count = StringPool::Count();
    if (corpus.generation == generation && corpus.poolCount == count && corpus.starts) {
        if (!corpus.uses)
            return true; // built
    } else {
        FreeCorpus(corpus);
        corpus.uses = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(count) + 1, 1));
        if (!corpus.uses || !ReserveEntries(corpus) || !ReserveUnits(corpus, 1)) {
            FreeCorpus(corpus);
            return false;
        }
        MarkUses(list, corpus.uses, count);
        // One block for every text at once: growing it by doubling would copy most of it again.
        size_t units = 1;
        int entries = 1;
        for (int index = 0; index < count; index++) {
            if (!corpus.uses[index])
                continue;
            size_t length = std::wcslen(StringPool::GetText(index)) + 1;
            units += (corpus.uses[index] & kUsedAsText) ? length : 0;
            units += (corpus.uses[index] & kUsedAsMessage) ? length : 0;
            entries += 2;
        }
        // Without room for all of it at once it grows as it goes.
        ReserveUnits(corpus, units);
        ReserveEntries(corpus, entries);
        corpus.starts[0] = 0;
        corpus.generation = generation;
        corpus.poolCount = count;
        corpus.nextIndex = 0;
    }
    TextBuffer plain;
    bool ok = true;
    bool stopped = false;
    const unsigned char* uses = corpus.uses;
    int index = corpus.nextIndex;
    for (; ok && index < count; index++) {
        // A stop comes between two texts, so that the next call goes on with this one.
        if (index > corpus.nextIndex && Stopped(stop, context, index)) {
            stopped = true;
            break;
        }
        if (!uses[index])
            continue;
        const wchar_t* text = StringPool::GetText(index);
        int length = static_cast<int>(std::wcslen(text));
        if (uses[index] & kUsedAsText)
            ok = AddEntry(corpus, index, false, text, length);
        if (ok && (uses[index] & kUsedAsMessage)) {
            if (IsPlainAlready(text, length)) {
                ok = AddEntry(corpus, index, true, text, length);
            } else {
                ClearText(plain);
                ok = AppendPlainText(text, length, plain) &&
                     AddEntry(corpus, index, true, plain.text ? plain.text : L"", plain.Length());
            }
        }
    }
    plain.Free();
    if (!ok) {
        FreeCorpus(corpus);
        return false;
    }
    corpus.nextIndex = index;
    if (stopped)
        return false;
    std::free(corpus.uses);
    corpus.uses = nullptr;
    return true;
}

bool VisitFoldedTexts(ReportListView& list, FoldedTextVisit visit, void* context) {
    int count = StringPool::Count();
    auto* uses = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(count) + 1, 1));
    if (!uses)
        return false;
    MarkUses(list, uses, count);
    TextBuffer plain;
    TextBuffer folded;
    bool ok = true;
    for (int index = 0; ok && index < count; index++) {
        if (!uses[index])
            continue;
        const wchar_t* text = StringPool::GetText(index);
        int length = static_cast<int>(std::wcslen(text));
        for (int pass = 0; ok && pass < 2; pass++) {
            bool message = pass == 1;
            if (!(uses[index] & (message ? kUsedAsMessage : kUsedAsText)))
                continue;
            const wchar_t* source = text;
            int sourceLength = length;
            if (message && !IsPlainAlready(text, length)) {
                ClearText(plain);
                ok = AppendPlainText(text, length, plain);
                source = plain.text ? plain.text : L"";
                sourceLength = plain.text ? plain.Length() : 0;
            }
            ok = ok && folded.Reserve(sourceLength + 1);
            if (ok) {
                FoldText(source, sourceLength, folded.text);
                visit(index, message, folded.text, sourceLength, context);
            }
        }
    }
    plain.Free();
    folded.Free();
    std::free(uses);
    return ok;
}

bool HoldsFolded(const wchar_t* text, size_t textLength, const wchar_t* needle, int length) {
    if (length <= 0)
        return true;
    if (textLength < static_cast<size_t>(length))
        return false;
    const wchar_t* last = text + (textLength - static_cast<size_t>(length));
    wchar_t first = needle[0];
    const wchar_t* at = text;
    while (at <= last) {
        at = std::wmemchr(at, first, static_cast<size_t>(last - at) + 1);
        if (!at)
            return false;
        if (std::wmemcmp(at + 1, needle + 1, static_cast<size_t>(length - 1)) == 0)
            return true;
        at++;
    }
    return false;
}

int SearchCorpus(const QueryCorpus& corpus, const wchar_t* needle, int length, bool plainToo,
                 const int* candidates, int candidateCount, int* found, QueryStopCheck stop, void* context) {
    int count = 0;
    int total = candidates ? candidateCount : corpus.entryCount;
    for (int k = 0; k < total; k++) {
        if (Stopped(stop, context, k))
            return -1;
        int entry = candidates ? candidates[k] : k;
        if (corpus.plain[entry] && !plainToo)
            continue;
        size_t start = corpus.starts[entry];
        size_t textLength = corpus.starts[entry + 1] - start - 1;
        if (HoldsFolded(corpus.units + start, textLength, needle, length))
            found[count++] = entry;
    }
    return count;
}
