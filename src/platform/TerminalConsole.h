// The real terminal behind the console: ncursesw shows the frames, and the
// keys are read from standard input in raw mode and decoded here.
#pragma once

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
  static constexpr int MinimumColumns = 80;
  static constexpr int MinimumRows = 12;

  // Checks the terminal and enters the editor's screen (alternate screen,
  // cleared, raw keyboard). On failure the result is null, error says why and
  // the terminal is untouched. Call setlocale first.
  static std::unique_ptr<TerminalConsole> Open(std::string& error);
  ~TerminalConsole() override;

  // Gives the terminal back exactly as it was found. Also done by the
  // destructor, and on a crash (platform/Signals.h).
  void Close();

  int Rows() const override { return rows_; }
  bool ColourDisplay() const override { return depth_ != ColourDepth::None; }

  bool KeyPressed() override;
  uint8_t ReadKey() override;
  int TerminationRequested() override;
  void WaitForKey() override;
  void WaitForKeyFor(int milliseconds) override;
  void Present(const Frame& frame) override;
  uint64_t Millis() override;
  void Delay(int milliseconds) override;

 private:
  TerminalConsole() = default;
  bool Start(const std::string& term, int rows, std::string& error);
  void ReadInput(int timeoutMs);  // one poll of standard input, then what came
  // Reads until a key is decoded or, when limited, until the time untilMs
  // (on Millis' clock) has come.
  void WaitUntil(bool limited, uint64_t untilMs);
  void AddTerminfoKeys();
  void SetCursorStyle(bool block);
  short PairFor(int foreground, int background);
  void DrawCell(int row, int col, Cell cell);
  void PlaceTerminalCursor();  // the cursor of the last frame, hidden where it cannot show
  void FollowResize();         // the terminal changed its size: show the frame again

  struct screen* screen_ = nullptr;
  bool open_ = false;
  int rows_ = 25;
  ColourDepth depth_ = ColourDepth::None;
  bool unicode_ = false;               // the locale is UTF-8
  std::array<bool, 256> glyphFits_{};  // the Unicode glyph takes one column
  struct termios saved_ {};            // the terminal as found
  KeyDecoder decoder_;
  uint64_t lastPollNs_ = 0;  // coarse clock at the last real poll
  uint64_t startNs_ = 0;
  std::string cursorBlock_, cursorUnderline_, cursorReset_;  // empty: no cursor styles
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
