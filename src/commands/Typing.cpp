#include "commands/Typing.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "input/Messages.h"
#include "platform/Glyphs.h"
#include "platform/Unicode.h"
#include "screen/Background.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "text/Cells.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

// The highest column a character may be typed into.
constexpr int LastTypingColumn = 998;

// Shows the cursor, the current line and the status line at once, so that
// typing never waits for the redisplay between keys.
void RefreshTypedLine(EditorState& ed) {
  if (ed.input.StuffedKeyCount != 0) return;
  EditWindow* w = ed.text.CurrentWindow;
  FitColumns(ed.screen, w);
  PlaceCursor(ed.screen);
  DrawTextRow(ed.screen, w->curLine, w->firstTextRow + w->cursorRow - 1, w->firstCol, w->charSet);
  DrawStatusLine(ed.screen, w);
  ed.screen.RedrawNeeded = true;
}

}  // namespace

namespace {

// A character's bytes into a line of a UTF-8 text at the cursor: inserted
// before the cell there, or over it. The cursor moves past it.
//
// Overtyping counts columns: the character takes the place of the cells
// its columns cover, and a blank fills a column they covered beyond it (a
// narrow character over a wide one, a wide one over a narrow cell and half
// a wide one), so the cells after them keep their columns.
void TypeIntoUtf8Text(EditorState& ed, const std::string& typedBytes) {
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* line = w->curLine;
  const CellView view(line, w->charSet);
  const LineCell at = view.AtColumn(DisplayColumn{w->cursorCol});
  const int b = at.byte.value;
  // A mark (a character of no width) joins the cell before the cursor
  // (beyond the text a blank) and takes no column; at the line's start, or
  // after a cell that takes no mark, it is a cell of its own. The line is
  // walked for the cell before only for a mark.
  bool mark = false;
  char32_t codePoint = 0;
  const auto* typedData = reinterpret_cast<const uint8_t*>(typedBytes.data());
  const bool zeroWidth =
      typedData[0] >= 0x80 &&
      DecodeUtf8(typedData, typedBytes.size(), codePoint) == static_cast<int>(typedBytes.size()) &&
      CharWidth(codePoint) == 0;
  if (zeroWidth && b > 1) {
    const int length = LineLength(line);
    const LineCell before = view.AtByte(ByteIndex{b - 1});
    std::string joined = " ";
    if (b - 1 <= length) {
      joined.append(reinterpret_cast<const char*>(line->text() + before.byte.value),
                    static_cast<std::size_t>(b - before.byte.value));
    } else {
      joined += ' ';
    }
    const int beforeLength = static_cast<int>(joined.size()) - 1;
    joined += typedBytes;
    const int end = static_cast<int>(joined.size()) - 1;
    mark =
        Utf8CellAt(reinterpret_cast<const uint8_t*>(joined.data()), end, 1).length > beforeLength;
  }
  const std::string alone = " " + typedBytes;  // the character as a cell of its own
  const int width = mark ? 0
                         : Utf8CellAt(reinterpret_cast<const uint8_t*>(alone.data()),
                                      static_cast<int>(typedBytes.size()), 1)
                               .width;
  const int length = LineLength(line);
  const int columns = std::max(view.Columns(), w->cursorCol - 1);
  // In the text, the overtyped cells give way; beyond it, blanks. A mark
  // takes no column: it goes over the character before it and overtypes
  // nothing.
  const bool overtypes = !w->insertMode && !mark;
  int replaced = 0;
  int covered = 0;  // their columns
  if (overtypes) {
    replaced = at.length;
    covered = at.width;
    if (covered < width) {
      const LineCell next = view.AtColumn(DisplayColumn{w->cursorCol + covered});
      replaced += next.length;
      covered += next.width;
    }
  }
  const std::string bytes =
      typedBytes + std::string(static_cast<std::size_t>(std::max(covered - width, 0)), ' ');
  const int n = static_cast<int>(bytes.size());
  const auto* typed = reinterpret_cast<const uint8_t*>(bytes.data());
  const int columnsAfter =
      !overtypes ? columns + width : std::max(columns, w->cursorCol - 1 + std::max(covered, width));
  // As in a PC text, a typed character ends by column 998, so that the
  // cursor after it stands within the line.
  if (columnsAfter > MaxLineCells || w->cursorCol - 1 + width > LastTypingColumn) {
    ReportError(ed.input, MessageCode::LineTooLong);
    return;
  }
  const int grows = n - replaced;
  const int need = std::max(length, b - 1 + replaced) + grows;
  if (need + 1 > line->capacity && !GrowLine(ed.text, line, need + 1)) {
    ReportRefusal(ed.input, ed.text);
    return;
  }
  RecordCells(ed.text, line, b, replaced, n);
  uint8_t* t = line->text();
  if (grows != 0 && b + replaced <= line->capacity) {
    // The bytes after the cell move; those freed at the end become blanks.
    const int from = b + replaced;
    const int moved = line->capacity + 1 - from - std::max(grows, 0);
    std::memmove(t + from + grows, t + from, static_cast<std::size_t>(moved));
    for (int c = line->capacity + grows + 1; c <= line->capacity; ++c) t[c] = BlankChar;
    ShiftBlockColumns(ed.text, line, b, grows);
    ShiftMarkerColumns(ed.text, line, overtypes ? b + 1 : b, grows);
  } else if (grows < 0) {
    // Nothing follows the overtyped cells: their bytes beyond the new ones
    // become blanks.
    for (int c = b + n; c <= line->capacity; ++c) t[c] = BlankChar;
  }
  std::memcpy(t + b, typed, static_cast<std::size_t>(n));
  line->ForgetReadLength();
  // After it (on the blank that fills a column): a mark typed went over the
  // character before it.
  w->cursorCol =
      CellView(line, w->charSet).ColumnOf(ByteIndex{b + static_cast<int>(typedBytes.size())}).value;
  w->modified = true;
  RefreshTypedLine(ed);
}

}  // namespace

