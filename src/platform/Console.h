// The console the editor runs on: keyboard, text screen and clock.
//
// The editor composes its screen in its own video memory (VideoState, a grid of
// character and attribute bytes) and hands it to the console to show. Two
// consoles implement this: the terminal (ncursesw) and the in-memory console
// that tests drive.
#pragma once

#include <cstdint>
#include <vector>

namespace pellomar {

// One cell of video memory: a character of the PC character set and a PC text
// attribute (bits 0-3 foreground, 4-6 background, 7 blink or bright background).
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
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

  // Screen geometry and kind, fixed at start-up.
  virtual int Rows() const = 0;
  virtual bool ColourDisplay() const = 0;

  // Keyboard: a key is one byte; a key without a character is 0 then its PC
  // scan code, delivered by two reads. KeyPressed never blocks and is cheap
  // enough to be asked every few lines of a long walk.
  virtual bool KeyPressed() = 0;
  virtual uint8_t ReadKey() = 0;  // only after KeyPressed answered true
  // The signal that asks the editor to end (a hang-up, TERM and the like,
  // platform/Signals.h), 0 while there is none. Cheap enough to be asked as
  // often as KeyPressed.
  virtual int TerminationRequested() { return 0; }
  // Blocks until KeyPressed would answer true or a termination is requested
  // (the editor has nothing else to do). Shows the last presented frame
  // first.
  virtual void WaitForKey() = 0;
  // Blocks until KeyPressed would answer true, a termination is requested or
  // about milliseconds have passed. This one looks at the keyboard every 5
  // milliseconds; a console that can block on its keyboard with a time limit
  // does so instead.
  virtual void WaitForKeyFor(int milliseconds) {
    const uint64_t until = Millis() + static_cast<uint64_t>(milliseconds > 0 ? milliseconds : 0);
    while (!KeyPressed() && TerminationRequested() == 0) {
      const uint64_t now = Millis();
      if (now >= until) return;
      Delay(static_cast<int>(until - now < 5 ? until - now : 5));
    }
  }

  // Shows the frame (after a burst of drawing).
  virtual void Present(const Frame& frame) = 0;

  // Clock: milliseconds from an arbitrary start, and a pause.
  virtual uint64_t Millis() = 0;
  virtual void Delay(int milliseconds) = 0;
};

}  // namespace pellomar
