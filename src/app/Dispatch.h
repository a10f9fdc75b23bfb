// Command dispatch: runs the operation bound to a command code inside the
// bookkeeping every command shares.
#pragma once

#include <cstdint>
#include <string>

#include "editor/EditorState.h"

namespace pellomar {

void DispatchCommand(EditorState& ed, uint8_t code);
// A paste, as a command of its own: inserted into the text at the cursor
// (a key sequence begun before it ends), inside the same bookkeeping.
void DispatchPaste(EditorState& ed, const std::string& bytes);

// The operation bound to a code, run without the bookkeeping; false when the
// code has none.
bool RunCommand(EditorState& ed, uint8_t code);

// Ends what lives for one command: the abort and error flags, and the abort
// key's arming.
void EndCommandFlags(EditorState& ed);

}  // namespace pellomar
