// The search command and repeat last: where the cursor lands for each option,
// the delimiters of a whole-word match, the prompts and the messages.
#include <gtest/gtest.h>

#include "SearchFixture.h"
#include "commands/Search.h"
#include "input/Messages.h"

namespace pellomar {
namespace {

// Ctrl-P then a letter types that letter's control code in the line editor.
const std::string kTypedCr = "\x10M";
// Together with kTypedCr this puts a line end into a search text. It counts as two characters: "o"
// with both matches at column 3 of "foo" and leaves the cursor at column 6.
const std::string kTypedLf = "\x10J";

// Lines and columns count from 1. After a failed search the cursor is normally expected where it
// was, but with L it is left at the block begin.
struct SearchCase {
  const char* name;
  std::string text;
  int line, col;  // the cursor before
  std::string find, options;
  // Decides which key Run gets last as well as which checks apply.
  bool found;
  int afterLine, afterCol;  // the cursor after
  // A begin line of 0 means that no block is set.
  int blockBeginLine = 0, blockBeginCol = 0, blockEndLine = 0, blockEndCol = 0;
};

class SearchCases : public SearchFixture, public ::testing::WithParamInterface<SearchCase> {};

// One body serves both outcomes, so text, modified flag and kind of search are checked for failed
// searches too.
TEST_P(SearchCases, LeavesTheCursorAfterTheMatch) {
  const SearchCase& c = GetParam();
  SetText(c.text);
  SetCursor(c.line, c.col);
  if (c.blockBeginLine != 0)
    SetBlock(c.blockBeginLine, c.blockBeginCol, c.blockEndLine, c.blockEndCol);
  const bool found = c.found;
  // A found match stays painted until the next key, which is left for the
  // command loop; the "Not found" box waits for Esc.
  std::string shown = Run(SearchCommand, Answers(c.find, c.options), found ? "z" : kEsc);
  EXPECT_FALSE(exhausted);
  EXPECT_EQ(Text(), c.text) << "a search never changes the text";
  EXPECT_FALSE(w->modified);
  if (found) {
    EXPECT_EQ(shown, "");
    // ASSERT guards the next line, which should read a key only if one is there.
    ASSERT_TRUE(KeyWaiting(ed.screen));
    // The z must come back unread: the search may look for a key to end the painting but must not
    // consume it.
    EXPECT_EQ(NextKey(ed.input), 'z');
  } else {
    EXPECT_NE(shown.find("  Not found"), std::string::npos) << shown;
  }
  EXPECT_EQ(LineNumberOf(ed.text.CurrentWindow->curLine), c.afterLine);
  EXPECT_EQ(ed.text.CurrentWindow->cursorCol, c.afterCol);
  // The kind is 0 after a failed search as well, so that one can be repeated like any other.
  EXPECT_EQ(ed.LastSearchKind, 0);
}

const SearchCase kSearchCases[] = {
    SearchCase{"ForwardFromTheFirstCharacterFindsThatOccurrence", "foo bar foo", 1, 1, "foo", "",
               true, 1, 4},
    SearchCase{"ForwardFromInsideAnOccurrenceFindsTheNext", "foo bar foo", 1, 2, "foo", "", true, 1,
               12},
    SearchCase{"ForwardGoesOnToLaterLines", "abc\nxyz\nab abc", 1, 2, "abc", "", true, 3, 7},
    SearchCase{"ForwardFindsNothingAfterTheLast", "foo bar foo", 1, 10, "foo", "", false, 1, 10},
    SearchCase{"BackwardJustAfterAnOccurrenceLandsOnItsFirstCharacter", "foo bar foo", 1, 4, "foo",
               "b", true, 1, 1},
    SearchCase{"BackwardFromTheLastCharacterFindsTheOneBefore", "foo bar foo", 1, 11, "foo", "B",
               true, 1, 1},
    SearchCase{"BackwardAfterTheEndFindsTheLast", "foo bar foo", 1, 12, "foo", "B", true, 1, 9},
    SearchCase{"BackwardGoesOnToEarlierLines", "foo x\nbar\nbaz", 3, 2, "foo", "B", true, 1, 1},
    SearchCase{"BackwardFromColumnOneSkipsTheLine", "foo\nfoo", 2, 1, "foo", "B", true, 1, 1},
    SearchCase{"BackwardOnTheFirstLineFindsNothingBefore", "foo", 1, 3, "foo", "B", false, 1, 3},
    SearchCase{"CaseMattersWithoutU", "xx abc aBc", 1, 1, "ABC", "", false, 1, 1},
    SearchCase{"UFoldsTheText", "xx abc aBc", 1, 5, "ABC", "u", true, 1, 11},
    SearchCase{"UFoldsTheSearchText", "xx ABC", 1, 1, "abc", "U", true, 1, 7},
    SearchCase{"UFoldsNoCharacterAbove127", "\xe4", 1, 1, "\xc4", "U", false, 1, 1},
    SearchCase{"WholeWordSkipsTheWordInsideAnother", "concatenate cat", 1, 1, "cat", "w", true, 1,
               16},
    SearchCase{"WithoutWholeWordTheWordInsideAnotherCounts", "concatenate cat", 1, 1, "cat", "",
               true, 1, 7},
    SearchCase{"WholeWordBeforeAComma", "cats cat,", 1, 1, "cat", "W", true, 1, 9},
    SearchCase{"WholeWordAtTheStartOfALine", "cat dog", 1, 1, "cat", "W", true, 1, 4},
    SearchCase{"WholeWordAtTheEndOfALine", "dog cat\nx", 1, 1, "cat", "W", true, 1, 8},
    SearchCase{"WholeWordAtTheEndOfTheLastLine", "dog cat", 1, 1, "cat", "W", true, 1, 8},
    SearchCase{"UnderscoreIsNoDelimiter", "cat_", 1, 1, "cat", "W", false, 1, 1},
    SearchCase{"AtSignIsADelimiter", "cat@", 1, 1, "cat", "W", true, 1, 4},
    // ; and " are word characters for word motions, delimiters here.
    SearchCase{"SemicolonAndQuoteAreDelimiters", "a;cat\"b", 1, 1, "cat", "W", true, 1, 6},
    SearchCase{"GraveAccentIsNoDelimiter", "`cat`", 1, 1, "cat", "W", false, 1, 1},
    SearchCase{"ControlCharacterIsNoDelimiter",
               "\x01"
               "cat",
               1, 1, "cat", "W", false, 1, 1},
    SearchCase{"TabIsADelimiter", "\tcat\t", 1, 1, "cat", "W", true, 1, 5},
    SearchCase{"WholeWordBackward", "cat concat", 1, 11, "cat", "BW", true, 1, 1},
    SearchCase{"LineEndMatchesOnALineWithAFollowingLine", "foo\nbar", 1, 1,
               "o" + kTypedCr + kTypedLf, "", true, 1, 6},
    SearchCase{"LineEndNeverMatchesOnTheLastLine", "bar\nfoo", 1, 1, "o" + kTypedCr + kTypedLf, "",
               false, 1, 1},
    SearchCase{"GStartsAtTheTop", "foo\nfoo", 2, 3, "foo", "G", true, 1, 4},
    SearchCase{"GBackwardStartsAtTheEnd", "foo\nfoo x", 1, 1, "foo", "GB", true, 2, 1},
    SearchCase{"LStartsAtTheBlockBegin", "foo foo\nfoo foo", 2, 6, "foo", "L", true, 1, 8, 1, 4, 2,
               3},
    SearchCase{"LFindsAMatchStartingBeforeTheBlockEnd", "foo x\nfoo foo", 1, 1, "foo", "L", true, 2,
               4, 1, 4, 2, 3},
    SearchCase{"LCountsAMatchAtTheEndPosition", "foo x\nfoo foo", 1, 1, "foo", "L", true, 2, 4, 1,
               4, 2, 1},
    SearchCase{"LFindsNothingBeyondTheBlock", "foo x\nfoo foo", 1, 1, "foo", "L", false, 1, 4, 1, 4,
               1, 6},
    SearchCase{"LBackwardStartsAtTheBlockEnd", "foo foo foo", 1, 1, "foo", "LB", true, 1, 5, 1, 2,
               1, 10},
};

INSTANTIATE_TEST_SUITE_P(Search, SearchCases, ::testing::ValuesIn(kSearchCases),
                         [](const ::testing::TestParamInfo<SearchCase>& info) {
                           // These names appear in the test list and serve to run a single case,
                           // so two rows must not share one.
                           return std::string(info.param.name);
                         });

// The command waits three times: for the search text, for the options, and with the match painted.
TEST_F(SearchFixture, ShowsThePromptsAndPaintsTheMatch) {
  SetText("one two three");
  console.PressWhenWaiting("two" + kEnter);
  console.PressWhenWaiting(kEnter);
  Run(SearchCommand, "", "z");
  EXPECT_FALSE(exhausted);
  ASSERT_EQ(console.promptsAtWaits.size(), 3u);
  EXPECT_EQ(console.promptsAtWaits[0].substr(0, 14), " Search for:  ");
  // 17 characters of prompt and three blanks of the empty options field.
  EXPECT_EQ(console.promptsAtWaits[1].substr(0, 20), " Options (UBWL):    ");
  // "two" starts at column 5 and has three characters, so the cursor stands at 8.
  EXPECT_EQ(w->cursorCol, 8);
  // The match is painted on the cursor row in the status attribute.
  const int row = w->firstTextRow + w->cursorRow - 1;
  const uint8_t status = ed.screen.video.Attributes[AttrStatus];
  for (int col = 5; col <= 7; ++col) EXPECT_EQ(CellAt(ed.screen, row, col).attr, status) << col;
}

TEST_F(SearchFixture, PromptTextsAndFieldWidths) {
  // 67 characters fit after " Search for: "; the 68th is refused.
  SetText(std::string(70, 'a'));
  // The text of 70 a's still contains the 67 that were kept, so the search succeeds and z ends it.
  Run(SearchCommand, std::string(68, 'a') + kEnter + kEnter, "z");
  EXPECT_EQ(ed.SearchText, std::string(67, 'a'));
  // The z of the first search is still waiting and would otherwise be typed into the next prompt.
  DropKeys();
  // The options field holds seven letters.
  ed.SearchText = "q";
  // Enter alone accepts the "q" already in the field. It does not occur in the text, so the
  // message box needs the Esc. Of the eight u's the last is refused.
  Run(SearchCommand, kEnter + "uuuuuuuu" + kEnter, kEsc);
  EXPECT_EQ(ed.SearchOptions, "uuuuuuu");
  EXPECT_EQ(MessageText(MessageCode::SearchForPrompt), " Search for: ");
  EXPECT_EQ(MessageText(MessageCode::SearchOptionsPrompt), " Options (UBWL): ");
}

// The typed "xyz" is dropped as a whole. The old text does occur at the cursor, so an unmoved
// cursor shows that it was not searched for either.
TEST_F(SearchFixture, EscAtTheSearchPromptKeepsTheOldTextAndSearchesNothing) {
  SetText("abc abc");
  ed.SearchText = "abc";
  // Set beforehand so that a command that recorded itself as a search, with 0, would be noticed.
  ed.LastSearchKind = 3;
  std::string shown = Run(SearchCommand, "xyz" + kEsc);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(ed.SearchText, "abc");
  EXPECT_EQ(w->cursorCol, 1);
  EXPECT_EQ(ed.LastSearchKind, 3);
}

// The search text was finished with Enter and stays stored, while the options fall back to "G";
// the two fields are not undone together.
TEST_F(SearchFixture, EscAtTheOptionsPromptKeepsTheOldOptions) {
  SetText("abc abc");
  ed.SearchOptions = "G";
  std::string shown = Run(SearchCommand, "abc" + kEnter + "B" + kEsc);
  EXPECT_EQ(shown, "");
  EXPECT_EQ(ed.SearchOptions, "G");
  EXPECT_EQ(ed.SearchText, "abc");
  EXPECT_EQ(w->cursorCol, 1);
}

// A single Enter has to be enough: with no search text the options prompt must not appear, or the
// keys would run out. Kind 3 then leaves nothing to repeat.
TEST_F(SearchFixture, AnEmptySearchTextSearchesNothing) {
  SetText("abc");
  std::string shown = Run(SearchCommand, kEnter);
  EXPECT_EQ(shown, "");
  EXPECT_FALSE(exhausted);
  EXPECT_EQ(ed.LastSearchKind, 3);
}

TEST_F(SearchFixture, LWithoutABlockSaysSo) {
  SetText("abc");
  std::string shown = Run(SearchCommand, Answers("abc", "L"), kEsc);
  EXPECT_NE(shown.find("  No block is defined"), std::string::npos) << shown;
  // With L a search may move the cursor to the block begin; without a block it must stay put.
  EXPECT_EQ(w->cursorCol, 1);
  // A hidden block is no block either.
  SetBlock(1, 1, 1, 3);
  // The block keeps its positions and is only hidden, so the command has to look at this flag as
  // well as at the block.
  ed.text.BlockHidden = true;
  shown = Run(SearchCommand, Answers("abc", "L"), kEsc);
  EXPECT_NE(shown.find("  No block is defined"), std::string::npos) << shown;
}

TEST_F(SearchFixture, RepeatFindsTheNextOccurrence) {
  SetText("ab ab\nab");
  Run(SearchCommand, Answers("ab", ""), "z");
  // A found match leaves the z unread, so it is removed before the next Run adds its own.
  DropKeys();
  EXPECT_EQ(w->cursorCol, 3);
  Run(RepeatSearch, "", "z");
  EXPECT_EQ(w->cursorCol, 6);
  DropKeys();
  Run(RepeatSearch, "", "z");
  EXPECT_EQ(LineNumberOf(w->curLine), 2);
  EXPECT_EQ(w->cursorCol, 3);
  // The flag is on only while a repeat runs; left on, it would affect the prompts of the next
  // command.
  EXPECT_FALSE(ed.RepeatMode);
}

// The option G is repeated too, so the search starts from the top again and finds the same match
// at column 1.
TEST_F(SearchFixture, RepeatWithGFindsTheFirstOccurrenceAgain) {
  SetText("ab ab");
  Run(SearchCommand, Answers("ab", "g"), "z");
  DropKeys();
  EXPECT_EQ(w->cursorCol, 3);
  Run(RepeatSearch, "", "z");
  EXPECT_EQ(w->cursorCol, 3);
}

// From column 9 the last "ab" is found at 7. The cursor then stands on that match, so the repeat
// has to take one that ends before it, at 4.
TEST_F(SearchFixture, RepeatBackwardWalksBackThroughTheOccurrences) {
  SetText("ab ab ab");
  SetCursor(1, 9);
  Run(SearchCommand, Answers("ab", "b"), "z");
  DropKeys();
  EXPECT_EQ(w->cursorCol, 7);
  Run(RepeatSearch, "", "z");
  EXPECT_EQ(w->cursorCol, 4);
}

// No command has run yet, so there is nothing to repeat, and neither a prompt nor a message may
// ask for a key.
TEST_F(SearchFixture, RepeatAtStartUpDoesNothing) {
  SetText("abc");
  std::string shown = Run(RepeatSearch, "");
  EXPECT_EQ(shown, "");
  EXPECT_FALSE(exhausted);
  EXPECT_EQ(w->cursorCol, 1);
  EXPECT_FALSE(ed.RepeatMode);
}

TEST_F(SearchFixture, StuffedKeysAnswerThePromptsUnseen) {
  SetText("abc");
  const std::string before = PromptRow();
  // These answers go straight into the input ahead of the command instead of through Run, as keys
  // that are already there when the prompts come up.
  StuffKeys(ed.input, Answers("c", ""));
  Run(SearchCommand, "", "z");
  EXPECT_EQ(w->cursorCol, 4);
  // The prompt row is read once the search has ended, so a prompt drawn and left there would be
  // found.
  EXPECT_EQ(PromptRow().find("Search for"), std::string::npos);
}

TEST_F(SearchFixture, AbortDuringALongSearchStopsAtOnce) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line\n";
  text += "needle";
  SetText(text);
  // Ctrl-U arrives while the search walks the lines; the box waits for Esc.
  console.PressLater(std::string(1, static_cast<char>(ed.input.AbortKey)) + kEsc, 12);
  // Run gets no closing Esc here, since it follows the abort key in the same delayed group.
  std::string shown = Run(SearchCommand, Answers("needle", ""));
  EXPECT_FALSE(exhausted);
  EXPECT_NE(shown.find("  Command aborted"), std::string::npos) << shown;
  // The search has passed many lines by then, so its position must not be written to the window
  // before a match is certain.
  EXPECT_EQ(LineNumberOf(w->curLine), 1) << "the cursor stays where it was";
  EXPECT_EQ(w->cursorCol, 1);
}

}  // namespace
}  // namespace pellomar
