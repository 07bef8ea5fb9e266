/*
 * Checks the bytes that reach the disk through an OutputFile: the wide, ANSI and formatted
 * writers, their limit of 8191 units per piece, and the block buffer below them. CaptureOutput
 * hands a file to a callback and returns what was written, while the failure tests put a read-only
 * handle into the file themselves. WriteOutputBytes gathers bytes until a block is full and
 * CloseOutputFile writes the rest, so a write error can surface in either call. Two tests need a
 * certain code page and are skipped under others.
 */
#include "export/TextWriters.h"

#include "export/CommaFields.h"

#include "tests/export/ExportTestList.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(TextWriters, WideAnsiAndMarkBytes) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "the expected bytes are those of code page 1252, the test command's locale";
    struct {
        std::function<bool(OutputFile&)> write;
        std::string bytes;
    } cases[] = {
        {[](OutputFile& f) { return WriteByteOrderMark(f); }, "\xFF\xFE"},
        {[](OutputFile& f) { return WriteWideText(f, L"A\x4E2D\r\n"); }, std::string("A\0\x2DN\r\0\n\0", 8)},
        {[](OutputFile& f) { return WriteWideText(f, L""); }, ""},
        {[](OutputFile& f) { return WriteAnsiText(f, L"a,\"b\"\r\n"); }, "a,\"b\"\r\n"},
        // Code page 1252 in the tests' locale: é maps, a Chinese character becomes "?".
        {[](OutputFile& f) { return WriteAnsiText(f, L"\x00E9\x4E2D"); }, "\xE9?"},
        {[](OutputFile& f) { return WriteFormattedLine(f, L"%-4s|%s", L"ab", L"c"); }, Utf16(L"ab  |c")},
    };
    for (auto& c : cases) {
        // Starts as false and is set inside the callback, so a writer that never ran would fail
        // the check too.
        bool ok = false;
        EXPECT_EQ(CaptureOutput([&](OutputFile& f) { ok = c.write(f); }), c.bytes);
        EXPECT_TRUE(ok);
    }
}

TEST(TextWriters, LongPiecesAreCutAt8191) {
    // 809 characters over the limit, and that tail is dropped without an error; the text of
    // exactly 8191 below passes whole.
    std::wstring longText(9000, L'x');
    EXPECT_EQ(CaptureOutput([&](OutputFile& f) { WriteAnsiText(f, longText.c_str()); }),
              std::string(8191, 'x'));
    EXPECT_EQ(CaptureOutput([&](OutputFile& f) { WriteAnsiText(f, std::wstring(8191, L'y').c_str()); }),
              std::string(8191, 'y'));
    // The limit applies to the formatted result: 9000 characters and the line end make 9002, so
    // the cut takes the line end as well. With 8189 characters the total is exactly 8191 and the
    // line end survives.
    EXPECT_EQ(CaptureOutput([&](OutputFile& f) { WriteFormattedLine(f, L"%s\r\n", longText.c_str()); }),
              Utf16(std::wstring(8191, L'x')));
    EXPECT_EQ(CaptureOutput(
                  [&](OutputFile& f) { WriteFormattedLine(f, L"%s\r\n", std::wstring(8189, L'z').c_str()); }),
              Utf16(std::wstring(8189, L'z') + L"\r\n"));
}

// More than one block, in pieces that straddle the block boundaries: every byte arrives in order.
TEST(OutputFile, BlocksKeepEveryByteInOrder) {
    std::string expected;
    std::string bytes = CaptureOutput([&](OutputFile& f) {
        for (int i = 0; expected.size() < 2 * static_cast<size_t>(kOutputBlockSize) + 12345; i++) {
            // Piece 0 is one "a", piece 1 two "b", piece 2 three "c": the growing sizes shift
            // against the block size, and neighbours differ in letter, so a lost or swapped piece
            // shows.
            std::string piece(static_cast<size_t>(1 + i % 70001), static_cast<char>('a' + i % 26));
            // A failed assertion here leaves only the lambda, not the test.
            ASSERT_TRUE(WriteOutputBytes(f, piece.data(), static_cast<int>(piece.size())));
            expected += piece;
        }
    });
    ASSERT_EQ(bytes.size(), expected.size());
    // Compared as a bool, so that a mismatch does not print both long strings.
    EXPECT_TRUE(bytes == expected);
}

