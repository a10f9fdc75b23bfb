// The typeahead buffer between the keyboard and every consumer of keys, the
// program's own stuffed keys, and the abort key.
#pragma once

#include <cstdint>
#include <string>

#include "input/Input.h"

namespace pellomar {

void KeyboardStartUp(Input& in);
// Moves up to 6 keys from the console into the buffer (taking the abort key
// when it is honoured); true when the buffer holds a key. While the console
// has a termination pending, no key is taken and AbortRequested is set.
bool PollKeyboard(Input& in);
void PollOnly(Input& in);
// The key at the read end; the caller has made sure the buffer is not empty.
uint8_t NextKey(Input& in);
// Waits for a key; 0 at once when AbortRequested is or becomes true. A
// paste that comes first is no answer to what waits for a key: it is taken
// and dropped.
uint8_t WaitKey(Input& in);
// Waits for a key or a paste: true for a paste, whose bytes (as the console
// gave them) are taken into paste; false for a key (0 when AbortRequested is
// or becomes true).
bool WaitKeyOrPaste(Input& in, uint8_t& key, std::string& paste);
// A paste is next: every key before it has been taken from the buffer.
bool PasteWaiting(Input& in);
// Reads and drops every key and paste the console holds (while the screen
// can take no command).
void DropConsoleInput(Input& in);
// Puts a key before every other; false when the buffer is full (the
// overflow box was shown, which empties it).
bool PushKeyFront(Input& in, uint8_t key);
// Puts keys before every other, counted in StuffedKeyCount; when they do not
// all fit, none is kept (the overflow box).
void StuffKeys(Input& in, const std::string& keys);
// The abort box, then AbortRequested.
void AbortCommand(Input& in);
// Empties the buffer (the error box drops typed-ahead keys).
void DiscardTypeahead(Input& in);

// Letters become control codes (a and A both give 1); every other byte stays.
uint8_t FoldKey(uint8_t key);

// Shows the screen and waits until a key or a paste comes (neither is taken)
// or the abort key is pressed.
void WaitForKeyOrAbort(Input& in);
// A full redraw, then up to milliseconds of waiting, cut short by a key, a
// paste or an abort.
void Pause(Input& in, int milliseconds);

}  // namespace pellomar
