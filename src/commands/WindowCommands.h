// The window commands and notices: resizing the current window with the arrow
// keys, moving to the next or previous window, the version and free-memory
// notices, the undo-limit setting and the switch of a text's character set.
// None of them changes a text's bytes.
#pragma once

#include <string>

#include "editor/EditorState.h"

namespace pellomar {

// Moves the boundary below the current window (above it for the bottom
// window) with Up and Down until Enter or Esc.
void ResizeWindow(EditorState& ed);
void NextWindowCommand(EditorState& ed);
void PreviousWindowCommand(EditorState& ed);
// " Tavrino Version 4.00A": the notice ShowVersion shows and --version prints.
std::string VersionNotice();
// The version notice, until Esc.
void ShowVersion(EditorState& ed);
// The free line-storage bytes, until Esc.
void ShowFreeMemory(EditorState& ed);
// " <free bytes> RAM bytes free ", at most 80 characters.
std::string FreeMemoryReport(const TextStore& store);
// Asks for the number of deleted lines kept for undelete (0 to 32767).
void SetUndoLimit(EditorState& ed);
// The current text becomes a UTF-8 text if it was a PC text, and the other
// way round, in every window on it, each cursor staying on its byte; the
// prompt line says which it is now. No byte of the text changes.
void SwitchCharacterSet(EditorState& ed);

}  // namespace pellomar
