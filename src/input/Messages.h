// The coded message texts and the error box.
#pragma once

#include <string>

#include "app/EditorState.h"

namespace pellomar {

// The message's text followed by one blank; " Message N" for a code that has
// no text.
std::string MessageText(int code);
// The error box: the message, "-" and " Press <Esc> to continue" on the prompt
// line, then a wait for Esc. Drops the keys typed ahead, before and after.
void ReportError(EditorState& ed, int code);

}  // namespace pellomar
