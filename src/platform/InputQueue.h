// The keys and pastes that have come and wait to be read, in the order they
// came: a paste is read in its place among the keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

namespace pellomar {

class InputQueue {
 public:
  void PushKey(uint8_t key) {
    keys_.push_back(key);
    ++keysPushed_;
  }
  // typed: the bytes are one character typed, not pasted.
  void PushPaste(std::string bytes, bool typed = false) {
    pastes_.push_back(Paste{keysPushed_, std::move(bytes), typed});
  }

  // A key is next: one that came before the next paste.
  bool HasKey() const {
    return !keys_.empty() && (pastes_.empty() || pastes_.front().keysBefore > keysRead_);
  }
  uint8_t ReadKey() {  // only when HasKey()
    uint8_t key = keys_.front();
    keys_.pop_front();
    ++keysRead_;
    return key;
  }

  // A paste is next: every key that came before it has been read.
  bool PasteWaiting() const { return !pastes_.empty() && pastes_.front().keysBefore == keysRead_; }
  bool PasteIsTyped() const { return pastes_.front().typed; }  // only when PasteWaiting()
  std::string TakePaste() {                                    // only when PasteWaiting()
    std::string bytes = std::move(pastes_.front().bytes);
    pastes_.pop_front();
    return bytes;
  }

  std::size_t Keys() const { return keys_.size(); }
  std::size_t Pastes() const { return pastes_.size(); }

 private:
  struct Paste {
    uint64_t keysBefore;  // keys pushed before it, counted from the start
    std::string bytes;
    bool typed;
  };

  std::deque<uint8_t> keys_;
  std::deque<Paste> pastes_;
  uint64_t keysPushed_ = 0;
  uint64_t keysRead_ = 0;
};

}  // namespace pellomar
