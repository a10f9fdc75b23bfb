#include "support/TestWindows.h"

#include "files/FileCommands.h"
#include "text/Windows.h"

namespace pellomar {

EditWindow* OpenWindowBelow(EditorState& ed, int n) {
  if (!SplitWindow(ed.text, n)) {
    TakeRefusal(ed.text);  // no room for another window: none is made
    return nullptr;
  }
  ++ed.text.WindowCount;
  MakeCurrent(ed.text, n + 1);
  ed.screen.RedrawNeeded = true;
  return ed.text.CurrentWindow;
}

void ShowTextOf(EditorState& ed, EditWindow* source) {
  ShareText(ed, source);
  ed.screen.RedrawNeeded = true;
}

}  // namespace pellomar
