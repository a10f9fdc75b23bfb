// Window layout: the pool of window records, the ring of open windows in
// screen order, and keeping each window's view consistent with its height.
//
// Windows are numbered from 1 in ring order starting at FirstWindow, which is
// screen order from the top.
#pragma once

#include <cstdint>
#include <string>

#include "text/TextStore.h"

namespace pellomar {

// The fewest rows a window has: two text rows and its status line.
inline constexpr int MinimumWindowHeight = 3;

// Gives the window a new one-line empty text with the next text id; false
// when refused, the window unchanged.
bool NewText(TextStore& store, EditWindow* window);

// A window record from the pool on a new text, rows top to top + height - 1,
// cursor at (row, col), not yet linked into the ring; nullptr when refused
// (the record stays in the pool).
EditWindow* OpenWindow(TextStore& store, int top, int height, int row, int col,
                       const std::string& name);

// Gives the lower half of window n to a new window on a new text, linked
// after it; false when refused (WindowTooSmall, NoMoreWindows, or no memory).
bool SplitWindow(TextStore& store, int n);
// Closes window n (at least two are open); a neighbour takes its rows, and
// its text is freed unless another window shows it.
void CloseWindow(TextStore& store, int n);
// Takes the window out of the ring and returns its record to the pool.
void ReleaseWindow(TextStore& store, EditWindow* window);

EditWindow* WindowAt(TextStore& store, int n);
int WindowNumber(TextStore& store);
// The number of the window a new file should split.
int WindowToSplit(TextStore& store);
void MakeCurrent(TextStore& store, int n);
void NextWindow(TextStore& store);
void PreviousWindow(TextStore& store);

// Does another window show the window's text?
bool TextShared(TextStore& store, EditWindow* window);
// True when line is start or another line of start's text.
bool TextHolds(TextLine* start, const TextLine* line);
// The same, with how many lines line lies below start (negative: above).
// The text is walked both ways from start at once, so a line near start is
// found soon.
bool DistanceTo(const TextLine* start, const TextLine* line, int32_t& distance);
// The first window, from the current one around the ring, whose text holds
// the line; nullptr if none does. distance: how far the line lies below
// that window's top line (negative: above).
EditWindow* FindWindowShowing(TextStore& store, TextLine* line);
EditWindow* FindWindowShowing(TextStore& store, TextLine* line, int32_t& distance);
// Every window on the current window's text gets the name (at most 64
// characters).
void RenameText(TextStore& store, const std::string& name);

// The windows share a window area of a new height, from the same top row:
// each keeps its share of the rows (as near as whole rows allow) and at least
// MinimumWindowHeight; a window that lost rows scrolls until its cursor row
// fits. False, with nothing changed, when the area cannot give every window
// its minimum.
bool FitWindowsToArea(TextStore& store, int height);
// The height a window area needs for the windows open now.
int AreaHeightNeeded(const TextStore& store);

void SetFirstTextRow(EditWindow* window);
// Every window's cursorRow (and, where the cursor would fall below the last
// text row, topLine) made to agree with its curLine.
void FitCursorRows(TextStore& store);
// After the window lost rows: the view scrolls until the cursor row fits.
void ClampCursorRow(EditWindow* window);
// The current cursor column made at most the current line's capacity.
void ClampCursorColumn(TextStore& store);
void SetCursorColumn(TextStore& store, int col);
// Shows line n (or the last line) of the current text at the window's top.
void GoToLine(TextStore& store, int32_t n);
// Cursor to the top of the window's view, column 1.
void ResetPosition(EditWindow* window);

// The window's cursor one line up (or down), the view scrolling by a row
// when the cursor would leave it; the scroll made: 1 when the picture moved
// down, -1 when it moved up, 0 for none. Nothing moves at the text's end.
int StepCursorUp(EditWindow* w);
int StepCursorDown(EditWindow* w);
// The cursor goes to line, `below` lines under the cursor line (below < 0:
// farther than the window shows), where stepping it down would leave it: on
// its row when the window shows the line, else on the last text row with the
// window scrolled just far enough. The line number is the caller's.
void PlaceCursorBelow(EditWindow* w, TextLine* line, int32_t below);

// Makes the position the cursor position. When the current window's text does
// not hold its line, the first window around the ring whose text does becomes
// current. A target inside the window is reached without scrolling, one below
// scrolls the window just far enough, one above is shown on the first text
// row. False, with the refusal PositionNotSet or PositionNotShown, for an
// unset position and one in no window's text.
bool JumpToPosition(TextStore& store, TextPosition target);

}  // namespace pellomar
