/*
 * Serves blocks from one region through a heap pointer and a list of holes for each size. A
 * request takes a hole of its exact size, then the space above top_, and last cuts a larger hole.
 * Released blocks lower top_ or go back through PushHole; neighbouring holes are not joined.
 * PushHole and PopHole keep the list heads, the bits of the non-empty sizes and holeBytes_ in
 * step. No size is stored with a block, so the caller must release it with the size it has.
 */
#include "text/LineHeap.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <iterator>

#include "platform/Memory.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define PELLOMAR_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define PELLOMAR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define PELLOMAR_POISON(p, n) ((void)(p), (void)(n))
#define PELLOMAR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace pellomar {

namespace {
// Counted in granules of 2 bytes, 4 GiB give 2^31 places, which fit the 32-bit links and handles.
constexpr std::size_t kFourGiB = std::size_t{4} << 30;
}

std::size_t LineHeap::DefaultBudget() {
  std::size_t machine = PhysicalMemoryBytes();
  if (machine == 0) machine = std::size_t{1} << 30;
  return std::min(machine / 4, kFourGiB);
}

LineHeap::LineHeap(std::size_t budget) {
  if (budget == 0) budget = DefaultBudget();
  budget = std::min(budget, kFourGiB);
  std::size_t page = PageBytes();
  budget = (budget + page - 1) / page * page;
  // Reserve the whole budget; pages cost memory only once they are touched.
  // If the system refuses, ask for less until it agrees.
  while (budget >= page) {
    if (unsigned char* region = ReserveRegion(budget); region != nullptr) {
      base_ = region;
      size_ = budget;
      break;
    }
    // Halving rounds down to a whole page; below one page it gives 0, which ends the loop and
    // leaves base_ null.
    budget = budget / 2 / page * page;
  }
}

LineHeap::~LineHeap() {
  toucher_.reset();  // its helper must be done with the region
  if (base_ != nullptr) {
    PELLOMAR_UNPOISON(base_, top_);
    ReleaseRegion(base_, size_);
  }
}

void LineHeap::Unpoison(void* block, std::size_t size) {
  PELLOMAR_UNPOISON(block, size);
}

void LineHeap::GoAhead() {
  if (toucher_ == nullptr) toucher_ = std::make_unique<PageToucher>(base_, size_);
  toucher_->Ahead(top_);
  nextAhead_ = top_ + PageToucher::Step / 4;
}

void LineHeap::PushHole(std::size_t offset, std::size_t size) {
  std::size_t cls = size / Granule;
  unsigned char* hole = base_ + offset;
  uint32_t link = freeHead_[cls];
  // The link is written before the hole is poisoned. Places count granules: a hole of 6 bytes at
  // offset 10 becomes head 5 of class 3.
  std::memcpy(hole, &link, sizeof link);
  PELLOMAR_POISON(hole, size);
  freeHead_[cls] = static_cast<uint32_t>(offset / Granule);
  nonEmpty_[cls / 64] |= uint64_t{1} << (cls % 64);
  holeBytes_ += size;
}

// The class must have a hole, since a head of 0 is the end of a list and not a place.
std::size_t LineHeap::PopHole(std::size_t cls) {
  std::size_t offset = std::size_t{freeHead_[cls]} * Granule;
  unsigned char* hole = base_ + offset;
  std::size_t size = cls * Granule;
  PELLOMAR_UNPOISON(hole, size);
  uint32_t link;
  std::memcpy(&link, hole, sizeof link);
  freeHead_[cls] = link;
  if (link == 0) nonEmpty_[cls / 64] &= ~(uint64_t{1} << (cls % 64));
  holeBytes_ -= size;
  return offset;
}

std::size_t LineHeap::LargestHole() const {
  for (std::size_t word = std::size(nonEmpty_); word-- > 0;) {
    if (nonEmpty_[word] != 0) {
      std::size_t bit = 63 - static_cast<std::size_t>(std::countl_zero(nonEmpty_[word]));
      return (word * 64 + bit) * Granule;
    }
  }
  return 0;
}

std::size_t LineHeap::SmallestHoleClass(std::size_t from, std::size_t last) const {
  for (std::size_t c = from; c <= last; ++c) {
    uint64_t word = nonEmpty_[c / 64] >> (c % 64);
    if (word == 0) {
      c = c / 64 * 64 + 63;  // nothing more in this word
      continue;
    }
    c += static_cast<std::size_t>(std::countr_zero(word));
    // The bit found may lie past last, since a word covers 64 classes.
    return c <= last ? c : Classes;
  }
  return Classes;
}

void* LineHeap::Allocate(std::size_t size) {
  assert(size >= MinBlock && size % Granule == 0 && size <= MaxBlock);
  if (base_ == nullptr) return nullptr;
  std::size_t cls = size / Granule;
  if (freeHead_[cls] != 0) return base_ + PopHole(cls);
  if (size <= size_ - top_) return TakeFromTop(size);
  // No room above the pointer: cut the block from the smallest hole that
  // leaves a rest big enough to be a hole itself.
  const std::size_t c = SmallestHoleClass(cls + MinBlock / Granule, Classes - 1);
  if (c == Classes) return nullptr;
  std::size_t offset = PopHole(c);
  PushHole(offset + size, c * Granule - size);
  return base_ + offset;
}

void* LineHeap::TakeHole(std::size_t least, std::size_t most, std::size_t& got) {
  assert(least >= MinBlock && least % Granule == 0 && most <= MaxBlock);
  if (base_ == nullptr) return nullptr;
  const std::size_t c = SmallestHoleClass(least / Granule, most / Granule);
  if (c == Classes) return nullptr;
  got = c * Granule;
  return base_ + PopHole(c);
}

void LineHeap::Release(void* block, std::size_t size) {
  if (block == nullptr) return;
  assert(size >= MinBlock && size % Granule == 0 && size <= MaxBlock);
  std::size_t offset = static_cast<std::size_t>(static_cast<unsigned char*>(block) - base_);
  if (offset + size == top_) {
    // highWater_ keeps its value, and a hole just below the new top stays a hole.
    top_ = offset;
    PELLOMAR_POISON(block, size);
    return;
  }
  PushHole(offset, size);
}

void LineHeap::Clear() {
  if (base_ == nullptr) return;
  PELLOMAR_POISON(base_ + Granule, top_ - Granule);
  top_ = Granule;
  highWater_ = Granule;
  holeBytes_ = 0;
  lent_ = 0;
  // The old holes lie above the lowered pointer now, so no list may still lead to one.
  std::fill(std::begin(freeHead_), std::end(freeHead_), 0u);
  std::fill(std::begin(nonEmpty_), std::end(nonEmpty_), uint64_t{0});
  nextAhead_ = AheadFrom;
}

// The reserve counts only above the pointer, not for holes. For 20 bytes the largest hole must
// have at least 24.
bool LineHeap::Check(std::size_t size, std::size_t reserve) const {
  // A hole is cut only when its rest can be a hole itself.
  return RoomAbove(size, reserve) || size + MinBlock <= LargestHole();
}

}  // namespace pellomar
