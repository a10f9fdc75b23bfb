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
  void WaitForKey() override {
    ++waits_;
    if (keys_.empty() && !lateKeys_.empty()) ArriveLate();
    if (keys_.empty()) throw InputExhausted();
  }
  void Present(const Frame& frame) override;

  uint64_t Millis() override { return now_; }
  void Delay(int milliseconds) override { now_ += static_cast<uint64_t>(milliseconds); }

  // Test side.
  void Feed(const std::string& bytes) {
    for (char c : bytes) keys_.push_back(static_cast<uint8_t>(c));
  }
  void Feed(std::initializer_list<uint8_t> bytes) { keys_.insert(keys_.end(), bytes); }
  // Keys pressed while the editor is busy: once every key fed before is read,
  // they arrive at the given count of further looks at the keyboard, or as
  // soon as the editor waits for a key.
  void FeedLater(const std::string& bytes, int looks) {
    lateKeys_ = bytes;
    looksLeft_ = looks;
  }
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
  std::string lateKeys_;
  int looksLeft_ = 0;
  uint64_t now_ = 0;
  int waits_ = 0;
  int presents_ = 0;
  std::vector<Cell> shown_;
  Frame frame_;
};

}  // namespace pellomar
