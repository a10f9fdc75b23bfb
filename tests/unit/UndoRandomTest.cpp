// Random runs of changes over two windows on texts of their own (typing,
// deletions, splits and joins, undelete, blocks within a text and between
// the two, replaces, files read in), then every change undone in each text
// back to its start, and made again to its end: each text comes back byte
// for byte, with the text store checked after every command.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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
    dir.Put("in.txt", "read one\r\nread two  x\r\n");
    return true;
  }();
  (void)filled;
  return dir;
}

TestEditorSetup Keys() {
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
          .workDir = Files().path(),
          .otherwise = "<Esc>"};
}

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
  TestEditor t(Keys());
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
