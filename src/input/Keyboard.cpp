#include "input/Keyboard.h"

#include "input/Messages.h"
#include "screen/Display.h"
#include "screen/Video.h"

namespace pellomar {

void KeyboardStartUp(Input& in) {
  // The terminal is in raw mode: no key raises a signal.
  in.typeahead.writeIndex = 0;
  in.typeahead.readIndex = 0;
  in.LineInsertMode = true;
}

bool PollKeyboard(Input& in) {
  TypeaheadBuffer& buffer = in.typeahead;
  // A signal asked the editor to end: every command stops as after the abort
  // key (without its box), every wait for a key gives up at once, and the
  // main loop rescues the texts between two commands.
  if (in.console.TerminationRequested() != 0) {
    in.AbortRequested = true;
    return !buffer.Empty();
  }
  int moved = 0;
  while (moved < 6 && !buffer.Full() && in.console.KeyPressed()) {
    ++moved;
    uint8_t key = in.console.ReadKey();
    // While the abort box shows, the abort key is an ordinary key: the box
    // ignores it, unless it is the Esc that the box waits for.
    if (key == in.AbortKey && !in.AbortBoxBusy && (in.AbortArmed || in.StuffedKeyCount != 0)) {
      AbortCommand(in);
      continue;
    }
    buffer.slots[static_cast<std::size_t>(buffer.writeIndex)] = key;
    buffer.writeIndex = (buffer.writeIndex + 1) % 256;
  }
  return !buffer.Empty();
}

void PollOnly(Input& in) {
  (void)PollKeyboard(in);
}

bool Input::KeyWaiting() {
  return !typeahead.Empty() || PollKeyboard(*this);
}

uint8_t NextKey(Input& in) {
  in.LastKeyStuffed = in.StuffedKeyCount > 0;
  if (in.StuffedKeyCount > 0) --in.StuffedKeyCount;
  TypeaheadBuffer& buffer = in.typeahead;
  uint8_t key = buffer.slots[static_cast<std::size_t>(buffer.readIndex)];
  buffer.readIndex = (buffer.readIndex + 1) % 256;
  return key;
}

bool PasteWaiting(Input& in) {
  return in.typeahead.Empty() && in.console.PasteWaiting();
}

bool WaitKeyOrPaste(Input& in, uint8_t& key, std::string& paste) {
  key = 0;
  while (!PollKeyboard(in)) {
    if (in.AbortRequested) return false;
    if (in.console.PasteWaiting()) {
      in.LastPasteTyped = in.console.PasteIsTyped();
      paste = in.console.TakePaste();
      return true;
    }
    // Nothing to do but wait: show the screen and block on the keyboard.
    PresentScreen(in.screen);
    in.console.WaitForKey();
  }
  if (in.AbortRequested) return false;
  key = NextKey(in);
  return false;
}

uint8_t WaitKey(Input& in) {
  uint8_t key = 0;
  std::string paste;
  while (WaitKeyOrPaste(in, key, paste)) {
  }
  return key;
}

void DropConsoleInput(Input& in) {
  for (;;) {
    if (in.console.KeyPressed()) {
      (void)in.console.ReadKey();
    } else if (in.console.PasteWaiting()) {
      (void)in.console.TakePaste();
    } else {
      return;
    }
  }
}

bool PushKeyFront(Input& in, uint8_t key) {
  TypeaheadBuffer& buffer = in.typeahead;
  if (buffer.Full()) {
    ReportError(in, MessageCode::TypeaheadOverflow);
    return false;
  }
  buffer.readIndex = (buffer.readIndex + 255) % 256;
  buffer.slots[static_cast<std::size_t>(buffer.readIndex)] = key;
  return true;
}

void StuffKeys(Input& in, const std::string& keys) {
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    // A key refused shows the overflow box, which drops the keys before it:
    // none of the keys is stuffed then, and none counted.
    if (!PushKeyFront(in, static_cast<uint8_t>(*it))) return;
    ++in.StuffedKeyCount;
  }
}

void AbortCommand(Input& in) {
  if (in.AbortBoxBusy) return;
  in.AbortBoxBusy = true;
  in.AbortRequested = false;
  ReportError(in, MessageCode::CommandAborted);
  in.AbortRequested = true;
  in.AbortBoxBusy = false;
}

void DiscardTypeahead(Input& in) {
  in.typeahead.writeIndex = in.typeahead.readIndex;
}

uint8_t FoldKey(uint8_t key) {
  if (key >= 'a' && key <= 'z') key = static_cast<uint8_t>(key - 'a' + 'A');
  if (key >= 'A' && key <= 'Z') return static_cast<uint8_t>(key - 'A' + 1);
  return key;
}

void WaitForKeyOrAbort(Input& in) {
  while (!PollKeyboard(in) && !in.AbortRequested && !PasteWaiting(in)) {
    PresentScreen(in.screen);
    in.console.WaitForKey();
  }
}

void Pause(Input& in, int milliseconds) {
  RedrawAllWindows(in.screen);
  PresentScreen(in.screen);
  if (milliseconds <= 0) return;
  // The wait is counted in steps of 5 milliseconds; it blocks in the console
  // until a key comes or the steps are over, instead of waking every step.
  const int steps = (milliseconds + 4) / 5;
  const uint64_t until = in.console.Millis() + static_cast<uint64_t>(steps) * 5;
  while (!PollKeyboard(in) && !in.AbortRequested && !PasteWaiting(in)) {
    const uint64_t now = in.console.Millis();
    if (now >= until) return;
    in.console.WaitForKeyFor(static_cast<int>(until - now));
  }
}

}  // namespace pellomar
