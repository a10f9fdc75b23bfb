// Following the terminal's size: between commands the screen takes the size
// the terminal has now.
#pragma once

#include "editor/EditorState.h"

namespace pellomar {

// The screen takes the console's size when it changed: the video memory
// grows or shrinks, the windows share the new window area (each keeping its
// share of the rows and at least its minimum height; no window is closed)
// and every row is drawn again. Below 80 columns by 12 rows, or with too few
// rows for the windows, the screen shows only a line asking for a larger
// terminal, and the windows wait as they were. True when the screen has the
// console's size; false while it is too small.
bool FollowTerminalSize(EditorState& ed);

// The rows a screen needs for the windows open now.
int RowsNeeded(const EditorState& ed);

}  // namespace pellomar
