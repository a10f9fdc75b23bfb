// The text notation of the scenario tests: reading, writing, and putting a
// text into a window and taking it out again.
#include <gtest/gtest.h>

#include "support/TestEditor.h"
#include "support/TextNotation.h"

namespace pellomar {
namespace {

using Mark = TextPicture::Mark;

TEST(TextNotation, ReadsLinesAndMarks) {
  TextPicture p = ParseText("ab{|}c\n{[}x{]}y\n\nz{3}{0}");
  EXPECT_EQ(p.lines, (std::vector<std::string>{"abc", "xy", "", "z"}));
  EXPECT_EQ(p.cursor, (Mark{1, 3}));
  EXPECT_EQ(p.blockBegin, (Mark{2, 1}));
  EXPECT_EQ(p.blockEnd, (Mark{2, 2}));
  EXPECT_EQ(p.markers[3], (Mark{4, 2}));
  EXPECT_EQ(p.markers[0], (Mark{4, 2}));
  EXPECT_FALSE(p.markers[1].Given());
}

TEST(TextNotation, EmptyNotationIsOneEmptyLine) {
  TextPicture p = ParseText("");
  EXPECT_EQ(p.lines, std::vector<std::string>{""});
  EXPECT_FALSE(p.cursor.Given());
}

// A mark may stand past the end of its line: cd and three blanks put the cursor at column 6,
// though the line keeps two characters.
TEST(TextNotation, TrailingBlanksAreNotText) {
  TextPicture p = ParseText("ab  \ncd   {|}");
  EXPECT_EQ(p.lines, (std::vector<std::string>{"ab", "cd"}));
  EXPECT_EQ(p.cursor, (Mark{2, 6}));
}

// {{ stands for one brace, so the x} after it is plain text and not the end of a mark.
TEST(TextNotation, EscapesAndBytes) {
  TextPicture p = ParseText("{{x}{0x19}{0xe9}");
  EXPECT_EQ(p.lines, std::vector<std::string>{"{x}\x19\xe9"});
}

struct NormalCase {
  const char* name;
  const char* notation;
  const char* normal;
};

class NormalForm : public ::testing::TestWithParam<NormalCase> {};

// The second check asks that the normal form be stable: normalizing it again must change nothing.
TEST_P(NormalForm, IsTheOneWayOfWritingAText) {
  EXPECT_EQ(NormalText(GetParam().notation), GetParam().normal);
  EXPECT_EQ(NormalText(GetParam().normal), GetParam().normal);
}

// Blanks at the end of a line stay while a mark after them needs them for its column, and go
// otherwise: "ab   {|}" is kept, but in "ab{|}  " the two after the cursor are dropped. Marks at
// one place are written block end, block begin, markers by number, cursor, whatever order they
// came in.
const NormalCase kTextCases[] = {
    NormalCase{"Plain", "abc\ndef", "abc\ndef"},
    NormalCase{"TrailingBlanksDropped", "abc   \n  ", "abc\n"},
    NormalCase{"MarkBeyondTheEndPadded", "ab{|}  \nx", "ab{|}\nx"},
    NormalCase{"PaddingKept", "ab   {|}", "ab   {|}"},
    NormalCase{"MarksOfOnePlaceInOrder", "a{|}{5}{[}{]}{1}b", "a{]}{[}{1}{5}{|}b"},
    NormalCase{"MarksApartStayApart", "{[}ab  {]}  {|}", "{[}ab  {]}  {|}"},
    NormalCase{"ControlBytesAsHex", "a\x01{0x7f}\xff", "a{0x01}{0x7F}{0xFF}"},
    NormalCase{"BraceDoubled", "{{}", "{{}"},
    NormalCase{"LineBreakAtTheEnd", "a\n", "a\n"},
};

INSTANTIATE_TEST_SUITE_P(Text, NormalForm, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BadTextNotation : public ::testing::TestWithParam<const char*> {};

TEST_P(BadTextNotation, IsATestError) {
  EXPECT_THROW(ParseText(GetParam()), NotationError) << GetParam();
}

// Refused here are a mark given twice, an unknown or unclosed one, a hex byte of one digit, and a
// marker number of two digits.
INSTANTIATE_TEST_SUITE_P(Text, BadTextNotation,
                         ::testing::Values("a{|}b{|}", "{x}", "{", "a{0x1}", "{[}{[}", "{3}\n{3}",
                                           "{10}"));

TEST(TextNotation, LineOfTheLongestLengthIsAccepted) {
  EXPECT_NO_THROW(ParseText(std::string(999, 'x')));
  EXPECT_THROW(ParseText(std::string(1000, 'x')), NotationError);
}

TEST(TextNotation, UnknownMarkIsQuotedInTheMessage) {
  // Caught by hand because the wording of the error is checked too; FAIL reports a parse that
  // throws nothing.
  try {
    ParseText("ab{|x}");
    FAIL();
  } catch (const NotationError& error) {
    EXPECT_NE(std::string(error.what()).find("{|x}"), std::string::npos) << error.what();
  }
}

// Putting a text into the editor and taking it out gives the notation back.
class TextRoundTrip : public ::testing::TestWithParam<const char*> {};

// The expected text goes through NormalText, so a sample need not be in normal form. The samples
// carry a cursor because Text() writes the window's own.
TEST_P(TextRoundTrip, ThroughTheEditor) {
  TestEditor t;
  t.SetText(GetParam());
  EXPECT_EQ(t.Text(), NormalText(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Text, TextRoundTrip,
                         ::testing::Values("{|}", "abc{|}", "one\ntw{|}o\nthree",
                                           "a{[}bc\nde{]}f{|}", "x{2}y\n{7}z  {|}",
                                           "{0x01}{0xFF}\n\n\n{|}", "ab      {|}"));

TEST(PutText, SetsTheWindowAndThePositions) {
  TestEditor t;
  t.SetText("first\nse{[}cond{2}\nthi{|}rd{]}\n");
  EditWindow* w = t.ed.text.CurrentWindow;
  TextLine* first = w->topLine;
  ASSERT_NE(first, nullptr);
  TextLine* second = first->next();
  TextLine* third = second->next();
  ASSERT_NE(third, nullptr);
  ASSERT_NE(third->next(), nullptr);
  EXPECT_EQ(third->next()->next(), nullptr);
  EXPECT_EQ(first->prev(), nullptr);
  EXPECT_EQ(w->curLine, third);
  EXPECT_EQ(w->cursorRow, 3);
  EXPECT_EQ(w->cursorCol, 4);
  EXPECT_EQ(w->lineNumber, 3);
  // A line end counts as two characters: "first" makes 7, "second" 8, and column 4 on the third
  // line brings the sum to 19.
  EXPECT_EQ(w->charOffset, 7 + 8 + 4);
  EXPECT_FALSE(t.ed.text.BlockHidden);
  EXPECT_EQ(t.ed.text.Block.begin.line, second);
  EXPECT_EQ(t.ed.text.Block.begin.col, 3);
  EXPECT_EQ(t.ed.text.Block.end.line, third);
  EXPECT_EQ(t.ed.text.Block.end.col, 6);
  EXPECT_EQ(t.ed.text.MarkerTable[2].line, second);
  EXPECT_EQ(t.ed.text.MarkerTable[2].col, 7);
  EXPECT_TRUE(second->HasFlags(MarkerFlag));
  EXPECT_FALSE(first->HasFlags(MarkerFlag | BlockFlag));
  EXPECT_TRUE(second->HasFlags(BlockFlag));
  EXPECT_TRUE(third->HasFlags(BlockFlag));
  // The characters start at index 1, so that index and column agree.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(second->text()) + 1, 6), "second");
}

TEST(PutText, PutsALowCursorOnTheLastRow) {
  TestEditor t;
  std::string text;
  for (int n = 1; n <= 40; ++n) text += "line " + std::to_string(n) + (n == 30 ? "{|}\n" : "\n");
  t.SetText(text);
  EditWindow* w = t.ed.text.CurrentWindow;
  EXPECT_EQ(w->cursorRow, w->TextRows());
  int steps = 0;
  for (TextLine* l = w->topLine; l != w->curLine; l = l->next()) ++steps;
  EXPECT_EQ(steps, w->TextRows() - 1);
  t.SetText(text, 2);
  EXPECT_EQ(t.ed.text.CurrentWindow->cursorRow, 2);
  EXPECT_EQ(t.ed.text.CurrentWindow->topLine->next(), t.ed.text.CurrentWindow->curLine);
}

TEST(PutText, ReplacesTheOldTextAndItsMarks) {
  TestEditor t;
  t.SetText("{[}old{]}{4}{|}");
  t.SetText("new{|}");
  EXPECT_EQ(t.Text(), "new{|}");
  EXPECT_EQ(t.ed.text.MarkerTable[4].line, nullptr);
}

TEST(TakeText, HidesAHiddenBlock) {
  TestEditor t;
  t.SetText("{[}ab{]}{|}");
  // Hiding leaves the positions of the block set; Text() goes by this flag.
  t.ed.text.BlockHidden = true;
  EXPECT_EQ(t.Text(), "ab{|}");
}

}  // namespace
}  // namespace pellomar
