// The heap that holds every line record and line buffer.
//
// One contiguous region of a fixed budget, reserved once and never moved, so
// that the self-relative links of TextLine stay valid. Blocks are taken upward
// from the start; the heap pointer marks the top of the used part. Freed blocks
// become holes kept in free lists by size (every block is a whole number of
// granules, at least MinBlock and at most MaxBlock bytes), so taking, freeing
// and finding the largest hole cost constant time. Once the heap is big and
// still growing, a PageToucher makes the pages above the heap pointer
// resident ahead of use. Only line storage lives here; everything else uses
// the system allocator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "text/PageToucher.h"

namespace pellomar {

class LineHeap {
 public:
  static constexpr std::size_t Granule = 2;
  static constexpr std::size_t MinBlock = 4;     // a hole keeps its 4-byte link in itself
  static constexpr std::size_t MaxBlock = 4096;  // the widest line of a UTF-8 text, with room

  // Reserves budget bytes (rounded to whole pages). A budget of 0 picks the
  // default: a quarter of the machine's memory, at most 4 GiB.
  explicit LineHeap(std::size_t budget = 0);
  ~LineHeap();
  LineHeap(const LineHeap&) = delete;
  LineHeap& operator=(const LineHeap&) = delete;

  // False when the system refused the region (the editor then cannot start).
  bool Valid() const { return base_ != nullptr; }

  // A block of size bytes (a multiple of Granule, MinBlock to MaxBlock), from the
  // best-fitting hole or from above the heap pointer; nullptr when neither
  // has room. Does not look at any reserve: callers run Check first.
  void* Allocate(std::size_t size);
  // The smallest hole of least to most bytes (multiples of Granule, within
  // MinBlock to MaxBlock), taken whole; got receives its size. nullptr when
  // there is none.
  void* TakeHole(std::size_t least, std::size_t most, std::size_t& got);
  // Returns a block of the given size; it becomes a hole (or lowers the heap
  // pointer when it lies just below it).
  void Release(void* block, std::size_t size);

  // Gives back every block at once: the heap is as it was made, but its
  // region and the pages already touched are kept (for a store that starts
  // over on a new text many times).
  void Clear();

  // The memory check: true if size bytes may be allocated while reserve bytes
  // (rounded up to a multiple of 16, plus 16) stay free above the heap pointer,
  // or if a hole larger than size exists that Allocate can cut size from (its
  // rest at least MinBlock).
  bool Check(std::size_t size, std::size_t reserve) const;

  std::size_t Budget() const { return size_; }
  std::size_t Used() const { return top_ - holeBytes_; }               // bytes in live blocks
  std::size_t HighWater() const { return highWater_; }                 // highest heap pointer seen
  std::size_t FreeBytes() const { return size_ - top_ + holeBytes_; }  // above the pointer + holes
  std::size_t LargestHole() const;

  static std::size_t DefaultBudget();

  // Bytes the heap lends to the change history: its room is that much less.
  void SetLent(std::size_t bytes) { lent_ = bytes; }
  std::size_t Lent() const { return lent_; }
  // A block's place as 32 bits (granules from the start; 0 for none), and back.
  uint32_t HandleOf(const void* block) const {
    return block == nullptr ? 0
                            : static_cast<uint32_t>(
                                  (static_cast<const unsigned char*>(block) - base_) / Granule);
  }
  void* AtHandle(uint32_t handle) const {
    return handle == 0 ? nullptr : base_ + static_cast<std::size_t>(handle) * Granule;
  }

  // The quick way to new blocks while a text is read: whether size has no
  // hole to take, whether the check passes above the heap pointer alone, and
  // size bytes cut there (only when RoomAbove holds). When neither block of a
  // line has a hole, Allocate would give the same blocks one after the other.
  bool HasHole(std::size_t size) const { return freeHead_[size / Granule] != 0; }
  bool RoomAbove(std::size_t size, std::size_t reserve) const {
    std::size_t held = (reserve / 16 + 1) * 16 + lent_;
    return size_ > held && top_ + size < size_ - held;
  }
  void* TakeFromTop(std::size_t size) {
    unsigned char* block = base_ + top_;
    top_ += size;
    if (top_ > highWater_) RaiseHighWater();
#if defined(__SANITIZE_ADDRESS__)
    Unpoison(block, size);
#endif
    return block;
  }

 private:
  static constexpr std::size_t Classes = MaxBlock / Granule + 1;  // index = size / Granule
  // Pages are made ready ahead only once the heap holds this much.
  static constexpr std::size_t AheadFrom = std::size_t{8} << 20;

  void PushHole(std::size_t offset, std::size_t size);
  static void Unpoison(void* block, std::size_t size);
  void RaiseHighWater() {
    highWater_ = top_;
    if (top_ >= nextAhead_) GoAhead();
  }
  void GoAhead();
  std::size_t PopHole(std::size_t cls);
  // The smallest size class from `from` to `last` that has a hole; Classes
  // when none has.
  std::size_t SmallestHoleClass(std::size_t from, std::size_t last) const;

  unsigned char* base_ = nullptr;
  std::size_t size_ = 0;       // bytes in the region
  std::size_t top_ = Granule;  // heap pointer (offset); offset 0 is never handed out
  std::size_t highWater_ = Granule;
  std::size_t holeBytes_ = 0;                    // bytes in all holes
  std::size_t lent_ = 0;                         // lent to the change history
  uint32_t freeHead_[Classes] = {};              // first hole of each size, in granules; 0 = none
  uint64_t nonEmpty_[(Classes + 63) / 64] = {};  // one bit per size class that has holes
  std::size_t nextAhead_ = AheadFrom;            // high water at which to tell the toucher
  std::unique_ptr<PageToucher> toucher_;         // made once the heap grows big
};

}  // namespace pellomar
