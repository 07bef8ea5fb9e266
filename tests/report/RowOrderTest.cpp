// The stable sorts of the displayed order and the ranks of texts, on plain arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "report/RowOrder.h"
#include "report/TextCompare.h"
#include "report/TextRank.h"

namespace {

// Keys with many repeats, from a fixed sequence.
std::vector<uint64_t> RepeatingKeys(int count, uint32_t distinct) {
    std::vector<uint64_t> keys;
    uint32_t state = 7;
    for (int i = 0; i < count; i++) {
        state = state * 1103515245u + 12345u;
        keys.push_back((state >> 8) % distinct);
    }
    return keys;
}

int CompareKeys(int a, int b, void* context) {
    const auto& keys = *static_cast<const std::vector<uint64_t>*>(context);
    return keys[a] > keys[b] ? 1 : (keys[a] < keys[b] ? -1 : 0);
}

// Stretches already in order, as the tables of a history come: each of `stretches` parts rises
// through the same keys, with repeats, so equal keys lie in several stretches.
std::vector<uint64_t> RisingStretches(int count, int stretches) {
    std::vector<uint64_t> keys;
    int length = (count + stretches - 1) / stretches;
    for (int i = 0; i < count; i++)
        keys.push_back(static_cast<uint64_t>(i % length) / 3);
    return keys;
}

void ExpectStableSorts(std::vector<uint64_t> keys, const char* what) {
    int count = static_cast<int>(keys.size());
    std::vector<int> expected(count);
    for (int i = 0; i < count; i++)
        expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return keys[a] < keys[b]; });

    std::vector<int> rows(count);
    std::vector<int> scratch(count);
    std::vector<SortEntry> entries(count);
    std::vector<SortEntry> entryScratch(count);
    for (int i = 0; i < count; i++) {
        rows[i] = i;
        entries[i] = SortEntry{keys[i], i};
    }
    StableSortRows(rows.data(), count, scratch.data(), &CompareKeys, &keys);
    StableSortEntries(entries.data(), count, entryScratch.data());
    std::vector<int> sortedEntries;
    for (const SortEntry& entry : entries)
        sortedEntries.push_back(entry.index);
    EXPECT_EQ(expected, rows) << what;
    EXPECT_EQ(expected, sortedEntries) << what;
}

TEST(StableSort, StretchesInOrderAreMergedStably) {
    for (int count : {2, 17, 40, 1000, 4099}) {
        for (int stretches : {1, 2, 3, 7, 100}) {
            std::vector<uint64_t> keys = RisingStretches(count, stretches);
            ExpectStableSorts(keys,
                              (std::to_string(count) + " rows in " + std::to_string(stretches)).c_str());
            // Falling stretches are not kept whole; reversed, they must still sort stably.
            std::reverse(keys.begin(), keys.end());
            ExpectStableSorts(keys, (std::to_string(count) + " rows reversed").c_str());
        }
    }
}

TEST(StableSort, EqualKeysKeepTheirOrderAtEverySize) {
    // Sizes around the insertion runs and the merge widths.
    for (int count : {0, 1, 2, 15, 16, 17, 33, 100, 1000, 4099}) {
        for (uint32_t distinct : {1u, 3u, 1000u}) {
            std::vector<uint64_t> keys = RepeatingKeys(count, distinct);
            ExpectStableSorts(
                keys, (std::to_string(count) + " rows, " + std::to_string(distinct) + " keys").c_str());
        }
    }
}

TEST(TextRank, RanksFollowTheCaseInsensitiveTextOrder) {
    static const wchar_t kept[] = L"alice"; // one address for several rows, as the pool keeps it
    std::vector<std::wstring> copies = {L"Alice", L"ALICE", L"bob", L"",    L"alice2",     L"Zed", L"\u4e2d",
                                        L"_x",    L"9",     L"10",  L"zed", L"\u00e9mile", L"a"};
    std::vector<const wchar_t*> texts = {kept, kept};
    for (const std::wstring& copy : copies)
        texts.push_back(copy.c_str());
    texts.push_back(kept);
    std::vector<uint64_t> ranks(texts.size());
    ASSERT_TRUE(RankTexts(texts.data(), static_cast<int>(texts.size()), ranks.data()));
    for (size_t a = 0; a < texts.size(); a++) {
        for (size_t b = 0; b < texts.size(); b++) {
            int compared = CompareAsciiNoCase(texts[a], texts[b]);
            int byRank = ranks[a] < ranks[b] ? -1 : (ranks[a] > ranks[b] ? 1 : 0);
            EXPECT_EQ(compared < 0 ? -1 : (compared > 0 ? 1 : 0), byRank) << "texts " << a << " and " << b;
        }
    }
    EXPECT_TRUE(RankTexts(texts.data(), 0, ranks.data()));
}

// Many distinct addresses (more than the first table of addresses holds), each at many rows,
// with equal texts at different addresses: the ranks are the dense ranks of the texts.
TEST(TextRank, ManyAddressesRankAsTheirTexts) {
    std::vector<std::wstring> strings;
    for (int i = 0; i < 3000; i++)
        strings.push_back((i % 2 ? L"Name" : L"name") + std::to_wstring((i * 7919) % 1500));
    std::vector<const wchar_t*> texts;
    for (int row = 0; row < 20000; row++)
        texts.push_back(strings[static_cast<size_t>((row * 104729) % 3000)].c_str());
    std::vector<uint64_t> ranks(texts.size());
    ASSERT_TRUE(RankTexts(texts.data(), static_cast<int>(texts.size()), ranks.data()));

    std::vector<std::wstring> order;
    for (const std::wstring& text : strings)
        order.push_back(text);
    auto less = [](const std::wstring& a, const std::wstring& b) { return CompareAsciiNoCase(a.c_str(), b.c_str()) < 0; };
    std::sort(order.begin(), order.end(), less);
    order.erase(std::unique(order.begin(), order.end(),
                            [](const std::wstring& a, const std::wstring& b) {
                                return CompareAsciiNoCase(a.c_str(), b.c_str()) == 0;
                            }),
                order.end());
    ASSERT_EQ(1500u, order.size());
    for (size_t row = 0; row < texts.size(); row++) {
        auto at = std::lower_bound(order.begin(), order.end(), std::wstring(texts[row]), less);
        ASSERT_EQ(static_cast<uint64_t>(at - order.begin()), ranks[row]) << "row " << row;
    }
}

} // namespace
