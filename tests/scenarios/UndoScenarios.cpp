// Undo change (Alt-Z) and redo change (Alt-Y) of each kind of change: the
// text, the cursor, the block, the markers, the first line shown and the
// modified mark go back to where they were before the change, and forward to
// where they were after it, each time; and random runs of changes undone to
// their start and redone to their end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/Scenario.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"
#include "support/TestKeyTables.h"
#include "support/TextNotation.h"
#include "text/History.h"
#include "text/Windows.h"

namespace pellomar {
namespace {

const ScratchDirectory& Files() {
  static ScratchDirectory dir;
  static const bool filled = [] {
    dir.Put("two.txt", "xy\r\nz");
    dir.Put("in.txt", "read one\r\nread two  x\r\n");
    return true;
  }();
  (void)filled;
  return dir;
}

TestEditorSetup UndoKeys() {
  return {.options = KeyTableOptions(KeyTableWithFirst({
              {{0, 44}, 202},  // Alt-Z: undo change
              {{0, 21}, 203},  // Alt-Y: redo change
              {{0, 22}, 22},   // Alt-U: undelete line
              {{0, 19}, 35},   // Alt-R: replace
              {{0, 49}, 27},   // Alt-N: split line, the cursor stays
              {{0, 31}, 32},   // Alt-S: delete line
              {{0, 24}, 49},   // Alt-O: next window
              {{0, 32}, 31},   // Alt-D: delete to end of line
          })),
          .workDir = Files().path()};
}

// What undo and redo put back: the text with its marks, the rows shown and
// the modified mark, for every window.
struct Seen {
  std::string text[2];
  std::string rows;
  bool modified[2] = {false, false};
  bool operator==(const Seen&) const = default;
};

Seen Look(const TestEditor& t, int windows) {
  Seen s;
  for (int i = 0; i < windows; ++i) {
    s.text[i] = t.Text(i + 1);
    s.modified[i] = t.Window(i + 1)->modified;
  }
  for (int row = 3; row <= 22; ++row) s.rows += t.Row(row) + "\n";
  return s;
}

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "\n" << s.text[0] << "\n--\n" << s.text[1] << "\n--\n" << s.rows;
  *os << "modified " << s.modified[0] << s.modified[1];
}

struct UndoCase {
  const char* name;
  std::string before;  // text notation
  std::string keys;    // the change
  // A second window below on a text of its own (text notation), the block
  // there; "" = one window.
  std::string other = "";
  // The window the block is in when the change is between two texts: undo
  // goes there too.
  bool bothTexts = false;
  std::string prep = "";  // keys before the state before is taken
};

class Undo : public ::testing::TestWithParam<UndoCase> {};

TEST_P(Undo, TakesBackTheChangeAndMakesItAgain) {
  const UndoCase& c = GetParam();
  TestEditor t(UndoKeys());
  int windows = 1;
  if (!c.other.empty()) {
    ASSERT_TRUE(SplitWindow(t.ed.text, 1));
    ++t.ed.text.WindowCount;
    MakeCurrent(t.ed.text, 2);
    t.SetText(c.other);
    MakeCurrent(t.ed.text, 1);
    windows = 2;
  }
  t.SetText(c.before);
  for (int i = 1; i <= windows; ++i) t.Window(i)->modified = false;
  t.Type(c.prep);
  for (int i = 1; i <= windows; ++i) {
    t.Window(i)->modified = false;
    ChangesSaved(t.ed.text, t.Window(i)->textId);
  }
  t.Settle();
  const Seen before = Look(t, windows);
  t.Type(c.keys);
  const Seen after = Look(t, windows);
  ASSERT_NE(before.text[0] + before.text[1], after.text[0] + after.text[1])
      << "the keys change nothing";
  const std::string back = c.bothTexts ? "<Alt-Z><Alt-O><Alt-Z><Alt-O>" : "<Alt-Z>";
  const std::string again = c.bothTexts ? "<Alt-Y><Alt-O><Alt-Y><Alt-O>" : "<Alt-Y>";
  for (int round = 0; round < 2; ++round) {
    t.Type(back);
    EXPECT_EQ(Look(t, windows), before) << "undone, round " << round;
    t.Type(again);
    EXPECT_EQ(Look(t, windows), after) << "redone, round " << round;
  }
  // Nothing further either way, said on the prompt line.
  t.Type("<Alt-Y>");
  EXPECT_EQ(Look(t, windows), after);
  EXPECT_NE(t.PromptRow().find("Nothing to redo"), std::string::npos);
}

const UndoCase kCases[] = {
    {"TypedRun", "ab{|}c\nline two", "xyz"},
    {"TypedOverLine", "a{1}bcd{|}e", "<Ins>XY"},
    {"TypedAtEndOfLongText",
     "L1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\nL9\nL10\nL11\nL12\nL13\nL14\nL15\nL16\nL17\nL18\nL19\nL20\n"
     "L21\nL22\nL23{|}",
     "new"},
    {"ReplaceAll", "the{|} cat\nthe dog\nother", "<Alt-R>the<Enter>a<Enter>gn<Enter>"},
    {"ReplaceAllLonger", "{|}e e\nee\nx", "<Alt-R>e<Enter>eee<Enter>gn<Enter>"},
    {"CopyBlockInLine", "x{[}abc{]}y{|}z", "<F2>"},
    {"CopyBlockLines", "{[}ab\ncd{]}ef\nxy{|}z", "<F2>"},
    {"MoveBlockLines", "a{[}b\nc{]}d\nx{2}y{|}z", "<Ctrl-K><Ctrl-V>"},
    {"MoveBlockInLine", "a{[}bc{]}de{|}f", "<Ctrl-K><Ctrl-V>"},
    {"DeleteBlockLines", "a{[}b\nc{1}c\nd{]}d\ne{|}e", "<F3>"},
    {"DeleteBlockInLine", "a{[}bc{]}d{|}", "<F3>"},
    {"CopyBlockFromOtherText", "one{|} two", "<F2>", "s{[}ou\nrce{]}s"},
    {"MoveBlockFromOtherText", "one{|} two\nthree", "<Ctrl-K><Ctrl-V>", "s{[}ou\nrce{]}s\nend",
     true},
    {"ReadIntoText", "ab{|}cd\nef", "<F7>two.txt<Enter>"},
    {"Undelete", "one\nt{|}wo\nthree", "<Alt-U>", "", false, "<Alt-S><Down>"},
    {"DeleteLine", "one\nt{|}wo\nthree", "<Alt-S>"},
    {"DeleteLastLine", "one\nt{|}wo", "<Alt-S>"},
    {"DeleteOnlyLine", "on{|}ly", "<Alt-S>"},
    {"SplitLine", "ab{|}cd\nef", "<Enter>"},
    {"SplitLineCursorStays", "ab{|}cd", "<Alt-N>"},
    {"JoinLines", "ab\n{|}cd", "<Backspace>"},
    {"DeleteWord", "one {|}two three", "<Ctrl-T>"},
    {"DeleteWordJoins", "one{|}\ntwo", "<Ctrl-T>"},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, Undo, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Undo, PasteIsOneChange) {
  TestEditor t(UndoKeys());
  t.SetText("ab{|}cd");
  t.Window()->modified = false;
  t.Settle();
  const Seen before = Look(t, 1);
  t.console.FeedPaste("one\ntwo");
  t.Settle();
  const Seen after = Look(t, 1);
  ASSERT_NE(before, after);
  t.Type("<Alt-Z>");
  EXPECT_EQ(Look(t, 1), before);
  t.Type("<Alt-Y>");
  EXPECT_EQ(Look(t, 1), after);
}

// In a UTF-8 text a cell is several bytes: a paste and the deletion of one
// cell come back whole.
TEST(Undo, CellsOfSeveralBytesInAUtf8Text) {
  TestEditor t(UndoKeys());
  t.SetText("ab{|}");
  t.Window()->charSet = CharSet::Utf8;
  t.console.SetPasteIsUtf8(true);
  t.console.FeedPaste("\xC3\xA9\xE2\x82\xAC");
  t.Settle();
  const std::string pasted = t.Text();
  t.Type("<Backspace>");
  const std::string deleted = t.Text();
  ASSERT_NE(deleted, pasted);
  t.Type("<Alt-Z>");
  EXPECT_EQ(t.Text(), pasted);
  t.Type("<Alt-Z>");
  EXPECT_EQ(t.Text(), "ab{|}");
  t.Type("<Alt-Y><Alt-Y>");
  EXPECT_EQ(t.Text(), deleted);
}

TEST(Undo, TypedRunEndsWhenTheCursorLeavesTheLine) {
  TestEditor t(UndoKeys());
  t.SetText("{|}\nsecond");
  t.Type("ab<Down>cd<Up>ef");
  EXPECT_EQ(t.Text(), "ab  ef{|}\nsecdcond");
  t.Type("<Alt-Z>");
  EXPECT_EQ(t.Text(), "ab  {|}\nsecdcond");
  t.Type("<Alt-Z>");
  EXPECT_EQ(t.Text(), "ab\nse{|}cond");
  t.Type("<Alt-Z>");
  EXPECT_EQ(t.Text(), "{|}\nsecond");
  t.Type("<Alt-Z>");
  EXPECT_NE(t.PromptRow().find("Nothing to undo"), std::string::npos);
}

TEST(Undo, ANewChangeDropsTheOnesUndone) {
  TestEditor t(UndoKeys());
  t.SetText("{|}");
  t.Type("ab<Alt-Z>x<Alt-Y>");
  EXPECT_EQ(t.Text(), "x{|}");
  EXPECT_NE(t.PromptRow().find("Nothing to redo"), std::string::npos);
}

TEST(Undo, ModifiedFollowsTheSavedState) {
  const ScratchDirectory dir;
  dir.Put("f.txt", "abc\r\n");
  TestEditorSetup setup = UndoKeys();
  setup.workDir = dir.path();
  setup.args = {"f.txt"};
  TestEditor t(setup);
  EXPECT_FALSE(t.Window()->modified);
  t.Type("x");
  EXPECT_TRUE(t.Window()->modified);
  t.Type("<Alt-Z>");
  EXPECT_FALSE(t.Window()->modified);
  t.Type("<Alt-Y><F6>");
  EXPECT_FALSE(t.Window()->modified);
  t.Type("<Alt-Z>");
  EXPECT_TRUE(t.Window()->modified);
  t.Type("<Alt-Y>");
  EXPECT_FALSE(t.Window()->modified);
}

TEST(Undo, AChangeTooLargeForTheBudgetIsMadeButCannotBeUndone) {
  TestEditorSetup setup = UndoKeys();
  setup.options.heapBudget = 1 << 20;
  TestEditor t(setup);
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += std::string(60, 'e') + "\n";
  t.SetText("{|}" + lines);
  t.Type("<Alt-R>e<Enter>ee<Enter>gn<Enter>");
  EXPECT_EQ(t.Text().substr(0, 120), std::string(120, 'e'));
  t.Type("<Alt-Z>");
  EXPECT_EQ(t.Text().substr(0, 120), std::string(120, 'e'));
  EXPECT_NE(t.PromptRow().find("Nothing to undo"), std::string::npos);
}

// ---- Random runs ------------------------------------------------------------
//
// Random runs of changes over two windows on texts of their own (typing,
// deletions, splits and joins, undelete, blocks within a text and between
// the two, replaces, files read in), then every change undone in each text
// back to its start, and made again to its end: each text comes back byte
// for byte, with the text store checked after every command.

// The lines of a window's text, as its bytes.
std::string Bytes(const TestEditor& t, int window) {
  std::string bytes;
  for (const std::string& line : TakeText(t.ed, t.Window(window)).lines) bytes += line + "\n";
  return bytes;
}

struct Run {
  unsigned seed;
  int steps;
};

class UndoRandom : public ::testing::TestWithParam<Run> {
 protected:
  std::mt19937 random;
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  std::string Command() {
    static const char* const kKeys[] = {
        "a",
        "bc",
        " ",
        "word ",
        "e",
        "<Enter>",
        "<Backspace>",
        "<Del>",
        "<Ctrl-T>",
        "<Alt-S>",
        "<Alt-U>",
        "<Alt-N>",
        "<Alt-D>",
        "<Ins>",
        "<Left>",
        "<Right>",
        "<Up>",
        "<Down>",
        "<Home>",
        "<End>",
        "<Ctrl-Home>",
        "<F5>",
        "<Alt-F5>",
        "<F2>",
        "<F3>",
        "<F2>",
        "<Ctrl-K><Ctrl-V>",
        "<Alt-O>",
        "<Alt-O>",
        "<Right*3>",
        "<Down*2>",
        "<Alt-R>e<Enter>ee<Enter>gn<Enter>",
        "<Alt-R>word<Enter><Enter>gn<Enter>",
        "<F7>in.txt<Enter>",
    };
    return kKeys[Pick(static_cast<int>(std::size(kKeys)))];
  }
};

// Undoes (redoes) in the current window's text until there is nothing left.
void AllTheWay(TestEditor& t, const std::string& key, const char* nothing) {
  for (int i = 0; i < 2000; ++i) {
    t.Type(key);
    if (t.PromptRow().find(nothing) != std::string::npos) return;
  }
  ADD_FAILURE() << "no end of " << key;
}

TEST_P(UndoRandom, UndoesToTheStartAndRedoesToTheEnd) {
  random.seed(GetParam().seed);
  TestEditorSetup setup = UndoKeys();
  setup.otherwise = "<Esc>";  // every box and question given up
  TestEditor t(setup);
  ASSERT_TRUE(SplitWindow(t.ed.text, 1));
  ++t.ed.text.WindowCount;
  MakeCurrent(t.ed.text, 2);
  t.SetText("second {|}text\nwith e and e\n  two words");
  MakeCurrent(t.ed.text, 1);
  t.SetText("first text{|}\n\nthe end here");
  const std::string start[2] = {Bytes(t, 1), Bytes(t, 2)};
  std::string history;
  for (int step = 0; step < GetParam().steps; ++step) {
    const std::string keys = Command();
    history += keys + " ";
    t.Type(keys);
    if (HasFailure()) {
      ADD_FAILURE() << "seed " << GetParam().seed << ": " << history;
      return;
    }
  }
  const std::string end[2] = {Bytes(t, 1), Bytes(t, 2)};
  for (int w = 0; w < 2; ++w) {
    MakeCurrent(t.ed.text, w + 1);
    AllTheWay(t, "<Alt-Z>", "Nothing to undo");
  }
  EXPECT_EQ(Bytes(t, 1), start[0]) << "seed " << GetParam().seed << ": " << history;
  EXPECT_EQ(Bytes(t, 2), start[1]) << "seed " << GetParam().seed << ": " << history;
  for (int w = 1; w >= 0; --w) {
    MakeCurrent(t.ed.text, w + 1);
    AllTheWay(t, "<Alt-Y>", "Nothing to redo");
  }
  EXPECT_EQ(Bytes(t, 1), end[0]) << "seed " << GetParam().seed << ": " << history;
  EXPECT_EQ(Bytes(t, 2), end[1]) << "seed " << GetParam().seed << ": " << history;
}

INSTANTIATE_TEST_SUITE_P(Seeds, UndoRandom,
                         ::testing::Values(Run{1, 300}, Run{2, 300}, Run{3, 300}, Run{4, 300},
                                           Run{5, 300}, Run{6, 300}, Run{7, 300}, Run{8, 300}));

}  // namespace
}  // namespace pellomar
