// The real terminal behind the console: ncursesw shows the frames, and the
// keys are read from standard input in raw mode and decoded here. The
// terminal's bracketed-paste mode is on while the console is open, so that a
// paste comes as one paste rather than as keys.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Glyphs.h"
#include "platform/KeyDecoder.h"

struct screen;  // ncurses' SCREEN

namespace pellomar {

class TerminalConsole : public Console {
 public:
  // The smallest terminal the editor runs in.
  static constexpr int MinimumColumns = MinimumConsoleColumns;
  static constexpr int MinimumRows = MinimumConsoleRows;

  // Checks the terminal and enters the editor's screen (alternate screen,
  // cleared, raw keyboard, bracketed paste). On failure the result is null, error says why and
  // the terminal is untouched. Call setlocale first.
  static std::unique_ptr<TerminalConsole> Open(std::string& error);
  ~TerminalConsole() override;

  // Gives the terminal back exactly as it was found. Also done by the
  // destructor, and on a crash (platform/Signals.h).
  void Close();

  int Rows() const override { return rows_; }
  int Columns() const override { return columns_; }
  bool ColourDisplay() const override { return depth_ != ColourDepth::None; }
  bool Utf8Locale() const override { return unicode_; }

  bool KeyPressed() override;
  uint8_t ReadKey() override;
  bool PasteWaiting() override;
  std::string TakePaste() override;
  bool PasteIsTyped() const override;
  bool PasteIsUtf8() const override { return unicode_; }
  int TerminationRequested() override;
  void WaitForKey() override;
  void WaitForKeyFor(int milliseconds) override;
  void Present(const Frame& frame) override;
  uint64_t Millis() override;
  void Delay(int milliseconds) override;

 private:
  TerminalConsole() = default;
  bool Start(const std::string& term, int rows, int columns, std::string& error);
  void ReadInput(int timeoutMs);  // one poll of standard input, then what came
  void LookAtKeyboard();          // ReadInput(0), at most once a millisecond
  // Reads until a key is decoded or, when limited, until the time untilMs
  // (on Millis' clock) has come.
  void WaitUntil(bool limited, uint64_t untilMs);
  void AddTerminfoKeys();
  void SetCursorStyle(bool block);
  short PairFor(int foreground, int background);
  void DrawCell(int row, int col, Cell cell);
  void PlaceTerminalCursor();  // the cursor of the last frame, hidden where it cannot show
  // The terminal changed its size: the console takes it and shows the frame
  // again as far as it fits.
  void FollowResize();

  struct screen* screen_ = nullptr;
  bool open_ = false;
  int rows_ = 25;
  int columns_ = 80;
  bool resizeWake_ = false;  // a new size that no wait has returned for yet
  sigset_t waitMask_{};      // the signal mask while waiting for input: SIGWINCH let through
  sigset_t savedMask_{};     // the signal mask as found
  ColourDepth depth_ = ColourDepth::None;
  bool unicode_ = false;               // the locale is UTF-8
  std::array<bool, 256> glyphFits_{};  // the Unicode glyph takes one column
  struct termios saved_ {};            // the terminal as found
  KeyDecoder decoder_;
  uint64_t lastPollNs_ = 0;  // coarse clock at the last real poll
  uint64_t startNs_ = 0;
  std::string cursorBlock_, cursorUnderline_, cursorReset_;  // empty: no cursor styles
  std::string pasteOn_, pasteOff_;                           // bracketed paste mode
  int cursorStyle_ = -1;                                     // 1 block, 0 underline, -1 not set yet
  std::array<std::array<short, 16>, 16> pairs_{};  // colour pair of (foreground, background)
  short nextPair_ = 1;
  std::vector<Cell> shown_;            // cells as last drawn
  int shownColumns_ = 0;               // columns of a row of shown_
  int cursorRow_ = 0, cursorCol_ = 0;  // the cursor of the last frame, 1-based
  bool cursorVisible_ = true;          // as ncurses starts
  bool insertCursor_ = false;          // the last frame asked for the insert shape
};

}  // namespace pellomar
