/*
 * Thin wrappers over sysconf, mmap and madvise that keep no state; a refusal comes back as 0, a
 * default page size, nullptr or false.
 */
#include "platform/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace pellomar {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

std::size_t PhysicalMemoryBytes() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  // sysconf answers -1 for an unknown value, which the casts below would turn into a huge size.
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}

std::size_t PageBytes() {
  long pageSize = sysconf(_SC_PAGESIZE);
  return pageSize > 0 ? static_cast<std::size_t>(pageSize) : 4096;
}

unsigned char* ReserveRegion(std::size_t bytes) {
  void* region = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // MAP_FAILED is not null, so callers could not test for it as they do here.
  return region == MAP_FAILED ? nullptr : static_cast<unsigned char*>(region);
}

void ReleaseRegion(unsigned char* region, std::size_t bytes) {
  if (region != nullptr) munmap(region, bytes);
}

bool PopulatePages(unsigned char* at, std::size_t bytes) {
  return madvise(at, bytes, MADV_POPULATE_WRITE) == 0;
}

}  // namespace pellomar
