// The key list: a window of its own over the whole window area, titled as
// the key list, on a text that holds the installed key table, one entry a
// line with its keys, code and operation as the installation tool lists them,
// and after it the function-key labels of the last two rows.
#pragma once

#include <string>
#include <vector>

#include "editor/EditorState.h"

namespace pellomar {

// The lines of the key list for the editor's key table.
std::vector<std::string> KeyListText(const EditorState& ed);

// Shows the key list until a key closes it (Esc, Enter, F1, F10 or the abort
// key; the cursor keys and the pages move through it), then the windows as
// they were. The editor's windows are not touched: the key list's window and
// its text exist only while it is shown.
void ShowKeyList(EditorState& ed);

}  // namespace pellomar
