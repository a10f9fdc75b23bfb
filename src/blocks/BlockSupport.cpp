#include "blocks/BlockSupport.h"

#include <algorithm>

#include "input/Messages.h"
#include "text/Conversion.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {

bool BlockDefined(EditorState& ed) {
  return BlockDisplayable(ed.text) && !BlockInvalid(ed.text);
}

CharSet BlockCharSet(EditorState& ed) {
  const EditWindow* holder = FindWindowShowing(ed.text, ed.text.Block.begin.line);
  return holder != nullptr ? holder->charSet : ed.text.CurrentWindow->charSet;
}

bool BlockFitsConverted(EditorState& ed, CharSet from, CharSet to) {
  // Only a UTF-8 line of more characters than a PC line may hold (marks
  // drawn over their characters take no column) can pass the limit: a PC
  // character's glyph takes one column and at most three bytes.
  if (from == to || to != CharSet::Pc) return true;
  const BlockMarks& block = ed.text.Block;
  for (TextLine* p = block.begin.line;; p = p->next()) {
    const int first = p == block.begin.line ? block.begin.col : 1;
    const int end = p == block.end.line ? block.end.col : LineLength(p) + 1;
    if (ConvertedColumn(p, end, from, to) - ConvertedColumn(p, first, from, to) > MaxLineCells) {
      ed.text.refusal = Refusal::LineTooLong;
      ReportRefusal(ed.input, ed.text);
      return false;
    }
    if (p == block.end.line || p->next() == nullptr) return true;
  }
}

uint8_t CellOf(const TextLine* line, int col) {
  return col >= 1 && col <= line->capacity ? line->text()[col] : BlankChar;
}

bool JoinKeepingBlock(EditorState& ed, TextLine* line, int a, CharSet set) {
  TextLine* following = line->next();
  if (following == nullptr) return false;
  // JoinNext never lets the joined text overwrite the line's own.
  int at = std::max(a, LineLength(line));
  bool beginMoves = ed.text.Block.begin.line == following;
  bool endMoves = ed.text.Block.end.line == following;
  if (!JoinNext(ed.text, line, a, set)) {
    ReportRefusal(ed.input, ed.text);
    return false;
  }
  if (beginMoves) {
    ed.text.Block.begin.line = line;
    ed.text.Block.begin.col = BoundedColumn(ed.text.Block.begin.col + at, ed.text.LineLimit);
  }
  if (endMoves) {
    ed.text.Block.end.line = line;
    ed.text.Block.end.col = BoundedColumn(ed.text.Block.end.col + at, ed.text.LineLimit);
  }
  return true;
}

bool UndoSplit(EditorState& ed, TextLine* line, int a, CharSet set) {
  TextLine* tail = line->next();
  if (tail == nullptr) return false;
  int k = LineLength(tail);
  a = std::max(a, LineLength(line));
  if (a + k > line->capacity) {
    // Not the tail of a split of this line after all: an ordinary join.
    return JoinKeepingBlock(ed, line, a, set);
  }
  for (TextPosition* mark : {&ed.text.Block.begin, &ed.text.Block.end}) {
    if (mark->line == tail) {
      mark->line = line;
      mark->col = BoundedColumn(mark->col + a, ed.text.LineLimit);
    }
  }
  JoinInPlace(ed.text, line, a);
  return true;
}

void DropMarkerFlagIfUnmarked(EditorState& ed, TextLine* line) {
  bool marked = std::any_of(ed.text.MarkerTable.begin(), ed.text.MarkerTable.end(),
                            [line](const TextPosition& m) { return m.line == line; });
  if (!marked) line->ClearFlags(MarkerFlag);
}

}  // namespace pellomar
