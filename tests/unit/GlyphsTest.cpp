// PC character glyphs and the terminal look of PC attributes.
#include "platform/Glyphs.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pellomar {
namespace {

TEST(Glyphs, KnownCharacters) {
  struct Case {
    uint8_t ch;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x01, 0x263A}, {0x07, 0x2022}, {0x0A, 0x25D9}, {0x10, 0x25BA}, {0x18, 0x2191},
      {0x19, 0x2193}, {0x1A, 0x2192}, {0x1B, 0x2190}, {0x1F, 0x25BC}, {' ', ' '},
      {'A', 'A'},     {'~', '~'},     {0x7F, 0x2302}, {0x80, 0x00C7}, {0x82, 0x00E9},
      {0xB3, 0x2502}, {0xC4, 0x2500}, {0xC9, 0x2554}, {0xDB, 0x2588}, {0xE1, 0x00DF},
      {0xE3, 0x03C0}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
  };
  for (const Case& c : cases) EXPECT_EQ(PcGlyph(c.ch), c.glyph) << int(c.ch);
}

// The excluded ranges are 0x00 to 0x1F, 0x7F and 0x80 to 0x9F, which a terminal may act on instead
// of showing.
TEST(Glyphs, NoGlyphIsAControlCode) {
  // An int counter is needed: a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int ch = 0; ch < 256; ++ch) {
    char32_t g = PcGlyph(static_cast<uint8_t>(ch));
    EXPECT_TRUE(g >= 0x20 && g != 0x7F && !(g >= 0x80 && g < 0xA0)) << ch;
  }
}

TEST(Glyphs, EveryCharacterButTheBlanksHasItsOwnGlyph) {
  std::set<char32_t> seen;
  for (int ch = 1; ch < 256; ++ch) seen.insert(PcGlyph(static_cast<uint8_t>(ch)));
  // Codes 1 to 255 reach this count when no two share a glyph. Space and 0xFF pass as different
  // because the latter gives U+00A0.
  EXPECT_EQ(seen.size(), 255u);
}

TEST(Glyphs, CodePointsMapBack) {
  for (int ch = 1; ch < 256; ++ch) {
    EXPECT_EQ(PcCharForCodePoint(PcGlyph(static_cast<uint8_t>(ch))), ch) << ch;
  }
  EXPECT_EQ(PcCharForCodePoint(0x20AC), -1);  // the euro sign is not in the set
}

using namespace std::string_literals;

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::string pc;
};

class PcTextFromUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(PcTextFromUtf8Test, GivesPcCharacters) {
  EXPECT_EQ(PcTextFromUtf8(GetParam().utf8), GetParam().pc);
}

// An unknown or broken character gives one question mark however many of its bytes were read, and
// the byte that broke it is read anew: C3 followed by "a" gives "?a". Glyphs of codes below 0x20
// are refused as well, since U+25D9 would otherwise put a line feed (0x0A) into the text. Some
// literals are split because a hex escape would swallow a following "a" or "b" as another digit.
const Utf8Case kUtf8Cases[] = {
    {"ascii_and_controls", "a\r\nb\tc\x1b\x00\x7f"s, "a\r\nb\tc\x1b\x00\x7f"s},
    {"upper_half", "caf\xc3\xa9 \xe2\x94\x80\xe2\x96\x88 \xce\xb1", "caf\x82 \xc4\xdb \xe0"},
    {"no_pc_character", "5\xe2\x82\xac \xf0\x9f\x98\x80!", "5? ?!"},
    {"control_glyph_is_not_a_control", "\xe2\x86\x91\xe2\x97\x99", "??"},
    {"stray_continuation",
     "a\xa9"
     "b",
     "a?b"},
    {"broken_character",
     "\xc3"
     "a\xe2\x94z",
     "?a?z"},
    {"cut_at_the_end", "ab\xe2\x94", "ab?"},
    {"bytes_that_start_none", "\xc0\xc1\xf5\xff", "????"},
};

