// The commands that connect texts and windows with files.
#pragma once

#include <string>

#include "core/EditorState.h"

namespace pellomar {

// Close the current window, asking to save a modified text; closing the last
// window ends the editor.
void CloseCommand(EditorState& ed);
// Open a file in a new window (the start-up window takes the first file).
void OpenCommand(EditorState& ed);

void CloseCurrentWindow(EditorState& ed);
// True when the window may close: its text is unmodified, shared with another
// window, or the user answered the save question.
bool AskSaveModified(EditorState& ed);
// The name without its directories.
std::string FileNamePart(const std::string& name);

}  // namespace pellomar
