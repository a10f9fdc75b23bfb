// The cells of a line, PC or UTF-8: its cells lie one after another over its
// bytes and its columns, each one or two columns wide, and every byte and
// every column answers with the cell that holds it.
//
// The input: a byte whose bit 0 makes the line a UTF-8 text's, then the line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/Check.h"
#include "text/Cells.h"
#include "text/Primitives.h"

namespace {

using pellomar::ByteIndex;
using pellomar::CellView;
using pellomar::CharSet;
using pellomar::DisplayColumn;
using pellomar::LineCell;
using pellomar::TextLine;
using pellomar::fuzz::Check;

// One line record and its buffer side by side, as the line heap lays them.
alignas(8) uint8_t arena[sizeof(TextLine) + pellomar::MaxLineBytes + 2];

std::string Where(const LineCell& cell) {
  return "byte " + std::to_string(cell.byte.value) + " column " + std::to_string(cell.column.value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0 || size > static_cast<std::size_t>(pellomar::MaxLineBytes)) return 0;
  const CharSet set = (data[0] & 1) != 0 ? CharSet::Utf8 : CharSet::Pc;
  const int n = static_cast<int>(size - 1);
  auto* line = reinterpret_cast<TextLine*>(arena);
  uint8_t* cells = arena + sizeof(TextLine);
  std::memset(line, 0, sizeof(TextLine));
  line->setText(cells);
  line->capacity = static_cast<int16_t>(n + 1);
  cells[0] = pellomar::BlankChar;
  std::memcpy(cells + 1, data + 1, static_cast<std::size_t>(n));
  cells[n + 1] = pellomar::BlankChar;

  const CellView view(line, set);
  const int length = pellomar::LineLength(line);
  const int columns = view.Columns();
  // The cells from the first on: each begins where the one before ends.
  int byte = 1;
  int column = 1;
  while (column <= columns) {
    const LineCell cell = view.AtColumn(DisplayColumn{column});
    Check(cell.byte.value == byte && cell.column.value == column, "cells do not follow",
          Where(cell));
    Check(cell.width == 1 || cell.width == 2, "a cell neither one nor two columns", Where(cell));
    Check(cell.length >= 1 && cell.byte.value + cell.length - 1 <= length,
          "a cell beyond the line's bytes", Where(cell));
    if (set == CharSet::Pc) Check(cell.length == 1 && cell.width == 1, "a PC cell of more");
    for (int b = cell.byte.value; b < cell.byte.value + cell.length; ++b) {
      const LineCell holder = view.AtByte(ByteIndex{b});
      Check(holder.byte == cell.byte, "a byte's cell is another", Where(cell));
    }
    for (int c = column; c < column + cell.width; ++c) {
      Check(view.AtColumn(DisplayColumn{c}).byte == cell.byte, "a column's cell is another",
            Where(cell));
    }
    Check(view.ColumnAfter(DisplayColumn{column}).value == column + cell.width,
          "the cell after is not next", Where(cell));
    Check(view.ColumnBefore(DisplayColumn{column + cell.width}).value == column,
          "the cell before the next is not this one", Where(cell));
    if (set == CharSet::Utf8) {
      Check(pellomar::CellBeginsAt(cells, length, cell.byte.value), "a cell begins inside one",
            Where(cell));
    }
    byte += cell.length;
    column += cell.width;
  }
  Check(byte == length + 1, "the cells do not cover the line's bytes");
  Check(column == columns + 1, "the cells do not fill the line's columns");
  // Beyond the text every column is a blank cell of its own.
  const LineCell beyond = view.AtColumn(DisplayColumn{columns + 1});
  Check(beyond.column.value == columns + 1 && beyond.width == 1, "no blank cell after the text");
  return 0;
}
