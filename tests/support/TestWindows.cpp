#include "support/TestWindows.h"

#include "files/FileCommands.h"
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
  ShareText(ed, source);
  ed.RedrawNeeded = true;
}

}  // namespace pellomar
