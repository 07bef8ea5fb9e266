// A growable UTF-16 text. The report list's scratch buffers, the comma-delimited quoting and the
// command-line splitter use it.
#pragma once

struct TextBuffer {
    wchar_t* text = nullptr;
    int capacity = 0; // characters
    int length = 0;
    bool lengthTracked = false;
    int growStep = 256;

    // Makes the capacity exceed n by whole steps; a new buffer starts as the empty text.
    bool Reserve(int n);
    // The tracked length when it is tracked, else the length of the text.
    int Length() const;
    // Appends count characters of text (the whole text when count is negative) and terminates.
    bool Append(const wchar_t* text, int count = -1);
    void Free();
};

// Empties a scratch text, keeping its memory.
void ClearText(TextBuffer& text);
