/*
 * Brings the screen into line with the terminal's current size. FollowTerminalSize resizes the
 * video memory, then either refits the windows and redraws everything or shows one line asking for
 * a larger terminal. TooSmall carries the outcome to later calls, so an unchanged size gets the
 * same answer without redrawing.
 */
#include "app/ScreenSize.h"

#include <algorithm>
#include <string>

#include "input/Messages.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "screen/Video.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

// The one line of a screen too small to work on, asking for the size needed.
void ShowTooSmall(EditorState& ed, int rows) {
  Screen& screen = ed.screen;
  std::string text = MessageText(MessageCode::TerminalTooSmall) +
                     std::to_string(MinimumConsoleColumns) + " x " + std::to_string(rows);
  const auto columns = static_cast<std::size_t>(screen.video.ScreenColumns);
  if (text.size() > columns) text.resize(columns);
  WriteCells(screen, text, 1, 1, screen.video.Attributes[AttrPrompt]);
  // Just after the text, but kept on the row: 30 characters on 30 columns give column 30, not 31.
  GotoXY(screen, std::min(static_cast<int>(text.size()) + 1, screen.video.ScreenColumns), 1);
}

}  // namespace

int RowsNeeded(const EditorState& ed) {
  return std::max(MinimumConsoleRows, ScreenRowsFor(AreaHeightNeeded(ed.text)));
}

bool FollowTerminalSize(EditorState& ed) {
  Screen& screen = ed.screen;
  const int rows = ed.console.Rows();
  const int columns = ed.console.Columns();
  if (rows == screen.video.ScreenRows && columns == screen.video.ScreenColumns) {
    return !screen.TooSmall;
  }
  // Comes before the size test because the request for more room is also drawn in the new cells.
  ResizeVideo(screen, rows, columns);
  // The windows are refitted last, after both size tests have passed.
  const bool fits = columns >= MinimumConsoleColumns && rows >= RowsNeeded(ed) &&
                    FitWindowsToArea(ed.text, WindowAreaHeightFor(rows));
  if (!fits) {
    screen.TooSmall = true;
    ShowTooSmall(ed, RowsNeeded(ed));
    PresentScreen(screen);
    return false;
  }
  screen.TooSmall = false;
  DrawTitleLine(screen);
  DrawLabelLines(screen);
  // Every row is new: the redraw runs to its end whatever keys wait.
  screen.RedisplayInterruptible = false;
  RedrawAllWindows(screen);
  PlaceCursor(screen);
  PresentScreen(screen);
  return true;
}

}  // namespace pellomar
