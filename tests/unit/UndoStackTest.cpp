// The undo stack of deleted lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/TextFixture.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Undo.h"

namespace pellomar {
namespace {

using test::LineString;

// Lines built outside any text are pushed onto the stack, and the tests check which of them stay,
// in what order, and when their bytes return to the heap. The limit is applied by a push, not by
// assigning it, so the order of setting undo.limit and pushing matters in each case. A popped line
// has left the stack: the test either links it into the text or frees it.
struct UndoStackTest : test::TextStoreTest {
  UndoStackTest() { Start({"text"}); }
  // A line outside any text holding s.
  TextLine* Deleted(const std::string& s) {
    // The characters of a line start at index 1 of text(), so the copy skips byte 0.
    TextLine* line = NewLine(ed.text, static_cast<int>(s.size()));
    std::memcpy(line->text() + 1, s.data(), s.size());
    return line;
  }
  // The stack from the newest line, checking the links both ways.
  std::vector<std::string> Stack() {
    std::vector<std::string> lines;
    // Trails p by one node: null at the head, and after the loop the oldest line, which must be
    // the tail. On an empty stack both stay null.
    const TextLine* newer = nullptr;
    for (const TextLine* p = ed.text.undo.head; p != nullptr; newer = p, p = p->next()) {
      EXPECT_EQ(p->prev(), newer);
      lines.push_back(LineString(p));
    }
    EXPECT_EQ(newer, ed.text.undo.tail);
    EXPECT_EQ(static_cast<int>(lines.size()), ed.text.undo.count);
    return lines;
  }
  void PushAll(std::initializer_list<const char*> texts) {
    for (const char* s : texts) PushDeletedLine(ed.text, Deleted(s));
  }
};

TEST_F(UndoStackTest, TheLimitKeepsTheNewestLines) {
  ed.text.undo.limit = 3;
  // Taken before the lines are allocated, so the later difference is the cost of the lines still
  // held: three of one character, 24 bytes each.
  std::size_t before = ed.text.heap.FreeBytes();
  PushAll({"1", "2", "3", "4", "5"});
  EXPECT_EQ(Stack(), (std::vector<std::string>{"5", "4", "3"}));
  EXPECT_EQ(ed.text.heap.FreeBytes(), before - 3 * 24);  // the first two were freed
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(UndoStackTest, LoweringTheLimitTrimsOnlyTheStack) {
  ed.text.undo.limit = 3;
  PushAll({"a", "b", "c"});
  TextLine* back = PopDeletedLine(ed.text);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(LineString(back), "c");
  InsertLineAfter(ed.text, ed.text.CurrentWindow->topLine, back);  // undeleted into the text
  ed.text.undo.limit = 1;
  // The push frees a and b to meet the limit of 1, while c, now linked into the text, must
  // survive.
  PushAll({"d"});
  EXPECT_EQ(Stack(), (std::vector<std::string>{"d"}));
  EXPECT_EQ(Text(), (std::vector<std::string>{"text", "c"}));
  EXPECT_EQ(CheckTextStore(ed.text), "");
}

TEST_F(UndoStackTest, ASurplusWaitsForTheNextPush) {
  ed.text.undo.limit = 20;
  for (int i = 0; i < 10; ++i) PushDeletedLine(ed.text, Deleted(std::to_string(i)));
  ed.text.undo.limit = 2;
  EXPECT_EQ(ed.text.undo.count, 10);
  // One push removes the whole surplus: of eleven lines only the newest two stay.
  PushAll({"new"});
  EXPECT_EQ(Stack(), (std::vector<std::string>{"new", "9"}));
}

TEST_F(UndoStackTest, LimitZeroFreesAtOnceAndRefusesEarlierLines) {
  ed.text.undo.limit = 5;
  PushAll({"kept"});
  ed.text.undo.limit = 0;
  std::size_t before = ed.text.heap.FreeBytes();
  PushAll({"gone"});
  EXPECT_EQ(ed.text.heap.FreeBytes(), before);
  EXPECT_EQ(Stack(), (std::vector<std::string>{"kept"}));
  // With limit 0 a pop returns null though the earlier line is still linked and counted; raising
  // the limit makes it reachable again.
  EXPECT_EQ(PopDeletedLine(ed.text), nullptr);
  EXPECT_EQ(ed.text.undo.count, 1);
  ed.text.undo.limit = 1;
  TextLine* line = PopDeletedLine(ed.text);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(LineString(line), "kept");
  EXPECT_EQ(ed.text.undo.head, nullptr);
  EXPECT_EQ(ed.text.undo.tail, nullptr);
  EXPECT_EQ(PopDeletedLine(ed.text), nullptr);
  FreeLine(ed.text, line);
}

TEST_F(UndoStackTest, MarkersAreClearedShownOrHiddenAndFlagsOnReturn) {
  for (bool hidden : {false, true}) {
    ed.text.MarkersHidden = hidden;
    TextLine* line = Deleted("marked");
    ed.text.MarkerTable[4] = {line, 2};
    ed.text.MarkerTable[7] = {line, 5};
    ed.text.MarkerTable[0] = {ed.text.CurrentWindow->topLine, 1};
    // In the hidden round the line has markers but no MarkerFlag, so the push must clear the table
    // entries without relying on the flag.
    if (!hidden) line->SetFlags(MarkerFlag);
    line->SetFlags(BlockFlag);
    PushDeletedLine(ed.text, line);
    EXPECT_EQ(ed.text.MarkerTable[4].line, nullptr);
    EXPECT_EQ(ed.text.MarkerTable[7].line, nullptr);
    EXPECT_EQ(ed.text.MarkerTable[0].line, ed.text.CurrentWindow->topLine);
    TextLine* back = PopDeletedLine(ed.text);
    ASSERT_EQ(back, line);
    EXPECT_EQ(back->flags, 0);
    EXPECT_EQ(LineString(back), "marked");
    FreeLine(ed.text, back);
  }
}

TEST_F(UndoStackTest, PopWorksForEveryLimit) {
  for (int limit : {1, 2, 20, 1000, 32767}) {
    ed.text.undo.limit = limit;
    PushAll({"x", "y"});
    TextLine* line = PopDeletedLine(ed.text);
    ASSERT_NE(line, nullptr) << limit;
    EXPECT_EQ(LineString(line), "y");
    FreeLine(ed.text, line);
    line = PopDeletedLine(ed.text);
    if (limit == 1) {
      EXPECT_EQ(line, nullptr);  // the push of y freed x
    } else {
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(LineString(line), "x");
      FreeLine(ed.text, line);
    }
    // Both branches leave the stack empty, so the next limit starts from nothing.
    EXPECT_EQ(ed.text.undo.count, 0);
  }
}

}  // namespace
}  // namespace pellomar
