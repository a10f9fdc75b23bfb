// The editor as a whole: the longest line, the error box, ending the editor,
// and the redisplay between keys.
#include "core/Startup.h"
#include "screen/Background.h"
#include "support/KeyNotation.h"
#include "support/Scenario.h"

namespace pellomar {
namespace {

const std::string kFull(998, 'a');  // the longest line typing can make
const std::string kTooLong = "  Line too long - Press <Esc> to continue";

void IsWaiting(TestEditor& t) {
  EXPECT_TRUE(t.Waiting());
}

void IsNotWaiting(TestEditor& t) {
  EXPECT_FALSE(t.Waiting());
  EXPECT_FALSE(t.ed.ErrorShown);
}

void Quits(TestEditor& t) {
  EXPECT_TRUE(t.ed.QuitRequested);
}

void StaysOpen(TestEditor& t) {
  EXPECT_FALSE(t.ed.QuitRequested);
  EXPECT_FALSE(t.Waiting());
}

const ScenarioCase kCore[] = {
    // A character that would make the line pass 999 cells shows the box and
    // waits for Esc; the keys typed ahead of it and while it shows are gone.
    {.name = "LineTooLongShowsTheBoxAndWaits",
     .before = "{|}" + kFull,
     .keys = "x",
     .after = "{|}" + kFull,
     .prompt = kTooLong,
     .check = IsWaiting},
    {.name = "LineTooLongDropsTheKeysTypedAhead",
     .before = "{|}" + kFull,
     .keys = "xyz<Enter>q<Wait><Esc>",
     .after = "{|}" + kFull,
     .prompt = "",
     .check = IsNotWaiting},
    {.name = "LineTooLongIgnoresEverythingButEsc",
     .before = kFull + "{|}",
     .keys = "<Home>x<Wait><Ctrl-U><Left>n<Enter>",
     .after = "{|}" + kFull,
     .prompt = kTooLong,
     .check = IsWaiting},
    // Column 999 takes no character, in either mode, and says nothing.
    {.name = "NothingIsTypedAtColumn999",
     .before = kFull + "{|}",
     .keys = "x<Ins>y",
     .after = kFull + "{|}",
     .prompt = "",
     .check = IsNotWaiting},
    {.name = "OverwriteFillsColumn998",
     .before = std::string(997, 'a') + "{|}a",
     .keys = "<Ins>bc",
     .after = std::string(997, 'a') + "b{|}",
     .prompt = "",
     .check = IsNotWaiting},

    // F10 closes the only window and ends the editor, asking first only when
    // the text was changed.
    {.name = "F10EndsOnAnUnmodifiedText", .before = "ab{|}", .keys = "<F10>", .check = Quits},
    {.name = "F10AsksAboutAModifiedText",
     .before = "ab{|}",
     .keys = "c<F10>",
     .prompt = " NONAME File modified. Save it? (Y/N)",
     .check = IsWaiting},
    {.name = "F10NoEndsWithoutSaving", .before = "ab{|}", .keys = "c<F10><Wait>xn", .check = Quits},
    {.name = "F10EscKeepsTheText",
     .before = "ab{|}",
     .keys = "c<F10><Wait><Esc>",
     .after = "abc{|}",
     .prompt = "",
     .check = StaysOpen},

    // The error box of a command: the message, a dash and the note, until Esc
    // (a screen of 50 rows has room for six windows).
    {.name = "SeventhWindowIsRefused",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>2<Enter><Ctrl-O><Ctrl-A>3<Enter><Ctrl-O><Ctrl-A>4<Enter>"
             "<Ctrl-O><Ctrl-A>5<Enter><Ctrl-O><Ctrl-A>6<Enter><Ctrl-O><Ctrl-A>7<Enter>",
     .prompt = "  Cannot create another window now - Press <Esc> to continue",
     .setup = {.rows = 50},
     .check = IsWaiting},
    {.name = "SeventhWindowBoxEndsWithEsc",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>2<Enter><Ctrl-O><Ctrl-A>3<Enter><Ctrl-O><Ctrl-A>4<Enter>"
             "<Ctrl-O><Ctrl-A>5<Enter><Ctrl-O><Ctrl-A>6<Enter><Ctrl-O><Ctrl-A>7<Enter><Wait>x<Esc>",
     .prompt = "",
     .setup = {.rows = 50},
     .check =
         [](TestEditor& t) {
           IsNotWaiting(t);
           EXPECT_EQ(t.ed.WindowCount, 6);
         }},
};

INSTANTIATE_TEST_SUITE_P(Core, ScenarioTest, ::testing::ValuesIn(kCore), ScenarioName);

// After the box, the next keys and commands run as usual.
TEST(CoreScenario, CommandsRunAsUsualAfterTheLineTooLongBox) {
  TestEditor t;
  t.SetText("{|}" + kFull);
  t.Type("x<Wait><Esc>");
  ExpectRow(t, 2, "");
  t.Type("<Ctrl-O><Ctrl-A>two<Enter>");
  EXPECT_FALSE(t.Waiting());
  EXPECT_EQ(t.ed.WindowCount, 2);
  ExpectText(t, "{|}");
  ExpectText(t, "{|}" + kFull, 1);
  t.Type("b");
  ExpectText(t, "b{|}");
}

std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += (i > 1 ? "\n" : "") + std::string("l") + std::to_string(i);
  return text;
}

// A key that arrives during a full redraw is taken before the redraw ends;
// the redraw is finished once the keyboard is quiet.
TEST(CoreScenario, RedrawGivesWayToAKey) {
  TestEditor t;
  EditWindow* w = t.ed.CurrentWindow;
  t.SetText("{|}" + Lines(30), 1);
  for (int row = w->firstTextRow; row <= w->bottomRow; ++row) {
    for (int col = 0; col < 80; ++col) {
      t.ed.video.cells[static_cast<std::size_t>((row - 1) * 80 + col)].ch = '#';
    }
  }
  t.ed.RedrawNeeded = true;
  t.console.Feed("x");
  EXPECT_FALSE(BackgroundStep(t.ed));
  EXPECT_TRUE(t.ed.RedrawNeeded);
  int drawn = 0;
  for (int row = w->firstTextRow; row <= w->bottomRow; ++row) drawn += t.Row(row)[79] != '#';
  EXPECT_GE(drawn, 1);
  EXPECT_LE(drawn, 5) << "the current line and at most four rows before the key is seen";
  // The key is typed and shown at once; the rest follows when idle.
  EXPECT_TRUE(MainLoopStep(t.ed));
  ExpectRow(t, w->firstTextRow, "xl1");
  t.Settle();
  for (int row = w->firstTextRow; row <= w->bottomRow; ++row) {
    ExpectRow(t, row,
              row == w->firstTextRow ? "xl1" : "l" + std::to_string(row - w->firstTextRow + 1));
  }
}

// An idle editor does nothing: a pass finds nothing to draw or count, shows
// nothing, and tells the loop to wait for the keyboard.
TEST(CoreScenario, AnIdleEditorWaitsForTheKeyboard) {
  TestEditor t;
  t.SetText("ab\n{|}cd\nef");
  t.Type("x<Down>");
  std::vector<Cell> before = t.ed.video.cells;
  int presents = t.console.Presents();
  EXPECT_FALSE(MainLoopStep(t.ed));
  EXPECT_FALSE(MainLoopStep(t.ed));
  EXPECT_TRUE(BackgroundStep(t.ed));
  EXPECT_EQ(t.console.Presents(), presents);
  EXPECT_FALSE(t.ed.video.dirty);
  ASSERT_EQ(t.ed.video.cells.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(t.ed.video.cells[i].ch, before[i].ch) << i;
    ASSERT_EQ(t.ed.video.cells[i].attr, before[i].attr) << i;
  }
}

}  // namespace
}  // namespace pellomar