INSTANTIATE_TEST_SUITE_P(Table, PcTextFromUtf8Test, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Glyphs, AsciiStandInsArePrintableAscii) {
  for (int ch = 0; ch < 256; ++ch) {
    char s = AsciiStandIn(static_cast<uint8_t>(ch));
    // Where char is signed, codes from 0x80 up are negative and fail the first comparison, so the
    // check holds for either kind of char.
    EXPECT_TRUE(s >= 0x20 && s < 0x7F) << ch;
  }
  EXPECT_EQ(AsciiStandIn('q'), 'q');
  EXPECT_EQ(AsciiStandIn(0x18), '^');
  EXPECT_EQ(AsciiStandIn(0x19), 'v');
  EXPECT_EQ(AsciiStandIn(0xC4), '-');
  EXPECT_EQ(AsciiStandIn(0xB3), '|');
  EXPECT_EQ(AsciiStandIn(0xDA), '+');
  EXPECT_EQ(AsciiStandIn(0x82), 'e');
  EXPECT_EQ(AsciiStandIn(0x9A), 'U');
}

TEST(Colours, PcToAnsi) {
  // PC: black blue green cyan red magenta brown grey; ANSI: black red green
  // yellow blue magenta cyan white.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  // The two orders swap the red and blue bits and keep green and brightness: PC 3 (binary 011)
  // becomes 6 (110), and 11 (1011) becomes 14 (1110).
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(AnsiColour(pc), expected[pc]) << pc;
}

struct StyleCase {
  uint8_t attr;
  ColourDepth depth;
  CellStyle style;
};

CellStyle Colours(int fg, int bg, bool bold = false, bool blink = false) {
  CellStyle s;
  s.foreground = fg;
  s.background = bg;
  s.bold = bold;
  s.blink = blink;
  return s;
}

// Foreground and background keep their defaults, so these cases also require that no colour is
// set.
CellStyle Mono(bool reverse, bool bold, bool underline, bool hidden = false) {
  CellStyle s;
  s.reverse = reverse;
  s.bold = bold;
  s.underline = underline;
  s.hidden = hidden;
  return s;
}

// The low four bits are the foreground, the next three the background and the top bit blinks. 0x4A
// has foreground 10, which stays 10, and background 4, which becomes ANSI 1; with eight colours
// the foreground drops to 2 and turns bold.
TEST(Colours, StylesOfAttributes) {
  CellStyle blinking = Mono(true, false, false);
  blinking.blink = true;
  const StyleCase cases[] = {
      // Sixteen colours: exact.
      {0x70, ColourDepth::Sixteen, Colours(0, 7)},                // black on light grey
      {0x17, ColourDepth::Sixteen, Colours(7, 4)},                // light grey on blue
      {0x30, ColourDepth::Sixteen, Colours(0, 6)},                // black on cyan
      {0x1F, ColourDepth::Sixteen, Colours(15, 4)},               // white on blue
      {0x4A, ColourDepth::Sixteen, Colours(10, 1)},               // light green on red
      {0x8E, ColourDepth::Sixteen, Colours(11, 0, false, true)},  // blinking yellow
      // Eight colours: the bright half is bold.
      {0x1F, ColourDepth::Eight, Colours(7, 4, true)},
      {0x4A, ColourDepth::Eight, Colours(2, 1, true)},
      {0x30, ColourDepth::Eight, Colours(0, 6)},
      // No colour: as the monochrome adapter shows them.
      {0x07, ColourDepth::None, Mono(false, false, false)},
      {0x70, ColourDepth::None, Mono(true, false, false)},
      {0x78, ColourDepth::None, Mono(true, true, false)},
      {0x0F, ColourDepth::None, Mono(false, true, false)},
      {0x01, ColourDepth::None, Mono(false, false, true)},
      {0x09, ColourDepth::None, Mono(false, true, true)},
      {0x00, ColourDepth::None, Mono(false, false, false, true)},
      {0xF0, ColourDepth::None, blinking},
  };
  for (const StyleCase& c : cases) {
    CellStyle got = StyleForAttribute(c.attr, c.depth);
    EXPECT_EQ(got, c.style) << std::hex << int(c.attr) << " depth " << int(c.depth) << ": fg "
                            << got.foreground << " bg " << got.background << " bold " << got.bold;
  }
}

}  // namespace
}  // namespace pellomar
