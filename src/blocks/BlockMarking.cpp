// Marking the block: its two ends, a word, hiding and showing it, and the
// common ending of copy and move.
#include <algorithm>

#include "blocks/BlockCommands.h"
#include "commands/GotoMarkers.h"
#include "commands/Movement.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {

void SetBlockMark(EditorState& ed, TextPosition& mark, TextPosition& other) {
  ClearBlockFlags(ed);
  EditWindow* w = ed.CurrentWindow;
  mark.line = w->curLine;
  mark.col = std::min(w->cursorCol, LineLength(w->curLine) + 1);
  if (other.line == nullptr) {
    ed.BlockHidden = true;
    return;
  }
  ed.BlockHidden = BlockInvalid(ed);
  if (ed.BlockHidden) {
    // Out of order, or in another text: the older mark gives way.
    other.line = nullptr;
    other.col = 0;
  }
}

void MarkBlockBegin(EditorState& ed) {
  SetBlockMark(ed, ed.Block.begin, ed.Block.end);
}

void MarkBlockEnd(EditorState& ed) {
  SetBlockMark(ed, ed.Block.end, ed.Block.begin);
}

void HideShowBlock(EditorState& ed) {
  if (ed.BlockHidden) {
    // The block shows again only while its marks are in order; the redisplay
    // flags its lines.
    ed.BlockHidden = BlockInvalid(ed);
  } else {
    ed.BlockHidden = true;
    ClearBlockFlags(ed);
  }
}

void MarkWord(EditorState& ed) {
  EditWindow* w = ed.CurrentWindow;
  TextLine* line = w->curLine;
  const int n = LineLength(line);
  if (n == 0) return;
  const uint8_t* cells = line->text();
  ed.Block.begin.line = line;
  ed.Block.end.line = line;
  int c = std::min(w->cursorCol, n);
  if (!IsWordChar(cells[c])) {
    // Between words: the next word to the right.
    while (c <= n && !IsWordChar(cells[c])) ++c;
  } else {
    while (c > 0 && IsWordChar(cells[c])) --c;
    ++c;
  }
  ed.Block.begin.col = c;
  while (c <= n && IsWordChar(cells[c])) ++c;
  ed.Block.end.col = c;
  ClearBlockFlags(ed);
  ed.BlockHidden = false;
}

void FinishBlockCommand(EditorState& ed) {
  ed.CurrentWindow->modified = true;
  // Lines came and went between the windows' top lines and cursors: the
  // rows must be right before the jump walks them.
  FitCursorRows(ed);
  JumpToPosition(ed, ed.Block.begin);
  FitCursorRows(ed);
  ClearBlockFlags(ed);
  ed.BlockHidden = false;
}

}  // namespace pellomar
