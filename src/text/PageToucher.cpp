/*
 * Ahead raises a target offset and wakes a helper thread, started on first need, whose Run loop
 * populates pages Step by Step until it catches up. Offsets and flags are shared under mutex_. A
 * failure is final and lets Settle return.
 */
#include "text/PageToucher.h"

#include <algorithm>
#include <system_error>

#include "platform/Memory.h"

namespace pellomar {

PageToucher::~PageToucher() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the lock, or the helper could miss the notify between its test and its sleep, and
    // join would hang.
    stop_ = true;
  }
  wake_.notify_one();
  if (helper_.joinable()) helper_.join();
}

void PageToucher::Ahead(std::size_t top) {
  // Rounded down to a Step: top at 100 KiB gives 320 KiB.
  std::size_t want = std::min(size_, (top + Window) / Step * Step);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed_ || want <= wanted_) return;
    if (done_ < top) {  // pages below the pointer are touched already
      done_ = top / Step * Step;
      ready_ = std::max(ready_, done_);
    }
    wanted_ = want;
    if (!helper_.joinable()) {
      try {
        helper_ = std::thread([this] { Run(); });
      } catch (const std::system_error&) {
        failed_ = true;  // no thread to be had: the pages come one by one
        return;
      }
    }
  }
  wake_.notify_one();
}

void PageToucher::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || done_ < wanted_; });
    if (stop_) return;
    std::size_t from = done_;
    std::size_t to = std::min(wanted_, from + Step);
    done_ = to;
    lock.unlock();
    bool ok = PopulatePages(base_ + from, to - from);
    lock.lock();
    if (!ok) failed_ = true;
    // Ahead may have moved ready_ past to while the lock was free.
    ready_ = std::max(ready_, to);
    settled_.notify_all();
    if (failed_) return;
  }
}

void PageToucher::Settle() {
  std::unique_lock<std::mutex> lock(mutex_);
  settled_.wait(lock, [this] { return failed_ || ready_ >= wanted_; });
}

bool PageToucher::Failed() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

}  // namespace pellomar
