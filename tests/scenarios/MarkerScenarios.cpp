// Markers, the jumps to markers, block ends and the previous position, go to
// line and go to column, through keys of a test table.
#include "commands/GotoMarkers.h"
#include "support/KeyTableArea.h"
#include "support/Scenario.h"
#include "support/TextNotation.h"

namespace pellomar {
namespace {

// Builds a case that runs with the editing keys and checks the text, the cursor and, if given,
// screen rows. In the notation {|} is the cursor, a digit in braces is that marker, and {[} and
// {]} are the block ends, so one string states both the text and where the markers must be.
ScenarioCase Mark(std::string name, std::string before, std::string keys, std::string after,
                  std::vector<ScreenRow> rows = {}) {
  // The initializers go by position: the empty fifth one is the prompt, left at its default, so
  // the rows must stay sixth and the setup seventh.
  return {std::move(name), std::move(before), std::move(keys), std::move(after), {},
          std::move(rows), WithEditingKeys()};
}

// A case that ends in an error box, still waiting for its Esc.
ScenarioCase Refused(std::string name, std::string before, std::string keys, std::string after,
                     const std::string& message) {
  // The ending common to these boxes is joined on here, so callers pass the message alone, with
  // its two leading blanks.
  return {std::move(name),
          std::move(before),
          std::move(keys),
          std::move(after),
          message + " - Press <Esc> to continue",
          {},
          WithEditingKeys()};
}

// Expects the given line on screen row 3, the first text row, which shows how far the window
// scrolled as well as where the cursor went.
std::vector<ScreenRow> Top(int line) {
  return {{3, "L" + std::to_string(line)}};
}

// Ctrl-K and a digit sets that marker at the cursor, removes it if it is already there, and moves
// it if it is elsewhere. ElsewhereMovesIt sets 3 after a, steps right and sets it again, which
// leaves a single marker after b.
const ScenarioCase kSetting[] = {
    Mark("SetsAtTheCursor", "a{|}b", "<Ctrl-K>3", "a{3}{|}b"),
    Mark("AgainAtThePlaceRemovesIt", "a{|}b", "<Ctrl-K>3<Ctrl-K>3", "a{|}b"),
    Mark("ElsewhereMovesIt", "a{|}bc", "<Ctrl-K>3<Right><Ctrl-K>3", "ab{3}{|}c"),
    Mark("ToAnotherLine", "a{3}b\n{|}c", "<Ctrl-K>3", "ab\n{3}{|}c"),
    Mark("TwoOnOneLine", "a{|}bc", "<Ctrl-K>0<Right><Ctrl-K>9", "a{0}b{9}{|}c"),
    Mark("RemovingOneKeepsTheOther", "{|}a{0}b", "<Ctrl-K>9<Ctrl-K>9x", "x{|}a{0}b"),
    Mark("BeyondTheEndOfTheLine", "ab   {|}", "<Ctrl-K>5", "ab   {5}{|}"),
    Mark("AllTen", "{|}abcdefghij",
         "<Ctrl-K>0<Right><Ctrl-K>1<Right><Ctrl-K>2<Right><Ctrl-K>3<Right><Ctrl-K>4<Right>"
         "<Ctrl-K>5<Right><Ctrl-K>6<Right><Ctrl-K>7<Right><Ctrl-K>8<Right><Ctrl-K>9<Home>",
         "{|}{0}a{1}b{2}c{3}d{4}e{5}f{6}g{7}h{8}i{9}j"),
};
// The prefix names this instance of the shared ScenarioTest suite, so it has to differ from the
// prefixes of the other tables.
INSTANTIATE_TEST_SUITE_P(SetMarker, ScenarioTest, ::testing::ValuesIn(kSetting), ScenarioName);

// A marker keeps its place between characters while it is shown: text typed before or at it pushes
// it right, and a deleted stretch pulls it back to the cut. While hidden it keeps its column
// instead: in HiddenItStays it is at column 3, and typing x at column 2 leaves it there, now
// before b. Joining lines and deleting its line still affect it when hidden.
const ScenarioCase kFollowing[] = {
    Mark("TypingBeforeIt", "{|}a{1}b", "xy", "xy{|}a{1}b"),
    Mark("TypingAtIt", "{|}ab", "<Ctrl-K>1x", "x{1}{|}ab"),
    Mark("TypingAfterIt", "a{1}{|}b", "<Right>x", "a{1}bx{|}"),
    Mark("OverwriteDoesNotMoveIt", "{|}a{1}b", "<Ins>x", "x{1}{|}b"),
    Mark("DeletingBeforeIt", "{|}ab{1}c", "<Del>", "{|}b{1}c"),
    Mark("TabBeforeIt", "a b\n{|}x{1}y", "<Tab>", "a b\n  {|}x{1}y"),
    Mark("SplitTakesItDown", "ab{|}c{2}d", "<Enter>", "ab\n{|}c{2}d"),
    Mark("SplitWithIndentTakesItDown", "  ab{|}c{2}d", "<Enter>", "  ab\n  {|}c{2}d"),
    Mark("SplitAtItTakesItDown", "ab{|}{2}c", "<Enter>", "ab\n{2}{|}c"),
    Mark("SplitBehindItLeavesIt", "a{2}b{|}c", "<Enter>", "a{2}b\n{|}c"),
    Mark("JoinBringsItUp", "ab\n{|}c{2}d", "<Backspace>", "ab{|}c{2}d"),
    Mark("DeleteWordJoinBringsItUp", "ab {|}\n{2}cd", "<Ctrl-T>", "ab {2}{|}cd"),
    Mark("DeleteToEndPullsItBack", "a{|}bc{2}", "<Alt-K>", "a{2}{|}"),
    Mark("UndeletedLineLosesIt", "{|}a{2}b\nc", "<Alt-Y><Alt-U>", "{|}ab\nc"),
    Mark("HiddenItStays", "a{|}b{2}c", "<Alt-M>x<Alt-M>", "ax{2}{|}bc"),
    Mark("HiddenItStillJoins", "ab\n{|}c{2}d", "<Alt-M><Backspace><Alt-M>", "ab{|}c{2}d"),
    Mark("HiddenItStillGoesWithItsLine", "a\n{|}b{2}\nc", "<Alt-M><Alt-Y><Alt-M>", "a\n{|}c"),
    Mark("SettingShowsThemAll", "{|}a{1}b", "<Alt-M><End><Ctrl-K>2<Home>x", "x{|}a{1}b{2}"),
};
INSTANTIATE_TEST_SUITE_P(MarkersFollow, ScenarioTest, ::testing::ValuesIn(kFollowing),
                         ScenarioName);

const ScenarioCase kJumps[] = {
    Mark("ToAMarker", "{|}ab\ncd{4}", "<Ctrl-J>4", "ab\ncd{4}{|}"),
    Mark("ToAMarkerWhileHidden", "{|}ab\ncd{4}", "<Alt-M><Ctrl-J>4", "ab\ncd{4}{|}"),
    // The marker's digit stands in for the character it marks.
    Mark("ToAMarkerAboveTheWindow", NumberedLines(60, 60, 5), "<Ctrl-J>1", NumberedLines(60, 0, 5),
         {{3, "15"}, {4, "L6"}}),
    Mark("ToAMarkerInTheWindow", NumberedLines(60, 60, 45), "<Ctrl-J>1", NumberedLines(60, 0, 45),
         Top(41)),
    Mark("ToAMarkerBelowTheWindow", NumberedLines(60, 1, 23), "<Ctrl-J>1", NumberedLines(60, 0, 23),
         Top(4)),
    Refused("ToAnUnsetMarker", "a{|}b", "<Ctrl-J>7", "a{|}b", "  Marker has not been set"),
    Mark("ToTheBlockBegin", "ab{[}c\nd{]}e{|}", "<Alt-H>", "ab{[}{|}c\nd{]}e"),
    Mark("ToTheBlockEnd", "{|}ab{[}c\nd{]}e", "<Alt-J>", "ab{[}c\nd{]}{|}e"),
    Refused("ToTheEndOfNoBlock", "a{|}b", "<Alt-J>", "a{|}b", "  Marker has not been set"),
    Mark("BackToThePreviousPosition", "ab{|}cd", "<End><Alt-R>", "ab{|}cd"),
    Mark("BackTwiceReturns", "ab{|}cd", "<End><Alt-R><Alt-R>", "abcd{|}"),
    Mark("BackOverLines", NumberedLines(60, 3), "<PgDn><Alt-R>", NumberedLines(60, 3), Top(3)),
    Mark("BackAfterAJump", "{|}ab\ncd{4}", "<Ctrl-J>4<Alt-R>", "{|}ab\ncd{4}"),
    Mark("BackToACommandThatDidNotMove", "ab{|}cd", "<End><Ctrl-K>1<Alt-R>", "ab{|}cd{1}"),
    Refused("BackToADeletedLine", "a\n{|}b\nc", "<Alt-Y><Alt-R>", "a\n{|}c",
            "  Marker is not in a viewable window"),
};
INSTANTIATE_TEST_SUITE_P(Jumps, ScenarioTest, ::testing::ValuesIn(kJumps), ScenarioName);

const ScenarioCase kGoTo[] = {
    Mark("ToALine", NumberedLines(30, 1), "<Alt-G>12<Enter>", NumberedLines(30, 12), Top(12)),
    Mark("ForwardRelative", NumberedLines(30, 10), "<Alt-G>+3<Enter>", NumberedLines(30, 13),
         Top(13)),
    Mark("BackRelativeStopsAtOne", NumberedLines(30, 10), "<Alt-G>-20<Enter>", NumberedLines(30, 1),
         Top(1)),
    Mark("BackToZeroDoesNothing", NumberedLines(30, 10), "<Alt-G>-10<Enter>", NumberedLines(30, 10),
         Top(1)),
    Mark("BeyondTheEnd", NumberedLines(30, 1), "<Alt-G>99<Enter>", NumberedLines(30, 30), Top(30)),
    Mark("EscapeDoesNothing", NumberedLines(30, 4), "<Alt-G>9<Esc>", NumberedLines(30, 4), Top(1)),
    Mark("KeepsTheColumn", "ab\nc{|}d\nef", "<Alt-G>3<Enter>", "ab\ncd\ne{|}f"),
    Mark("DefaultIsTheCurrentLine", NumberedLines(30, 7), "<Alt-G><Enter>", NumberedLines(30, 7),
         Top(7)),
    {"NotANumber",
     NumberedLines(30, 7),
     "<Alt-G>abc<Enter>",
     NumberedLines(30, 7),
     "  Invalid integer - Press <Esc> to continue",
     {},
     WithEditingKeys()},
    Mark("ToAColumn", "a{|}b", "<Alt-C>40<Enter>", "ab" + std::string(37, ' ') + "{|}"),
    Mark("ToColumn999", "a{|}b", "<Alt-C>999<Enter>", "ab" + std::string(996, ' ') + "{|}"),
    Mark("Column1000IsIgnored", "a{|}b", "<Alt-C>1000<Enter>", "a{|}b"),
    Mark("ColumnRelative", "abcdef{|}", "<Alt-C>-4<Enter>", "ab{|}cdef"),
    Mark("ColumnZeroIsIgnored", "ab{|}c", "<Alt-C>-3<Enter>", "ab{|}c"),
};
INSTANTIATE_TEST_SUITE_P(GoTo, ScenarioTest, ::testing::ValuesIn(kGoTo), ScenarioName);

// Line numbers beyond 16 bits.
TEST(GoToLine, BeyondLine32767) {
  TestEditor t(WithEditingKeys());
  t.SetText(NumberedLines(40000, 1));
  t.Type("<Alt-G>35000<Enter>");
  EXPECT_EQ(t.ed.text.CurrentWindow->lineNumber, 35000);
  EXPECT_EQ(t.Row(3).substr(0, 6), "L35000");
  t.Type("<Alt-G>+4999<Enter>");
  EXPECT_EQ(t.Row(3).substr(0, 6), "L39999");
  // 39999 + 9 is 40008, past the end, so the cursor stops on the last line, 40000.
  t.Type("<Alt-G>+9<Enter>");
  EXPECT_EQ(t.Row(3).substr(0, 6), "L40000");
  EXPECT_EQ(t.ed.text.CurrentWindow->lineNumber, 40000);
  t.Type("<Alt-G>-39000<Enter>");
  EXPECT_EQ(t.Row(3).substr(0, 5), "L1000");
  // The prompt is left open on purpose: its default answer must show the whole five-digit line
  // number.
  t.Type("<Alt-E><Alt-G>");
  EXPECT_NE(t.PromptRow().find("40000"), std::string::npos) << t.PromptRow();
}

// Calls the command directly, since keys cannot pass it a 10. The error box then waits for an Esc
// that was never fed, so the exception is the expected way out and the box is still on the prompt
// row for the checks.
TEST(SetMarker, OutsideZeroToNineIsRefused) {
  TestEditor t(WithEditingKeys());
  t.SetText("a{1}b{|}c");
  try {
    SetMarker(t.ed, 10);  // no key binds it: the codes give 0 to 9 only
  } catch (const InputExhausted&) {
  }
  // 48 characters reach just short of the last letter of "continue", so whatever follows on the
  // row is not compared.
  EXPECT_EQ(t.PromptRow().substr(0, 48), "  Invalid marker number - Press <Esc> to continu");
  EXPECT_EQ(t.Text(), NormalText("a{1}b{|}c"));
}

}  // namespace
}  // namespace pellomar
