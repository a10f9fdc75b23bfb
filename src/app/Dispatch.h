// Command dispatch: runs the operation bound to a command code inside the
// bookkeeping every command shares.
#pragma once

#include <cstdint>

#include "editor/EditorState.h"

namespace pellomar {

void DispatchCommand(EditorState& ed, uint8_t code);

// The operation bound to a code, run without the bookkeeping; false when the
// code has none.
bool RunCommand(EditorState& ed, uint8_t code);

// Ends what lives for one command: the abort and error flags, and the abort
// key's arming.
void EndCommandFlags(EditorState& ed);

}  // namespace pellomar
