// Typing a character into the current window, and the two per-window typing
// toggles.
#pragma once

#include <cstdint>

#include "editor/EditorState.h"

namespace pellomar {

// Inserts or overwrites ch at the cursor of the current window. A character
// is never typed at column 999 or beyond; a line that cannot grow leaves the
// text unchanged.
void TypeCharacter(EditorState& ed, uint8_t ch);
// Insert and overwrite mode of the current window.
void ToggleInsertMode(EditorState& ed);
// Indentation of new lines on Enter, for the current window.
void ToggleAutoIndent(EditorState& ed);

}  // namespace pellomar
