// The block commands: marking the block's ends, hiding and showing it,
// marking a word, and copying, moving and deleting the block, also between
// the texts of different windows.
//
// Copy, move and delete do nothing, without a message, when no block is
// shown. Every line of a text ends up in exactly one place: a move relinks
// the block's lines instead of copying them, a delete hands them to the undo
// stack, and no window, block mark or marker is left on a line that leaves
// its text. MemoryReserve is back at its normal 4000 whenever a command ends.
#pragma once

#include "editor/EditorState.h"
#include "text/TextTypes.h"

namespace pellomar {

void MarkBlockBegin(EditorState& ed);  // 52
void MarkBlockEnd(EditorState& ed);    // 53
void CopyBlock(EditorState& ed);       // 56
void MoveBlock(EditorState& ed);       // 57
void DeleteBlock(EditorState& ed);     // 58
void HideShowBlock(EditorState& ed);   // 59
void MarkWord(EditorState& ed);        // 60

// Sets mark at the cursor (its column at most one past the line's text) and
// shows the block when other is set and the two are in order; other is
// dropped when they are not.
void SetBlockMark(EditorState& ed, TextPosition& mark, TextPosition& other);

// The ending of copy and move: the current window is modified, the cursor
// goes to the block's begin and the block is shown.
void FinishBlockCommand(EditorState& ed);

}  // namespace pellomar
