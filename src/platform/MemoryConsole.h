// A console in memory: tests feed it keys and pastes and read what it shows.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Console.h"
#include "platform/InputQueue.h"

namespace pellomar {

// Thrown by WaitForKey when the editor waits for a key and none is left: the
// test has run out of input.
struct InputExhausted : std::runtime_error {
  InputExhausted() : std::runtime_error("no more keys") {}
};

class MemoryConsole : public Console {
 public:
  explicit MemoryConsole(int rows = 25, bool colour = true, int columns = 80)
      : rows_(rows), columns_(columns), colour_(colour) {}

  int Rows() const override { return rows_; }
  int Columns() const override { return columns_; }
  bool ColourDisplay() const override { return colour_; }
  bool Utf8Locale() const override { return utf8Locale_; }

  bool KeyPressed() override {
    if (input_.Keys() == 0 && !lateKeys_.empty() && --looksLeft_ <= 0) ArriveLate();
    return input_.HasKey();
  }
  uint8_t ReadKey() override { return input_.ReadKey(); }
  bool PasteWaiting() override { return input_.PasteWaiting(); }
  std::string TakePaste() override { return input_.TakePaste(); }
  bool PasteIsUtf8() const override { return pasteUtf8_; }
  int TerminationRequested() override { return termination_; }
  // Blocks until a key or a paste comes, the size changed or a termination
  // is requested: the next group fed for a wait arrives now; with none left
  // the test has run out of input.
  void WaitForKey() override {
    ++waits_;
    if (termination_ != 0) return;
    if (resized_) {
      resized_ = false;
      return;
    }
    if (input_.Keys() == 0 && !lateKeys_.empty()) ArriveLate();
    if (input_.Keys() != 0 || input_.Pastes() != 0) return;
    if (later_.empty() && terminationAtWait_ != 0) {
      termination_ = terminationAtWait_;
      return;
    }
    if (later_.empty()) throw InputExhausted();
    Group group = std::move(later_.front());
    later_.pop_front();
    if (group.kind == Group::Paste) {
      FeedPaste(group.bytes);
    } else if (group.kind == Group::Typed) {
      FeedTyped(group.bytes);
    } else if (group.kind == Group::Resize) {
      Resize(group.rows, group.columns);
      resized_ = false;  // this wait ends for it
    } else {
      Feed(group.bytes);
    }
  }
  void Present(const Frame& frame) override;

  uint64_t Millis() override { return now_; }
  void Delay(int milliseconds) override { now_ += static_cast<uint64_t>(milliseconds); }

  // Test side.
  void Feed(const std::string& bytes) {
    for (char c : bytes) input_.PushKey(static_cast<uint8_t>(c));
  }
  void Feed(std::initializer_list<uint8_t> bytes) {
    for (uint8_t key : bytes) input_.PushKey(key);
  }
  // A paste, after the keys fed before it and before those fed after.
  void FeedPaste(const std::string& bytes) { input_.PushPaste(bytes); }
  // A character typed beyond ASCII that has no PC character, as its UTF-8 bytes.
  void FeedTyped(const std::string& bytes) { input_.PushPaste(bytes, true); }
  bool PasteIsTyped() const override { return input_.PasteIsTyped(); }
  void SetPasteIsUtf8(bool on) { pasteUtf8_ = on; }
  void SetUtf8Locale(bool on) { utf8Locale_ = on; }
  // The screen takes a new size now, as when the terminal is resized: the
  // next wait ends for it.
  void Resize(int rows, int columns) {
    if (rows == rows_ && columns == columns_) return;
    rows_ = rows;
    columns_ = columns;
    resized_ = true;
  }
  // Keys typed only once the editor has taken every key before them and
  // waits for the next: what a user types after seeing the screen. Each call
  // is one group, arriving at one wait.
  void FeedWhenWaiting(const std::string& bytes) { later_.push_back(Group{Group::Keys, bytes}); }
  // A paste made once the editor waits, as one group.
  void FeedPasteWhenWaiting(const std::string& bytes) {
    later_.push_back(Group{Group::Paste, bytes});
  }
  // A character beyond ASCII typed once the editor waits (as FeedTyped), as
  // one group.
  void FeedTypedWhenWaiting(const std::string& bytes) {
    later_.push_back(Group{Group::Typed, bytes});
  }
  // A resize made once the editor waits, as one group.
  void ResizeWhenWaiting(int rows, int columns) {
    later_.push_back(Group{Group::Resize, "", rows, columns});
  }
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
  std::size_t PendingKeys() const { return input_.Keys() + lateKeys_.size(); }
  std::size_t PendingPastes() const { return input_.Pastes(); }
  int Waits() const { return waits_; }
  int Presents() const { return presents_; }

  // The last frame presented.
  const std::vector<Cell>& ShownCells() const { return shown_; }
  const Frame& ShownFrame() const { return frame_; }

 private:
  int rows_;
  int columns_;
  bool colour_;
  void ArriveLate() {
    Feed(lateKeys_);
    lateKeys_.clear();
  }

  // What arrives at one wait: keys, a paste or a new size.
  struct Group {
    enum Kind { Keys, Paste, Typed, Resize } kind;
    std::string bytes;
    int rows = 0, columns = 0;
  };

  InputQueue input_;  // keys and pastes fed and not yet read
  bool pasteUtf8_ = true;
  bool utf8Locale_ = false;
  bool resized_ = false;     // the size changed since the last wait
  std::deque<Group> later_;  // one for each wait
  std::string lateKeys_;     // keys pressed during a long command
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
