// Line storage: buffer sizes, new and grown lines, the memory reserve,
// freeing texts and the free-memory report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/WindowCommands.h"
#include "support/TextFixture.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar {
namespace {

using test::BuildText;
using test::LineAt;
using test::LineString;
using test::ReadText;

// Checks what lines cost in the heap, what they hold after being made, grown or freed, and what a
// refused request leaves behind. The tests call the storage functions on ed.text, whose
// ExactLineBuffers setting chooses between exact and stepped buffer sizes and whose refusal field
// keeps the reason of a failed call until TakeRefusal fetches it. Comparing the heap's free bytes
// before and after shows whether anything leaked. The later tests first fill a small heap down to
// its reserve, then try what is still allowed there.
struct LineStorageTest : test::TextStoreTest {};

struct SizeCase {
  int n;
  bool exact;
  int size;
};

// A buffer holds column 0 as well, so n columns need n + 1 bytes. An exact buffer has just that;
// otherwise the size goes up to the next multiple of 8: n = 7 needs 8 bytes and gets 8, n = 8
// needs 9 and gets 16.
TEST_F(LineStorageTest, BufferSizes) {
  const SizeCase cases[] = {{0, false, 8},   {1, false, 8},      {7, false, 8},      {8, false, 16},
                            {15, false, 16}, {998, false, 1000}, {999, false, 1000}, {0, true, 1},
                            {5, true, 6},    {999, true, 1000}};
  for (const SizeCase& c : cases) {
    ed.text.ExactLineBuffers = c.exact;
    EXPECT_EQ(BufferSize(ed.text, c.n), c.size) << "n " << c.n << (c.exact ? " exact" : "");
  }
}

// The capacity is the buffer size less column 0, so it can exceed what was asked: n = 8 gives 16
// bytes and capacity 15, while an exact n = 5 gives 6 bytes and capacity 5.
TEST_F(LineStorageTest, NewLineCapacityBlanksAndFlags) {
  struct Case {
    int n;
    bool exact;
    int capacity;
  };
  for (Case c : {Case{0, false, 7}, Case{7, false, 7}, Case{8, false, 15}, Case{999, false, 999},
                 Case{5, true, 5}, Case{998, true, 998}}) {
    ed.text.ExactLineBuffers = c.exact;
    TextLine* line = NewLine(ed.text, c.n);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->capacity, c.capacity) << "n " << c.n;
    EXPECT_EQ(line->flags, 0);
    EXPECT_EQ(line->next(), nullptr);
    EXPECT_EQ(line->prev(), nullptr);
    // The loop includes column 0 and the capacity itself, which are both inside the buffer. Blanks
    // at the end do not count as text, so the length of such a line is 0.
    for (int col = 0; col <= line->capacity; ++col) ASSERT_EQ(line->text()[col], BlankChar);
    EXPECT_EQ(LineLength(line), 0);
    FreeLine(ed.text, line);
  }
  EXPECT_EQ(ed.text.refusal, Refusal::None);
}

TEST_F(LineStorageTest, ALineOfAThousandIsTooLong) {
  std::size_t before = ed.text.heap.FreeBytes();
  EXPECT_EQ(NewLine(ed.text, 1000), nullptr);
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::LineTooLong);
  // A line needs a record and a buffer; unchanged free bytes show that the refusal left neither of
  // them allocated.
  EXPECT_EQ(ed.text.heap.FreeBytes(), before);
}

TEST_F(LineStorageTest, GrowStepsAndKeepsCellsAndFlags) {
  TextLine* line = BuildText(ed, {"abcdef"});  // capacity 7
  ASSERT_EQ(line->capacity, 7);
  line->SetFlags(MarkerFlag | BlockFlag);
  // The address is kept to tell a call that does nothing from one that moves the text: the
  // capacity alone cannot, since growing to 7 gives 7 again.
  uint8_t* buffer = line->text();
  EXPECT_TRUE(GrowLine(ed.text, line, 6));  // capacity - 1: nothing happens
  EXPECT_EQ(line->text(), buffer);
  EXPECT_EQ(line->capacity, 7);
  EXPECT_TRUE(GrowLine(ed.text, line, 7));  // n = capacity grows, here to the same size
  EXPECT_EQ(line->capacity, 7);
  EXPECT_EQ(LineString(line), "abcdef");
  EXPECT_TRUE(GrowLine(ed.text, line, 8));
  EXPECT_EQ(line->capacity, 15);
  EXPECT_EQ(LineString(line), "abcdef");
  EXPECT_EQ(line->flags, MarkerFlag | BlockFlag);
  // The text fills columns 1 to 6. Cells after it must be blank up to the new capacity, or
  // leftover bytes would count as part of the line.
  for (int col = 7; col <= 15; ++col) EXPECT_EQ(line->text()[col], BlankChar) << col;
  EXPECT_TRUE(GrowLine(ed.text, line, 999));
  EXPECT_EQ(line->capacity, 999);
  EXPECT_EQ(LineString(line), "abcdef");
  EXPECT_EQ(ed.text.refusal, Refusal::None);
  EXPECT_FALSE(GrowLine(ed.text, line, 1000));
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::LineTooLong);
  EXPECT_EQ(line->capacity, 999);
  FreeLine(ed.text, line);
}

