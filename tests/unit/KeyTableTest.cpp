// Matching key sequences against the key table, and the table's layout.
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "app/KeyTable.h"
#include "editor/InstallAreas.h"
#include "input/Keyboard.h"
#include "platform/MemoryConsole.h"

namespace pellomar {
namespace {

// Keeps the header of the shipped area and replaces its entries with the given bytes. The list may
// hold at most KeyEntriesSize bytes. An entry is written as its number of keys, the keys and the
// command code, so {2, 0, 68, 41} binds the keys 0, 68 to command 41.
EditorOptions WithKeyTable(std::vector<uint8_t> entries) {
  EditorOptions options;
  options.heapBudget = 1 << 20;
  std::array<uint8_t, KeyboardAreaSize> area = ImageKeyboardArea();
  // The old entries are cleared first, so zeros follow a short list and close it. Without this, a
  // list such as {1, 27, 192}, which has no closing 0, would run on into shipped entries.
  std::fill(area.begin() + KeyEntriesOffset, area.end(), 0);
  std::copy(entries.begin(), entries.end(), area.begin() + KeyEntriesOffset);
  options.keyboardArea.assign(area.begin(), area.end());
  return options;
}

EditorOptions Shipped() {
  EditorOptions options;
  options.heapBudget = 1 << 20;
  return options;
}

// The console belongs to the fixture because the editors are locals of the test bodies that refer
// to it, and so are destroyed before it.
struct KeyTableFixture : ::testing::Test {
  MemoryConsole console;
  // Matches a key sequence as the key handler stores it: the keys typed after
  // the first folded to their control codes unless they follow a 0 (the key
  // scenarios type them).
  Match Lookup(EditorState& ed, const std::vector<uint8_t>& stored) {
    // The length starts again at 0 because a test may look up several sequences in one editor;
    // otherwise the new keys would be added to the old ones. Nothing is folded here, so callers
    // pass 23 for a W after Ctrl-K.
    ed.KeySequenceLength = 0;
    for (uint8_t key : stored)
      ed.KeySequence[static_cast<std::size_t>(ed.KeySequenceLength++)] = key;
    return MatchKeySequence(ed);
  }
};

TEST(KeyTableLayout, ShippedTableHoldsItsEntriesAndMarker) {
  auto area = ImageKeyboardArea();
  // The title is stored with its length in front: byte 0 holds 26 and bytes 1 to 26 the
  // characters.
  EXPECT_EQ(area[0], 26);
  EXPECT_EQ(std::string(area.begin() + 1, area.begin() + 27), "KEYBOARD INSTALLATION AREA");
  // The number is stored low byte first, so 512 stands as 0 and then 2.
  EXPECT_EQ(area[27] | area[28] << 8, 512);
  // 38 entries in 145 bytes, then the closing 0 and nothing but zeros.
  std::size_t at = KeyEntriesOffset;
  int entries = 0;
  while (area[at] != 0) {
    // An entry takes its key count plus two bytes, one for the count itself and one for the
    // command code. An entry of two keys therefore moves the position on by 4.
    at += area[at] + 2u;
    ++entries;
  }
  EXPECT_EQ(entries, 38);
  EXPECT_EQ(at - KeyEntriesOffset, 145u);
  // The loop starts at the closing 0 itself, and the assertion stops at the first byte that
  // differs instead of reporting hundreds.
  for (std::size_t i = at; i < area.size(); ++i) ASSERT_EQ(area[i], 0) << i;
}

TEST(KeyTableLayout, MainAndScreenAreasAsShipped) {
  MainSettings main = ReadMainArea(ImageMainArea());
  EXPECT_EQ(main.undoLimit, 20);
  EXPECT_EQ(main.defaultExtension, "");
  EXPECT_TRUE(main.insertDefault);
  EXPECT_TRUE(main.autoIndentDefault);
  ScreenSettings screen = ReadScreenArea(ImageScreenArea());
  EXPECT_EQ(screen.colourAttributes[0], 0x70);
  EXPECT_EQ(screen.colourAttributes[2], 0x30);
  EXPECT_EQ(screen.colourAttributes[11], 0x17);
  EXPECT_EQ(screen.monoAttributes[2], 0x07);
  EXPECT_EQ(screen.noRetraceWait, 0);
}

// Both cases of a letter give the same code: 119 and 87 each leave 23 in their low five bits.
// Other keys must come through unchanged, for 200 cut down in the same way would be 8, which is
// Backspace.
TEST(FoldKey, LettersBecomeControlCodes) {
  EXPECT_EQ(FoldKey('w'), 23);
  EXPECT_EQ(FoldKey('W'), 23);
  EXPECT_EQ(FoldKey(23), 23);
  EXPECT_EQ(FoldKey('1'), '1');
  EXPECT_EQ(FoldKey(200), 200);
}

// The code counts only for a full match; in the other rows it is 0 and is not compared.
struct SequenceCase {
  std::vector<uint8_t> typed;
  MatchKind kind;
  uint8_t code;
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
  // The cast makes the stream print numbers, where a uint8_t would come out as a character.
  for (uint8_t b : c.typed) *os << static_cast<int>(b) << " ";
  *os << "-> " << static_cast<int>(c.code);
}

// Sequences as stored (Ctrl-K W and Ctrl-K w are both 11, 23).
const SequenceCase kDefaultSequences[] = {
    {{11, 23}, MatchKind::Full, 44}, {{11, 22}, MatchKind::Full, 57}, {{11}, MatchKind::Partial, 0},
    {{11, 24}, MatchKind::None, 0},  {{17}, MatchKind::Full, 25},  // hides Ctrl-Q Ctrl-Y
    {{0, 118}, MatchKind::Full, 7},                                // never end of text
    {{0, 67}, MatchKind::Full, 34},  {{0}, MatchKind::Partial, 0},    {{0, 30}, MatchKind::None, 0},
    {{15, 1}, MatchKind::Full, 46},  {{15, 24}, MatchKind::None, 0},  {{21}, MatchKind::Full, 192},
    {{127}, MatchKind::Full, 29},
};

class DefaultSequences : public KeyTableFixture,
                         public ::testing::WithParamInterface<SequenceCase> {};

// A single 11 is partial because longer entries begin with it, while 11, 24 begins or equals no
// entry. 17 is full at once although a longer entry starts with it, since the shorter one comes
// first in the table. 0, 118 gives command 7 for the same reason.
TEST_P(DefaultSequences, Match) {
  EditorState ed(console, nullptr, Shipped());
  Match m = Lookup(ed, GetParam().typed);
  EXPECT_EQ(m.kind, GetParam().kind);
  if (m.kind == MatchKind::Full) {
    EXPECT_EQ(m.code, GetParam().code);
  }
}

INSTANTIATE_TEST_SUITE_P(KeyTable, DefaultSequences, ::testing::ValuesIn(kDefaultSequences));

TEST_F(KeyTableFixture, ALongerSequenceAgreeingWithAShorterEntryIsPartial) {
  // The table has one entry, key 5 for command 40. The stored keys 5, 7 agree with it over its
  // whole length and then go on, and that counts as partial, not as full or none.
  EditorState ed(console, nullptr, WithKeyTable({1, 5, 40, 0}));
  EXPECT_EQ(Lookup(ed, {5, 7}).kind, MatchKind::Partial);
}

// The last argument asks for the second binding instead of the first. Command 29 has two, 8 and
// 127, and command 46 only one. A binding that does not exist gives an empty string, as does a
// command that is not in the table.
TEST_F(KeyTableFixture, KeysForCommandFindsFirstAndSecondBindings) {
  EditorState ed(console, nullptr, Shipped());
  EXPECT_EQ(KeysForCommand(ed, 46, false), std::string("\x0f\x01"));
  EXPECT_EQ(KeysForCommand(ed, 29, false), std::string("\x08"));
  EXPECT_EQ(KeysForCommand(ed, 29, true), std::string("\x7f"));
  EXPECT_EQ(KeysForCommand(ed, 46, true), "");
  EXPECT_EQ(KeysForCommand(ed, 200, false), "");
}

// The abort key is taken from the entry bound to command 192. The second table has no such entry
// and the key is still 21, the same as with the shipped table; the third one binds key 27 and so
// changes it.
TEST_F(KeyTableFixture, AbortKeyComesFromTheTable) {
  EditorState shipped(console, nullptr, Shipped());
  KeyTableStartUp(shipped);
  EXPECT_EQ(shipped.input.AbortKey, 21);
  EditorState none(console, nullptr, WithKeyTable({2, 0, 68, 41}));
  KeyTableStartUp(none);
  EXPECT_EQ(none.input.AbortKey, 21);
  EditorState esc(console, nullptr, WithKeyTable({1, 27, 192}));
  KeyTableStartUp(esc);
  EXPECT_EQ(esc.input.AbortKey, 27);
}

TEST_F(KeyTableFixture, AnEntryRunningOffTheAreaIsNeverRead) {
  std::vector<uint8_t> entries(KeyEntriesSize, 0);
  // Entries of 3 keys fill the area to its last byte with no closing 0.
  for (std::size_t at = 0; at + 5 <= KeyEntriesSize; at += 5) {
    entries[at] = 3;
    entries[at + 1] = 1;
    entries[at + 2] = 2;
    entries[at + 3] = 3;
    entries[at + 4] = 50;
  }
  entries[510] = 4;  // would run past the end
  entries[511] = 9;
  EditorState ed(console, nullptr, WithKeyTable(entries));
  // 9 is the first key of the entry that is cut off. Had that entry been read, the result would be
  // partial, so none shows that it was left out, and the next check shows that the whole entries
  // before it still match.
  EXPECT_EQ(Lookup(ed, {9}).kind, MatchKind::None);
  EXPECT_EQ(Lookup(ed, {1, 2, 3}).kind, MatchKind::Full);
}

}  // namespace
}  // namespace pellomar
