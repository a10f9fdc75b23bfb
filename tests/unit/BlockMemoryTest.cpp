// Block commands when memory or line length runs short: the reserves held
// while they run, a copy that stops part way, splits taken back without
// memory, joins that cannot be made. The reserve is back at 4000 after
// every command (checked by Run).
#include "BlockFixture.h"

namespace pellomar {
namespace {

using BlockMemoryTest = BlockFixture;

std::string Repeat(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

// Five block lines of 100 characters above the cursor line. Each copied
// line costs 120 bytes of heap and the split of the cursor line 24, all
// measured against a reserve of 5998 (held back as 6000).
const std::string kFiveLines = "{[}" + Repeat('a', 100) + "\n" + Repeat('b', 100) + "\n" +
                               Repeat('c', 100) + "\n" + Repeat('d', 100) + "\n" +
                               Repeat('e', 100) + "{]}\nxy{|}z";
const std::string kFivePlain = Repeat('a', 100) + "\n" + Repeat('b', 100) + "\n" +
                               Repeat('c', 100) + "\n" + Repeat('d', 100) + "\n" +
                               Repeat('e', 100) + "\n";

struct ShortCopyCase {
  const char* name;
  std::size_t freeBytes;
  std::string after;
  int boxes;
};

class CopyRunningShort : public BlockFixture,
                         public ::testing::WithParamInterface<ShortCopyCase> {};

TEST_P(CopyRunningShort, LeavesWhatWasCopied) {
  Put(kFiveLines);
  LeaveFree(GetParam().freeBytes);
  Run(CommandCode::CopyBlock);
  EXPECT_EQ(Text(), NormalText(GetParam().after));
  EXPECT_EQ(console.Answered(), GetParam().boxes);
}

const ShortCopyCase kShortCopies[] = {
    {"NoRoomToSplit", 6010, kFiveLines, 1},
    {"NoLineCopied", 6100, kFiveLines, 1},
    {"OneLineCopied", 6200, kFivePlain + "xy{[}{|}" + Repeat('a', 100) + "{]} z", 1},
    {"TwoLinesCopied", 6300,
     kFivePlain + "xy{[}{|}" + Repeat('a', 100) + "\n" + Repeat('b', 100) + "{]} z", 1},
    {"EveryLineCopied", 6700,
     kFivePlain + "xy{[}{|}" + Repeat('a', 100) + "\n" + Repeat('b', 100) + "\n" +
         Repeat('c', 100) + "\n" + Repeat('d', 100) + "\n" + Repeat('e', 100) + "{]}z",
     0},
};

INSTANTIATE_TEST_SUITE_P(Reserve, CopyRunningShort, ::testing::ValuesIn(kShortCopies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockMemoryTest, NothingCopiedLeavesTheCursorLineWhole) {
  Put(kFiveLines, true);
  int lines = 0;
  for (TextLine* p = FirstLineOf(W()->topLine); p != nullptr; p = p->next()) ++lines;
  LeaveFree(6100);
  Run(CommandCode::CopyBlock);
  int after = 0;
  for (TextLine* p = FirstLineOf(W()->topLine); p != nullptr; p = p->next()) ++after;
  EXPECT_EQ(after, lines);
  EXPECT_EQ(Text(), NormalText(kFiveLines));
}

// A block whose begin line has an exact buffer of 20 cells and whose end
// line holds 50 characters: splitting the end line costs 72 bytes, the begin
// line 40, and joining either back by growing it would cost 24 or 56.
const std::string kExactBlock = "01{[}23456789abcdefghij\nA{]}" + Repeat('B', 49) + "\nxy{|}z";

TEST_F(BlockMemoryTest, DeleteWhoseSecondSplitFailsChangesNothing) {
  Put(kExactBlock, true);
  // Held back for 2002: 2016. The first split fits; the second does not, and
  // neither would growing the begin line to take its text back.
  LeaveFree(2070);
  Run(CommandCode::DeleteBlock);
  EXPECT_EQ(Text(), NormalText(kExactBlock));
  EXPECT_EQ(console.Answered(), 1);
  EXPECT_EQ(ed.text.undo.count, 0);
  EXPECT_FALSE(W()->modified);
}

TEST_F(BlockMemoryTest, MoveWhoseSecondSplitFailsChangesNothing) {
  Put(kExactBlock, true);
  // A second window on the text with its cursor in the block stays put.
  EditWindow* other = AddWindow();
  Share(other, W());
  other->cursorCol = 9;
  // Held back for 4: 16. The end line splits; the begin line does not.
  LeaveFree(100);
  Run(CommandCode::MoveBlock);
  EXPECT_EQ(Text(), NormalText(kExactBlock));
  EXPECT_EQ(console.Answered(), 1);
  EXPECT_FALSE(W()->modified);
  EXPECT_FALSE(other->modified);
  EXPECT_EQ(other->cursorCol, 9);
}

TEST_F(BlockMemoryTest, MoveWorksWhereACopyHasNoRoom) {
  Put(kExactBlock, true);
  LeaveFree(1000);
  Run(CommandCode::CopyBlock);
  EXPECT_EQ(console.Answered(), 1);
  EXPECT_EQ(Text(), NormalText(kExactBlock));
  Run(CommandCode::MoveBlock);
  EXPECT_EQ(console.Answered(), 1);
  EXPECT_EQ(Text(), NormalText("01" + Repeat('B', 49) + "\nxy{[}{|}23456789abcdefghij\nA{]}z"));
}

TEST_F(BlockMemoryTest, DeleteOverLinesWorksBelowTheNormalReserve) {
  Put("ab{[}cd\nef{]}gh");
  LeaveFree(2100);
  Run(CommandCode::DeleteBlock);
  EXPECT_EQ(console.Answered(), 0);
  EXPECT_EQ(Text(), "{|}abgh");
}

struct InLineCase {
  const char* name;
  CommandCode command;
  std::string before;
  std::size_t freeBytes;
  std::string after;
  int boxes;
};

class InLineGrowth : public BlockFixture, public ::testing::WithParamInterface<InLineCase> {};

TEST_P(InLineGrowth, GrowsOrChangesNothing) {
  Put(GetParam().before, true);
  LeaveFree(GetParam().freeBytes);
  Run(GetParam().command);
  EXPECT_EQ(Text(), NormalText(GetParam().after));
  EXPECT_EQ(console.Answered(), GetParam().boxes);
}

const InLineCase kInLine[] = {
    // Growing the 4-cell line to 8 takes 16 bytes; 4016 are held for 4000.
    {"CopyWithoutRoom", CommandCode::CopyBlock, "a{[}bc{]}d{|}", 4020, "a{[}bc{]}d{|}", 1},
    {"CopyWithRoom", CommandCode::CopyBlock, "a{[}bc{]}d{|}", 4040, "abcd{[}{|}bc{]}", 0},
    // Moving to column 8 grows the line to 9 (16 bytes); 16 are held for 4.
    {"MoveWithoutRoom", CommandCode::MoveBlock, "a{[}bc{]}d   {|}", 24, "a{[}bc{]}d   {|}", 1},
    {"MoveWithRoom", CommandCode::MoveBlock, "a{[}bc{]}d   {|}", 40, "ad   {[}{|}bc{]}", 0},
};

INSTANTIATE_TEST_SUITE_P(Reserve, InLineGrowth, ::testing::ValuesIn(kInLine),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockMemoryTest, InLineCopyPastTheLongestLineIsRefused) {
  const std::string before = "{[}" + Repeat('x', 20) + "{]}" + Repeat('y', 970) + "{|}";
  Put(before);
  Run(CommandCode::CopyBlock);
  EXPECT_EQ(Text(), NormalText(before));
  EXPECT_EQ(console.Answered(), 1);
}

TEST_F(BlockMemoryTest, ShortLineInAWideBufferTakesAnInLineCopy) {
  Put("a{[}bc{]}d{|}");
  ASSERT_TRUE(GrowLine(ed.text, W()->curLine, MaxLineCells));
  ASSERT_EQ(W()->curLine->capacity, MaxLineCells);
  Run(CommandCode::CopyBlock);
  EXPECT_EQ(Text(), "abcd{[}{|}bc{]}");
  EXPECT_EQ(console.Answered(), 0);
}

TEST_F(BlockMemoryTest, CopyWhoseJoinIsTooLongKeepsTheLinesApart) {
  Put("{[}" + Repeat('p', 600) + "\n{]}tail\n" + Repeat('q', 500) + "{|}");
  Run(CommandCode::CopyBlock);
  EXPECT_EQ(console.Answered(), 1);
  EXPECT_EQ(Text(), NormalText(Repeat('p', 600) + "\ntail\n" + Repeat('q', 500) + "\n{[}{|}" +
                               Repeat('p', 600) + "\n{]}"));
}

TEST_F(BlockMemoryTest, MoveWhoseJoinIsTooLongKeepsTheLinesApart) {
  Put("{[}" + Repeat('p', 600) + "\n{]}tail\n" + Repeat('q', 500) + "{|}");
  Run(CommandCode::MoveBlock);
  EXPECT_EQ(console.Answered(), 1);
  EXPECT_EQ(Text(),
            NormalText("tail\n" + Repeat('q', 500) + "\n{[}{|}" + Repeat('p', 600) + "\n{]}"));
}

TEST_F(BlockMemoryTest, MoveToItsEndLineWhoseJoinsAreTooLong) {
  // The text between block and cursor, followed by the block's first piece,
  // cannot follow the line before the block.
  Put(Repeat('a', 500) + "{[}b\n{]}" + Repeat('c', 600) + "{|}d");
  Run(CommandCode::MoveBlock);
  EXPECT_EQ(console.Answered(), 1);
  EXPECT_EQ(Text(), NormalText(Repeat('a', 500) + "\n" + Repeat('c', 600) + "{[}{|}b\n{]}d"));
}

}  // namespace
}  // namespace pellomar
