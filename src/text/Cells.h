// The cells of a line: which bytes make the cell at a display column, and
// how wide it is.
//
// In a PC text a cell is one byte and one column, so a byte's index and its
// display column are the same number. In a UTF-8 text a cell is a character:
// a base character with the zero-width marks that follow it, one column wide
// or two (a wide character); a byte that starts no whole character is a cell
// of its own, one column wide; a character that is not printable or whose
// width is not known is a one-column cell shown by a stand-in. Bytes below
// 80h are one-column cells in both kinds of text. Beyond the last non-blank
// byte of a line, every column is one blank cell, as in a PC text.
//
// ByteIndex and DisplayColumn are kept apart as types: the cursor (cursorCol)
// counts display columns, positions in the text (TextPosition::col, block
// marks, markers) count bytes, and only this unit turns one into the other.
// Commands ask it; they never decode UTF-8 themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/TextStore.h"
#include "text/TextTypes.h"

namespace pellomar {

// The index of a byte of a line's buffer, 1-based (TextLine::text()[i]).
struct ByteIndex {
  int value = 1;
  friend bool operator==(ByteIndex, ByteIndex) = default;
  friend auto operator<=>(ByteIndex, ByteIndex) = default;
};

// A display column of a line, 1-based.
struct DisplayColumn {
  int value = 1;
  friend bool operator==(DisplayColumn, DisplayColumn) = default;
  friend auto operator<=>(DisplayColumn, DisplayColumn) = default;
};

// How a cell is shown.
enum class CellKind : uint8_t {
  Byte,       // one byte shown as its PC glyph (a PC text; below 80h in UTF-8)
  Character,  // a UTF-8 character (codePoint), with the marks after it
  Invalid,    // a byte of a UTF-8 text that starts no whole character
  StandIn,    // a UTF-8 character with no known width: a one-column stand-in
};

struct LineCell {
  ByteIndex byte;        // its first byte
  int length = 1;        // its bytes, marks included
  DisplayColumn column;  // its first column
  int width = 1;         // 1 or 2
  CellKind kind = CellKind::Byte;
  char32_t codePoint = 0;  // the base character (Character), else the byte
};

// The cell that begins at byte b of bytes[1..end] (b <= end) of a UTF-8
// text, its column left for the caller; the marks after it up to end are
// part of it.
LineCell Utf8CellAt(const uint8_t* bytes, int end, int b);

// The cells of a UTF-8 text's bytes[1..end] one after another from byte 1,
// as Utf8CellAt gives them with their columns, each character decoded once
// (the character after a cell's marks is decoded to end them).
class Utf8CellWalk {
 public:
  Utf8CellWalk(const uint8_t* bytes, int end) : bytes_(bytes), end_(end) {}
  // The byte and column of the next cell (after the text: past its end).
  int byte() const { return b_; }
  int column() const { return col_; }
  bool AtEnd() const { return b_ > end_; }
  // The next cell (not AtEnd), its column set; the walk goes past it.
  LineCell Next();

  // A character decoded already: the one that ended the marks of the cell
  // before (length 0: none).
  struct Ahead {
    int at = 0;
    int length = 0;
    char32_t codePoint = 0;
    int width = 0;
  };

 private:
  const uint8_t* bytes_;
  int end_;
  int b_ = 1;
  int col_ = 1;
  Ahead ahead_;
};

// The display columns the cells of a UTF-8 text's bytes[1..end] take, each
// cell counted (blanks at the end too).
int Utf8Columns(const uint8_t* bytes, int end);

// Whether a cell of a UTF-8 text's bytes[1..end] begins at byte b (b = end + 1
// too): not inside a character, nor at a mark drawn over the character
// before it.
bool CellBeginsAt(const uint8_t* bytes, int end, int b);

// A view of one line's cells. Each question walks the line from its start;
// a line holds at most MaxLineBytes bytes.
class CellView {
 public:
  CellView(const TextLine* line, CharSet set);

  // The cell that covers display column c (a blank cell beyond the text).
  LineCell AtColumn(DisplayColumn c) const;
  // The cell that holds byte b (a blank cell beyond the text).
  LineCell AtByte(ByteIndex b) const;
  // The display column of byte b's cell; of the cell b would begin beyond the text.
  DisplayColumn ColumnOf(ByteIndex b) const { return AtByte(b).column; }
  // The first byte of the cell that covers column c.
  ByteIndex ByteOf(DisplayColumn c) const { return AtColumn(c).byte; }
  // The display column of the last non-blank cell's last column; 0 for a
  // blank line (in a PC text LineLength).
  int Columns() const;
  // The first column of the cell before the one that covers column c (c > 1).
  DisplayColumn ColumnBefore(DisplayColumn c) const;
  // The first column of the cell after the one that covers column c.
  DisplayColumn ColumnAfter(DisplayColumn c) const { return DisplayColumn{Next(AtColumn(c))}; }

 private:
  int Next(const LineCell& cell) const { return cell.column.value + cell.width; }
  // The cells of a UTF-8 line from its first: the first for which found(cell,
  // its byte, its column) holds, or one of byte 0 when none does, b and col
  // then the byte and column after the text.
  template <typename Found>
  LineCell Walk(Found found, int& b, int& col) const;
  const TextLine* line_;
  CharSet set_;
  int length_;  // LineLength of the line
};

// The display column of a window's cursor as the byte index of its cell, and
// a position's byte as the cursor's display column, in the window's text.
int CursorByte(const EditWindow* w);
int ColumnOfByte(const EditWindow* w, const TextLine* line, int byte);

// A byte position made one the line may have in the window's text: on the
// first byte of a cell, within the line's MaxLineCells columns (in a PC
// text, bytes 1 to MaxLineCells).
int PositionOnLine(const EditWindow* w, const TextLine* line, int byte);

// The columns of a line of the window's text (LineLength in a PC text).
int LineColumns(const EditWindow* w, const TextLine* line);

// The current window's cursor on the first column of its cell (never on the
// second half of a wide character), and the store's LineLimit that of the
// current text's kind.
void SettleCursor(TextStore& store);

}  // namespace pellomar
