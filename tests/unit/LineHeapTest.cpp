#include "text/LineHeap.h"

#include <gtest/gtest.h>

#include <vector>

namespace pellomar {
namespace {

TEST(LineHeap, FreedBlocksAreReusedAndCounted) {
  LineHeap heap(1 << 20);
  ASSERT_TRUE(heap.Valid());
  std::size_t freeAtStart = heap.FreeBytes();
  void* a = heap.Allocate(16);
  void* b = heap.Allocate(1000);
  void* c = heap.Allocate(16);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(heap.FreeBytes(), freeAtStart - 1032);
  heap.Release(b, 1000);
  EXPECT_EQ(heap.LargestHole(), 1000u);
  EXPECT_EQ(heap.Allocate(1000), b);  // the hole of the same size is taken first
  EXPECT_EQ(heap.LargestHole(), 0u);
  heap.Release(c, 16);  // just below the heap pointer: the pointer comes down
  EXPECT_EQ(heap.LargestHole(), 0u);
  EXPECT_EQ(heap.FreeBytes(), freeAtStart - 1016);
  heap.Release(a, 16);
  heap.Release(b, 1000);
}

TEST(LineHeap, ClearMakesItAsNewWithHolesAndLoansGone) {
  LineHeap heap(64 * 1024);
  const std::size_t freeAtStart = heap.FreeBytes();
  void* first = heap.Allocate(16);
  void* middle = heap.Allocate(1000);
  ASSERT_NE(heap.Allocate(16), nullptr);
  heap.Release(middle, 1000);
  heap.SetLent(4000);
  heap.Clear();
  EXPECT_EQ(heap.FreeBytes(), freeAtStart);
  EXPECT_EQ(heap.LargestHole(), 0u);
  EXPECT_EQ(heap.Lent(), 0u);
  EXPECT_FALSE(heap.HasHole(1000));
  EXPECT_EQ(heap.Allocate(1000), first);  // from the start again, not from the hole
  EXPECT_EQ(heap.HighWater(), LineHeap::Granule + 1000);
}

TEST(LineHeap, CheckHoldsTheReserveBackButAcceptsALargerHole) {
  LineHeap heap(64 * 1024);
  std::vector<void*> blocks;
  // Fill the heap to within the reserve.
  while (heap.Check(1000, 4000)) blocks.push_back(heap.Allocate(1000));
  EXPECT_FALSE(heap.Check(1000, 4000));
  EXPECT_TRUE(heap.Check(1000, 0));  // without the reserve there is room
  heap.Release(blocks[0], 1000);     // a hole of 1000 bytes
  EXPECT_TRUE(heap.Check(992, 4000));
  EXPECT_FALSE(heap.Check(1000, 4000));  // size must be less than the hole
}

TEST(LineHeap, LargerHolesAreCutWhenTheTopIsFull) {
  LineHeap heap(4096);
  std::vector<void*> blocks;
  while (void* p = heap.Allocate(1024)) blocks.push_back(p);
  while (heap.Allocate(8) != nullptr) {
  }
  heap.Release(blocks[1], 1024);
  void* small = heap.Allocate(16);
  EXPECT_EQ(small, blocks[1]);
  EXPECT_EQ(heap.LargestHole(), 1008u);
}

TEST(LineHeap, BlocksOfAnyEvenSizeLieSideBySide) {
  LineHeap heap(1 << 20);
  auto* a = static_cast<unsigned char*>(heap.Allocate(6));
  auto* b = static_cast<unsigned char*>(heap.Allocate(10));
  auto* c = static_cast<unsigned char*>(heap.Allocate(4));
  EXPECT_EQ(b, a + 6);
  EXPECT_EQ(c, b + 10);
  heap.Release(a, 6);
  EXPECT_EQ(heap.LargestHole(), 6u);
  EXPECT_EQ(heap.Allocate(6), a);
  heap.Release(b, 10);
  EXPECT_EQ(heap.Allocate(10), b);
}

TEST(LineHeap, AHoleIsCutOnlyWhenItsRestCanBeAHole) {
  LineHeap heap(4096);
  std::vector<unsigned char*> blocks;
  while (void* p = heap.Allocate(10)) blocks.push_back(static_cast<unsigned char*>(p));
  while (heap.Allocate(LineHeap::MinBlock) != nullptr) {
  }
  heap.Release(blocks[1], 10);
  // The check promises only what the allocator gives.
  EXPECT_FALSE(heap.Check(8, 0));
  EXPECT_TRUE(heap.Check(6, 0));
  EXPECT_EQ(heap.Allocate(8), nullptr);  // a rest of 2 bytes could not hold a hole
  EXPECT_EQ(heap.Allocate(6), blocks[1]);
  EXPECT_EQ(heap.LargestHole(), 4u);
  EXPECT_EQ(heap.Allocate(4), blocks[1] + 6);
  EXPECT_EQ(heap.LargestHole(), 0u);
}

}  // namespace
}  // namespace pellomar
