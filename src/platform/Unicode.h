// What the editor needs to know of Unicode characters: their UTF-8 form
// (strictly: no overlong forms, no surrogates, nothing beyond U+10FFFF), the
// columns a terminal gives each, and their letter case and kind, all as the
// C library of a UTF-8 locale has them, which is what ncursesw places
// characters by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pellomar {

// The length (1 to 4) of the whole UTF-8 character at bytes[0..count), with
// its code point; 0 when the bytes there start no whole character (the first
// byte is then an invalid byte of its own).
int DecodeUtf8(const uint8_t* bytes, std::size_t count, char32_t& codePoint);

// The UTF-8 bytes of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// The columns the terminal gives the character: 1 or 2; 0 for a character
// drawn over the one before it (a combining mark, a zero-width joiner); -1
// when it is not printable or its width is not known.
int CharWidth(char32_t codePoint);

// A letter or digit of any script.
bool IsLetterOrDigit(char32_t codePoint);

// The lower-case form of the character (itself when it has none).
char32_t FoldCase(char32_t codePoint);

// The count bytes of UTF-8 text with case folded, into out (as many bytes):
// a to z become A to Z, every other letter of several bytes its lower-case
// form where that has as many bytes; anything else stays as it is.
void FoldCaseUtf8(const uint8_t* in, std::size_t count, uint8_t* out);

}  // namespace pellomar