// The setting at the time of growth decides, not the one the line was made under: 12 gives 13
// bytes and capacity 12, where a stepped size would have given 16 bytes and capacity 15.
TEST_F(LineStorageTest, ExactGrowthGivesTheExactSize) {
  TextLine* line = BuildText(ed, {"abc"});
  ed.text.ExactLineBuffers = true;
  ASSERT_TRUE(GrowLine(ed.text, line, 12));
  EXPECT_EQ(line->capacity, 12);
  EXPECT_EQ(LineString(line), "abc");
  FreeLine(ed.text, line);
}

// A line that grows takes the hole of a close size another line left,
// whole: what it does not need is its room, which it grows into the next
// time; the capacities are those of the buffer sizes, and freeing gives
// every byte back.
TEST_F(LineStorageTest, AGrowingLineTakesAHoleOfACloseSizeAndGrowsInItsRest) {
  const std::size_t before = ed.text.heap.FreeBytes();
  TextLine* wide = NewLine(ed.text, 20);  // a 24-byte buffer
  TextLine* keep = NewLine(ed.text, 1);   // keeps the hole off the heap's top
  uint8_t* hole = wide->text();
  FreeLine(ed.text, wide);
  TextLine* line = BuildText(ed, {"abcdef"});  // capacity 7, no room
  // With room of its own the line might grow where it is and never look for the hole.
  ASSERT_EQ(BufferRoom(line), 0u);
  ASSERT_TRUE(GrowLine(ed.text, line, 10));  // 16 bytes asked
  EXPECT_EQ(line->text(), hole);
  EXPECT_EQ(line->capacity, 15);
  EXPECT_EQ(BufferRoom(line), 8u);
  // The room already counts as used, so growing into it must not change this figure. The hole of
  // 24 bytes was taken for a request of 16, and the 8 left over are just what capacity 23 needs.
  const std::size_t used = ed.text.heap.Used();
  ASSERT_TRUE(GrowLine(ed.text, line, 16));  // 24 bytes: the room holds them
  EXPECT_EQ(line->text(), hole);
  EXPECT_EQ(line->capacity, 23);
  EXPECT_EQ(BufferRoom(line), 0u);
  EXPECT_EQ(ed.text.heap.Used(), used);
  EXPECT_EQ(LineString(line), "abcdef");
  for (int col = 7; col <= 23; ++col) EXPECT_EQ(line->text()[col], BlankChar) << col;
  FreeLine(ed.text, line);
  FreeLine(ed.text, keep);
  // This holds only if the line gave back its first buffer of 8 bytes when it moved.
  EXPECT_EQ(ed.text.heap.FreeBytes(), before);
}

TEST_F(LineStorageTest, FreeingGivesEveryByteBack) {
  std::size_t before = ed.text.heap.FreeBytes();
  ed.text.ExactLineBuffers = true;
  TextLine* a = NewLine(ed.text, 5);
  ed.text.ExactLineBuffers = false;
  TextLine* b = NewLine(ed.text, 100);
  // The buffer being replaced was made exact, with 6 bytes, while the setting now is stepped. What
  // is given back must be the size the line really has; working it out from the current setting
  // would give 8.
  ASSERT_TRUE(GrowLine(ed.text, a, 40));
  // Each line costs a record of 16 bytes; the grown line's buffer is 48 bytes (41 rounded up) and
  // the other's 104 (101 rounded up).
  EXPECT_EQ(ed.text.heap.FreeBytes(), before - 16 - 48 - 16 - 104);
  FreeLine(ed.text, a);
  FreeLine(ed.text, b);
  EXPECT_EQ(ed.text.heap.FreeBytes(), before);
}

