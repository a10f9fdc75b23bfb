// Copying the block to the cursor, from this text or another window's.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "blocks/BlockCommands.h"
#include "blocks/BlockSupport.h"
#include "input/Messages.h"
#include "text/Cells.h"
#include "text/Conversion.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"

namespace pellomar {

namespace {

// The block lies on the cursor line: the copy goes in at the cursor.
void CopyInLine(EditorState& ed, TextLine* line, int c) {
  const int b = ed.text.Block.begin.col;
  const int width = ed.text.Block.end.col - b;
  // Room for the text from the cursor on, pushed right by the copy. (Only
  // the text counts: a buffer once made wide must not refuse a short copy.)
  const int m = std::max(c, LineLength(line));
  const EditWindow* w = ed.text.CurrentWindow;
  if (w->charSet == CharSet::Utf8) {
    // A UTF-8 line keeps to 999 display columns.
    const CellView cells(line, w->charSet);
    const int blockColumns =
        cells.ColumnOf(ByteIndex{b + width}).value - cells.ColumnOf(ByteIndex{b}).value;
    if (std::max(w->cursorCol - 1, cells.Columns()) + blockColumns > MaxLineCells) {
      ed.text.refusal = Refusal::LineTooLong;
      ReportRefusal(ed.input, ed.text);
      return;
    }
  }
  if (!GrowLine(ed.text, line, m + width + 1)) {
    ReportRefusal(ed.input, ed.text);
    return;
  }

  // The cells as they were, then the copy at the cursor and the old text
  // from the cursor on after it.
  RecordCells(ed.text, line, c, 0, width);
  std::array<uint8_t, MaxLineBytes + 1> work;
  const int cap = line->capacity;
  for (int col = 1; col <= cap; ++col) work[col] = line->text()[col];
  auto old = [&](int col) { return col >= 1 && col <= cap ? work[col] : BlankChar; };
  uint8_t* cells = line->text();
  line->ForgetReadLength();
  for (int i = 0; i < width && c + i <= cap; ++i) cells[c + i] = old(b + i);
  for (int col = c; col + width <= cap; ++col) cells[col + width] = work[col];

  ed.text.Block.begin = TextPosition{line, c};
  ed.text.Block.end = TextPosition{line, c + width};
  ShiftMarkerColumns(ed.text, line, c, width);
  FinishBlockCommand(ed);
}

// Copies cells from to to of the source, a line of a text of the kind
// `from`, into a new line inserted before place, converted to the kind `to`;
// the characters that became "?" are counted in replaced, and made is the
// cells it has. nullptr when the line cannot be made (the refusal is
// reported).
TextLine* CopyCells(EditorState& ed, const TextLine* source, int from, int to, TextLine* place,
                    CharSet fromSet, CharSet toSet, int& replaced, int& made) {
  std::string converted;
  if (fromSet != toSet) {
    // The blanks after the text of a line copied to its end are left off:
    // a wide buffer must not make a long line.
    if (to >= source->capacity) to = LineLength(source);
    const int length = std::min(to, LineLength(source)) - from + 1;
    if (length > 0) {
      replaced +=
          ConvertBytes(std::string_view(reinterpret_cast<const char*>(source->text()) + from,
                                        static_cast<std::size_t>(length)),
                       fromSet, toSet, converted);
    }
    converted.append(
        static_cast<std::size_t>(std::max(0, to - std::max(from - 1, LineLength(source)))), ' ');
  }
  const int n = fromSet != toSet ? static_cast<int>(converted.size()) : std::max(0, to - from + 1);
  TextLine* copy = NewLine(ed.text, n);
  if (copy == nullptr) {
    ReportRefusal(ed.input, ed.text);
    return nullptr;
  }
  made = n;
  if (fromSet != toSet) {
    std::copy(converted.begin(), converted.end(), copy->text() + 1);
  } else {
    for (int i = 0; i < n; ++i) copy->text()[1 + i] = CellOf(source, from + i);
    // A whole line copied keeps what it was read with.
    if (n > 0 && from == 1 && to >= LineLength(source)) copy->SetReadLength(source->ReadLength());
  }
  InsertLineAfter(ed.text, place->prev(), copy);
  return copy;
}

}  // namespace

void CopyBlock(EditorState& ed) {
  if (!BlockDefined(ed)) return;
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* const cursorLine = w->curLine;
  const int c = CursorByte(w);
  if (PositionInBlock(ed.text, cursorLine, c, true)) return;

  TextLine* const beginLine = ed.text.Block.begin.line;
  TextLine* const endLine = ed.text.Block.end.line;
  const int b = ed.text.Block.begin.col;
  const int e = ed.text.Block.end.col;
  const bool oneLine = beginLine == endLine;
  if (oneLine && beginLine == cursorLine) {
    CopyInLine(ed, cursorLine, c);
    return;
  }

  // A block from a text of the other kind is converted to this one's.
  const CharSet toSet = w->charSet;
  const CharSet fromSet = BlockCharSet(ed);
  if (!BlockFitsConverted(ed, fromSet, toSet)) return;
  int replaced = 0;
  ed.text.MemoryReserve = CopyReserve;
  TextLine* rest = SplitLine(ed.text, TextPosition{cursorLine, c});
  if (rest == nullptr) {
    ReportRefusal(ed.input, ed.text);
    ed.text.MemoryReserve = NormalReserve;
    return;
  }
  // The lines come in after the cursor line, which keeps its number; the
  // lines after it move down by as many as stay.
  int32_t added = 1;  // the rest of the cursor line
  const int32_t cursorNumber = w->lineNumber;
  auto linesCame = [&] {
    LinesAdded(ed.text, w->textId, cursorNumber == 0 ? 0 : cursorNumber + 1, added, w);
  };

  // The block's lines in text order, each copied into a new line before the
  // rest of the cursor line. When the block begins on the cursor line, its
  // first part now lies on the rest line.
  TextLine* source = beginLine == cursorLine ? rest : beginLine;
  const int firstFrom = beginLine == cursorLine ? b - c + 1 : b;
  TextLine* first = nullptr;
  TextLine* last = nullptr;
  int lastCells = 0;
  bool complete = false;
  for (TextLine* p = source; p != nullptr;) {
    int from = 1;
    int to = p->capacity;
    bool atEnd = p == source ? oneLine : p == endLine;
    if (p == source) {
      from = firstFrom;
      if (oneLine) to = firstFrom + (e - b) - 1;
    } else if (atEnd) {
      to = e - 1;
    }
    TextLine* copy = CopyCells(ed, p, from, to, rest, fromSet, toSet, replaced, lastCells);
    if (copy == nullptr) break;
    ++added;
    if (first == nullptr) first = copy;
    last = copy;
    if (atEnd) {
      complete = true;
      break;
    }
    p = p->next();
  }
  ed.text.MemoryReserve = NormalReserve;

  if (first == nullptr) {
    // Nothing could be copied: the cursor line is put back as it was.
    if (UndoSplit(ed, cursorLine, c - 1, toSet)) --added;
    linesCame();
    return;
  }

  // The copy becomes the block. The marks are set on the copied lines now and
  // travel with their characters through the joins below, so they stay right
  // even where a join cannot be made.
  ed.text.Block.begin = TextPosition{first, 1};
  if (complete) {
    ed.text.Block.end = TextPosition{last, lastCells + 1};
    if (JoinKeepingBlock(ed, last, lastCells, toSet)) --added;
  } else {
    // Memory ran out: what was copied stays, and the rest of the cursor line
    // follows it after one blank.
    ed.input.ErrorShown = false;
    const int len = LineLength(last);
    ed.text.Block.end = TextPosition{last, len + 1};
    if (JoinKeepingBlock(ed, last, len + 1, toSet)) --added;
  }
  if (JoinKeepingBlock(ed, cursorLine, c - 1, toSet)) --added;
  linesCame();
  NoteReplacedCharacters(ed, replaced);
  FinishBlockCommand(ed);
}

}  // namespace pellomar
