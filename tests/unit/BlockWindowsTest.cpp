// Block commands over several windows: blocks taken from another window's
// text, windows on a text whose block moves or goes, and the undo stack.
#include "BlockFixture.h"
#include "text/Undo.h"

namespace pellomar {
namespace {

// Runs the block commands over two windows, which hold a text each or, after Share, two views of
// one text. A test lays out its texts with Put, where braces mark the ends of the block, the
// cursor and numbered markers, runs the command in CurrentWindow and compares what Text gives back
// in the same notation. Both windows exist before a text is put, so the tests can use top and
// bottom from the start. Beside the texts they check the modified flags, the undo stack and the
// places where other views end up.
struct BlockWindowsTest : BlockFixture {
  EditWindow* top = nullptr;
  EditWindow* bottom = nullptr;
  BlockWindowsTest() {
    top = W();
    bottom = AddWindow();
  }
};

TEST_F(BlockWindowsTest, MoveFromAnotherTextMarksThatTextModified) {
  Put(top, "one\na{[}b{|}c\nde{]}f\nlast");
  Put(bottom, "x{|}y");
  ed.text.CurrentWindow = bottom;
  Run(CommandCode::MoveBlock);
  EXPECT_EQ(Text(bottom), "x{[}{|}bc\nde{]}y");
  // The top window's cursor stood in the block: it waits at the block's old
  // place.
  EXPECT_EQ(Text(top), "one\na{|}f\nlast");
  EXPECT_TRUE(top->modified);
  EXPECT_TRUE(bottom->modified);
  EXPECT_EQ(ed.text.CurrentWindow, bottom);
  EXPECT_FALSE(ed.text.BlockHidden);
}

TEST_F(BlockWindowsTest, MoveOfOneLineFromAnotherText) {
  Put(top, "a{[}bc{]}d{|}");
  Put(bottom, "x{|}y");
  ed.text.CurrentWindow = bottom;
  Run(CommandCode::MoveBlock);
  EXPECT_EQ(Text(bottom), "x{[}{|}bc{]}y");
  EXPECT_EQ(Text(top), "a{|}d");
  EXPECT_TRUE(top->modified);
}

TEST_F(BlockWindowsTest, CopyFromAnotherTextLeavesItAlone) {
  Put(top, "a{[}bc\nde{]}f{|}");
  Put(bottom, "x{|}y");
  ed.text.CurrentWindow = bottom;
  Run(CommandCode::CopyBlock);
  EXPECT_EQ(Text(bottom), "x{[}{|}bc\nde{]}y");
  EXPECT_EQ(Text(top), "abc\ndef{|}");
  EXPECT_FALSE(top->modified);
  EXPECT_TRUE(bottom->modified);
}

TEST_F(BlockWindowsTest, DeleteInAnotherTextLeavesTheCursorHere) {
  Put(top, "a{[}bc\nde{]}f");
  Put(bottom, "x\nx{|}y");
  ed.text.CurrentWindow = bottom;
  Run(CommandCode::DeleteBlock);
  EXPECT_EQ(Text(top), "{|}af");
  EXPECT_EQ(Text(bottom), "x\nx{|}y");
  EXPECT_TRUE(top->modified);
  EXPECT_FALSE(bottom->modified);
  EXPECT_EQ(ed.text.CurrentWindow, bottom);
}

TEST_F(BlockWindowsTest, ViewsOfTheTextInsideAMovedBlockGoToItsBegin) {
  // The bottom window shares the text and looks at the block's middle.
  Put(top, "{|}head\nb{[}1\n2\n3\n4{]}5\ntail");
  Share(bottom, top);
  TextLine* third = FirstLineOf(top->topLine)->next()->next();
  // The lines are head, b1, 2, 3, 45 and tail, so this view has 2 on top and its cursor on 3, both
  // lines that the move takes away.
  bottom->topLine = third;
  bottom->curLine = third->next();
  bottom->cursorRow = 2;
  bottom->cursorCol = 1;
  Run(CommandCode::MoveBlock);
  EXPECT_EQ(Text(top), "{[}{|}1\n2\n3\n4{]}head\nb5\ntail");
  // Four lines on from the block's begin, past 1, 2, 3 and 4head, is b5, the line where the old
  // block was closed up.
  EXPECT_EQ(bottom->curLine, ed.text.Block.begin.line->next()->next()->next()->next());
  EXPECT_EQ(bottom->cursorCol, 2);  // the block's old begin column
  EXPECT_EQ(bottom->topLine, bottom->curLine);
}

TEST_F(BlockWindowsTest, ViewsOfTheTextInsideADeletedBlockGoToItsBegin) {
  Put(top, "{|}head\nb{[}1\n2\n3\n4{]}5\ntail");
  Share(bottom, top);
  TextLine* fourth = FirstLineOf(top->topLine)->next()->next()->next();
  bottom->topLine = fourth;
  bottom->curLine = fourth->next();
  bottom->cursorRow = 2;
  // The cursor is on the block's last line, 45, at column 7, beyond the end column 2; it still has
  // to land at the begin's column 2 in b5.
  bottom->cursorCol = 7;
  ed.text.CurrentWindow = bottom;
  Run(CommandCode::DeleteBlock);
  EXPECT_EQ(Text(top), "{|}head\nb5\ntail");
  EXPECT_EQ(Text(bottom), "head\nb{|}5\ntail");
  // The stack gets one piece for each line the block touches, the partly covered first and last
  // lines included: 1, 2, 3 and 4.
  EXPECT_EQ(ed.text.undo.count, 4);
}

TEST_F(BlockWindowsTest, MoveIntoASharedTextFitsTheOtherViews) {
  Put(top, "x{[}1\n2\n3{]}y\nz\nw{|}");
  Share(bottom, top);
  TextLine* last = FirstLineOf(top->topLine)->next()->next()->next()->next();
  bottom->curLine = last;
  // The cursor is on w, the fifth line. Taking out a block over three lines leaves two lines fewer
  // above w, so its row must drop from 5 to 3 with it.
  bottom->cursorRow = 5;
  Run(CommandCode::MoveBlock);
  EXPECT_EQ(Text(top), "xy\nz\nw{[}{|}1\n2\n3{]}");
  EXPECT_EQ(bottom->curLine, FirstLineOf(top->topLine)->next()->next());
  EXPECT_EQ(bottom->cursorRow, 3);
}

TEST_F(BlockWindowsTest, DeletedLinesComeBackInTheirOrder) {
  Put(top, "{|}ab{[}cdef\nline2\nline3\nw{]}xyz");
  Run(CommandCode::DeleteBlock);
  EXPECT_EQ(Text(top), "{|}abxyz");
  EXPECT_EQ(ed.text.undo.count, 4);
  std::vector<std::string> popped;
  for (TextLine* p = ed.text.undo.head; p != nullptr; p = p->next()) {
    std::string s;
    for (int c = 1; c <= LineLength(p); ++c) s.push_back(static_cast<char>(p->text()[c]));
    popped.push_back(s);
  }
  // The head is the piece pushed last, so the pieces stand from the bottom of the block up, and
  // taking them off one by one gives the lower lines first.
  EXPECT_EQ(popped, (std::vector<std::string>{"w", "line3", "line2", "cdef"}));
  EXPECT_EQ(ed.text.Block.end.line, nullptr);
  EXPECT_EQ(ed.text.Block.begin.line, top->curLine);
  EXPECT_EQ(ed.text.Block.begin.col, 3);
  EXPECT_TRUE(ed.text.BlockHidden);
  EXPECT_TRUE(top->modified);
}

TEST_F(BlockWindowsTest, DeleteBeyondTheUndoLimitFreesTheOldestPieces) {
  // The block makes five pieces, of which two may stay. With the limit at 0 further down, the
  // delete must still close the text to ab.
  ed.text.undo.limit = 2;
  Put(top, "a{[}1\n2\n3\n4\n5{]}b");
  Run(CommandCode::DeleteBlock);
  EXPECT_EQ(Text(top), "{|}ab");
  EXPECT_EQ(ed.text.undo.count, 2);
  ed.text.undo.limit = 0;
  Put(top, "a{[}1\n2\n3{]}b");
  Run(CommandCode::DeleteBlock);
  EXPECT_EQ(Text(top), "{|}ab");
}

TEST_F(BlockWindowsTest, MarkersOnMovedLinesGoWithThem) {
  // Markers 0 and 1 lie inside the block and go to the bottom text; marker 2 lies behind it and
  // stays after the d, now on the joined line.
  Put(top, "a{[}b{0}\n{1}c{]}d{2}");
  Put(bottom, "x{|}y");
  ed.text.CurrentWindow = bottom;
  Run(CommandCode::MoveBlock);
  EXPECT_EQ(Text(bottom), "x{[}{|}b{0}\n{1}c{]}y");
  EXPECT_EQ(Text(top), "{|}ad{2}");
}

TEST_F(BlockWindowsTest, FreeingTheTextOfTheBlockLeavesNothingToCopy) {
  Put(top, "a{[}bc{]}d");
  Put(bottom, "x{|}y");
  // The new text replaces the one that held the block, so neither command below has a block to
  // work on.
  Put(top, "new");
  ed.text.CurrentWindow = bottom;
  Run(CommandCode::CopyBlock);
  Run(CommandCode::MoveBlock);
  EXPECT_EQ(Text(bottom), "x{|}y");
}

}  // namespace
}  // namespace pellomar
