// Window layout: the pool of window records, the ring of open windows in
// screen order, and keeping each window's view consistent with its height.
//
// Windows are numbered from 1 in ring order starting at FirstWindow, which is
// screen order from the top.
#pragma once

#include <cstdint>
#include <string>

#include "app/EditorState.h"

namespace pellomar {

// Gives the window a new one-line empty text with the next text id; false
// after an error message, the window unchanged.
bool NewText(EditorState& ed, EditWindow* window);

// A window record from the pool on a new text, rows top to top + height - 1,
// cursor at (row, col), not yet linked into the ring; nullptr after an error
// message (the record stays in the pool).
EditWindow* OpenWindow(EditorState& ed, int top, int height, int row, int col,
                       const std::string& name);

// Gives the lower half of window n to a new window on a new text, linked
// after it. Message 22 when the window is too small.
void SplitWindow(EditorState& ed, int n);
// Closes window n (at least two are open); a neighbour takes its rows, and
// its text is freed unless another window shows it.
void CloseWindow(EditorState& ed, int n);
// Takes the window out of the ring and returns its record to the pool.
void ReleaseWindow(EditorState& ed, EditWindow* window);

EditWindow* WindowAt(EditorState& ed, int n);
int WindowNumber(EditorState& ed);
// The number of the window a new file should split.
int WindowToSplit(EditorState& ed);
void MakeCurrent(EditorState& ed, int n);
void NextWindow(EditorState& ed);
void PreviousWindow(EditorState& ed);

// Does another window show the window's text?
bool TextShared(EditorState& ed, EditWindow* window);
// The first window, from the current one around the ring, whose text holds
// the line; nullptr if none does.
// True when line is start or another line of start's text.
bool TextHolds(TextLine* start, const TextLine* line);
EditWindow* FindWindowShowing(EditorState& ed, TextLine* line);
// Every window on the current window's text gets the name (at most 64
// characters).
void RenameText(EditorState& ed, const std::string& name);

void SetFirstTextRow(EditWindow* window);
// Every window's cursorRow (and, where the cursor would fall below the last
// text row, topLine) made to agree with its curLine.
void FitCursorRows(EditorState& ed);
// After the window lost rows: the view scrolls until the cursor row fits.
void ClampCursorRow(EditWindow* window);
// The current cursor column made at most the current line's capacity.
void ClampCursorColumn(EditorState& ed);
void SetCursorColumn(EditorState& ed, int col);
// Shows line n (or the last line) of the current text at the window's top.
void GoToLine(EditorState& ed, int32_t n);
// Cursor to the top of the window's view, column 1.
void ResetPosition(EditWindow* window);

}  // namespace pellomar
