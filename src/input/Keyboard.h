// The typeahead buffer between the keyboard and every consumer of keys, the
// program's own stuffed keys, and the abort key.
#pragma once

#include <cstdint>
#include <string>

#include "app/EditorState.h"

namespace pellomar {

void KeyboardStartUp(EditorState& ed);
// Moves up to 6 keys from the console into the buffer (taking the abort key
// when it is honoured); true when the buffer holds a key.
bool PollKeyboard(EditorState& ed);
void PollOnly(EditorState& ed);
// Should screen work yield now?
bool KeyWaiting(EditorState& ed);
// The key at the read end; the caller has made sure the buffer is not empty.
uint8_t NextKey(EditorState& ed);
// Waits for a key; 0 at once when AbortRequested is or becomes true.
uint8_t WaitKey(EditorState& ed);
void PushKeyFront(EditorState& ed, uint8_t key);
void StuffKeys(EditorState& ed, const std::string& keys);
// The abort box, then AbortRequested.
void AbortCommand(EditorState& ed);
// Empties the buffer (the error box drops typed-ahead keys).
void DiscardTypeahead(EditorState& ed);

}  // namespace pellomar
