// Resizing windows with the arrow keys, moving between windows, the version
// and free-memory notices and the undo-limit setting.
#include "commands/WindowCommands.h"

#include "EditingFixture.h"
#include "commands/Editing.h"
#include "input/Messages.h"

namespace pellomar {
namespace {

// The length of 2 is needed because of the leading zero byte: built from the bare literal, the
// string would end at that byte and be empty.
const std::string kUp = std::string("\0H", 2);
const std::string kDown = std::string("\0P", 2);

// Both pointers stay null until TwoWindows has run, so a test that loads its own text must not use
// them.
struct WindowsFixture : EditingFixture {
  EditWindow* top = nullptr;
  EditWindow* bottom = nullptr;

  // Two windows: the start-up one split in two (text rows 3-12 and 14-22).
  void TwoWindows() {
    Text lines;
    for (int i = 1; i <= 40; ++i) lines.push_back("line " + std::to_string(i));
    Load(lines);
    // The window is taken before the split. The new one comes directly below it in the ring, so
    // top->next is the lower half.
    top = W();
    SplitWindow(ed.text, 1);
    bottom = top->next;
    // Set by hand to match the split; the refusal test sets it to 1 in the same way to get the
    // one-window error.
    ed.text.WindowCount = 2;
  }

  // Fills s up to the 80 columns of a screen row. s must not be longer than that, since the
  // unsigned subtraction would wrap round to a huge count.
  static std::string Padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }
};

// The boundary starts at row 13, and each accepted arrow moves it by one row: one Down gives 14,
// two Ups give 11.
struct ResizeCase {
  const char* name;
  bool bottomCurrent;
  std::string keys;
  int boundary;  // the status line of the top window afterwards
};

class ResizeCases : public WindowsFixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeCases, MovesTheBoundary) {
  const ResizeCase& c = GetParam();
  TwoWindows();
  ed.text.CurrentWindow = c.bottomCurrent ? bottom : top;
  // The keys must be queued before the call, because the command reads until Enter or Esc and the
  // console throws InputExhausted when it runs dry.
  console.Feed(c.keys);
  ResizeWindow(ed);
  // The outer edges, rows 2 and 22, must stay put whichever window is current. What one window
  // gains the other loses, and the shared row is the topRow of the lower one.
  EXPECT_EQ(top->topRow, 2);
  EXPECT_EQ(top->firstTextRow, 3);
  EXPECT_EQ(top->bottomRow + 1, c.boundary);
  EXPECT_EQ(bottom->topRow, c.boundary);
  EXPECT_EQ(bottom->firstTextRow, c.boundary + 1);
  EXPECT_EQ(bottom->bottomRow, 22);
  EXPECT_TRUE(ed.screen.RedrawNeeded);
  ExpectConsistent();
}

// An arrow moves the boundary in its own direction, not the size of the current window: Up shrinks
// the top window but grows the bottom one.
const ResizeCase kResizeCases[] = {
    ResizeCase{"DownGrowsTheTopWindow", false, kDown + "\r", 14},
    ResizeCase{"UpShrinksTheTopWindow", false, kUp + kUp + "\r", 11},
    ResizeCase{"BottomWindowUpGrowsIt", true, kUp + "\r", 12},
    ResizeCase{"BottomWindowDownShrinksIt", true, kDown + kDown + "\r", 15},
    ResizeCase{"EscAcceptsToo", false, kDown + kDown + "\x1b", 15},
    ResizeCase{"OtherKeysAreIgnored", false, "ab" + kDown + std::string("\0K", 2) + "x\r", 14},
    ResizeCase{"TheBottomWindowKeepsTwoRows", false,
               std::string(20, ' ') +
                   [] {
                     // Twelve Downs would carry the boundary from 13 to 25. It stops at 20, which
                     // leaves the bottom window text rows 21 and 22. The spaces in front are
                     // ignored keys.
                     std::string k;
                     for (int i = 0; i < 12; ++i) k += kDown;
                     return k;
                   }() +
                   "\r",
               20},
    ResizeCase{"TheTopWindowKeepsTwoRows", false,
               [] {
                 // Twelve Ups would carry the boundary from 13 to 1. It stops at 5, which leaves
                 // the top window text rows 3 and 4.
                 std::string k;
                 for (int i = 0; i < 12; ++i) k += kUp;
                 return k;
               }() +
                   "\r",
               5},
};

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Resize, ResizeCases, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsFixture, ResizeWithOneWindowIsRefused) {
  Load({"{|}"});
  ed.text.WindowCount = 1;
  console.Feed("\x1b");
  ResizeWindow(ed);
  EXPECT_TRUE(ed.input.ErrorShown);
  // The compared text is 59 characters long; the rest of the row is left unchecked.
  EXPECT_EQ(PromptRow().substr(0, 59),
            "  You only have one window open! - Press <Esc> to continue ");
}

TEST_F(WindowsFixture, ResizeShowsItsPromptAndLeavesTheTextAlone) {
  TwoWindows();
  // With no Enter in the queue the command runs out of input while its prompt is still up, so the
  // row can be read after the throw. The Down has already moved bottomRow from 12 to 13.
  console.Feed("xy" + kDown);
  EXPECT_THROW(ResizeWindow(ed), InputExhausted);
  EXPECT_EQ(PromptRow(), Padded(" Use \x18\x19 to resize window, <Enter> to accept "));
  EXPECT_EQ(top->bottomRow, 13);
  EXPECT_EQ(Cells(LineAt(0)), "line 1");
  EXPECT_FALSE(top->modified);
}

