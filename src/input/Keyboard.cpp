#include "input/Keyboard.h"

#include "input/Messages.h"
#include "screen/Video.h"

namespace pellomar {

void KeyboardStartUp(EditorState& ed) {
  // The terminal is in raw mode: no key raises a signal.
  ed.typeahead.writeIndex = 0;
  ed.typeahead.readIndex = 0;
  ed.LineInsertMode = true;
}

bool PollKeyboard(EditorState& ed) {
  TypeaheadBuffer& buffer = ed.typeahead;
  int moved = 0;
  while (moved < 6 && !buffer.Full() && ed.console.KeyPressed()) {
    ++moved;
    uint8_t key = ed.console.ReadKey();
    // While the abort box shows, the abort key is an ordinary key: the box
    // ignores it, unless it is the Esc that the box waits for.
    if (key == ed.AbortKey && !ed.AbortBoxBusy && (ed.AbortArmed || ed.StuffedKeyCount != 0)) {
      AbortCommand(ed);
      continue;
    }
    buffer.slots[static_cast<std::size_t>(buffer.writeIndex)] = key;
    buffer.writeIndex = (buffer.writeIndex + 1) % 256;
  }
  return !buffer.Empty();
}

void PollOnly(EditorState& ed) { (void)PollKeyboard(ed); }

bool KeyWaiting(EditorState& ed) {
  if (!ed.RedisplayInterruptible) return false;
  if (!ed.typeahead.Empty()) return true;
  return PollKeyboard(ed);
}

uint8_t NextKey(EditorState& ed) {
  if (ed.StuffedKeyCount > 0) --ed.StuffedKeyCount;
  TypeaheadBuffer& buffer = ed.typeahead;
  uint8_t key = buffer.slots[static_cast<std::size_t>(buffer.readIndex)];
  buffer.readIndex = (buffer.readIndex + 1) % 256;
  return key;
}

uint8_t WaitKey(EditorState& ed) {
  while (!PollKeyboard(ed)) {
    if (ed.AbortRequested) return 0;
    // Nothing to do but wait: show the screen and block on the keyboard.
    PresentScreen(ed);
    ed.console.WaitForKey();
  }
  if (ed.AbortRequested) return 0;
  return NextKey(ed);
}

void PushKeyFront(EditorState& ed, uint8_t key) {
  TypeaheadBuffer& buffer = ed.typeahead;
  if (buffer.Full()) {
    ReportError(ed, 21);
    return;
  }
  buffer.readIndex = (buffer.readIndex + 255) % 256;
  buffer.slots[static_cast<std::size_t>(buffer.readIndex)] = key;
}

void StuffKeys(EditorState& ed, const std::string& keys) {
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    PushKeyFront(ed, static_cast<uint8_t>(*it));
  }
  ed.StuffedKeyCount += static_cast<int>(keys.size());
}

void AbortCommand(EditorState& ed) {
  if (ed.AbortBoxBusy) return;
  ed.AbortBoxBusy = true;
  ed.AbortRequested = false;
  ReportError(ed, 37);
  ed.AbortRequested = true;
  ed.AbortBoxBusy = false;
}

void DiscardTypeahead(EditorState& ed) { ed.typeahead.writeIndex = ed.typeahead.readIndex; }

}  // namespace pellomar
