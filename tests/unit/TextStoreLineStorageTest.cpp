// Line storage: buffer sizes, new and grown lines, the memory reserve,
// freeing texts and the free-memory report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

struct LineStorageTest : test::TextStoreTest {};

struct SizeCase {
  int n;
  bool exact;
  int size;
};

TEST_F(LineStorageTest, BufferSizes) {
  const SizeCase cases[] = {{0, false, 8},   {1, false, 8},      {7, false, 8},      {8, false, 16},
                            {15, false, 16}, {998, false, 1000}, {999, false, 1000}, {0, true, 1},
                            {5, true, 6},    {999, true, 1000}};
  for (const SizeCase& c : cases) {
    ed.ExactLineBuffers = c.exact;
    EXPECT_EQ(BufferSize(ed, c.n), c.size) << "n " << c.n << (c.exact ? " exact" : "");
  }
}

TEST_F(LineStorageTest, NewLineCapacityBlanksAndFlags) {
  struct Case {
    int n;
    bool exact;
    int capacity;
  };
  for (Case c : {Case{0, false, 7}, Case{7, false, 7}, Case{8, false, 15}, Case{999, false, 999},
                 Case{5, true, 5}, Case{998, true, 998}}) {
    ed.ExactLineBuffers = c.exact;
    TextLine* line = NewLine(ed, c.n);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->capacity, c.capacity) << "n " << c.n;
    EXPECT_EQ(line->flags, 0);
    EXPECT_EQ(line->next(), nullptr);
    EXPECT_EQ(line->prev(), nullptr);
    for (int col = 0; col <= line->capacity; ++col) ASSERT_EQ(line->text()[col], BlankChar);
    EXPECT_EQ(LineLength(line), 0);
    FreeLine(ed, line);
  }
  EXPECT_FALSE(ed.ErrorShown);
}

TEST_F(LineStorageTest, ALineOfAThousandIsTooLong) {
  std::size_t before = ed.heap.FreeBytes();
  ExpectErrorBox();
  EXPECT_EQ(NewLine(ed, 1000), nullptr);
  EXPECT_TRUE(ed.ErrorShown);
  EXPECT_EQ(console.PendingKeys(), 0u);  // the box waited for the Esc
  EXPECT_EQ(ed.heap.FreeBytes(), before);
}

TEST_F(LineStorageTest, GrowStepsAndKeepsCellsAndFlags) {
  TextLine* line = BuildText(ed, {"abcdef"});  // capacity 7
  ASSERT_EQ(line->capacity, 7);
  line->SetFlags(MarkerFlag | BlockFlag);
  uint8_t* buffer = line->text();
  EXPECT_TRUE(GrowLine(ed, line, 6));  // capacity - 1: nothing happens
  EXPECT_EQ(line->text(), buffer);
  EXPECT_EQ(line->capacity, 7);
  EXPECT_TRUE(GrowLine(ed, line, 7));  // n = capacity reallocates, here to the same size
  EXPECT_NE(line->text(), buffer);
  EXPECT_EQ(line->capacity, 7);
  EXPECT_EQ(LineString(line), "abcdef");
  EXPECT_TRUE(GrowLine(ed, line, 8));
  EXPECT_EQ(line->capacity, 15);
  EXPECT_EQ(LineString(line), "abcdef");
  EXPECT_EQ(line->flags, MarkerFlag | BlockFlag);
  for (int col = 7; col <= 15; ++col) EXPECT_EQ(line->text()[col], BlankChar) << col;
  EXPECT_TRUE(GrowLine(ed, line, 999));
  EXPECT_EQ(line->capacity, 999);
  EXPECT_EQ(LineString(line), "abcdef");
  EXPECT_FALSE(ed.ErrorShown);
  ExpectErrorBox();
  EXPECT_FALSE(GrowLine(ed, line, 1000));
  EXPECT_TRUE(ed.ErrorShown);
  EXPECT_EQ(line->capacity, 999);
  FreeLine(ed, line);
}

