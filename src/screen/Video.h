// Video output: the primitives that write the editor's video memory, and the
// video start-up and shut-down. Nothing else writes cells.
#pragma once

#include <cstdint>
#include <string>

#include "app/EditorState.h"

namespace pellomar {

void VideoStartUp(EditorState& ed);
void VideoShutDown(EditorState& ed);

Cell& CellAt(EditorState& ed, int row, int col);

// The characters of text from (row, col) onward, all in attr; no clipping
// beyond the row, no control-character mapping.
void WriteCells(EditorState& ed, const std::string& text, int row, int col, uint8_t attr);
// The attribute of count cells from (row, col) onward; characters stay.
void SetAttributes(EditorState& ed, int count, int row, int col, uint8_t attr);
// RowChars and RowAttrs to columns 1 to 80 of the row.
void WriteRow(EditorState& ed, int row);
// As WriteRow, with characters below 0x20 shown as the character 0x40 higher
// in ControlCharAttr.
void WriteRowShowingControls(EditorState& ed, int row);

void SetCursorShape(EditorState& ed, uint16_t shape);
void GotoXY(EditorState& ed, int col, int row);

// The rows firstRow..lastRow move one row up (or down); the freed row is blank
// in fillAttr.
void ScrollRowsUp(EditorState& ed, int firstRow, int lastRow, uint8_t fillAttr);
void ScrollRowsDown(EditorState& ed, int firstRow, int lastRow, uint8_t fillAttr);

// Hands video memory and cursor to the console when anything changed.
void PresentScreen(EditorState& ed);

}  // namespace pellomar
