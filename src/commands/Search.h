// Search, search and replace, and repeat last: the commands that find text in
// the current window's text and replace it. The search text, the replacement
// and the option letters (EditorState::SearchText, ReplaceText,
// SearchOptions) are shared by all three and kept between commands.
//
// Both commands arm the abort key and poll the keyboard while they search
// (every few dozen lines, or once for a stretch of lines passed over at
// once), so a long search or replace stops at once when aborted; the
// replacements made until then stay.
#pragma once

#include "editor/EditorState.h"

namespace pellomar {

// Asks for the search text and the options (U B W L), then shows the next
// occurrence: the cursor after it (on its first character when searching
// backward), the match painted until the next key.
void SearchCommand(EditorState& ed);  // 34
// Asks for the search text, the replacement and the options (U W B G L N),
// then replaces the next occurrence, or every one with G or L, asking
// Y/N/A/Q before each unless N is given.
void ReplaceCommand(EditorState& ed);  // 35
// Runs the last search or replace again with the same texts and options,
// asking nothing; does nothing before the first one.
void RepeatSearch(EditorState& ed);  // 37

}  // namespace pellomar
