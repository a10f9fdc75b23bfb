// A console in memory: tests feed it keys and read what it shows.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Console.h"

namespace pellomar {

// Thrown by WaitForKey when the editor waits for a key and none is left: the
// test has run out of input.
struct InputExhausted : std::runtime_error {
  InputExhausted() : std::runtime_error("no more keys") {}
};

class MemoryConsole : public Console {
 public:
  explicit MemoryConsole(int rows = 25, bool colour = true) : rows_(rows), colour_(colour) {}

  int Rows() const override { return rows_; }
  bool ColourDisplay() const override { return colour_; }

  bool KeyPressed() override {
    if (keys_.empty() && !lateKeys_.empty() && --looksLeft_ <= 0) ArriveLate();
    return !keys_.empty();
  }
  uint8_t ReadKey() override {
    uint8_t key = keys_.front();
    keys_.pop_front();
    return key;
  }
  // Blocks until a key comes: the next group of keys fed for a wait arrives
  // now; with none left the test has run out of input.
  int TerminationRequested() override { return termination_; }
  void WaitForKey() override {
    ++waits_;
    if (termination_ != 0) return;
    if (keys_.empty() && !lateKeys_.empty()) ArriveLate();
    if (!keys_.empty()) return;
    if (later_.empty() && terminationAtWait_ != 0) {
      termination_ = terminationAtWait_;
      return;
    }
    if (later_.empty()) throw InputExhausted();
    Feed(later_.front());
    later_.pop_front();
  }
  void Present(const Frame& frame) override;

  uint64_t Millis() override { return now_; }
  void Delay(int milliseconds) override { now_ += static_cast<uint64_t>(milliseconds); }

  // Test side.
  void Feed(const std::string& bytes) {
    for (char c : bytes) keys_.push_back(static_cast<uint8_t>(c));
  }
  void Feed(std::initializer_list<uint8_t> bytes) { keys_.insert(keys_.end(), bytes); }
  // Keys typed only once the editor has taken every key before them and
  // waits for the next: what a user types after seeing the screen. Each call
  // is one group, arriving at one wait.
  void FeedWhenWaiting(const std::string& bytes) { later_.push_back(bytes); }
  bool KeysForAWait() const { return !later_.empty(); }
  // Keys pressed while the editor is busy: once every key fed before is read,
  // they arrive at the given count of further looks at the keyboard, or as
  // soon as the editor waits for a key (before any group for a wait).
  void FeedLater(const std::string& bytes, int looks) {
    lateKeys_ = bytes;
    looksLeft_ = looks;
  }
  // A termination signal arrives now (as a hang-up or TERM would): from now
  // on TerminationRequested answers it and no wait blocks.
  void RaiseTermination(int signal) { termination_ = signal; }
  // The termination arrives when the editor waits for a key and none is left
  // (instead of running out of input).
  void RaiseTerminationWhenWaiting(int signal) { terminationAtWait_ = signal; }
  // The keys fed and not yet read, those pressed later included.
  std::size_t PendingKeys() const { return keys_.size() + lateKeys_.size(); }
  int Waits() const { return waits_; }
  int Presents() const { return presents_; }

  // The last frame presented.
  const std::vector<Cell>& ShownCells() const { return shown_; }
  const Frame& ShownFrame() const { return frame_; }

 private:
  int rows_;
  bool colour_;
  void ArriveLate() {
    Feed(lateKeys_);
    lateKeys_.clear();
  }

  std::deque<uint8_t> keys_;
  std::deque<std::string> later_;  // groups of keys, one for each wait
  std::string lateKeys_;           // keys pressed during a long command
  int looksLeft_ = 0;
  uint64_t now_ = 0;
  int waits_ = 0;
  int presents_ = 0;
  int termination_ = 0;
  int terminationAtWait_ = 0;
  std::vector<Cell> shown_;
  Frame frame_;
};

}  // namespace pellomar
