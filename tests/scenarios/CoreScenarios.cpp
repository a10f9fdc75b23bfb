// The editor as a whole: the longest line, the error box, ending the editor,
// and the redisplay between keys.
#include "app/Startup.h"
#include "screen/Background.h"
#include "support/KeyNotation.h"
#include "support/Scenario.h"
#include "support/ScratchDirectory.h"
#include "support/TestKeyTables.h"

namespace pellomar {
namespace {

const std::string kFull(998, 'a');  // the longest line typing can make
const std::string kTooLong = "  Line too long - Press <Esc> to continue";

void IsWaiting(TestEditor& t) {
  EXPECT_TRUE(t.Waiting());
}

void IsNotWaiting(TestEditor& t) {
  EXPECT_FALSE(t.Waiting());
  EXPECT_FALSE(t.ed.input.ErrorShown);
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
    // A key without a character is two keys, which may come in two polls
    // of the keyboard (six keys each).
    {.name = "ExtendedKeyAcrossTwoPolls",
     .before = "{|}",
     .keys = "abcde<Left>x",
     .after = "abcdx{|}e"},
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
           EXPECT_EQ(t.ed.text.WindowCount, 6);
         }},
};

INSTANTIATE_TEST_SUITE_P(Core, ScenarioTest, ::testing::ValuesIn(kCore), ScenarioName);

// The main settings as an installation tool patches them: the undo limit,
// the default extension and the modes of new windows.
struct Settings {
  int undoLimit = 20;
  std::string extension = {};
  bool insert = true;
  bool autoIndent = true;
};

// F1 deletes the line, F4 brings it back, F8 goes to the next window.
TestEditorSetup Installed(const Settings& settings) {
  std::array<uint8_t, MainAreaSize> image = ImageMainArea();
  std::vector<uint8_t> area(image.begin(), image.end());
  area[23] = static_cast<uint8_t>(settings.undoLimit & 0xFF);
  area[24] = static_cast<uint8_t>(settings.undoLimit >> 8);
  area[25] = static_cast<uint8_t>(settings.extension.size());
  for (std::size_t i = 0; i < settings.extension.size(); ++i) {
    area[26 + i] = static_cast<uint8_t>(settings.extension[i]);
  }
  area[29] = settings.insert ? 1 : 0;
  area[30] = settings.autoIndent ? 1 : 0;
  TestEditorSetup setup{
      .options = KeyTableOptions(KeyTableWithFirst({{{0, 59}, 32}, {{0, 62}, 22}, {{0, 66}, 49}}))};
  setup.options.mainArea = area;
  return setup;
}

const ScenarioCase kSettings[] = {
    {.name = "ShippedUndoKeepsADeletedLine",
     .before = "one\n{|}two\nthree",
     .keys = "<F1><F4>",
     .after = "one\n{|}two\nthree",
     .setup = Installed({})},
    {.name = "UndoLimitZeroKeepsNothing",
     .before = "one\n{|}two\nthree",
     .keys = "<F1><F4>",
     .after = "one\n{|}three",
     .setup = Installed({.undoLimit = 0})},
    {.name = "ShippedWindowsInsert",
     .before = "{|}abc",
     .keys = "x",
     .after = "x{|}abc",
     .setup = Installed({})},
    {.name = "InsertDefaultZeroOverwrites",
     .before = "{|}abc",
     .keys = "x",
     .after = "x{|}bc",
     .setup = Installed({.insert = false})},
    {.name = "InsertDefaultZeroInsKeepsToItsWindow",
     .before = "{|}abc",
     .keys = "<Ins>x<Ctrl-O><Ctrl-A><Enter>ab<Home>c",
     .after = "c{|}b",
     .setup = Installed({.insert = false}),
     .check = [](TestEditor& t) { ExpectText(t, "x{|}abc", 1); }},
    {.name = "ShippedAutoIndentIndents",
     .before = "  ab{|}",
     .keys = "<Enter>c",
     .after = "  ab\n  c{|}",
     .setup = Installed({})},
    {.name = "AutoIndentDefaultZeroStartsAtColumnOne",
     .before = "  ab{|}",
     .keys = "<Enter>c",
     .after = "  ab\nc{|}",
     .setup = Installed({.autoIndent = false})},
};

INSTANTIATE_TEST_SUITE_P(Settings, ScenarioTest, ::testing::ValuesIn(kSettings), ScenarioName);

// A name typed without an extension gets the default one.
TEST(CoreScenario, DefaultExtensionIsAddedToATypedName) {
  ScratchDirectory dir;
  TestEditorSetup setup = Installed({.extension = "TXT"});
  setup.workDir = dir.path();
  TestEditor t(setup);
  t.Type("<Ctrl-O><Ctrl-A>notes<Enter>");
  ASSERT_EQ(t.ed.text.WindowCount, 2);
  EXPECT_TRUE(t.ed.text.CurrentWindow->fileName.ends_with("/notes.TXT"))
      << t.ed.text.CurrentWindow->fileName;
}

// The window scrolls sideways so that the cursor is always on screen.
TEST(CoreScenario, CursorBeyondColumn80ScrollsTheWindow) {
  TestEditor t;
  std::string line;
  for (int i = 0; i < 13; ++i) line += std::to_string(i) + ".........";
  line.resize(119);
  t.SetText("{|}" + line);
  t.Type("<End>");
  EXPECT_EQ(t.ed.text.CurrentWindow->firstCol, 41);
  EXPECT_EQ(t.ed.screen.video.cursorCol, 80);
  ExpectRow(t, 3, line.substr(40));
  t.Type("<Home>");
  EXPECT_EQ(t.ed.text.CurrentWindow->firstCol, 1);
  ExpectRow(t, 3, line.substr(0, 80));
}

// After the box, the next keys and commands run as usual.
TEST(CoreScenario, CommandsRunAsUsualAfterTheLineTooLongBox) {
  TestEditor t;
  t.SetText("{|}" + kFull);
  t.Type("x<Wait><Esc>");
  ExpectRow(t, 2, "");
  t.Type("<Ctrl-O><Ctrl-A>two<Enter>");
  EXPECT_FALSE(t.Waiting());
  EXPECT_EQ(t.ed.text.WindowCount, 2);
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
  EditWindow* w = t.ed.text.CurrentWindow;
  t.SetText("{|}" + Lines(30), 1);
  for (int row = w->firstTextRow; row <= w->bottomRow; ++row) {
    for (int col = 0; col < 80; ++col) {
      t.ed.screen.video.cells[static_cast<std::size_t>((row - 1) * 80 + col)].ch = '#';
    }
  }
  t.ed.screen.RedrawNeeded = true;
  t.console.Feed("x");
  EXPECT_FALSE(BackgroundStep(t.ed.screen));
  EXPECT_TRUE(t.ed.screen.RedrawNeeded);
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
  std::vector<Cell> before = t.ed.screen.video.cells;
  int presents = t.console.Presents();
  EXPECT_FALSE(MainLoopStep(t.ed));
  EXPECT_FALSE(MainLoopStep(t.ed));
  EXPECT_TRUE(BackgroundStep(t.ed.screen));
  EXPECT_EQ(t.console.Presents(), presents);
  EXPECT_FALSE(t.ed.screen.video.dirty);
  ASSERT_EQ(t.ed.screen.video.cells.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(t.ed.screen.video.cells[i].ch, before[i].ch) << i;
    ASSERT_EQ(t.ed.screen.video.cells[i].attr, before[i].attr) << i;
  }
}

}  // namespace
}  // namespace pellomar
