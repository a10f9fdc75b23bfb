// Key tables written in key notation, on top of TestKeyTables: most commands
// have no key of their own, so a test installs a keyboard area that binds the
// keys it types to the codes under test.
//
//   TestEditorSetup setup = WithKeys({{"<Alt-Y>", 32}, {"<Ctrl-K>1", 63}});
//   TestEditor t(setup);
//   t.Type("<Alt-Y>");   // delete line
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/TestEditor.h"

namespace pellomar {

// One entry of a key table: 1 to 4 keys in key notation (support/KeyNotation.h;
// a key without a character counts as its two bytes) and the command code.
struct KeyBinding {
  std::string keys;
  uint8_t code;
};

// The 541 bytes of a keyboard installation area holding the bindings in the
// order given, followed by the shipped entries (the bindings shadow shipped
// entries with the same keys). Keys after the first are stored folded, as the
// editor matches them. Throws NotationError for a malformed notation or an
// entry of more than 4 bytes.
std::vector<uint8_t> KeyboardAreaWith(const std::vector<KeyBinding>& bindings);

// A test editor setup with such a keyboard area.
TestEditorSetup WithKeys(const std::vector<KeyBinding>& bindings, TestEditorSetup setup = {});

// A binding for every editing, movement, go-to, marker and window command
// that ships without a key, on top of the shipped table:
//   <Alt-E> end of text (11)        <Alt-W> top of window (14)
//   <Alt-B> bottom of window (15)   <Alt-G> go to line (18)
//   <Alt-C> go to column (19)       <Alt-R> return to previous (21)
//   <Alt-U> undelete line (22)      <Alt-L> restore line (23)
//   <Alt-S> split, cursor stays (27) <Alt-K> delete to end of line (31)
//   <Alt-Y> delete line (32)        <Alt-Z> resize window (47)
//   <Alt-N> next window (49)        <Alt-P> previous window (153)
//   <Alt-H> block begin (54)        <Alt-J> block end (55)
//   <Alt-M> show/hide markers (61)  <Ctrl-K>d set marker d (62 + d)
//   <Ctrl-J>d go to marker d (72 + d)
//   <Alt-V> version (104)           <Alt-F> free memory (105)
//   <Alt-I> auto-indent (107)       <Alt-X> undo limit (133)
//   <Alt-O> hide/show the block (59) <Alt-Q> mark the word (60)
const std::vector<KeyBinding>& EditingCommandKeys();

// WithKeys(EditingCommandKeys(), setup).
TestEditorSetup WithEditingKeys(TestEditorSetup setup = {});

}  // namespace pellomar
