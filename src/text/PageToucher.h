// Pages of the line heap made resident ahead of its heap pointer.
//
// The first write to each new page of the heap costs a trip through the
// system (allocating, clearing and mapping the page), about as much as the
// rest of reading a big file into lines. While the heap grows fast, a helper
// thread asks the system for the pages just above the heap pointer, so that
// the reading thread finds them ready. It never runs further ahead than
// Window bytes, so it costs at most that much memory beyond what the heap
// used; it stops at once when the heap goes away. Where the system cannot
// populate pages in advance it does nothing.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace pellomar {

class PageToucher {
 public:
  static constexpr std::size_t Window = std::size_t{256} << 10;  // at most this far ahead
  static constexpr std::size_t Step = std::size_t{64} << 10;    // pages asked for at once

  PageToucher(unsigned char* base, std::size_t size) : base_(base), size_(size) {}
  ~PageToucher();
  PageToucher(const PageToucher&) = delete;
  PageToucher& operator=(const PageToucher&) = delete;

  // The heap pointer rose to top: pages up to top + Window are wanted.
  void Ahead(std::size_t top);
  // Waits until the pages wanted so far are ready (or the system refused).
  void Settle();
  // Whether the helper gave up (no thread, or the system cannot do it).
  bool Failed();

 private:
  void Run();

  unsigned char* base_;
  std::size_t size_;
  std::mutex mutex_;
  std::condition_variable wake_;     // for the helper: more is wanted, or stop
  std::condition_variable settled_;  // for Settle: the helper made progress
  std::thread helper_;
  std::size_t wanted_ = 0;  // offset up to which pages should be ready
  std::size_t done_ = 0;    // offset up to which the helper took pages in hand
  std::size_t ready_ = 0;   // offset up to which pages are ready
  bool stop_ = false;
  bool failed_ = false;  // the system cannot do it: stay idle
};

}  // namespace pellomar
