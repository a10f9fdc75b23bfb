// Typing a character into the current window, and the two per-window typing
// toggles.
#pragma once

#include <cstdint>
#include <string>

#include "editor/EditorState.h"

namespace pellomar {

// Inserts or overwrites ch at the cursor of the current window. A character
// is never typed at column 999 or beyond; a line that cannot grow leaves the
// text unchanged.
// In a UTF-8 text, ch is the PC character of the UTF-8 character typed (a
// byte below 80h, a control code too, goes in as it is), which goes in as
// its UTF-8 bytes, as wide as it is; the line then never grows beyond 999
// columns.
void TypeCharacter(EditorState& ed, uint8_t ch);
// A character typed as UTF-8 (one with no PC character, say): its bytes into
// a UTF-8 text; into a PC text its PC character, or, when it has none,
// nothing but a notice saying so.
void TypeUtf8Character(EditorState& ed, const std::string& bytes);
// Insert and overwrite mode of the current window.
void ToggleInsertMode(EditorState& ed);
// Indentation of new lines on Enter, for the current window.
void ToggleAutoIndent(EditorState& ed);

}  // namespace pellomar
