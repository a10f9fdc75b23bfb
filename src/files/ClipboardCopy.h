// Copying the block out of the editor, to the system clipboard.
#pragma once

#include <string>

#include "editor/EditorState.h"

namespace pellomar {

// The block as the clipboard gets it: UTF-8 (each PC character of the upper
// half as its glyph), LF between the lines, no end mark.
std::string ClipboardText(const TextStore& store);

// Sends the block to ed.clipboard and says on the prompt line how much went
// and how; with no block shown, the error box says so and nothing is sent.
void CopyBlockToClipboard(EditorState& ed);  // 204

}  // namespace pellomar
