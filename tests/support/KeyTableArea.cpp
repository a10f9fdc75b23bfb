/*
 * Turns bindings written in key notation into a keyboard area and puts it into the setup of a test
 * editor. The keys of each binding become bytes, are checked for length and folded, and go with
 * their command code to KeyTableWithFirst, which gives the area.
 */
#include "support/KeyTableArea.h"

#include "app/KeyTable.h"
#include "input/Keyboard.h"
#include "support/KeyNotation.h"
#include "support/TestKeyTables.h"

namespace pellomar {

namespace {

// The stored form of an entry's keys: every key after the first folded,
// except a scan code following a 0.
std::vector<uint8_t> StoredKeys(const std::string& notation) {
  std::string bytes = KeyBytes(notation);
  // The limit counts bytes, not keys: "<Left><Right>" already fills all 4.
  if (bytes.empty() || bytes.size() > 4) {
    throw NotationError("a key table entry holds 1 to 4 keys: \"" + notation + "\"");
  }
  std::vector<uint8_t> keys;
  bool afterZeroKey = false;  // the previous key was a 0 announcing a scan code
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto key = static_cast<uint8_t>(bytes[i]);
    bool scanCode = afterZeroKey;
    keys.push_back(i == 0 || scanCode ? key : FoldKey(key));
    // A 0 that is itself a scan code announces nothing. In 11, 0, 18 the 18 is kept as it is; in
    // 0, 0, 75 the second 0 is the scan code, so 75 is folded.
    afterZeroKey = !scanCode && key == 0;
  }
  return keys;
}

}  // namespace

std::vector<uint8_t> KeyboardAreaWith(const std::vector<KeyBinding>& bindings) {
  std::vector<KeyEntry> entries;
  for (const KeyBinding& b : bindings) entries.push_back({StoredKeys(b.keys), b.code});
  return KeyTableWithFirst(entries);
}

TestEditorSetup WithKeys(const std::vector<KeyBinding>& bindings, TestEditorSetup setup) {
  // Replaces a keyboard area already in the setup; the caller's own copy is untouched.
  setup.options.keyboardArea = KeyboardAreaWith(bindings);
  return setup;
}

const std::vector<KeyBinding>& EditingCommandKeys() {
  static const std::vector<KeyBinding> keys = [] {
    std::vector<KeyBinding> k = {
        {"<Alt-E>", 11},  {"<Alt-W>", 14}, {"<Alt-B>", 15},  {"<Alt-G>", 18},  {"<Alt-C>", 19},
        {"<Alt-R>", 21},  {"<Alt-U>", 22}, {"<Alt-L>", 23},  {"<Alt-S>", 27},  {"<Alt-K>", 31},
        {"<Alt-Y>", 32},  {"<Alt-Z>", 47}, {"<Alt-N>", 49},  {"<Alt-P>", 153}, {"<Alt-H>", 54},
        {"<Alt-J>", 55},  {"<Alt-M>", 61}, {"<Alt-V>", 104}, {"<Alt-F>", 105}, {"<Alt-I>", 107},
        {"<Alt-X>", 133}, {"<Alt-O>", 59}, {"<Alt-Q>", 60},
    };
    for (int d = 0; d <= 9; ++d) {
      std::string digit(1, static_cast<char>('0' + d));
      // Digit 3 gives code 65 here and 75 below.
      k.push_back({"<Ctrl-K>" + digit, static_cast<uint8_t>(62 + d)});
      k.push_back({"<Ctrl-J>" + digit, static_cast<uint8_t>(72 + d)});
    }
    return k;
  }();
  return keys;
}

TestEditorSetup WithEditingKeys(TestEditorSetup setup) {
  return WithKeys(EditingCommandKeys(), setup);
}

}  // namespace pellomar