TEST_F(LineStorageTest, LinesAsReadHoldTheirBytesAndCostTheirExactSize) {
  // Exact buffers of every length: the record, then the buffer rounded to
  // two bytes (four at least), one after the other without gaps.
  struct Case {
    std::string text;
    std::size_t bytes;  // record and buffer
  };
  const Case cases[] = {{"", 16 + 4},
                        {"a", 16 + 4},
                        {"ab", 16 + 4},
                        {"abc", 16 + 6},
                        {"abcd", 16 + 6},
                        {"abcde", 16 + 8},
                        {std::string(997, 'x'), 16 + 1000},
                        {std::string(998, 'y'), 16 + 1000}};
  ed.text.ExactLineBuffers = true;
  std::vector<TextLine*> lines;
  for (const Case& c : cases) {
    std::size_t before = ed.text.heap.FreeBytes();
    auto length = static_cast<int>(c.text.size());
    // The capacity asked for is one more than the text, which leaves a blank column after the last
    // character. For "abc" that is 4 columns, 5 bytes with column 0, and 6 once rounded to two;
    // the empty text needs 2 bytes and is raised to 4.
    TextLine* line = NewLineHolding(ed.text, length + 1,
                                    reinterpret_cast<const uint8_t*>(c.text.data()), length);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(before - ed.text.heap.FreeBytes(), c.bytes) << c.text.size();
    EXPECT_EQ(line->capacity, length + 1);
    EXPECT_EQ(LineString(line), c.text);
    EXPECT_EQ(line->text()[0], BlankChar);
    EXPECT_EQ(line->text()[length + 1], BlankChar);
    EXPECT_EQ(line->flags, 0);
    if (!lines.empty()) InsertLineAfter(ed.text, lines.back(), line);
    lines.push_back(line);
  }
  // Links over distances of any whole number of granules both ways.
  TextLine* line = lines.front();
  for (const Case& c : cases) {
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(LineString(line), c.text);
    line = line->next();
  }
  EXPECT_EQ(line, nullptr);
  EXPECT_EQ(lines.back()->prev(), lines[lines.size() - 2]);
  EXPECT_EQ(CheckTextStore(ed.text), "");
  for (TextLine* each : lines) FreeLine(ed.text, each);
}

TEST_F(LineStorageTest, AFreedLineIsReplacedInItsOwnHoles) {
  ed.text.ExactLineBuffers = true;
  TextLine* a = NewLine(ed.text, 5);  // 16 + 6 bytes
  // This second line stays allocated so that the holes of the first do not join the free space at
  // the heap's top, where the high-water mark would prove less.
  TextLine* b = NewLine(ed.text, 5);
  uint8_t* buffer = a->text();
  std::size_t freeBefore = ed.text.heap.FreeBytes();
  std::size_t highWater = ed.text.heap.HighWater();
  FreeLine(ed.text, a);
  TextLine* c = NewLineHolding(ed.text, 5, reinterpret_cast<const uint8_t*>("abcd"), 4);
  EXPECT_EQ(c, a);
  EXPECT_EQ(c->text(), buffer);
  EXPECT_EQ(LineString(c), "abcd");
  EXPECT_EQ(ed.text.heap.FreeBytes(), freeBefore);
  EXPECT_EQ(ed.text.heap.HighWater(), highWater);
  FreeLine(ed.text, b);
  FreeLine(ed.text, c);
}

TEST_F(LineStorageTest, FreeMemoryReport) {
  EXPECT_EQ(FreeMemoryReport(ed.text),
            " " + std::to_string(ed.text.heap.FreeBytes()) + " RAM bytes free ");
}

TEST_F(LineStorageTest, StartUpMakesTheScratchLine) {
  ASSERT_NE(ed.text.SavedLine, nullptr);
  // This is the largest capacity a line gets under the default limit, so a line of full length
  // fits the scratch line without growing it.
  EXPECT_EQ(ed.text.SavedLine->capacity, 999);
  EXPECT_EQ(ed.text.SavedLineCol, 1);
  EXPECT_FALSE(ed.text.ExactLineBuffers);
}

