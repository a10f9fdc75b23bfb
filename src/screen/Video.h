// Video output: the primitives that write the editor's video memory, and the
// video start-up and shut-down. Nothing else writes cells.
#pragma once

#include <cstdint>
#include <string>

#include "screen/Screen.h"

namespace pellomar {

// The video mode for the console: its rows and columns (and the rows the
// windows share), colour or monochrome attributes from the settings, the
// cursor shapes, a cleared screen.
void VideoStartUp(Screen& screen, ScreenSettings& settings);
void VideoShutDown(Screen& screen);
// The height of the window area on a screen of so many rows: from the prompt
// row (the first window's top row) to the last window's last text row, above
// its status line and the two label lines.
int WindowAreaHeightFor(int rows);
// The rows of a screen whose window area has the height.
int ScreenRowsFor(int areaHeight);
// Video memory of a new size, cleared.
void ResizeVideo(Screen& screen, int rows, int columns);

Cell& CellAt(Screen& screen, int row, int col);

// The characters of text from (row, col) onward, all in attr; no clipping
// beyond the row, no control-character mapping.
void WriteCells(Screen& screen, const std::string& text, int row, int col, uint8_t attr);
// The attribute of count cells from (row, col) onward; characters stay.
void SetAttributes(Screen& screen, int count, int row, int col, uint8_t attr);
// RowChars and RowAttrs to the columns of the row.
void WriteRow(Screen& screen, int row);
// As WriteRow, with characters below 0x20 shown as the character 0x40 higher
// in ControlCharAttr.
void WriteRowShowingControls(Screen& screen, int row);

void SetCursorShape(Screen& screen, uint16_t shape);
void GotoXY(Screen& screen, int col, int row);

// The rows firstRow..lastRow move one row up (or down); the freed row is blank
// in fillAttr.
void ScrollRowsUp(Screen& screen, int firstRow, int lastRow, uint8_t fillAttr);
void ScrollRowsDown(Screen& screen, int firstRow, int lastRow, uint8_t fillAttr);

// Hands video memory and cursor to the console when anything changed.
void PresentScreen(Screen& screen);

}  // namespace pellomar
