// Questions on the prompt line: the line editor, numbers, settings, yes/no,
// and the boxes that wait for Esc.
#include "support/Scenario.h"
#include "support/TestKeyTables.h"

namespace pellomar {
namespace {

// Prompting commands without a default key: F11 goes to a column, F12 to a
// line, F4 sets the undo limit.
TestEditorSetup Bound() {
  return {.options = KeyTableOptions(KeyTableWithFirst({
              {{0, 133}, 19},
              {{0, 134}, 18},
              {{0, 62}, 133},
          }))};
}

const std::string kRow = "abcdefghijklmnopqrstuvwxyz";
const std::string kAt5 = "abcd{|}efghijklmnopqrstuvwxyz";
const std::string kAt52 = kRow + std::string(25, ' ') + "{|}";

std::string At(int col) {
  return kRow.substr(0, static_cast<std::size_t>(col - 1)) + "{|}" +
         kRow.substr(static_cast<std::size_t>(col - 1));
}

std::string Lines(int n, int cursorLine) {
  std::string text;
  for (int i = 1; i <= n; ++i) {
    text +=
        (i > 1 ? "\n" : "") + std::string(i == cursorLine ? "{|}" : "") + "l" + std::to_string(i);
  }
  return text;
}

void IsWaiting(TestEditor& t) {
  EXPECT_TRUE(t.Waiting());
}

auto UndoLimitIs(int n) {
  return [n](TestEditor& t) {
    EXPECT_FALSE(t.Waiting());
    EXPECT_EQ(t.ed.text.undo.limit, n);
  };
}

const ScenarioCase kPrompt[] = {
    // The question, its default answer two columns after it, and the cursor
    // at the end of the answer.
    {.name = "NumberQuestionShowsItsDefault",
     .before = kAt5,
     .keys = "<F11>",
     .prompt = " Go to Column number:  5",
     .setup = Bound(),
     .check =
         [](TestEditor& t) {
           IsWaiting(t);
           EXPECT_EQ(t.ed.screen.video.cursorCol, 25);
           EXPECT_EQ(t.ed.screen.video.cursorRow, 2);
         }},
    // A first key that enters a character replaces the default; editing keys
    // keep it for editing.
    {.name = "TypedAnswerReplacesTheDefault",
     .before = kAt5,
     .keys = "<F11>12<Enter>",
     .after = At(12),
     .prompt = "",
     .setup = Bound()},
    {.name = "EndKeepsTheDefault",
     .before = kAt5,
     .keys = "<F11><End>2<Enter>",
     .after = kAt52,
     .setup = Bound()},
    {.name = "HomeKeepsTheDefaultAndGoesBeforeIt",
     .before = kAt5,
     .keys = "<F11><Home>1<Enter>",
     .after = At(15),
     .setup = Bound()},
    {.name = "BackspaceEditsTheDefault",
     .before = "abcdefghijklmno{|}pqrstuvwxyz",
     .keys = "<F11><Backspace>9<Enter>",
     .after = At(19),
     .setup = Bound()},
    {.name = "CtrlRBringsBackTheDefault",
     .before = kAt5,
     .keys = "<F11>9<Ctrl-R>2<Enter>",
     .after = kAt52,
     .setup = Bound()},
    {.name = "InsToggledOverwrites",
     .before = kAt5,
     .keys = "<F11><Home><Ins>2<Enter>",
     .after = At(2),
     .setup = Bound()},
    {.name = "PlusIsRelativeToTheDefault",
     .before = kAt5,
     .keys = "<F11>+3<Enter>",
     .after = At(8),
     .setup = Bound()},
    {.name = "MinusIsRelativeToTheDefault",
     .before = kAt5,
     .keys = "<F11>-3<Enter>",
     .after = At(2),
     .setup = Bound()},
    {.name = "HexadecimalNumber",
     .before = kAt5,
     .keys = "<F11>$a<Enter>",
     .after = At(10),
     .setup = Bound()},
    {.name = "EscLeavesTheCursor",
     .before = kAt5,
     .keys = "<F11>9<Esc>",
     .after = kAt5,
     .prompt = "",
     .setup = Bound()},
    {.name = "EmptyAnswerLeavesTheCursor",
     .before = kAt5,
     .keys = "<F11><Ctrl-X><Enter>",
     .after = kAt5,
     .prompt = "",
     .setup = Bound()},
    {.name = "GoToLineRelative",
     .before = Lines(40, 12),
     .keys = "<F12>-2<Enter>",
     .after = Lines(40, 10),
     .setup = Bound()},
    {.name = "GoToLineAsksWithTheLineNumber",
     .before = Lines(40, 12),
     .keys = "<F12>",
     .prompt = " Go to Line number:  12",
     .setup = Bound()},

    // Not a number: the error box, which waits for Esc and ignores the rest.
    {.name = "NotANumberShowsTheBox",
     .before = kAt5,
     .keys = "<F11>x1<Enter><Wait>q<Enter>",
     .after = kAt5,
     .prompt = "  Invalid integer - Press <Esc> to continue",
     .setup = Bound(),
     .check = IsWaiting},
    {.name = "NotANumberBoxEndsWithEsc",
     .before = kAt5,
     .keys = "<F11>x1<Enter><Wait>q<Esc>",
     .after = kAt5,
     .prompt = "",
     .setup = Bound()},

    // A setting keeps its value outside its bounds and for an empty answer;
    // an answer that is not a number counts as 0.
    {.name = "SettingTakesANumberInItsBounds",
     .before = "{|}",
     .keys = "<F4>5<Enter>",
     .setup = Bound(),
     .check = UndoLimitIs(5)},
    {.name = "SettingQuestionShowsTheValue",
     .before = "{|}",
     .keys = "<F4>",
     .prompt = " Undo limit:  20",
     .setup = Bound()},
    {.name = "SettingKeepsItsValueOutOfBounds",
     .before = "{|}",
     .keys = "<F4>40000<Enter>",
     .prompt = "",
     .setup = Bound(),
     .check = UndoLimitIs(20)},
    // A field takes two characters less than its width.
    {.name = "SettingFieldTakesEightCharacters",
     .before = "{|}",
     .keys = "<F4>123456789012",
     .prompt = " Undo limit:  12345678",
     .setup = Bound()},
    {.name = "SettingKeepsItsValueWhenEmpty",
     .before = "{|}",
     .keys = "<F4><Ctrl-X><Enter>",
     .setup = Bound(),
     .check = UndoLimitIs(20)},
    {.name = "SettingGetsZeroForNotANumber",
     .before = "{|}",
     .keys = "<F4>ab<Enter><Wait><Esc>",
     .prompt = "",
     .setup = Bound(),
     .check = UndoLimitIs(0)},

    // The file name field: Ctrl-P enters a control code, shown as its letter.
    {.name = "CtrlPEntersAControlCode",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>x<Ctrl-P>a",
     .prompt = " Pathname of file:  xA",
     .check =
         [](TestEditor& t) {
           EXPECT_EQ(t.Attr(2, 21), t.Attr(2, 2));
           EXPECT_EQ(t.Attr(2, 22), t.ed.screen.video.ControlCharAttr);
           EXPECT_NE(t.Attr(2, 22), t.Attr(2, 2));
         }},
    {.name = "LineEditorModeCarriesOverToTheNextPrompt",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>abc<Home><Ins>x<Esc><Ctrl-O><Ctrl-A>abc<Home>y",
     .prompt = " Pathname of file:  ybc"},
    {.name = "WordLeftAndDeleteInTheField",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>ab cd ef<Ctrl-Left><Ctrl-Left><Del><Ctrl-End>",
     .prompt = " Pathname of file:  ab "},

    // Yes or no takes only Y, N (any case, or as Ctrl-Y and Ctrl-N) and Esc.
    {.name = "YesNoIgnoresOtherKeys",
     .before = "ab{|}",
     .keys = "c<F10><Wait>x1<Enter>",
     .prompt = " NONAME File modified. Save it? (Y/N)",
     .check = IsWaiting},
    {.name = "YesNoTakesCtrlN",
     .before = "ab{|}",
     .keys = "c<F10><Wait>x<Ctrl-N>",
     .check = [](TestEditor& t) { EXPECT_TRUE(t.ed.QuitRequested); }},
    {.name = "YesNoTakesUpperN",
     .before = "ab{|}",
     .keys = "c<F10><Wait>N",
     .check = [](TestEditor& t) { EXPECT_TRUE(t.ed.QuitRequested); }},
};

INSTANTIATE_TEST_SUITE_P(Prompt, ScenarioTest, ::testing::ValuesIn(kPrompt), ScenarioName);

}  // namespace
}  // namespace pellomar
