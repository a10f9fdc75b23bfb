#include "text/PageToucher.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "text/LineHeap.h"

namespace pellomar {
namespace {

// Which pages of the region are resident, one flag per page.
std::vector<bool> Resident(unsigned char* base, std::size_t size) {
  std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Rounds up, because mincore writes one byte for a partly covered last page too.
  std::vector<unsigned char> flags((size + page - 1) / page);
  EXPECT_EQ(mincore(base, size, flags.data()), 0);
  std::vector<bool> resident;
  // Only the lowest bit of a byte says whether the page is resident; the others are reserved.
  for (unsigned char f : flags) resident.push_back((f & 1) != 0);
  return resident;
}

TEST(PageToucher, MakesTheWindowAboveThePointerResidentAndNoMore) {
  constexpr std::size_t Size = 8u << 20;
  void* region = mmap(nullptr, Size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(region, MAP_FAILED);
  madvise(region, Size, MADV_NOHUGEPAGE);  // whole pages of 4 KiB, as the check counts them
  auto* base = static_cast<unsigned char*>(region);
  std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  {
    PageToucher toucher(base, Size);
    std::size_t top = 3u << 20;
    toucher.Ahead(top);
    toucher.Settle();
    // Where the system cannot populate pages in advance, the toucher does
    // nothing: no page is wanted.
    const bool failed = toucher.Failed();
    std::vector<bool> resident = Resident(base, Size);
    std::size_t end =
        failed ? 0 : (top + PageToucher::Window) / PageToucher::Step * PageToucher::Step;
    for (std::size_t at = 0; at < Size; at += page) {
      bool wanted = at >= top && at + page <= end;
      if (wanted) {
        EXPECT_TRUE(resident[at / page]) << at;
      }
      if (at >= end) {
        EXPECT_FALSE(resident[at / page]) << at;
      }
    }
    EXPECT_EQ(base[top], 0);  // ready pages hold zeros, as fresh ones do
  }
  munmap(region, Size);
}

TEST(PageToucher, AHeapThatGrowsBigKeepsEveryByte) {
  // Past the size at which the heap starts making pages ready ahead.
  LineHeap heap(64u << 20);
  ASSERT_TRUE(heap.Valid());
  std::size_t freeAtStart = heap.FreeBytes();
  std::vector<unsigned char*> blocks;
  while (heap.HighWater() < (24u << 20)) {
    auto* block = static_cast<unsigned char*>(heap.Allocate(1000));
    ASSERT_NE(block, nullptr);
    // The remainder fits in a byte and differs between neighbouring blocks, so overlapping blocks
    // would show: block 250 holds 250 and block 251 starts again at 0.
    std::memset(block, static_cast<int>(blocks.size() % 251), 1000);
    blocks.push_back(block);
  }
  // Samples the first and last byte of every 97th block, where an overlap with a neighbour would
  // show first.
  for (std::size_t i = 0; i < blocks.size(); i += 97) {
    ASSERT_EQ(blocks[i][0], i % 251);
    ASSERT_EQ(blocks[i][999], i % 251);
  }
  // Releases from the last block to the first, with the size that was allocated; testing before
  // the decrement lets the unsigned index reach 0 without wrapping inside the loop.
  for (std::size_t i = blocks.size(); i-- > 0;) heap.Release(blocks[i], 1000);
  EXPECT_EQ(heap.FreeBytes(), freeAtStart);
}

}  // namespace
}  // namespace pellomar
