// The key list: a window on a new text that holds the installed key table,
// one entry a line with its keys, code and operation as the installation tool
// lists them, and after it the function-key labels of the last two rows.
#pragma once

#include <string>
#include <vector>

#include "editor/EditorState.h"

namespace pellomar {

// The lines of the key list for the editor's key table.
std::vector<std::string> KeyListText(const EditorState& ed);

// Opens the key list in a new window. Its text has no file and is not
// modified, so closing the window asks nothing.
void ShowKeyList(EditorState& ed);

}  // namespace pellomar