TEST_F(LineStorageTest, ExactGrowthGivesTheExactSize) {
  TextLine* line = BuildText(ed, {"abc"});
  ed.ExactLineBuffers = true;
  ASSERT_TRUE(GrowLine(ed, line, 12));
  EXPECT_EQ(line->capacity, 12);
  EXPECT_EQ(LineString(line), "abc");
  FreeLine(ed, line);
}

TEST_F(LineStorageTest, FreeingGivesEveryByteBack) {
  std::size_t before = ed.heap.FreeBytes();
  ed.ExactLineBuffers = true;
  TextLine* a = NewLine(ed, 5);
  ed.ExactLineBuffers = false;
  TextLine* b = NewLine(ed, 100);
  ASSERT_TRUE(GrowLine(ed, a, 40));
  EXPECT_EQ(ed.heap.FreeBytes(), before - 16 - 48 - 16 - 104);
  FreeLine(ed, a);
  FreeLine(ed, b);
  EXPECT_EQ(ed.heap.FreeBytes(), before);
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
  ed.ExactLineBuffers = true;
  std::vector<TextLine*> lines;
  for (const Case& c : cases) {
    std::size_t before = ed.heap.FreeBytes();
    auto length = static_cast<int>(c.text.size());
    TextLine* line =
        NewLineHolding(ed, length + 1, reinterpret_cast<const uint8_t*>(c.text.data()), length);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(before - ed.heap.FreeBytes(), c.bytes) << c.text.size();
    EXPECT_EQ(line->capacity, length + 1);
    EXPECT_EQ(LineString(line), c.text);
    EXPECT_EQ(line->text()[0], BlankChar);
    EXPECT_EQ(line->text()[length + 1], BlankChar);
    EXPECT_EQ(line->flags, 0);
    if (!lines.empty()) InsertLineAfter(lines.back(), line);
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
  EXPECT_EQ(CheckTextStore(ed), "");
  for (TextLine* each : lines) FreeLine(ed, each);
}

TEST_F(LineStorageTest, AFreedLineIsReplacedInItsOwnHoles) {
  ed.ExactLineBuffers = true;
  TextLine* a = NewLine(ed, 5);  // 16 + 6 bytes
  TextLine* b = NewLine(ed, 5);
  uint8_t* buffer = a->text();
  std::size_t freeBefore = ed.heap.FreeBytes();
  std::size_t highWater = ed.heap.HighWater();
  FreeLine(ed, a);
  TextLine* c = NewLineHolding(ed, 5, reinterpret_cast<const uint8_t*>("abcd"), 4);
  EXPECT_EQ(c, a);
  EXPECT_EQ(c->text(), buffer);
  EXPECT_EQ(LineString(c), "abcd");
  EXPECT_EQ(ed.heap.FreeBytes(), freeBefore);
  EXPECT_EQ(ed.heap.HighWater(), highWater);
  FreeLine(ed, b);
  FreeLine(ed, c);
}

TEST_F(LineStorageTest, FreeMemoryReport) {
  EXPECT_EQ(FreeMemoryReport(ed), " " + std::to_string(ed.heap.FreeBytes()) + " RAM bytes free ");
}

TEST_F(LineStorageTest, StartUpMakesTheScratchLine) {
  ASSERT_NE(ed.SavedLine, nullptr);
  EXPECT_EQ(ed.SavedLine->capacity, 999);
  EXPECT_EQ(ed.SavedLineCol, 1);
  EXPECT_FALSE(ed.ExactLineBuffers);
}

TEST_F(LineStorageTest, FreeTextDropsTheBlockAndTheMarkersOnIt) {
  EditWindow* w = Start({"one", "two", "three"});
  TextLine* other = BuildText(ed, {"elsewhere", "more"});
  ed.Block.begin = {LineAt(w->topLine, 2), 2};
  ed.Block.end = {LineAt(other, 2), 3};  // the end in another text
  ed.BlockHidden = false;
  ed.MarkerTable[1] = {LineAt(w->topLine, 3), 1};
  ed.MarkerTable[2] = {other, 4};
  ed.PreviousPosition = {LineAt(w->topLine, 1), 1};
  w->curLine = LineAt(w->topLine, 3);
  FreeText(ed, w);
  EXPECT_EQ(w->topLine, nullptr);
  EXPECT_EQ(ed.Block.begin.line, nullptr);
  EXPECT_EQ(ed.Block.end.line, nullptr);
  EXPECT_TRUE(ed.BlockHidden);
  EXPECT_EQ(ed.MarkerTable[1].line, nullptr);
  EXPECT_EQ(ed.MarkerTable[2].line, other);  // a marker in another text stays
  EXPECT_EQ(ed.PreviousPosition.line, nullptr);
  EXPECT_EQ(ReadText(other), (std::vector<std::string>{"elsewhere", "more"}));
}

// A heap of 64 KiB filled to within the memory reserve.
struct TinyHeapTest : test::TextStoreTest {
  TinyHeapTest() : TextStoreTest(64 * 1024) {}
  // Lines of 999 characters until the reserve is reached, then small ones.
  void Fill() {
    while (MemoryCheck(ed, 1016, static_cast<std::size_t>(ed.MemoryReserve))) {
      big.push_back(NewLine(ed, 999));
    }
    while (MemoryCheck(ed, 24, static_cast<std::size_t>(ed.MemoryReserve))) {
      small.push_back(NewLine(ed, 0));
    }
    ASSERT_FALSE(ed.ErrorShown);
    ASSERT_GE(big.size(), 3u);
  }
  std::vector<TextLine*> big, small;
};

TEST_F(TinyHeapTest, ShortageIsReportedAndNothingIsTaken) {
  Fill();
  std::size_t before = ed.heap.FreeBytes();
  EXPECT_GT(before, static_cast<std::size_t>(ed.MemoryReserve));  // the reserve is still there
  ExpectErrorBox();
  EXPECT_EQ(NewLine(ed, 0), nullptr);
  EXPECT_TRUE(ed.ErrorShown);
  EXPECT_EQ(ed.heap.FreeBytes(), before);
  // Without the reserve the same line fits.
  ed.ErrorShown = false;
  ed.MemoryReserve = 0;
  TextLine* line = NewLine(ed, 0);
  EXPECT_NE(line, nullptr);
  EXPECT_FALSE(ed.ErrorShown);
}

TEST_F(TinyHeapTest, RefusedGrowthLeavesTheLineAsItWas) {
  Fill();
  TextLine* line = small.back();
  line->text()[3] = 'x';
  line->SetFlags(BlockFlag);
  uint8_t* buffer = line->text();
  ExpectErrorBox();
  EXPECT_FALSE(GrowLine(ed, line, 500));
  EXPECT_TRUE(ed.ErrorShown);
  EXPECT_EQ(line->text(), buffer);
  EXPECT_EQ(line->capacity, 7);
  EXPECT_EQ(line->flags, BlockFlag);
  EXPECT_EQ(LineString(line), "  x");
}

TEST_F(TinyHeapTest, AFreedHoleLargerThanTheRequestIsUsedDespiteTheReserve) {
  Fill();
  ExpectErrorBox();
  ASSERT_EQ(NewLine(ed, 500), nullptr);
  ed.ErrorShown = false;
  TextLine* freed = big[1];
  FreeLine(ed, freed);  // a hole of 1000 bytes below the heap pointer
  TextLine* line = NewLine(ed, 500);
  EXPECT_NE(line, nullptr);
  EXPECT_FALSE(ed.ErrorShown);
  ASSERT_TRUE(GrowLine(ed, small.front(), 300));  // growth may use a hole too
  EXPECT_FALSE(ed.ErrorShown);
}

}  // namespace
}  // namespace pellomar
