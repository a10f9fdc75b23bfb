// The keyboard side of the editor and its dialogue state: the typeahead
// buffer every consumer of keys reads, the keys the program stuffed into it
// itself, the abort key and the flags an abort or an error box leaves for
// the command that runs.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Console.h"
#include "screen/Screen.h"

namespace pellomar {

// The ring buffer between the keyboard and every consumer of keys.
struct TypeaheadBuffer {
  std::array<uint8_t, 256> slots{};
  int writeIndex = 0;  // slot that receives the next key from the keyboard
  int readIndex = 0;   // slot of the next key to be read
  bool Empty() const { return writeIndex == readIndex; }
  bool Full() const { return (writeIndex + 1) % 256 == readIndex; }
  int Count() const { return (writeIndex - readIndex + 256) % 256; }
};

struct Input final : KeyProbe {
  Input(Console& consoleRef, Screen& screenRef) : console(consoleRef), screen(screenRef) {
    screen.keys = this;
  }
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  Console& console;
  Screen& screen;  // the prompt line, the boxes and the cursor are drawn there

  TypeaheadBuffer typeahead;
  int StuffedKeyCount = 0;      // keys at the read end that the program put there
  bool LastKeyStuffed = false;  // the key read last was one of them
  uint8_t AbortKey = 21;
  bool AbortRequested = false;
  bool AbortBoxBusy = false;
  bool AbortArmed = false;
  bool ErrorShown = false;
  bool LineInsertMode = true;   // the line editor inserts (true) or overwrites
  bool LastPasteTyped = false;  // the paste WaitKeyOrPaste took last was a typed character

  // A key in the buffer, or one just moved there from the console.
  bool KeyWaiting() override;
};

}  // namespace pellomar
