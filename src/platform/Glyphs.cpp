/*
 * Translates between PC character bytes, Unicode code points, UTF-8 text and terminal attributes.
 * PcGlyph and Utf8FromPcText index the glyph tables by byte, while PcCharForCodePoint searches a
 * sorted reverse table built from PcGlyph. PcTextFromUtf8 passes each lead byte through Utf8Lead
 * and each complete multi-byte character through PcCharForUtf8Character; PcTextForUtf8 checks that
 * result by converting it back. The reverse table, built once, is the only thing kept between
 * calls, so the functions can be called in any order.
 */
#include "platform/Glyphs.h"

#include <algorithm>
#include <array>
#include <utility>

namespace pellomar {

namespace {

// Glyphs of the control codes 0x00 to 0x1F.
constexpr char32_t kLowGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

// Glyphs of 0x80 to 0xFF.
constexpr char32_t kHighGlyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

constexpr char32_t kHouse = 0x2302;  // 0x7F

// ASCII stand-ins: arrows as the arrow they point like, box drawing as + - |,
// shades and blocks as #, letters with accents as the plain letter.
constexpr char kLowStandIns[] = " oo****.#o#mfdd*><|!PS_|^v><L-^v";
constexpr char kHighStandIns[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOWd8fen"
    "=+><||/~o..vn2# ";
static_assert(sizeof(kLowStandIns) == 33 && sizeof(kHighStandIns) == 129);

}  // namespace

char32_t PcGlyph(uint8_t ch) {
  if (ch < 0x20) return kLowGlyphs[ch];
  if (ch == 0x7F) return kHouse;
  if (ch >= 0x80) return kHighGlyphs[ch - 0x80];
  return ch;
}

char AsciiStandIn(uint8_t ch) {
  if (ch < 0x20) return kLowStandIns[ch];
  if (ch == 0x7F) return '^';
  if (ch >= 0x80) return kHighStandIns[ch - 0x80];
  return static_cast<char>(ch);
}

int PcCharForCodePoint(char32_t codePoint) {
  // Must come first, since the table below leaves out printable ASCII. Code points below 0x20 and
  // 0x7F itself go on to the search and give -1, as no glyph has those values.
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<int>(codePoint);
  // The characters but printable ASCII, in the order of their glyphs: a
  // paste may ask for every character of a long text.
  using Entry = std::pair<char32_t, uint8_t>;
  // 160 entries: 31 for 0x01 to 0x1F, one for 0x7F and 128 for the upper half. Built on the first
  // call that gets this far.
  static const std::array<Entry, 160> kByGlyph = [] {
    std::array<Entry, 160> table{};
    std::size_t n = 0;
    for (int ch = 1; ch < 256; ++ch) {  // 0's glyph is the blank, which is 0x20's
      if (ch >= 0x20 && ch < 0x7F) continue;
      table[n++] = {PcGlyph(static_cast<uint8_t>(ch)), static_cast<uint8_t>(ch)};
    }
    std::sort(table.begin(), table.end());
    return table;
  }();
  // Pairs order by glyph, then byte, so byte 0 lands on the first entry for the glyph. When there
  // is none, the search stops at the next higher glyph or the end, hence both tests below.
  auto it = std::lower_bound(kByGlyph.begin(), kByGlyph.end(), Entry{codePoint, 0});
  return it != kByGlyph.end() && it->first == codePoint ? it->second : -1;
}

int Utf8Lead(uint8_t byte, char32_t& bits) {
  if (byte < 0x80) {
    bits = byte;
    return 0;
  }
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII; 0x80 to 0xBF
  // are continuation bytes.
  if (byte >= 0xC2 && byte <= 0xDF) {
    bits = byte & 0x1Fu;
    return 1;
  }
  if (byte >= 0xE0 && byte <= 0xEF) {
    bits = byte & 0x0Fu;
    return 2;
  }
  // Lead bytes above 0xF4 would encode values past U+10FFFF. On -1, bits is left unchanged.
  if (byte >= 0xF0 && byte <= 0xF4) {
    bits = byte & 0x07u;
    return 3;
  }
  return -1;
}

int PcCharForUtf8Character(char32_t codePoint) {
  const int pc = PcCharForCodePoint(codePoint);
  // Also refuses ASCII in an overlong form: E0 81 81 decodes to 0x41, which is below 0x80, so it
  // gives -1.
  return pc >= 0x80 ? pc : -1;
}

std::string PcTextFromUtf8(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t codePoint = 0;
    const int follow = Utf8Lead(static_cast<uint8_t>(utf8[i++]), codePoint);
    if (follow == 0) {
      text += static_cast<char>(codePoint);
      continue;
    }
    int got = 0;
    // A byte that is no continuation stays unread and starts the next character: E2 94 41 gives
    // "?A". With follow at -1 the loop does not run, and that single byte becomes "?".
    while (got < follow && i < utf8.size() && (static_cast<uint8_t>(utf8[i]) & 0xC0) == 0x80) {
      codePoint = (codePoint << 6) | (static_cast<uint8_t>(utf8[i++]) & 0x3Fu);
      ++got;
    }
    const int pc = follow > 0 && got == follow ? PcCharForUtf8Character(codePoint) : -1;
    text += pc >= 0 ? static_cast<char>(pc) : '?';
  }
  return text;
}

std::string Utf8FromPcText(std::string_view pc) {
  std::string utf8;
  utf8.reserve(pc.size());
  for (char c : pc) {
    const auto ch = static_cast<uint8_t>(c);
    if (ch < 0x80) {
      utf8 += c;
      continue;
    }
    const char32_t cp = kHighGlyphs[ch - 0x80];
    // The upper-half glyphs lie between 0xA0 and 0x25A0, so two or three bytes suffice: 0x80 is
    // U+00C7, written C3 87; 0xC4 is U+2500, written E2 94 80.
    if (cp < 0x800) {
      utf8 += static_cast<char>(0xC0 | (cp >> 6));
    } else {
      utf8 += static_cast<char>(0xE0 | (cp >> 12));
      utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return utf8;
}

bool PcTextForUtf8(std::string_view utf8, std::string& pc) {
  pc = PcTextFromUtf8(utf8);
  // A "?" put in for a missing character comes back as one byte and so differs from the input,
  // while a real "?" matches. utf8 must not view pc's own buffer, which is overwritten before this
  // comparison.
  return Utf8FromPcText(pc) == utf8;
}

int AnsiColour(int pcColour) {
  // PC: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey.
  static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  // The low three bits pick the hue and bit 3 carries brightness over: 14 gives kAnsi[6] + 8 = 11.
  return kAnsi[pcColour & 7] + (pcColour & 8);
}

CellStyle StyleForAttribute(uint8_t attr, ColourDepth depth) {
  CellStyle style;
  const int foreground = attr & 0x0F;
  // Three bits only, as bit 7 is blink, so a background is never bright. Attribute 0x1E has
  // foreground 14 and background 1: ANSI 11 on 4 with sixteen colours, bold 3 on 4 with eight.
  const int background = (attr >> 4) & 0x07;
  style.blink = (attr & 0x80) != 0;
  switch (depth) {
    case ColourDepth::Sixteen:
      style.foreground = AnsiColour(foreground);
      style.background = AnsiColour(background);
      break;
    case ColourDepth::Eight:
      style.foreground = AnsiColour(foreground & 7);
      style.background = AnsiColour(background);
      style.bold = (foreground & 8) != 0;
      break;
    case ColourDepth::None: {
      // The monochrome adapter: black on the light background is reverse
      // video, black on black is not shown, foreground 1 underlines, and the
      // intensity bit is bold.
      const int ink = foreground & 7;
      style.bold = (foreground & 8) != 0;
      if (background == 7 && ink == 0) {
        style.reverse = true;
      } else if (background == 0 && ink == 0) {
        style.hidden = true;
        // Undoes the bold set above, so 0x08 looks the same as 0x00.
        style.bold = false;
      } else if (background == 0 && ink == 1) {
        style.underline = true;
      }
      break;
    }
  }
  return style;
}

}  // namespace pellomar
