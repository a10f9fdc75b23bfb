// More windows for tests, made the way the file commands make them, without
// files to open.
#pragma once

#include "editor/EditorState.h"

namespace pellomar {

// Splits window n as opening a new file does: a new window below it on a new
// empty text, counted as holding a file, becomes current. Returns it, or null
// when the split was refused (its error box is then waiting for a key).
EditWindow* OpenWindowBelow(EditorState& ed, int n);

// The current window shows the text of another window, as opening a file that
// another window already shows does (ShareText).
void ShowTextOf(EditorState& ed, EditWindow* source);

}  // namespace pellomar
