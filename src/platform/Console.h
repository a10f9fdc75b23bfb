// The console the editor runs on: keyboard, text screen and clock.
//
// The editor composes its screen in its own video memory (VideoState, a grid of
// character and attribute bytes) and hands it to the console to show. Two
// consoles implement this: the terminal (ncursesw) and the in-memory console
// that tests drive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pellomar {

// The smallest screen the editor works on.
inline constexpr int MinimumConsoleColumns = 80;
inline constexpr int MinimumConsoleRows = 12;

// One cell of video memory: a character of the PC character set and a PC text
// attribute (bits 0-3 foreground, 4-6 background, 7 blink or bright background).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  // A cell of a UTF-8 text: the characters it shows instead of ch's PC
  // glyph, a base character and up to two marks over it (0 = none; ch is
  // then the PC character that stands in for it where the console cannot
  // show it). wide is 1 on the first column of a two-column character, 2 on
  // its second, which shows nothing of its own.
  char32_t text[3] = {0, 0, 0};
  uint8_t wide = 0;
  bool operator==(const Cell&) const = default;
};

// What the console shows: the cells, the hardware cursor and its shape.
struct Frame {
  int rows = 25;
  int columns = 80;
  const Cell* cells = nullptr;  // rows * columns cells, row-major
  int cursorRow = 1;            // 1-based
  int cursorCol = 1;            // 1-based
  uint16_t cursorShape = 0;     // PC cursor shape: start line high byte, end line low byte
  bool insertCursor = false;    // the shape is the insert shape (block)
};

class Console {
 public:
  virtual ~Console() = default;

  // The size of the screen now, in rows and columns. It changes when the
  // terminal is resized: WaitForKey and WaitForKeyFor then return (once for
  // each new size), so that an idle editor can follow it.
  virtual int Rows() const = 0;
  virtual int Columns() const { return 80; }
  // The kind of display, fixed at start-up.
  virtual bool ColourDisplay() const = 0;
  // The locale's text is UTF-8: the terminal's characters and the file
  // system's names are UTF-8 (typed characters reach the editor as PC
  // characters all the same).
  virtual bool Utf8Locale() const { return false; }

  // Keyboard: a key is one byte; a key without a character is 0 then its PC
  // scan code, delivered by two reads. KeyPressed never blocks and is cheap
  // enough to be asked every few lines of a long walk.
  virtual bool KeyPressed() = 0;
  virtual uint8_t ReadKey() = 0;  // only after KeyPressed answered true

  // Pastes: text pasted into the terminal comes whole, as one string of the
  // bytes the terminal sent (control codes and UTF-8 as they are), in its
  // place among the keys: while a paste is next, KeyPressed answers false
  // until the paste is taken; the keys typed after it come afterwards.
  // PasteWaiting is as cheap as KeyPressed. A console that cannot paste never
  // has one.
  virtual bool PasteWaiting() { return false; }   // every key before it has been read
  virtual std::string TakePaste() { return {}; }  // only after PasteWaiting answered true
  // The waiting paste is one character typed beyond ASCII, as its UTF-8
  // bytes, that has no PC character (a typed character that has one comes as
  // that PC character's key). Only after PasteWaiting answered true.
  virtual bool PasteIsTyped() const { return false; }
  // The bytes of a paste are UTF-8 (PcTextFromUtf8 makes PC characters of
  // them); otherwise each byte is a PC character, as a typed one is.
  virtual bool PasteIsUtf8() const { return false; }

  // The signal that asks the editor to end (a hang-up, TERM and the like,
  // platform/Signals.h), 0 while there is none. Cheap enough to be asked as
  // often as KeyPressed.
  virtual int TerminationRequested() { return 0; }

  // Blocks until KeyPressed or PasteWaiting would answer true, the size
  // changed or a termination is requested (the editor has nothing else to
  // do). Shows the last presented frame first.
  virtual void WaitForKey() = 0;
  // Blocks until KeyPressed or PasteWaiting would answer true, the size
  // changed, a termination is requested or about milliseconds have passed.
  // This one looks at the keyboard every 5 milliseconds; a console that can
  // block on its keyboard with a time limit does so instead.
  virtual void WaitForKeyFor(int milliseconds) {
    const uint64_t until = Millis() + static_cast<uint64_t>(milliseconds > 0 ? milliseconds : 0);
    while (!KeyPressed() && !PasteWaiting() && TerminationRequested() == 0) {
      const uint64_t now = Millis();
      if (now >= until) return;
      Delay(static_cast<int>(until - now < 5 ? until - now : 5));
    }
  }

  // Shows the frame (after a burst of drawing). A frame of another size than
  // the screen's (drawn before a resize was followed) shows as far as it fits.
  virtual void Present(const Frame& frame) = 0;

  // Clock: milliseconds from an arbitrary start, and a pause.
  virtual uint64_t Millis() = 0;
  virtual void Delay(int milliseconds) = 0;
};

}  // namespace pellomar
