// An append-only list of UTF-16 strings kept end to end in one character pool, each with its
// terminator, plus the start position of each. The StringPool and the ArgumentList are built on it.
#pragma once

struct StringList {
    int poolCapacity = 0;
    int poolLength = 0; // terminators included
    int startCapacity = 0;
    int* starts = nullptr;
    wchar_t* pool = nullptr;
    int poolStep = 1024;
    int startStep = 256;
    int count = 0;

    // Copies the text behind the used part and returns its index (the former count),
    // or -1 when the heap cannot grow the pool.
    int Append(const wchar_t* text);
    int Append(const wchar_t* text, int length);
    // The text at index, or null outside 0 .. count - 1.
    const wchar_t* Get(int index) const;
    void Clear();
};
