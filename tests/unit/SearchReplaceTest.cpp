// Search and replace: the text and the cursor after each option and answer,
// the columns of the block and the markers behind a replacement, the
// prompts, the messages and the abort key.
#include <gtest/gtest.h>

#include <algorithm>

#include "SearchFixture.h"
#include "commands/Search.h"
#include "input/Messages.h"

namespace pellomar {
namespace {

// Runs the replace command on scripted keys and checks the text, cursor, block, markers, prompts
// and messages that result. Each test sets the text first, then any cursor, block or marker, and
// hands the keys to Run, whose return value is compared with an empty string or searched for a
// message. Cases that differ only in input and result share one parameterized body, while those
// that need a marker, a timed key or a look at the screen have their own. Search text, replacement
// and kind of last search live in ed and outlast a Run, which the tests of repeat build on.
const std::string kTypedCr = "\x10M";
const std::string kTypedLf = "\x10J";

// Lines and columns count from 1, and \n separates lines in text and after. The answers stay empty
// where option N suppresses the question.
struct ReplaceCase {
  const char* name;
  std::string text;
  int line, col;  // the cursor before
  std::string find, replacement, options;
  std::string answers;  // to " Replace? <Y/N/A/Q>:", in turn
  std::string after;
  int afterLine, afterCol;
  // A begin line of 0 means that the case has no block; the end column lies just behind the last
  // character of the block.
  int blockBeginLine = 0, blockBeginCol = 0, blockEndLine = 0, blockEndCol = 0;
};

class ReplaceCases : public SearchFixture, public ::testing::WithParamInterface<ReplaceCase> {};

// The block is set after the text because it refers to lines of that text.
TEST_P(ReplaceCases, GivesTheTextAndCursor) {
  const ReplaceCase& c = GetParam();
  SetText(c.text);
  SetCursor(c.line, c.col);
  if (c.blockBeginLine != 0) {
    SetBlock(c.blockBeginLine, c.blockBeginCol, c.blockEndLine, c.blockEndCol);
  }
  // The three fields each end with Enter, but the answers do not, since a single key answers the
  // question. For "NoThenYesThenYesKeepsTheFirst" the keys are a, Enter, xyz, Enter, g, Enter, n,
  // y, y.
  std::string keys = c.find + kEnter + c.replacement + kEnter + c.options + kEnter + c.answers;
  std::string shown = Run(ReplaceCommand, keys);
  // The scripted keys have to suffice: a command that asks one question too many fails here.
  EXPECT_FALSE(exhausted);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(Text(), c.after);
  // The flag is expected exactly when the text differs, so "NoToEachChangesNothing" also proves
  // that declined matches leave the window unmodified.
  EXPECT_EQ(w->modified, c.after != c.text);
  EXPECT_EQ(LineNumberOf(ed.text.CurrentWindow->curLine), c.afterLine);
  EXPECT_EQ(ed.text.CurrentWindow->cursorCol, c.afterCol);
  // 1 marks a replace as the command to repeat; a plain search leaves 0, and a command given up at
  // a prompt leaves 3.
  EXPECT_EQ(ed.LastSearchKind, 1);
}

// Forward, the cursor ends behind the last match handled, replaced or declined: "aaa" answered n,
// y, y becomes "axyzxyz", seven characters, so column 8. Inserted text is not searched again. With
// L the block end moves as the line grows: a block from 3 to 8 in "a a a a a" holds the matches at
// 3, 5 and 7, each "xy" adds one character, and the end moves to 11, where the cursor stops. A
// search text that includes the line end replaces only the characters before it, so the two lines
// stay separate.
const ReplaceCase kReplaceCases[] = {
    ReplaceCase{"NoThenYesThenYesKeepsTheFirst", "aaa", 1, 1, "a", "xyz", "g", "nyy", "axyzxyz", 1,
                8},
    ReplaceCase{"AllReplacesTheRestWithoutAsking", "a a a a", 1, 1, "a", "b", "G", "ya", "b b b b",
                1, 8},
    ReplaceCase{"QuitEndsWithoutReplacingTheCurrentOne", "a a a", 1, 1, "a", "b", "G", "yq",
                "b a a", 1, 4},
    ReplaceCase{"NoToEachChangesNothing", "a a", 1, 1, "a", "b", "G", "nn", "a a", 1, 4},
    ReplaceCase{"OtherKeysAreIgnoredAtTheQuestion", "a a", 1, 1, "a", "b", "", "x\x1bY", "b a", 1,
                2},
    ReplaceCase{"ControlKeysAnswerToo", "a a", 1, 1, "a", "b", "g", "\x19\x0e", "b a", 1, 4},
    ReplaceCase{"WithoutGOnlyTheNextOccurrence", "a a a", 1, 2, "a", "b", "", "y", "a b a", 1, 4},
    ReplaceCase{"NReplacesWithoutAsking", "a a a", 1, 1, "a", "bc", "n", "", "bc a a", 1, 3},
    ReplaceCase{"EmptyReplacementDeletesEveryOccurrence", "a-a-a", 1, 1, "a", "", "GN", "", "--", 1,
                3},
    ReplaceCase{"BackwardReplacesTowardTheStart", "ab ab ab", 1, 1, "ab", "X", "BGN", "", "X X X",
                1, 1},
    ReplaceCase{"BackwardWithoutGLeavesTheCursorOnTheMatch", "ab ab", 1, 6, "ab", "XYZ", "BN", "",
                "ab XYZ", 1, 4},
    ReplaceCase{"OverSeveralLines", "foo\nbar foo\nfoo", 1, 1, "foo", "x", "GN", "", "x\nbar x\nx",
                3, 2},
    ReplaceCase{"BackwardOverSeveralLines", "foo\nbar foo\nfoo", 1, 1, "foo", "x", "GNB", "",
                "x\nbar x\nx", 1, 1},
    ReplaceCase{"AdjacentOccurrencesAtTheEndOfAFullLine", "foofoo", 1, 1, "foo", "bar", "GN", "",
                "barbar", 1, 7},
    ReplaceCase{"UReplacesEveryCase", "Foo foo FOO", 1, 1, "foo", "x", "UGN", "", "x x x", 1, 6},
    ReplaceCase{"WReplacesWholeWordsOnly", "cat concat cat", 1, 1, "cat", "dog", "WGN", "",
                "dog concat dog", 1, 15},
    ReplaceCase{"LImpliesGAndStaysInsideTheBlock", "a a a a a", 1, 1, "a", "b", "LN", "",
                "a b b b a", 1, 8, 1, 3, 1, 8},
    ReplaceCase{"LFollowsTheBlockEndAsTheLineGrows", "a a a a a", 1, 1, "a", "xy", "LN", "",
                "a xy xy xy a", 1, 11, 1, 3, 1, 8},
    ReplaceCase{"LOverLinesStopsAtTheBlockEnd", "a a\na a\na a", 1, 1, "a", "b", "ln", "",
                "a b\nb b\nb a", 3, 2, 1, 3, 3, 2},
    ReplaceCase{"LBackwardStartsAtTheBlockEnd", "a a a a", 1, 1, "a", "b", "LNB", "", "a b b a", 1,
                2, 1, 2, 1, 7},
    ReplaceCase{"AMatchReachingIntoTheLineEndKeepsTheLine", "abc\nd", 1, 1,
                "c" + kTypedCr + kTypedLf, "X", "N", "", "abX\nd", 1, 4},
    ReplaceCase{"ALongerReplacementForALineEndMatchFits", "abc\nd", 1, 1, "c" + kTypedCr + kTypedLf,
                "XYZW", "N", "", "abXYZW\nd", 1, 7},
};

INSTANTIATE_TEST_SUITE_P(Replace, ReplaceCases, ::testing::ValuesIn(kReplaceCases),
                         [](const ::testing::TestParamInfo<ReplaceCase>& info) {
                           // The case name becomes part of the test name, so it must be unique in
                           // the table and hold only letters, digits or underscores.
                           return std::string(info.param.name);
                         });

// Keys are queued one group per wait instead of through Run, so that the prompt on show at each of
// the four waits is recorded.
TEST_F(SearchFixture, ShowsThePromptsAndTheQuestion) {
  SetText("one two");
  console.PressWhenWaiting("two" + kEnter);
  console.PressWhenWaiting("2" + kEnter);
  // Enter alone leaves the options empty; without N the command then has to ask, which makes the
  // fourth wait.
  console.PressWhenWaiting(kEnter);
  console.PressWhenWaiting("y");
  Run(ReplaceCommand, "");
  EXPECT_FALSE(exhausted);
  EXPECT_EQ(Text(), "one 2");
  // ASSERT rather than EXPECT, because the lines below index the vector and would read past its
  // end if a wait were lacking.
  ASSERT_EQ(console.promptsAtWaits.size(), 4u);
  // Only the head of the row is compared. The prompt itself has 13 characters; the fourteenth is
  // the first blank of the empty field.
  EXPECT_EQ(console.promptsAtWaits[0].substr(0, 14), " Search for:  ");
  EXPECT_EQ(console.promptsAtWaits[1].substr(0, 16), " Replace with:  ");
  EXPECT_EQ(console.promptsAtWaits[2].substr(0, 22), " Options (UWBGLN):    ");
  EXPECT_EQ(console.promptsAtWaits[3].substr(0, 23), " Replace?  <Y/N/A/Q>:  ");
}

// The cells are read after the command has ended, so the paint has to outlast the answer n.
TEST_F(SearchFixture, TheQuestionShowsTheMatchPainted) {
  SetText("one two");
  console.PressWhenWaiting("n");
  Run(ReplaceCommand, "two" + kEnter + "2" + kEnter + kEnter);
  EXPECT_EQ(Text(), "one two");
  EXPECT_FALSE(w->modified);
  // cursorRow counts from 1 within the window, hence the minus 1: cursor row 1 is firstTextRow
  // itself.
  const int row = w->firstTextRow + w->cursorRow - 1;
  // "two" fills columns 5 to 7 of "one two".
  for (int col = 5; col <= 7; ++col) {
    EXPECT_EQ(CellAt(ed.screen, row, col).attr, ed.screen.video.Attributes[AttrStatus]) << col;
  }
}

TEST_F(SearchFixture, ReplaceThatFindsNothingSaysSo) {
  SetText("abc");
  // No answer key is supplied, since without a match there is nothing to ask; the Esc closes the
  // message box.
  std::string shown = Run(ReplaceCommand, "x" + kEnter + "y" + kEnter + "g" + kEnter, kEsc);
  EXPECT_FALSE(exhausted);
  EXPECT_NE(shown.find("  Not found"), std::string::npos) << shown;
  EXPECT_EQ(Text(), "abc");
  EXPECT_FALSE(w->modified);
}

// The text does contain an "a", so the unchanged text shows that the command gives up rather than
// falling back to the whole text.
TEST_F(SearchFixture, ReplaceWithLWithoutABlockSaysSo) {
  SetText("abc");
  std::string shown = Run(ReplaceCommand, "a" + kEnter + "y" + kEnter + "L" + kEnter, kEsc);
  EXPECT_NE(shown.find("  No block is defined"), std::string::npos) << shown;
  EXPECT_EQ(Text(), "abc");
}

// Each field is stored when its own prompt is finished with Enter. The search text is therefore
// already "a" when Esc discards the replacement.
TEST_F(SearchFixture, EscAtTheReplacementKeepsItAndLeavesNothingToRepeat) {
  SetText("abc");
  ed.ReplaceText = "old";
  std::string shown = Run(ReplaceCommand, "a" + kEnter + "new" + kEsc);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(ed.ReplaceText, "old");
  EXPECT_EQ(ed.SearchText, "a");
  EXPECT_EQ(ed.LastSearchKind, 3);
  // With kind 3 the repeat must return without asking for a key or touching the text, although a
  // search text is stored.
  shown = Run(RepeatSearch, "");
  EXPECT_EQ(shown, "");
  EXPECT_EQ(Text(), "abc");
}

TEST_F(SearchFixture, AnEmptyReplacementIsAccepted) {
  SetText("abc");
  ed.ReplaceText = "old";
  // Ctrl-X (\x18) empties the field; ReplaceText was "old" before and has to end up empty, not
  // unchanged.
  Run(ReplaceCommand, "b" + kEnter + "\x18" + kEnter + "n" + kEnter);
  EXPECT_EQ(ed.ReplaceText, "");
  EXPECT_EQ(Text(), "ac");
}

TEST_F(SearchFixture, RepeatReplacesTheNextOccurrenceWithoutAsking) {
  SetText("a a a");
  Run(ReplaceCommand, "a" + kEnter + "b" + kEnter + kEnter + "y");
  EXPECT_EQ(Text(), "b a a");
  // The first replace had no options, so the repeat handles one more match and puts the question
  // again; this y answers it.
  console.PressWhenWaiting("y");
  Run(RepeatSearch, "");
  EXPECT_FALSE(exhausted);
  EXPECT_EQ(Text(), "b b a");
  ASSERT_FALSE(console.promptsAtWaits.empty());
  // Ten characters are enough to tell the question from " Replace with: ", which differs at the
  // ninth.
  EXPECT_EQ(console.promptsAtWaits.back().substr(0, 10), " Replace? ")
      << "only the question is asked";
  EXPECT_FALSE(ed.RepeatMode);
}

// Both a's lie before the block and each replacement adds two characters, so every position behind
// them moves by 4: the block from 4 and 6 to 8 and 10, marker 2 from 7 to 11.
TEST_F(SearchFixture, ReplacementMovesTheBlockAndMarkersBehindIt) {
  SetText("aa bb cc");
  SetBlock(1, 4, 1, 6);
  TextLine* line = Line(1);
  ed.text.MarkerTable[2] = TextPosition{line, 7};
  ed.text.MarkerTable[3] = TextPosition{line, 1};
  // The markers are written straight into the table, so the flag on their line has to be set by
  // hand.
  line->SetFlags(MarkerFlag);
  Run(ReplaceCommand, "a" + kEnter + "xyz" + kEnter + "gn" + kEnter);
  EXPECT_EQ(Text(), "xyzxyz bb cc");
  EXPECT_EQ(ed.text.Block.begin.col, 8);
  EXPECT_EQ(ed.text.Block.end.col, 10);
  EXPECT_EQ(ed.text.MarkerTable[2].col, 11);
  // A marker on a replaced character moves with the text after it, once.
  EXPECT_EQ(ed.text.MarkerTable[3].col, 3);
}

// The block covers just the "b". Once that is deleted its begin and end would coincide, and
// instead of an empty block both line pointers become null.
TEST_F(SearchFixture, DeletingTheWholeBlockDropsIt) {
  SetText("abc");
  SetBlock(1, 2, 1, 3);
  Run(ReplaceCommand, "b" + kEnter + kEnter + "n" + kEnter);
  EXPECT_EQ(Text(), "ac");
  EXPECT_EQ(ed.text.Block.begin.line, nullptr);
  EXPECT_EQ(ed.text.Block.end.line, nullptr);
}

// Each replacement lengthens the line by one: four of them take it from 995 to 999 characters,
// eight b's and 991 a's. The fifth would make 1000 and is refused, and the "a" on the second line
// is not tried either.
TEST_F(SearchFixture, ALineThatCannotGrowEndsTheReplace) {
  SetText(std::string(995, 'a') + "\nabc");
  std::string shown = Run(ReplaceCommand, "a" + kEnter + "bb" + kEnter + "gn" + kEnter, kEsc);
  EXPECT_FALSE(exhausted);
  EXPECT_NE(shown.find("  Line too long"), std::string::npos) << shown;
  // The replacements that the line could hold stay (999 characters); the
  // next could not be made.
  EXPECT_EQ(Text(), std::string(8, 'b') + std::string(991, 'a') + "\nabc");
}

TEST_F(SearchFixture, MatchesBeyondTheWindowScrollItOverFarApartLines) {
  // Occurrences on lines 1, 40 and 80 of 100, farther apart than the window
  // is high, replaced forward and then backward.
  std::string text;
  for (int i = 1; i <= 100; ++i) {
    text += (i == 1 || i == 40 || i == 80) ? "a" : "x";
    if (i < 100) text += "\n";
  }
  SetText(text);
  // The second round works on the text the first one left, so it searches for "b" and puts the a's
  // back, which must give the original text again.
  for (const char* options : {"gn", "gnb"}) {
    const bool backward = std::string(options) == "gnb";
    Run(ReplaceCommand, std::string(backward ? "b" : "a") + kEnter + (backward ? "a" : "b") +
                            kEnter + options + kEnter);
    std::string expected = text;
    if (!backward) {
      for (std::size_t at = expected.find('a'); at != std::string::npos; at = expected.find('a')) {
        expected[at] = 'b';
      }
    }
    EXPECT_EQ(Text(), expected) << options;
    // The window keeps its line number beside the line pointer; after long jumps both must still
    // name the same line.
    EXPECT_EQ(w->lineNumber, LineNumberOf(w->curLine)) << options;
    EXPECT_EQ(LineNumberOf(w->curLine), backward ? 1 : 80) << options;
  }
}

// Where the abort strikes depends on timing, so the test works out the number of replacements from
// the text and accepts any from 1 to 1999.
TEST_F(SearchFixture, AbortDuringALongReplaceKeepsTheReplacementsMade) {
  const int lines = 2000;
  std::string text;
  // The last line gets no line break, so the text has exactly 2000 lines.
  for (int i = 0; i < lines; ++i) text += i + 1 < lines ? "a\n" : "a";
  SetText(text);
  console.PressLater(std::string(1, static_cast<char>(ed.input.AbortKey)) + kEsc, 500);
  std::string shown = Run(ReplaceCommand, "a" + kEnter + "b" + kEnter + "gn" + kEnter);
  EXPECT_FALSE(exhausted);
  EXPECT_NE(shown.find("  Command aborted"), std::string::npos) << shown;
  const std::string after = Text();
  // Every replaced line takes two characters, "b" and the line break. After three replacements the
  // first "a" is at offset 6, and 6 / 2 gives 3. If no "a" is left, find returns npos and the
  // upper bound below fails.
  const std::size_t replaced = after.find('a') / 2;
  EXPECT_GT(replaced, 0u);
  EXPECT_LT(replaced, static_cast<std::size_t>(lines));
  std::string expected;
  // Rebuilding the whole text also catches a gap or a stray replacement behind the first remaining
  // "a".
  for (int i = 0; i < lines; ++i) {
    expected += static_cast<std::size_t>(i) < replaced ? "b" : "a";
    if (i + 1 < lines) expected += "\n";
  }
  EXPECT_EQ(after, expected) << "replacements made before the abort stay, none after";
  EXPECT_TRUE(w->modified);
}

// What the prompt line says while the command works: " Searching" for a
// search and for the first pass of a replace, and " Working" for the passes
// of a replace that asks nothing.
TEST_F(SearchFixture, SearchingThenWorkingOnThePromptLine) {
  SetText("a\na\na\na");
  // Watching has to begin before Run, as these prompts come and go while the command works.
  WatchPrompts();
  Run(ReplaceCommand, "a" + kEnter + "b" + kEnter + "gn" + kEnter);
  const std::vector<std::string> seen = PromptsSeen();
  // Gives the index of the first showing, or seen.size() if there was none, which is why both are
  // checked against the size before their order is compared.
  auto at = [&](const std::string& prompt) {
    return std::find(seen.begin(), seen.end(), prompt) - seen.begin();
  };
  const auto searching = at(" Searching"), working = at(" Working");
  ASSERT_LT(searching, static_cast<long>(seen.size()));
  ASSERT_LT(working, static_cast<long>(seen.size()));
  EXPECT_LT(searching, working);
  // Four matches need several passes, yet only the first may say " Searching".
  EXPECT_EQ(std::count(seen.begin(), seen.end(), " Searching"), 1);
  EXPECT_EQ(Text(), "b\nb\nb\nb");
}

TEST_F(SearchFixture, ASearchShowsSearching) {
  SetText("x\nx\ncat");
  WatchPrompts();
  Run(SearchCommand, Answers("cat", ""), "z");
  const std::vector<std::string> seen = PromptsSeen();
  EXPECT_NE(std::find(seen.begin(), seen.end(), " Searching"), seen.end());
  // " Working" belongs to replaces that ask nothing, so a plain search must not show it.
  EXPECT_EQ(std::find(seen.begin(), seen.end(), " Working"), seen.end());
}

TEST_F(SearchFixture, AReplaceThatAsksShowsSearchingEachPass) {
  SetText("a\na\na");
  WatchPrompts();
  Run(ReplaceCommand, "a" + kEnter + "b" + kEnter + "g" + kEnter + "yyy");
  EXPECT_EQ(Text(), "b\nb\nb");
  const std::vector<std::string> seen = PromptsSeen();
  EXPECT_EQ(std::find(seen.begin(), seen.end(), " Working"), seen.end());
  // At least three, one for each match; a further pass that finds no more may show it again.
  EXPECT_GE(std::count(seen.begin(), seen.end(), " Searching"), 3);
}

}  // namespace
}  // namespace pellomar
