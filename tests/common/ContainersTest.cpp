#include "common/BoundedText.h"
#include "common/GrowArray.h"
#include "common/ReservedBlock.h"
#include "common/StringList.h"
#include "common/TextBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

// The first block in whole steps, then at least twice the last: a long list is copied a few
// times in all, not once per step.
TEST(GrowArray, FirstBlockInStepsThenDoublesAndKeepsElements) {
    struct Case { int capacity, index, step, expected; } cases[] = {
        {0, 0, 32, 32},         {32, 31, 32, 32},     {32, 32, 32, 64},       {0, 100, 32, 128},
        {64, 200, 64, 256},     {1024, 1024, 32, 2048}, {1024, 5000, 1024, 5120}, {256, 256, 1024, 512},
    };
    for (const auto& c : cases) {
        int capacity = 0;
        int* array = nullptr;
        if (c.capacity > 0) {
            ASSERT_TRUE(GrowArray(capacity, c.capacity - 1, array, c.capacity));
        }
        ASSERT_EQ(c.capacity, capacity);
        for (int i = 0; i < capacity; ++i)
            array[i] = i * 7;
        ASSERT_TRUE(GrowArray(capacity, c.index, array, c.step));
        EXPECT_EQ(c.expected, capacity) << c.capacity << " " << c.index;
        for (int i = 0; i < c.capacity; ++i)
            EXPECT_EQ(i * 7, array[i]);
        std::free(array);
    }
}

TEST(ReservedBlock, GrowsInPlaceAndKeepsItsBytesWhenItMustMove) {
    ReservedBlock block;
    ASSERT_TRUE(GrowReservedBlock(block, 10));
    EXPECT_GE(block.committed, 10u);
    for (int i = 0; i < 10; i++)
        block.base[i] = static_cast<char>(i + 1);
    char* first = block.base;
    ASSERT_TRUE(GrowReservedBlock(block, 1 << 20));
    EXPECT_EQ(first, block.base); // within the reserved range nothing moves
    // Marks the far end, so that the move below is checked at both ends of the megabyte.
    block.base[(1 << 20) - 1] = 'z';
    // Past the reserved range the block moves, with everything committed so far.
    size_t beyond = block.reserved + 1;
    ASSERT_TRUE(GrowReservedBlock(block, beyond));
    EXPECT_GE(block.committed, beyond);
    EXPECT_GE(block.reserved, block.committed);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(i + 1, block.base[i]);
    EXPECT_EQ('z', block.base[(1 << 20) - 1]);
    block.base[beyond - 1] = 'y';
    FreeReservedBlock(block);
    EXPECT_EQ(nullptr, block.base);
    EXPECT_EQ(0u, block.committed);
}

TEST(ReservedBlock, ARequestBeyondTheAddressSpaceFailsAndLeavesTheBlock) {
    ReservedBlock block;
    ASSERT_TRUE(GrowReservedBlock(block, 100));
    block.base[0] = 'a';
    // This copy shares the block's memory and serves for comparison only; it must not be freed as
    // well.
    ReservedBlock before = block;
    // So close to SIZE_MAX, rounding up to whole pages would wrap to a small number; the next
    // request does not wrap but is still far too large.
    EXPECT_FALSE(GrowReservedBlock(block, SIZE_MAX - 10));
    EXPECT_FALSE(GrowReservedBlock(block, SIZE_MAX / 4 * 3));
    EXPECT_EQ(before.base, block.base);
    EXPECT_EQ(before.committed, block.committed);
    EXPECT_EQ('a', block.base[0]);
    FreeReservedBlock(block);
}

TEST(StringList, AppendsEndToEndAndReturnsIndexes) {
    StringList list;
    list.poolStep = 4; // small steps make the pool move several times
    list.startStep = 2;
    EXPECT_EQ(0, list.Append(L"alpha"));
    EXPECT_EQ(1, list.Append(L""));
    EXPECT_EQ(2, list.Append(L"\x4E2D\x6587"));
    EXPECT_EQ(3, list.count);
    // Each text takes its length and a terminator, so the empty one still uses one place.
    EXPECT_EQ(6 + 1 + 3, list.poolLength);
    EXPECT_STREQ(L"alpha", list.Get(0));
    EXPECT_STREQ(L"", list.Get(1));
    EXPECT_STREQ(L"\x4E2D\x6587", list.Get(2));
    EXPECT_EQ(nullptr, list.Get(3));
    EXPECT_EQ(nullptr, list.Get(-1));
    list.Clear();
    EXPECT_EQ(0, list.count);
    EXPECT_EQ(nullptr, list.Get(0));
    EXPECT_EQ(0, list.Append(L"again"));
    list.Clear();
}

TEST(TextBuffer, ReserveAppendAndLength) {
    TextBuffer buffer;
    ASSERT_TRUE(buffer.Reserve(10));
    EXPECT_EQ(256, buffer.capacity);
    EXPECT_STREQ(L"", buffer.text);
    buffer.Append(L"ab");
    buffer.Append(L"cdef", 2);
    EXPECT_STREQ(L"abcd", buffer.text);
    EXPECT_EQ(4, buffer.Length());
    std::wstring longText(300, L'x');
    buffer.Append(longText.c_str());
    // 304 characters and the terminator need 305 places, which rounds up to two blocks of 256.
    EXPECT_EQ(512, buffer.capacity);
    EXPECT_EQ(304, buffer.Length());
    buffer.Free();
    EXPECT_EQ(nullptr, buffer.text);
    EXPECT_EQ(0, buffer.Length());
}

TEST(BoundedText, CopiesAndFormatsWithinTheBuffer) {
    wchar_t small[5];
    CopyText(small, L"abcdefgh");
    EXPECT_STREQ(L"abcd", small);
    // The result counts the characters kept, 4, and not the 6 of the whole "xy-123".
    EXPECT_EQ(4, FormatText(small, L"%s-%d", L"xy", 123));
    EXPECT_STREQ(L"xy-1", small);
    wchar_t line[32];
    // Wide %s is a wide text, as the program's formats expect.
    FormatText(line, L"%-6s|%2.2d", L"ab", 5);
    EXPECT_STREQ(L"ab    |05", line);
}
