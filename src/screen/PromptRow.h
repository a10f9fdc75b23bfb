// The prompt row: its text, shown on row 2, and the hardware cursor, placed
// at the current window's cursor in the shape of its insert mode.
#pragma once

#include <string>

#include "screen/Screen.h"

namespace pellomar {

// PromptText to blanks, PromptColumn 1.
void ClearPrompt(Screen& screen);
// text (cut to 80 characters) into PromptText from PromptColumn on.
void AppendPrompt(Screen& screen, const std::string& text);
void ShowPrompt(Screen& screen);
// The text alone on the prompt line, the cursor after it.
void PromptMessage(Screen& screen, const std::string& text);
// Cursor shape by the current window's insert mode, cursor at its cursor.
void PlaceCursor(Screen& screen);
void ShowInsertState(Screen& screen, bool on);

}  // namespace pellomar
