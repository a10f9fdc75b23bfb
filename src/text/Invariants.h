// A check of everything the text store promises between commands: the
// window ring and its screen layout, each window's view of its text, the
// links of every text and of the undo stack, the positions that refer into
// texts and the display bits. Tests run it after every step.
#pragma once

#include <string>

#include "core/EditorState.h"

namespace pellomar {

// "" when every invariant holds, else a description of the first ones found
// broken, one per line.
std::string CheckTextStore(const EditorState& ed);

}  // namespace pellomar
