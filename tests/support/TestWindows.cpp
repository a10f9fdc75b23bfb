#include "support/TestWindows.h"

#include "text/LineStorage.h"
#include "text/Windows.h"

namespace pellomar {

EditWindow* OpenWindowBelow(EditorState& ed, int n) {
  EditWindow* above = WindowAt(ed, n);
  EditWindow* oldNext = above->next;
  SplitWindow(ed, n);
  if (above->next == oldNext) return nullptr;
  ++ed.WindowCount;
  MakeCurrent(ed, n + 1);
  ed.RedrawNeeded = true;
  return ed.CurrentWindow;
}

void ShowTextOf(EditorState& ed, EditWindow* source) {
  EditWindow* w = ed.CurrentWindow;
  if (!TextShared(ed, w)) FreeText(ed, w);
  w->textId = source->textId;
  w->fileName = source->fileName;
  w->modified = source->modified;
  w->topLine = source->topLine;
  w->curLine = source->topLine;
  w->cursorRow = 1;
  w->cursorCol = 1;
  ed.RedrawNeeded = true;
}

}  // namespace pellomar
