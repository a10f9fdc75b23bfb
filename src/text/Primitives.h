// The line editing primitives and the block queries.
//
// These change the shape of a text (blank cells opened in a line, a line split
// in two, a line joined with the next, a line taken out of the windows) and
// keep everything that refers into the text valid: the windows' topLine,
// curLine and cursorRow, the block marks, the markers and the display bits.
// Columns are 1-based. A change that cannot be made (no memory, a line too
// long) answers false or none, with the store's refusal set and nothing
// changed; the caller reports it.
#pragma once

#include "text/TextStore.h"

namespace pellomar {

// Column of the last non-blank cell; 0 for a blank line.
int LineLength(const TextLine* line);
// The bytes the line keeps: its length, or the blanks after it kept as read.
int KeptLength(const TextLine* line);
// First column c < capacity holding a non-blank cell; 0 if there is none.
// The last cell is never examined.
int FirstNonBlank(const TextLine* line);
// The first line of the text that holds the line.
TextLine* FirstLineOf(TextLine* line);

// Links added after existing; when existing was the last line of a text,
// added becomes it.
void InsertLineAfter(TextStore& store, TextLine* existing, TextLine* added);

// Opens n blank cells at column col, moving the text from col right; block
// marks after col and markers at or after it move with the text. False when
// refused, the line unchanged.
bool InsertBlanks(TextStore& store, TextLine* line, int col, int n);

// Moves the text from the position's column on to a new line after it, with
// the markers there; returns the new line, or nullptr when refused, with
// nothing changed. Windows and block marks are the caller's.
TextLine* SplitLine(TextStore& store, TextPosition at);
// Enter on the current window: splits at the cursor, puts the cursor on the
// new line (indented like the old one with autoIndent) and moves the block
// marks along. cursorRow is left for FitCursorRows. False when the split was
// refused (nothing changed); true with a refusal left when only the
// indentation found no room (the new line is then not indented).
bool SplitAtCursor(TextStore& store);

// Appends the following line's text to line from column a + 1 on (nothing of
// line may lie beyond a), moves its markers along and frees it. Windows and
// block marks on the following line are the caller's. False when refused,
// with nothing changed (also true when there is no following line). In a
// UTF-8 text (set) the joined line may have at most 999 display columns.
bool JoinNext(TextStore& store, TextLine* line, int a, CharSet set = CharSet::Pc);
// Moves the following line's text into line from column a + 1 on, its
// markers with it, and frees it; the line must already have room for it.
void JoinInPlace(TextStore& store, TextLine* line, int a);
// Joins the line after the cursor line at the cursor column (the cursor
// stands after the line's text), moving the block marks and the windows off
// the joined line first. False when refused, with nothing changed.
bool JoinAtCursor(TextStore& store);

// Moves every window's topLine and curLine off a line about to leave its
// text, keeping each window's cursor row valid. For a line that is the whole
// text, the current window (on the same text) must already show its
// replacement. A window's line number follows its cursor's step in the text
// as it still is; the line's leaving is the caller's to tell (LinesAdded).
void DetachFromWindows(TextStore& store, TextLine* line);

// After n cells were inserted (n > 0) or removed (n < 0) at col: block marks
// on the line beyond col, and markers at or beyond it (only while the line
// shows markers), move by n. No column goes below 1.
void ShiftBlockColumns(TextStore& store, TextLine* line, int col, int n);
void ShiftMarkerColumns(TextStore& store, TextLine* line, int col, int n);

// Copies the current line (cells, capacity, flags) and cursor column to
// SavedLine, and the block marks to SavedBlockMarks.
void TakeSnapshot(TextStore& store);

// Block queries.
bool PositionInBlock(TextStore& store, TextLine* line, int col, bool strict);
bool BlockDisplayable(const TextStore& store);
bool BlockInvalid(TextStore& store);
// Drops a block whose marks met on one line (begin at or after end).
void DropEmptyBlock(TextStore& store);
// Clears BlockFlag on every line of every text shown in a window.
void ClearBlockFlags(TextStore& store);
// Before the block on the window's text is deleted: every view and cursor of
// that text inside the block moves to the block's begin.
void MoveWindowsOutOfBlock(TextStore& store, EditWindow* window);

}  // namespace pellomar
