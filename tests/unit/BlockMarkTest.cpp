// Setting the block's marks, in one text and across texts, and hiding and
// showing the block.
#include "BlockFixture.h"

namespace pellomar {
namespace {

using BlockMarkTest = BlockFixture;

// The cursor starts in column 15, but the begin is set in column 10, just after the last of the
// nine characters. The end in column 5 then lies before it, and the mark set last wins.
TEST_F(BlockMarkTest, EndBeforeTheBeginDropsTheBegin) {
  Put("abcdefghi     {|}");
  Run(CommandCode::MarkBlockBegin);
  EXPECT_EQ(ed.text.Block.begin.col, 10);
  W()->cursorCol = 5;
  Run(CommandCode::MarkBlockEnd);
  EXPECT_EQ(ed.text.Block.end.line, W()->curLine);
  EXPECT_EQ(ed.text.Block.end.col, 5);
  EXPECT_EQ(ed.text.Block.begin.line, nullptr);
  EXPECT_TRUE(ed.text.BlockHidden);
  // Copy, move and delete find no block.
  Run(CommandCode::CopyBlock);
  Run(CommandCode::MoveBlock);
  Run(CommandCode::DeleteBlock);
  // The end mark is still set, but a hidden block leaves no marks in the picture.
  EXPECT_EQ(Text(), "abcd{|}efghi");
}

TEST_F(BlockMarkTest, BeginAfterTheEndDropsTheEnd) {
  Put("ab{|}cdef");
  Run(CommandCode::MarkBlockEnd);
  EXPECT_TRUE(ed.text.BlockHidden);  // no begin yet
  // The end stands in column 3, so a begin in column 5 passes it and drops it. The new end in
  // column 6 is exclusive, which leaves only the "e" in the block.
  W()->cursorCol = 5;
  Run(CommandCode::MarkBlockBegin);
  EXPECT_EQ(ed.text.Block.end.line, nullptr);
  EXPECT_EQ(ed.text.Block.end.col, 0);
  EXPECT_TRUE(ed.text.BlockHidden);
  W()->cursorCol = 6;
  Run(CommandCode::MarkBlockEnd);
  EXPECT_FALSE(ed.text.BlockHidden);
  EXPECT_EQ(Text(), "abcd{[}e{]}{|}f");
}

// A block needs both marks in one text, so setting a mark in one window drops the opposite mark
// left in the other. The three block commands then have to leave both texts as they were.
TEST_F(BlockMarkTest, MarksInTwoTextsMakeNoBlock) {
  EditWindow* first = W();
  EditWindow* second = AddWindow();
  Put(first, "one {|}two");
  Put(second, "three {|}four");
  Run(CommandCode::MarkBlockBegin);
  ed.text.CurrentWindow = second;
  Run(CommandCode::MarkBlockEnd);
  EXPECT_TRUE(ed.text.BlockHidden);
  EXPECT_EQ(ed.text.Block.begin.line, nullptr);
  EXPECT_EQ(ed.text.Block.end.line, second->curLine);
  // And the other way round: a begin in the first text drops that end.
  ed.text.CurrentWindow = first;
  Run(CommandCode::MarkBlockBegin);
  EXPECT_TRUE(ed.text.BlockHidden);
  EXPECT_EQ(ed.text.Block.end.line, nullptr);
  EXPECT_EQ(ed.text.Block.begin.line, first->curLine);
  Run(CommandCode::CopyBlock);
  Run(CommandCode::MoveBlock);
  Run(CommandCode::DeleteBlock);
  EXPECT_EQ(Text(first), "one {|}two");
  EXPECT_EQ(Text(second), "three {|}four");
}

TEST_F(BlockMarkTest, ShowingAgainNeedsTheMarksInOrder) {
  Put("a{[}bc{]}d");
  W()->curLine->SetFlags(BlockFlag);
  Run(CommandCode::HideShowBlock);
  EXPECT_TRUE(ed.text.BlockHidden);
  EXPECT_FALSE(W()->curLine->HasFlags(BlockFlag));
  Run(CommandCode::HideShowBlock);
  EXPECT_FALSE(ed.text.BlockHidden);
  // Marks that met (as after deleting characters) stay hidden.
  Run(CommandCode::HideShowBlock);
  ed.text.Block.end.col = ed.text.Block.begin.col;
  Run(CommandCode::HideShowBlock);
  EXPECT_TRUE(ed.text.BlockHidden);
}

TEST_F(BlockMarkTest, MarkingClearsTheOldBlockFlags) {
  Put("a{[}b\nc{]}d\n{|}e");
  for (TextLine* p = FirstLineOf(W()->topLine); p != nullptr; p = p->next()) {
    if (p != W()->curLine) p->SetFlags(BlockFlag);
  }
  Run(CommandCode::MarkBlockBegin);
  for (TextLine* p = FirstLineOf(W()->topLine); p != nullptr; p = p->next()) {
    EXPECT_FALSE(p->HasFlags(BlockFlag));
  }
}

struct WordCase {
  const char* name;
  const char* before;
  int begin, end;  // the marked columns; equal when no block results
};

class MarkWordTest : public BlockFixture, public ::testing::WithParamInterface<WordCase> {};

TEST_P(MarkWordTest, MarksTheWord) {
  Put(GetParam().before);
  Run(CommandCode::MarkWord);
  EXPECT_EQ(ed.text.Block.begin.line, W()->curLine);
  EXPECT_EQ(ed.text.Block.begin.col, GetParam().begin);
  EXPECT_EQ(ed.text.Block.end.col, GetParam().end);
  EXPECT_FALSE(ed.text.BlockHidden);
  // With equal columns the block is not hidden, yet there is nothing to display.
  EXPECT_EQ(BlockDisplayable(ed.text), GetParam().begin < GetParam().end);
}

// The end is one past the last letter: "cde" in columns 4 to 6 gives 4 and 7. From a blank or
// punctuation the mark moves on to the next word, and from beyond the text it goes back to a word
// that ends the line. Where punctuation ends the line, both marks land just after it, in column 8
// for the seven characters of "ab cd,,".
const WordCase kWords[] = {
    {"OnItsFirstLetter", "ab {|}cde fg", 4, 7},
    {"OnItsLastLetter", "ab cd{|}e fg", 4, 7},
    {"OnTheBlankBefore", "ab{|} cde", 4, 7},
    {"OnPunctuationBeforeAWord", "ab{|}, cde", 5, 8},
    {"AtTheStartOfTheLine", "{|}word rest", 1, 5},
    {"BeyondTheEndOfTheLine", "ab cde      {|}", 4, 7},
    {"BeyondAFullStop", "ab cde.      {|}", 8, 8},
    {"OnTrailingPunctuation", "ab cd{|},,", 8, 8},
    {"LineOfOneWord", "w{|}", 1, 2},
};

INSTANTIATE_TEST_SUITE_P(Words, MarkWordTest, ::testing::ValuesIn(kWords),
                         [](const auto& info) { return std::string(info.param.name); });

// The block on the line above must survive, so the command may not drop the old marks before it
// has found a word.
TEST_F(BlockMarkTest, MarkWordOnAnEmptyLineChangesNothing) {
  Put("a{[}b{]}c\n{|}");
  Run(CommandCode::MarkWord);
  EXPECT_EQ(Text(), "a{[}b{]}c\n{|}");
}

}  // namespace
}  // namespace pellomar