TEST_F(WindowsFixture, ShrinkingKeepsTheCursorInside) {
  TwoWindows();
  for (int i = 0; i < 9; ++i) top->curLine = top->curLine->next();
  top->lineNumber = 10;
  FitCursorRows(ed.text);
  ASSERT_EQ(top->cursorRow, 10);
  TextLine* second = top->topLine->next();
  TextLine* cursorLine = top->curLine;
  console.Feed(kUp + "\r");
  ResizeWindow(ed);
  // Nine text rows are left, so the view scrolls down one line and the cursor stays on its line,
  // now in row 9.
  EXPECT_EQ(top->cursorRow, 9);
  EXPECT_EQ(top->topLine, second);
  EXPECT_EQ(top->curLine, cursorLine);
  ExpectConsistent();
}

TEST_F(WindowsFixture, NextAndPreviousWindowGoRoundTheRing) {
  TwoWindows();
  // With two windows both directions lead to the same neighbour, so each command is run from both
  // windows to cover the step across the end of the ring.
  ed.text.CurrentWindow = bottom;
  NextWindowCommand(ed);
  EXPECT_EQ(ed.text.CurrentWindow, top);
  PreviousWindowCommand(ed);
  EXPECT_EQ(ed.text.CurrentWindow, bottom);
  PreviousWindowCommand(ed);
  EXPECT_EQ(ed.text.CurrentWindow, top);
  NextWindowCommand(ed);
  EXPECT_EQ(ed.text.CurrentWindow, bottom);
}

TEST_F(WindowsFixture, VersionShowsItsTextUntilEsc) {
  Load({"{|}"});
  console.Feed("ab");
  EXPECT_THROW(ShowVersion(ed), InputExhausted);
  EXPECT_EQ(PromptRow(), Padded(" Tavrino Version 4.00A- Press <Esc> to continue "));
}

TEST_F(WindowsFixture, VersionDropsKeysUntilEscThenClearsThePrompt) {
  Load({"{|}"});
  // Reading must stop at Esc: the z behind it is still there for the next WaitKey.
  console.Feed("a" + kUp + "\x1b" + "z");
  ShowVersion(ed);
  EXPECT_EQ(PromptRow(), std::string(80, ' '));
  EXPECT_EQ(Dump(), Text{"{|}"});
  EXPECT_EQ(WaitKey(ed.input), 'z');
}

TEST_F(WindowsFixture, FreeMemoryShowsTheFreeBytes) {
  Load({"{|}"});
  console.Feed("q");
  EXPECT_THROW(ShowFreeMemory(ed), InputExhausted);
  EXPECT_EQ(PromptRow(), Padded(" " + std::to_string(ed.text.heap.FreeBytes()) +
                                " RAM bytes free - Press <Esc> to continue "));
}

TEST_F(WindowsFixture, FreeMemoryEndsWithEsc) {
  Load({"{|}"});
  console.Feed("q\x1b");
  ShowFreeMemory(ed);
  // Both keys are used up: q is dropped and Esc ends the notice.
  EXPECT_EQ(console.PendingKeys(), 0u);
}

struct UndoLimitCase {
  const char* name;
  std::string keys;
  int limit;
  std::string later = "";  // keys for an error box
};

class UndoLimitCases : public WindowsFixture,
                       public ::testing::WithParamInterface<UndoLimitCase> {};

TEST_P(UndoLimitCases, SetsTheLimit) {
  const UndoLimitCase& c = GetParam();
  Load({"{|}"});
  // The live limit and the saved setting start out equal, so an ignored entry shows as 20 in both
  // and an accepted one must reach both.
  ed.text.undo.limit = 20;
  ed.settings.undoLimit = 20;
  console.Feed(c.keys);
  if (!c.later.empty()) console.FeedWhenWaiting(c.later);
  SetUndoLimit(ed);
  EXPECT_EQ(ed.text.undo.limit, c.limit);
  EXPECT_EQ(ed.settings.undoLimit, c.limit);
}

// 32767 is the last value taken; 32768 and -1 leave 20 in place. Text that is no number ends as 0,
// after an Esc for the error box.
const UndoLimitCase kUndoLimitCases[] = {
    UndoLimitCase{"ANewLimit", "5\r", 5},
    UndoLimitCase{"Zero", "0\r", 0},
    UndoLimitCase{"TheLargest", "32767\r", 32767},
    UndoLimitCase{"TooLargeIsIgnored", "32768\r", 20},
    UndoLimitCase{"NegativeIsIgnored", "-1\r", 20},
    UndoLimitCase{"TheDefaultStays", "\r", 20},
    UndoLimitCase{"EscLeavesIt", "7\x1b", 20},
    UndoLimitCase{"UnreadableCountsAs0", "x1\r", 0, "\x1b"},
};

INSTANTIATE_TEST_SUITE_P(UndoLimit, UndoLimitCases, ::testing::ValuesIn(kUndoLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowsFixture, UndoLimit0TurnsUndeleteOff) {
  Load({"a", "{|}b", "c"});
  console.Feed("0\r");
  SetUndoLimit(ed);
  // With a limit of 0 the deleted line b is not kept, so the undelete has nothing to bring back
  // and the cursor stays on c.
  DeleteLine(ed);
  UndeleteLine(ed);
  EXPECT_EQ(Dump(), (Text{"a", "{|}c"}));
  ExpectConsistent();
}

}  // namespace
}  // namespace pellomar
