#include "editor/InstallAreas.h"

#include <algorithm>
#include <cstring>

namespace pellomar {

// The areas themselves. They are ordinary initialised data with external
// linkage, read only through a volatile pointer, so the bytes in the program
// file are the bytes the editor runs with.
// The tables are laid out one entry a line.
// clang-format off
extern "C" {
__attribute__((used)) unsigned char pellomar_keyboard_installation_area[KeyboardAreaSize] = {
    26, 'K', 'E', 'Y', 'B', 'O', 'A', 'R', 'D', ' ', 'I', 'N', 'S', 'T', 'A', 'L', 'L', 'A', 'T',
    'I', 'O', 'N', ' ', 'A', 'R', 'E', 'A',
    0x00, 0x02,  // 512, the size of the entry area
    // n, keys, code
    2, 0, 75, 0,     // Left: cursor left
    2, 0, 77, 1,     // Right: cursor right
    2, 0, 115, 2,    // Ctrl-Left: word left
    2, 0, 116, 3,    // Ctrl-Right: word right
    2, 0, 72, 4,     // Up: line up
    2, 0, 80, 5,     // Down: line down
    2, 0, 132, 6,    // Ctrl-PgUp: scroll up
    2, 0, 118, 7,    // Ctrl-PgDn: scroll down
    2, 0, 81, 8,     // PgDn: page down
    2, 0, 73, 9,     // PgUp: page up
    2, 0, 119, 10,   // Ctrl-Home: beginning of text
    2, 0, 118, 11,   // Ctrl-PgDn: end of text (shadowed by the scroll above)
    2, 0, 71, 12,    // Home: beginning of line
    2, 0, 79, 13,    // End: end of line
    1, 9, 24,        // Tab
    1, 17, 25,       // Ctrl-Q: insert next key literally
    1, 13, 26,       // Enter: new line
    2, 0, 83, 28,    // Del: delete character
    1, 8, 29,        // Backspace: delete character left
    1, 127, 29,      // Ctrl-Backspace: delete character left
    1, 20, 30,       // Ctrl-T: delete word
    2, 17, 25, 31,   // Ctrl-Q Ctrl-Y: delete to end of line (shadowed by Ctrl-Q)
    2, 0, 67, 34,    // F9: search
    2, 0, 112, 37,   // Alt-F9: repeat search or replace
    2, 0, 68, 41,    // F10: close window
    2, 0, 65, 42,    // F7: read a file into the text
    2, 0, 64, 43,    // F6: save
    2, 11, 23, 44,   // Ctrl-K W: write block
    2, 0, 109, 45,   // Alt-F6: save and close
    2, 15, 1, 46,    // Ctrl-O Ctrl-A: open a file in a new window
    2, 0, 63, 52,    // F5: mark block begin
    2, 0, 108, 53,   // Alt-F5: mark block end
    2, 0, 60, 56,    // F2: copy block
    2, 11, 22, 57,   // Ctrl-K Ctrl-V: move block
    2, 0, 61, 58,    // F3: delete block
    2, 0, 82, 106,   // Ins: toggle insert mode
    2, 0, 99, 151,   // Ctrl-F6: write to a named file
    1, 21, 192,      // Ctrl-U: the abort key
    0,               // end of the table; the rest of the area is 0
};

__attribute__((used)) unsigned char pellomar_main_installation_area[MainAreaSize] = {
    22, 'M', 'A', 'I', 'N', ' ', 'I', 'N', 'S', 'T', 'A', 'L', 'L', 'A', 'T', 'I', 'O', 'N', ' ',
    'A', 'R', 'E', 'A',
    20, 0,       // undoLimit
    0, 0, 0, 0,  // defaultExtension: empty
    1,           // insertDefault
    1,           // autoIndentDefault
};

__attribute__((used)) unsigned char pellomar_screen_installation_area[ScreenAreaSize] = {
    24, 'S', 'C', 'R', 'E', 'E', 'N', ' ', 'I', 'N', 'S', 'T', 'A', 'L', 'L', 'A', 'T', 'I', 'O',
    'N', ' ', 'A', 'R', 'E', 'A',
    // monoAttributes
    0x70, 0x07, 0x07, 0x07, 0x70, 0x07, 0x0F, 0x70, 0x0F, 0x0F, 0x70, 0x70, 0x0F, 0x0F, 0x0F, 0x0F,
    // colourAttributes
    0x70, 0x07, 0x30, 0x30, 0x4A, 0x70, 0x78, 0x1F, 0x71, 0x1F, 0x17, 0x17, 0x15, 0x16, 0x1D, 0x1A,
    0,  // noRetraceWait
};
}

// clang-format on

namespace {
template <std::size_t N>
std::array<uint8_t, N> CopyArea(const unsigned char* area) {
  std::array<uint8_t, N> copy{};
  const volatile unsigned char* source = area;
  for (std::size_t i = 0; i < N; ++i) copy[i] = source[i];
  return copy;
}
}  // namespace

std::array<uint8_t, KeyboardAreaSize> ImageKeyboardArea() {
  return CopyArea<KeyboardAreaSize>(pellomar_keyboard_installation_area);
}
std::array<uint8_t, MainAreaSize> ImageMainArea() {
  return CopyArea<MainAreaSize>(pellomar_main_installation_area);
}
std::array<uint8_t, ScreenAreaSize> ImageScreenArea() {
  return CopyArea<ScreenAreaSize>(pellomar_screen_installation_area);
}

KeyboardInstallArea ReadKeyboardArea(std::span<const uint8_t> area) {
  KeyboardInstallArea result;
  std::copy_n(area.begin(), std::min(area.size(), KeyboardAreaSize), result.bytes.begin());
  return result;
}

MainSettings ReadMainArea(std::span<const uint8_t> area) {
  MainSettings s;
  if (area.size() < MainAreaSize) return s;
  s.undoLimit = static_cast<int16_t>(area[UndoLimitOffset] | (area[UndoLimitOffset + 1] << 8));
  int length = std::min<int>(area[DefaultExtensionOffset], 3);
  s.defaultExtension.assign(reinterpret_cast<const char*>(area.data() + DefaultExtensionOffset + 1),
                            length);
  s.insertDefault = area[InsertDefaultOffset] != 0;
  s.autoIndentDefault = area[AutoIndentDefaultOffset] != 0;
  return s;
}

ScreenSettings ReadScreenArea(std::span<const uint8_t> area) {
  ScreenSettings s;
  if (area.size() < ScreenAreaSize) return s;
  std::copy_n(area.begin() + MonoAttributesOffset, 16, s.monoAttributes.begin());
  std::copy_n(area.begin() + ColourAttributesOffset, 16, s.colourAttributes.begin());
  s.noRetraceWait = area[NoRetraceWaitOffset];
  return s;
}

}  // namespace pellomar