void TypeCharacter(EditorState& ed, uint8_t ch) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w == nullptr || w->cursorCol > LastTypingColumn) return;
  if (w->charSet == CharSet::Utf8) {
    TypeIntoUtf8Text(ed, Utf8FromPcText(std::string(1, static_cast<char>(ch))));
    return;
  }
  TextLine* line = w->curLine;
  const int col = w->cursorCol;
  if (w->insertMode) {
    int need = col < line->capacity ? LineLength(line) + 1 : col;
    if (need >= line->capacity && !GrowLine(ed.text, line, need + 1)) {
      ReportRefusal(ed.input, ed.text);
      return;
    }
    // Open the cell: columns col .. capacity-1 move one to the right; the
    // last cell is blank because the line is shorter than its capacity.
    RecordCells(ed.text, line, col, 0, 1);
    uint8_t* t = line->text();
    std::memmove(t + col + 1, t + col, static_cast<std::size_t>(line->capacity - col));
    ShiftBlockColumns(ed.text, line, col, 1);
    ShiftMarkerColumns(ed.text, line, col, 1);
  } else {
    if (col + 1 >= line->capacity && !GrowLine(ed.text, line, col + 1)) {
      ReportRefusal(ed.input, ed.text);
      return;
    }
    RecordCells(ed.text, line, col, 1, 1);
  }
  line->text()[col] = ch;
  line->ForgetReadLength();
  w->cursorCol = col + 1;
  w->modified = true;
  RefreshTypedLine(ed);
}

void TypeUtf8Character(EditorState& ed, const std::string& bytes) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w == nullptr || bytes.empty()) return;
  if (w->charSet == CharSet::Utf8) {
    if (w->cursorCol <= LastTypingColumn) TypeIntoUtf8Text(ed, bytes);
    return;
  }
  std::string pc;
  if (PcTextForUtf8(bytes, pc) && pc.size() == 1) {
    TypeCharacter(ed, static_cast<uint8_t>(pc[0]));
  } else {
    ed.Notice = MessageText(MessageCode::NoPcCharacter);
  }
}

void ToggleInsertMode(EditorState& ed) {
  if (ed.text.CurrentWindow != nullptr)
    ed.text.CurrentWindow->insertMode = !ed.text.CurrentWindow->insertMode;
}

void ToggleAutoIndent(EditorState& ed) {
  if (ed.text.CurrentWindow != nullptr)
    ed.text.CurrentWindow->autoIndent = !ed.text.CurrentWindow->autoIndent;
}

}  // namespace pellomar
