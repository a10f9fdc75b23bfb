// Window display: the title and label lines, the windows' text rows with the
// block and the marker digits, their status lines, and the few operations that
// draw at once instead of waiting for the background redisplay.
//
// Drawing yields to the keyboard: a long redraw stops as soon as KeyWaiting
// reports a key and leaves RedrawNeeded set, so that the key is handled first
// and the redraw is repeated afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "screen/Screen.h"

namespace pellomar {

// How a file name (the file system's bytes) shows: under a UTF-8 locale as
// the PC characters of its UTF-8 when every character has one, otherwise as
// its bytes. ok, when given, says whether it showed as PC characters (or
// needed no change).
std::string ShownFileName(const Screen& screen, const std::string& name, bool* ok = nullptr);

// Row 1: the editor's name and "EDIT", in AttrTitle.
void DrawTitleLine(Screen& screen);
// The two function-key label lines on the last two rows of the screen.
void DrawLabelLines(Screen& screen);
// What the two label lines say, 80 characters each.
std::array<std::string, 2> LabelLineTexts();

// One text row: line (or none for a row below the text's end) shown from text
// column firstCol, with the block painted in AttrBlock and marker digits in
// AttrStatus; control characters show as letters. A line of a UTF-8 text
// shows its characters, wide ones on two columns (half of one at an edge of
// the screen shows as a blank), a byte that starts no character as its PC
// glyph in reversed colours, and a character of no known width as U+FFFD.
void DrawTextRow(Screen& screen, TextLine* line, int row, int firstCol, CharSet set = CharSet::Pc);
// The prompt row with a field of UTF-8 text after the prompt: the prompt's
// columns before column, then the text's cells from column on, as a line of
// a UTF-8 text shows them, up to lastColumn; blanks after them.
void DrawPromptField(Screen& screen, int column, int lastColumn, const std::string& utf8);
// Every text row of the window, the rows below the cursor first. False when it
// stopped because a key is waiting.
bool DrawWindowText(Screen& screen, EditWindow* w);
// The window's status line (name, "Line", line number); nothing, and false,
// when a key is waiting.
bool DrawStatusLine(Screen& screen, EditWindow* w);
// The current line first, then every window from the current one around the
// ring, then the prompt line. Only a redraw that reached its end clears
// RedrawNeeded and ScrollPending and makes the redisplay interruptible again.
void RedrawAllWindows(Screen& screen);

// One step of ScrollPending for the current window: its rows move by one and
// only the exposed line is drawn.
void ScrollOneLine(Screen& screen);

// Shows columns first..last of the cursor row of the current window in attr
// (scrolling sideways if needed) after a full redraw.
void ShowSpan(Screen& screen, int first, int last, uint8_t attr);

}  // namespace pellomar
