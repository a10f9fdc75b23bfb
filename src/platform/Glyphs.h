// How a cell of the PC text screen looks on a terminal: the glyph of each of
// the 256 characters of the PC character set, as Unicode and as an ASCII
// stand-in, and the terminal colours and attributes of a PC text attribute.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pellomar {

// The Unicode character of the PC glyph for ch (control codes included:
// 0x18 is an up arrow, 0x7F a house).
char32_t PcGlyph(uint8_t ch);
// A printable ASCII character that stands in for the glyph on a terminal that
// cannot show it. Printable ASCII stands for itself.
char AsciiStandIn(uint8_t ch);
// The PC character whose glyph is the code point, or -1. Printable ASCII
// maps to itself.
int PcCharForCodePoint(char32_t codePoint);

// The first byte of a UTF-8 character: how many bytes follow it (0 for
// ASCII), its bits of the code point in bits; -1 for a byte that starts none.
int Utf8Lead(uint8_t byte, char32_t& bits);
// The PC character a character of several UTF-8 bytes gives: the one of the
// upper half with its glyph, or -1. (A glyph of a control code must not act
// as that control.)
int PcCharForUtf8Character(char32_t codePoint);
// UTF-8 text (a paste) as PC characters, each taken as a typed one is: a
// byte below 0x80 stays as it is, control codes included; a character of
// several bytes becomes its PcCharForUtf8Character. A character that has none
// becomes "?", as does each byte that does not belong to a whole character.
std::string PcTextFromUtf8(std::string_view utf8);
// PC text as UTF-8: a character below 0x80 stays as it is (control codes
// included), one of the upper half becomes its glyph in UTF-8.
std::string Utf8FromPcText(std::string_view pc);
// UTF-8 text as PC characters, when every character has one and the PC
// text gives back exactly these bytes (Utf8FromPcText). False otherwise; pc
// then holds PcTextFromUtf8's text.
bool PcTextForUtf8(std::string_view utf8, std::string& pc);

// What the terminal offers for colour.
enum class ColourDepth {
  None,     // monochrome: attributes as on the monochrome adapter
  Eight,    // 8 colours: the bright half of the foreground shown bold
  Sixteen,  // 16 or more colours: the exact 16 colours
};

// The ANSI (terminal) colour number, 0 to 15, of a PC colour number 0 to 15.
// The PC counts blue, green, cyan, red...; ANSI red, green, yellow, blue...
int AnsiColour(int pcColour);

// The look of a PC text attribute on a terminal.
struct CellStyle {
  int foreground = -1;  // ANSI colour, -1 = the terminal's default
  int background = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  bool hidden = false;  // the character is not shown (blank)
  bool operator==(const CellStyle&) const = default;
};

// Bits 0-3 of the attribute are the foreground, 4-6 the background, 7 blink.
CellStyle StyleForAttribute(uint8_t attr, ColourDepth depth);

}  // namespace pellomar
