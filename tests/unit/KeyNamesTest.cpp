// Key names: stored keys written by name and read back, and the entries of a
// table that are never matched.
#include <gtest/gtest.h>

#include <ostream>

#include "app/KeyNames.h"
#include "editor/InstallAreas.h"

namespace pellomar {
namespace {

// Builds a key string from byte values, so a 0 can stand inside it. A string made from a plain
// literal would end at its first 0, and Bytes({0, 118}) would lose both of its keys.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// One row drives both directions. The printed name may differ from the typed one because several
// spellings store the same keys: "ctrl-k w" and "Ctrl-K Ctrl-W" both become 11, 23, which print as
// "Ctrl-K W".
struct NameCase {
  const char* typed;    // what a user writes
  std::string keys;     // as the table stores it
  const char* printed;  // how it is written back
};

// googletest finds this by the argument's type and shows the typed name in a failure, in place of
// a dump of the struct's bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.typed;
}

// A letter after the first key is stored as its control code, W (87) as 23, while a W that comes
// first stays 87. Tab is 9, the same code as Ctrl-I, so it prints as I. A 0 starts a two-byte key,
// as in 0, 59 for F1. The Byte- and Scan- forms give a number exactly, for keys that have no other
// name or that folding would change.
const NameCase kNameCases[] = {
    {"Ctrl-K W", Bytes({11, 23}), "Ctrl-K W"},
    {"ctrl-k w", Bytes({11, 23}), "Ctrl-K W"},
    {"Ctrl-K Ctrl-W", Bytes({11, 23}), "Ctrl-K W"},
    {"Ctrl-K\tTab", Bytes({11, 9}), "Ctrl-K I"},
    {"Ctrl-Q 0", Bytes({17, '0'}), "Ctrl-Q 0"},
    {"Ctrl-K Space", Bytes({11, 32}), "Ctrl-K Space"},
    {"Ctrl-K Esc", Bytes({11, 27}), "Ctrl-K Esc"},
    {"Ctrl-K +", Bytes({11, '+'}), "Ctrl-K +"},
    {"Ctrl-K Ctrl-Backspace", Bytes({11, 127}), "Ctrl-K Ctrl-Backspace"},
    {"Backspace", Bytes({8}), "Backspace"},
    {"Ctrl-H", Bytes({8}), "Backspace"},
    {"Ctrl-Backspace", Bytes({127}), "Ctrl-Backspace"},
    {"Enter", Bytes({13}), "Enter"},
    {"W", Bytes({'W'}), "W"},
    {"  Ctrl-PgDn  ", Bytes({0, 118}), "Ctrl-PgDn"},
    {"Ctrl-End", Bytes({0, 117}), "Ctrl-End"},
    {"F1", Bytes({0, 59}), "F1"},
    {"Shift-F10", Bytes({0, 93}), "Shift-F10"},
    {"Ctrl-F6", Bytes({0, 99}), "Ctrl-F6"},
    {"Alt-F9", Bytes({0, 112}), "Alt-F9"},
    {"alt-u", Bytes({0, 22}), "Alt-U"},
    {"Alt-0", Bytes({0, 129}), "Alt-0"},
    {"Alt-1", Bytes({0, 120}), "Alt-1"},
    {"Ins Del", Bytes({0, 82, 0, 83}), "Ins Del"},
    {"Ctrl-K Left", Bytes({11, 0, 75}), "Ctrl-K Left"},
    {"Scan-15", Bytes({0, 15}), "Scan-15"},
    {"Byte-28", Bytes({28}), "Byte-28"},
    {"Byte-200", Bytes({200}), "Byte-200"},
    {"Ctrl-K Byte-87", Bytes({11, 87}), "Ctrl-K Byte-87"},  // stored unfolded: exact
    {"Byte-0", Bytes({0}), "Byte-0"},
    {"Scan-0 W", Bytes({0, 0, 'W'}), "Scan-0 W"},  // after a 0 nothing is folded
};

class KeyNameTest : public ::testing::TestWithParam<NameCase> {};

// The names are printed from the keys just parsed, so a row passes only if both directions agree.
// Parsing is asserted first, since the keys mean nothing once it has failed.
TEST_P(KeyNameTest, ParsesToTheStoredKeysAndPrintsBack) {
  const NameCase& c = GetParam();
  std::string keys, error;
  ASSERT_TRUE(ParseKeyNames(c.typed, keys, error)) << error;
  EXPECT_EQ(keys, c.keys);
  EXPECT_EQ(KeyNames(keys), c.printed);
}

INSTANTIATE_TEST_SUITE_P(Names, KeyNameTest, ::testing::ValuesIn(kNameCases));

// Whatever the stored keys, their names read back as the same keys.
TEST(KeyNames, EveryStoredKeyReadsBackUnchanged) {
  for (int b = 0; b < 256; ++b) {
    // Each byte value is tried alone, after Ctrl-K, as a scan code, as a scan code after Ctrl-K,
    // and after the complete scan code 0. Byte 87 after 11 shows why this is needed: printed as W
    // it would read back as 23, so its name has to be Byte-87.
    for (const std::string& keys :
         {Bytes({b}), Bytes({11, b}), Bytes({0, b}), Bytes({11, 0, b}), Bytes({0, 0, b})}) {
      std::string back, error;
      ASSERT_TRUE(ParseKeyNames(KeyNames(keys), back, error)) << KeyNames(keys) << ": " << error;
      EXPECT_EQ(back, keys) << KeyNames(keys);
    }
  }
}

TEST(KeyNames, UnknownNamesAreRefused) {
  // These are empty and blank text, a number one past the largest byte, a number with no digits or
  // with a letter behind it, and names that are not known.
  for (const char* text : {"", "  ", "Ctrl-Foo", "Byte-256", "Scan-", "Scan-1x", "F11", "\x80"}) {
    // Both strings are new for each text, so a message left by the previous one cannot satisfy the
    // check on error.
    std::string keys, error;
    EXPECT_FALSE(ParseKeyNames(text, keys, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// The entries start KeyEntriesOffset bytes into the area, behind its header. No length is passed,
// so the reader has only the bytes themselves to tell it where the table ends.
std::vector<KeyTableEntry> Shipped() {
  return ReadKeyEntries(ImageKeyboardArea().data() + KeyEntriesOffset);
}

TEST(KeyList, ShippedTableMarksItsTwoHiddenEntries) {
  std::vector<KeyTableEntry> entries = Shipped();
  // Asserted, because the fixed indexes up to 37 below would run past the end of a shorter list.
  ASSERT_EQ(entries.size(), 38u);
  std::vector<EntryReach> reach = FindUnreached(entries);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Entry 12 (end of text) has the keys of entry 8; entry 16 (Ctrl-Q)
    // begins entry 22 (Ctrl-Q Ctrl-Y).
    int expected = i == 11 ? 7 : i == 21 ? 15 : -1;
    // The indexes count from 0 and the entry numbers above from 1, so entry 12 hidden by entry 8
    // is index 11 with hiddenBy 7. An entry that nothing hides has -1.
    EXPECT_EQ(reach[i].hiddenBy, expected) << i;
    EXPECT_EQ(reach[i].never, "") << i;
  }
  // A line holds the key names, the command code and the description, parted by tabs. A hidden
  // entry adds the keys and description of the entry that hides it.
  std::vector<std::string> lines = KeyListLines(entries);
  EXPECT_EQ(lines[0], "Left\t0\tcursor left");
  EXPECT_EQ(lines[11], "Ctrl-PgDn\t11\tend of text (hidden by Ctrl-PgDn, scroll down)");
  EXPECT_EQ(lines[21], "Ctrl-Q Y\t31\tdelete to end of line (hidden by Ctrl-Q, insert next key)");
  EXPECT_EQ(lines[27], "Ctrl-K W\t44\twrite block");
  EXPECT_EQ(lines[37], "Ctrl-U\t192\tabort");
}

// The verdict is on the last entry alone; the entries before it are there to compete with it.
// hiddenBy is an index from 0, or -1, and an empty never means that the entry's own keys do not
// rule it out.
struct ReachCase {
  std::vector<KeyTableEntry> entries;
  int hiddenBy;       // of the last entry
  const char* never;  // of the last entry
};

void PrintTo(const ReachCase& c, std::ostream* os) {
  *os << c.entries.size() << " entries";
}

// The earlier entry wins whether it is the longer or the shorter one, as long as one begins the
// other. 11, 23 and 11, 22 part at the second key, so both can be reached. A 'w' stored after 11
// cannot match because the typed key arrives as 23, but after a 0 it arrives unchanged.
const ReachCase kReachCases[] = {
    {{{Bytes({11, 23}), 44}, {Bytes({11}), 1}}, 0, ""},  // a longer entry hides its beginning
    {{{Bytes({11}), 1}, {Bytes({11, 23}), 44}}, 0, ""},
    {{{Bytes({11, 23}), 44}, {Bytes({11, 22}), 57}}, -1, ""},
    {{{Bytes({0, 59}), 44}, {Bytes({0, 60}), 57}}, -1, ""},
    {{{Bytes({'W'}), 1}}, -1, "its first key is typed as text"},
    {{{Bytes({200}), 1}}, -1, "its first key is typed as text"},
    {{{Bytes({11, 1, 2, 3, 4}), 1}}, -1, "more than 4 keys"},
    {{{Bytes({11, 'w'}), 1}}, -1, "a letter after the first key is always folded"},
    {{{Bytes({0, 'w'}), 1}}, -1, ""},  // a scan code is never folded
};

class ReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(ReachTest, LastEntry) {
  const ReachCase& c = GetParam();
  std::vector<EntryReach> reach = FindUnreached(c.entries);
  EXPECT_EQ(reach.back().hiddenBy, c.hiddenBy);
  EXPECT_EQ(reach.back().never, c.never);
}

INSTANTIATE_TEST_SUITE_P(Tables, ReachTest, ::testing::ValuesIn(kReachCases));

}  // namespace
}  // namespace pellomar
