#include "blocks/BlockSupport.h"

#include <algorithm>

#include "input/Messages.h"
#include "text/Primitives.h"

namespace pellomar {

bool BlockDefined(EditorState& ed) {
  return BlockDisplayable(ed.text) && !BlockInvalid(ed.text);
}

uint8_t CellOf(const TextLine* line, int col) {
  return col >= 1 && col <= line->capacity ? line->text()[col] : BlankChar;
}

bool JoinKeepingBlock(EditorState& ed, TextLine* line, int a) {
  TextLine* following = line->next();
  if (following == nullptr) return false;
  // JoinNext never lets the joined text overwrite the line's own.
  int at = std::max(a, LineLength(line));
  bool beginMoves = ed.text.Block.begin.line == following;
  bool endMoves = ed.text.Block.end.line == following;
  if (!JoinNext(ed.text, line, a)) {
    ReportRefusal(ed.input, ed.text);
    return false;
  }
  if (beginMoves) {
    ed.text.Block.begin.line = line;
    ed.text.Block.begin.col = BoundedColumn(ed.text.Block.begin.col + at);
  }
  if (endMoves) {
    ed.text.Block.end.line = line;
    ed.text.Block.end.col = BoundedColumn(ed.text.Block.end.col + at);
  }
  return true;
}

bool UndoSplit(EditorState& ed, TextLine* line, int a) {
  TextLine* tail = line->next();
  if (tail == nullptr) return false;
  int k = LineLength(tail);
  a = std::max(a, LineLength(line));
  if (a + k > line->capacity) {
    // Not the tail of a split of this line after all: an ordinary join.
    return JoinKeepingBlock(ed, line, a);
  }
  for (TextPosition* mark : {&ed.text.Block.begin, &ed.text.Block.end}) {
    if (mark->line == tail) {
      mark->line = line;
      mark->col = BoundedColumn(mark->col + a);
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
