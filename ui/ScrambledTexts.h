// The maker's credit and link of the status bar and the four texts of the About dialog, kept
// scrambled in the program so that they do not stand in the executable as plain text.
#pragma once

constexpr int kScrambledTextSize = 256; // characters, terminator included

enum ScrambledText {
    kCreditText,   // the status bar's owner-drawn credit
    kCreditLink,   // the address a click on the credit opens
    kAboutText,    // the About dialog's text
    kAboutLink,    // the About dialog's link
};

// Stored byte b at position i becomes the character b ^ k1 ^ (k2 - i); a zero byte ends the text.
void Unscramble(const unsigned char* stored, wchar_t* text, int capacity);
void GetScrambledText(ScrambledText which, wchar_t (&text)[kScrambledTextSize]);
