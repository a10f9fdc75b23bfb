// The screen's state: the editor's video memory and the state of the
// (modelled) display adapter, the prompt row's text, and the flags that tell
// the redisplay between keystrokes what is left to bring up to date.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Console.h"
#include "text/TextStore.h"

namespace pellomar {

// Attribute indices.
inline constexpr int AttrText = 0;
inline constexpr int AttrBlock = 1;
inline constexpr int AttrStatus = 2;
inline constexpr int AttrPrompt = 3;
inline constexpr int AttrLabels = 10;
inline constexpr int AttrTitle = 11;

// The screen installation area, read into fields.
struct ScreenSettings {
  std::array<uint8_t, 16> monoAttributes{};
  std::array<uint8_t, 16> colourAttributes{};
  uint8_t noRetraceWait = 0;
};

// The video memory and the state of the display adapter. The screen is as
// large as the console: the title, status and label lines keep their
// 80-column layout, padded to the width, and text rows show every column.
struct VideoState {
  int ScreenColumns = 80;
  int ScreenRows = 25;
  int PromptRow = 2;
  bool ColourDisplay = true;
  bool RetraceWait = false;  // kept, but there is no retrace to wait for
  uint16_t NormalCursorShape = 0x0607;
  uint16_t InsertCursorShape = 0x0307;
  std::array<uint8_t, 16> Attributes{};
  uint8_t ControlCharAttr = 0x07;
  std::vector<uint8_t> RowChars;  // ScreenColumns of them
  std::vector<uint8_t> RowAttrs;
  // The characters of a UTF-8 text's row being composed (Cell::text and
  // Cell::wide), when RowHasText.
  std::vector<Cell> RowText;
  bool RowHasText = false;
  std::vector<Cell> cells;  // ScreenRows * ScreenColumns, row-major
  int cursorRow = 1;        // hardware cursor, 1-based
  int cursorCol = 1;
  uint16_t cursorShape = 0x0607;
  bool keyboardInsertBit = false;  // the keyboard's Insert state bit (kept, shown nowhere)
  bool dirty = true;               // cells or cursor changed since the last Present
};

// How drawing learns that a key is waiting, so that it gives way to typing.
// The keyboard side of the editor answers.
class KeyProbe {
 public:
  // Looks at the keyboard: true when a key waits to be handled.
  virtual bool KeyWaiting() = 0;

 protected:
  ~KeyProbe() = default;
};

struct Screen {
  Screen(Console& consoleRef, TextStore& store) : console(consoleRef), text(store) {
    PromptText.fill(' ');
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  Console& console;
  TextStore& text;           // the texts and windows shown
  KeyProbe* keys = nullptr;  // none: drawing never gives way

  VideoState video;
  std::array<uint8_t, 80> PromptText{};  // the prompt row; blanks when cleared
  int PromptColumn = 1;

  // The screen is below the smallest size, or too low for its windows: it
  // shows only a line asking for a larger one, and the windows wait.
  bool TooSmall = false;

  // The redisplay's work list.
  bool RedrawNeeded = true;
  bool CursorPending = true;
  int ScrollPending = 0;
  bool RedisplayInterruptible = true;
};

// Should screen work yield now? Never while the redisplay must not be cut
// short.
inline bool KeyWaiting(Screen& screen) {
  return screen.RedisplayInterruptible && screen.keys != nullptr && screen.keys->KeyWaiting();
}

}  // namespace pellomar
