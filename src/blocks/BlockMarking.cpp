// Marking the block: its two ends, a word, hiding and showing it, and the
// common ending of copy and move.
#include <algorithm>

#include "blocks/BlockCommands.h"
#include "input/Messages.h"
#include "text/Cells.h"
#include "text/Primitives.h"
#include "text/Windows.h"
#include "text/WordChars.h"

namespace pellomar {

void SetBlockMark(EditorState& ed, TextPosition& mark, TextPosition& other) {
  ClearBlockFlags(ed.text);
  EditWindow* w = ed.text.CurrentWindow;
  mark.line = w->curLine;
  mark.col = std::min(CursorByte(w), LineLength(w->curLine) + 1);
  if (other.line == nullptr) {
    ed.text.BlockHidden = true;
    return;
  }
  ed.text.BlockHidden = BlockInvalid(ed.text);
  if (ed.text.BlockHidden) {
    // Out of order, or in another text: the older mark gives way.
    other.line = nullptr;
    other.col = 0;
  }
}

void MarkBlockBegin(EditorState& ed) {
  SetBlockMark(ed, ed.text.Block.begin, ed.text.Block.end);
}

void MarkBlockEnd(EditorState& ed) {
  SetBlockMark(ed, ed.text.Block.end, ed.text.Block.begin);
}

void HideShowBlock(EditorState& ed) {
  if (ed.text.BlockHidden) {
    // The block shows again only while its marks are in order; the redisplay
    // flags its lines.
    ed.text.BlockHidden = BlockInvalid(ed.text);
  } else {
    ed.text.BlockHidden = true;
    ClearBlockFlags(ed.text);
  }
}

namespace {

// Mark word in a UTF-8 text: the same steps over cells, the marks on bytes.
void MarkWordOfCells(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* line = w->curLine;
  const CellView view(line, w->charSet);
  const int n = view.Columns();
  if (n == 0) return;
  auto word = [&](int col) {
    return col >= 1 && col <= n && IsWordCell(view.AtColumn(DisplayColumn{col}));
  };
  auto after = [&](int col) { return view.ColumnAfter(DisplayColumn{col}).value; };
  auto before = [&](int col) { return view.ColumnBefore(DisplayColumn{col}).value; };
  int c = view.AtColumn(DisplayColumn{std::min(w->cursorCol, n)}).column.value;
  if (!word(c)) {
    while (c <= n && !word(c)) c = after(c);
  } else {
    while (c > 1 && word(before(c))) c = before(c);
  }
  ed.text.Block.begin = TextPosition{line, view.ByteOf(DisplayColumn{c}).value};
  while (c <= n && word(c)) c = after(c);
  ed.text.Block.end = TextPosition{line, view.ByteOf(DisplayColumn{c}).value};
  ClearBlockFlags(ed.text);
  ed.text.BlockHidden = false;
}

}  // namespace

void MarkWord(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  if (w->charSet == CharSet::Utf8) {
    MarkWordOfCells(ed);
    return;
  }
  TextLine* line = w->curLine;
  const int n = LineLength(line);
  if (n == 0) return;
  const uint8_t* cells = line->text();
  ed.text.Block.begin.line = line;
  ed.text.Block.end.line = line;
  int c = std::min(w->cursorCol, n);
  if (!IsWordChar(cells[c])) {
    // Between words: the next word to the right.
    while (c <= n && !IsWordChar(cells[c])) ++c;
  } else {
    while (c > 0 && IsWordChar(cells[c])) --c;
    ++c;
  }
  ed.text.Block.begin.col = c;
  while (c <= n && IsWordChar(cells[c])) ++c;
  ed.text.Block.end.col = c;
  ClearBlockFlags(ed.text);
  ed.text.BlockHidden = false;
}

void FinishBlockCommand(EditorState& ed) {
  ed.text.CurrentWindow->modified = true;
  // Lines came and went between the windows' top lines and cursors: the
  // rows must be right before the jump walks them.
  FitCursorRows(ed.text);
  if (!JumpToPosition(ed.text, ed.text.Block.begin)) ReportRefusal(ed.input, ed.text);
  FitCursorRows(ed.text);
  ClearBlockFlags(ed.text);
  ed.text.BlockHidden = false;
}

}  // namespace pellomar