TEST(OutputFile, FailedBlockWriteFailsThatAppendAndEveryLaterOne) {
    TestFolder folder(L"ro");
    std::wstring path = folder.File(L"ro.txt");
    ASSERT_TRUE(WriteWholeFile(path, "old"));
    OutputFile file;
    // The handle is opened for reading only, so the file opens normally but a write to it fails
    // with access denied.
    file.handle =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file.handle, INVALID_HANDLE_VALUE);

    // One byte short of a block: this append touches no disk and succeeds even on this handle, and
    // the first of the next two bytes completes the block and forces the write.
    std::string filler(kOutputBlockSize - 1, ' ');
    EXPECT_TRUE(WriteOutputBytes(file, filler.data(), static_cast<int>(filler.size()))); // still buffered
    EXPECT_FALSE(WriteOutputBytes(file, "ab", 2));                                       // fills the block
    EXPECT_TRUE(file.failed);
    EXPECT_EQ(file.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The failure is sticky: once a block is lost, later appends are refused, so the file cannot
    // go on with a gap in it.
    EXPECT_FALSE(WriteOutputBytes(file, "c", 1));
    EXPECT_FALSE(WriteWideText(file, L"d"));
    // Closing reports the failure again and leaves the block write's error as the last error.
    EXPECT_FALSE(CloseOutputFile(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadWholeFile(path), "old");
}

// What is still buffered when the file is closed is written then; a failure there is reported.
TEST(OutputFile, CloseWritesTheLastBlockAndReportsItsFailure) {
    TestFolder folder(L"close");
    std::wstring path = folder.File(L"a.txt");
    OutputFile file;
    ASSERT_TRUE(CreateOutputFile(file, path.c_str()));
    ASSERT_TRUE(WriteOutputBytes(file, "abc", 3));
    // Three bytes do not fill a block, so the created file is still empty.
    EXPECT_EQ(ReadWholeFile(path), "");
    ASSERT_TRUE(CloseOutputFile(file));
    EXPECT_EQ(ReadWholeFile(path), "abc");

    ASSERT_TRUE(WriteWholeFile(path, "old"));
    // Drops the state of the first, closed file before a handle is put in by hand.
    file = OutputFile();
    file.handle =
        CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // Succeeds because the bytes are only buffered; the read-only handle shows at the close.
    ASSERT_TRUE(WriteOutputBytes(file, "abc", 3));
    EXPECT_FALSE(CloseOutputFile(file));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(OutputFile, CreationReplacesAnExistingFileAndFailsInAMissingFolder) {
    TestFolder folder(L"create");
    std::wstring path = folder.File(L"a.txt");
    // Longer than the new content, so a file that was overwritten but not shortened would keep a
    // visible tail.
    ASSERT_TRUE(WriteWholeFile(path, "a much longer old content"));
    OutputFile file;
    ASSERT_TRUE(CreateOutputFile(file, path.c_str()));
    WriteOutputBytes(file, "new", 3);
    ASSERT_TRUE(CloseOutputFile(file));
    EXPECT_EQ(ReadWholeFile(path), "new");

    EXPECT_FALSE(CreateOutputFile(file, folder.File(L"missing\\a.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// Under a double-byte code page the 8191-byte cut of a piece falls between two characters: a lead
// byte left at the end would swallow the character after it. Runs under code page 936 (the
// export_cp936_cuts test sets the locale and CQ_EXPECT_ACP); skipped in other locales.
TEST(AnsiCodePage936, PiecesAreCutBetweenCharacters) {
    // When the variable is set, the run is meant to have this code page, and a different one is a
    // failure instead of a skip.
    const char* expected = std::getenv("CQ_EXPECT_ACP");
    if (GetACP() != 936) {
        if (expected)
            FAIL() << "the code page is " << GetACP() << ", not " << expected;
        GTEST_SKIP() << "needs code page 936";
    }
    auto ansi = [](const std::wstring& text) {
        // Code page 936 needs at most two bytes for a character, so the conversion always fits;
        // the length is then cut to the bytes really written.
        std::string bytes(text.size() * 2 + 1, '\0');
        int n = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0],
                                    static_cast<int>(bytes.size()), nullptr, nullptr);
        bytes.resize(static_cast<size_t>(n));
        return bytes;
    };
    const std::wstring han(4096, L'\x4E2D'); // two bytes each: 8192 bytes
    // In the field cases the two outer quotes and the comma take 3 bytes, and 4094 characters add
    // 8188: 8191 in all. A quote inside the text is doubled, so quotes take 4 bytes and 4093
    // characters add 8186: 8190, and one more character would make 8192.
    struct {
        std::wstring text;
        std::string bytes;
        bool field; // written as a comma-delimited field, which quotes it
    } cases[] = {
        {han, ansi(han.substr(0, 4095)), false},               // 8190 bytes, not 8191
        {L"a" + han, ansi(L"a" + han.substr(0, 4095)), false}, // exactly 8191
        // The quotes take room of their own: 8191 and 8190 bytes with them.
        {L"," + han, "\"" + ansi(L"," + han.substr(0, 4094)) + "\"", true},
        {L"\"" + han, "\"\"\"" + ansi(han.substr(0, 4093)) + "\"", true},
    };
    for (auto& c : cases) {
        std::string bytes = CaptureOutput([&](OutputFile& f) {
            if (c.field)
                WriteAnsiField(f, c.text.c_str());
            else
                WriteAnsiText(f, c.text.c_str());
        });
        EXPECT_EQ(bytes, c.bytes);
    }
}