TEST_F(LineStorageTest, FreeTextDropsTheBlockAndTheMarkersOnIt) {
  EditWindow* w = Start({"one", "two", "three"});
  TextLine* other = BuildText(ed, {"elsewhere", "more"});
  // The block starts in the text being freed and ends in another one. Both ends must go, since a
  // block with one end has nothing to show, and it must be hidden as well.
  ed.text.Block.begin = {LineAt(w->topLine, 2), 2};
  ed.text.Block.end = {LineAt(other, 2), 3};  // the end in another text
  ed.text.BlockHidden = false;
  ed.text.MarkerTable[1] = {LineAt(w->topLine, 3), 1};
  ed.text.MarkerTable[2] = {other, 4};
  ed.text.PreviousPosition = {LineAt(w->topLine, 1), 1};
  w->curLine = LineAt(w->topLine, 3);
  FreeText(ed.text, w);
  EXPECT_EQ(w->topLine, nullptr);
  EXPECT_EQ(ed.text.Block.begin.line, nullptr);
  EXPECT_EQ(ed.text.Block.end.line, nullptr);
  EXPECT_TRUE(ed.text.BlockHidden);
  EXPECT_EQ(ed.text.MarkerTable[1].line, nullptr);
  EXPECT_EQ(ed.text.MarkerTable[2].line, other);  // a marker in another text stays
  EXPECT_EQ(ed.text.PreviousPosition.line, nullptr);
  EXPECT_EQ(ReadText(other), (std::vector<std::string>{"elsewhere", "more"}));
}

// A heap of 64 KiB filled to within the memory reserve.
struct TinyHeapTest : test::TextStoreTest {
  TinyHeapTest() : TextStoreTest(64 * 1024) {}
  // Lines of 999 characters until the reserve is reached, then small ones.
  void Fill() {
    // 1016 is what such a line costs: a record of 16 bytes and a buffer of 1000. The second loop
    // asks for 24, the record and the smallest stepped buffer, so afterwards not even an empty
    // line fits above the reserve.
    while (MemoryCheck(ed.text, 1016, static_cast<std::size_t>(ed.text.MemoryReserve))) {
      big.push_back(NewLine(ed.text, 999));
    }
    while (MemoryCheck(ed.text, 24, static_cast<std::size_t>(ed.text.MemoryReserve))) {
      small.push_back(NewLine(ed.text, 0));
    }
    // Both loops end on a check that said no, so this also shows that MemoryCheck only answers and
    // records no refusal.
    ASSERT_EQ(ed.text.refusal, Refusal::None);
    // With three big lines at least, big[1] has a line before and after it, and freeing it leaves
    // a hole that stands alone.
    ASSERT_GE(big.size(), 3u);
  }
  std::vector<TextLine*> big, small;
};

TEST_F(TinyHeapTest, ShortageIsReportedAndNothingIsTaken) {
  Fill();
  std::size_t before = ed.text.heap.FreeBytes();
  EXPECT_GT(before, static_cast<std::size_t>(ed.text.MemoryReserve));  // the reserve is still there
  EXPECT_EQ(NewLine(ed.text, 0), nullptr);
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::NoMemory);
  EXPECT_EQ(ed.text.heap.FreeBytes(), before);
  // Without the reserve the same line fits.
  ed.text.MemoryReserve = 0;
  TextLine* line = NewLine(ed.text, 0);
  EXPECT_NE(line, nullptr);
  EXPECT_EQ(ed.text.refusal, Refusal::None);
}

TEST_F(TinyHeapTest, RefusedGrowthLeavesTheLineAsItWas) {
  Fill();
  TextLine* line = small.back();
  // The x at column 3 makes the text two blanks and an x, so a lost or moved buffer would show.
  // The old buffer may be given up only once the new one has been obtained.
  line->text()[3] = 'x';
  line->SetFlags(BlockFlag);
  uint8_t* buffer = line->text();
  EXPECT_FALSE(GrowLine(ed.text, line, 500));
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::NoMemory);
  EXPECT_EQ(line->text(), buffer);
  EXPECT_EQ(line->capacity, 7);
  EXPECT_EQ(line->flags, BlockFlag);
  EXPECT_EQ(LineString(line), "  x");
}

TEST_F(TinyHeapTest, AFreedHoleLargerThanTheRequestIsUsedDespiteTheReserve) {
  Fill();
  // Shows first that the reserve forbids this request, so that its success further down can come
  // only from the freed hole.
  ASSERT_EQ(NewLine(ed.text, 500), nullptr);
  EXPECT_EQ(TakeRefusal(ed.text), Refusal::NoMemory);
  TextLine* freed = big[1];
  FreeLine(ed.text, freed);  // a hole of 1000 bytes below the heap pointer
  TextLine* line = NewLine(ed.text, 500);
  EXPECT_NE(line, nullptr);
  EXPECT_EQ(ed.text.refusal, Refusal::None);
  // The line before took a buffer of 504 bytes, which leaves enough of the hole for the 304 that a
  // growth to 300 needs.
  ASSERT_TRUE(GrowLine(ed.text, small.front(), 300));  // growth may use a hole too
  EXPECT_EQ(ed.text.refusal, Refusal::None);
}

}  // namespace
}  // namespace pellomar
