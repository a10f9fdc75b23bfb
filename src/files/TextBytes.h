// The bytes a text is saved as, made in one place for every writer of a
// text: the save, and the rescue of a modified text when the editor is ended
// by a signal (whose writer may not allocate, so this takes no buffer and
// calls nothing that could). The block is written with the same line ends
// and end mark.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "files/WorkBuffer.h"
#include "text/Primitives.h"
#include "text/TextTypes.h"

namespace pellomar {

// The line end of a text between two of its lines: LF for an LF text, else
// CR LF.
template <typename Sink>
void AppendLineEnd(Sink& sink, bool lfText) {
  static constexpr uint8_t kCrLf[] = {CarriageReturn, LineFeed};
  if (lfText) {
    sink.Append(kCrLf + 1, 1);
  } else {
    sink.Append(kCrLf, 2);
  }
}

// The end mark 1Ah after the last line of a CR LF text not written to a
// device.
template <typename Sink>
void AppendEndMark(Sink& sink, bool lfText, bool device) {
  static constexpr uint8_t kEndMark[] = {EndOfFileMark};
  if (!lfText && !device) sink.Append(kEndMark, 1);
}

// Hands the text from its first line on to sink, piece by piece: each line
// without its trailing blanks, the text's line ends between the lines (LF for
// an LF text, else CR LF) and, for a CR LF text not written to a device, the
// end mark 1Ah after the last. The sink has `bool ok() const` (false stops
// the walk) and `void Append(const uint8_t*, std::size_t)`. At most maxLines
// lines are walked; walked receives how many were and last the last of them.
// True when all of it was taken and the walk came to the text's end.
template <typename Sink>
bool ProduceTextBytes(Sink& sink, const TextLine* first, bool lfText, bool device,
                      std::size_t maxLines, std::size_t& walked, const TextLine*& last) {
  walked = 0;
  last = nullptr;
  const TextLine* line = first;
  while (line != nullptr && sink.ok() && walked < maxLines) {
    const int n = LineLength(line);
    if (n > 0) sink.Append(line->text() + 1, static_cast<std::size_t>(n));
    last = line;
    ++walked;
    line = line->next();
    if (line != nullptr && walked < maxLines) AppendLineEnd(sink, lfText);
  }
  if (line != nullptr) return false;
  AppendEndMark(sink, lfText, device);
  return sink.ok();
}

template <typename Sink>
bool ProduceTextBytes(Sink& sink, const TextLine* first, bool lfText, bool device) {
  std::size_t walked = 0;
  const TextLine* last = nullptr;
  return ProduceTextBytes(sink, first, lfText, device, SIZE_MAX, walked, last);
}

// A sink for ProduceTextBytes that gathers the bytes in a buffer its owner
// gives (so that it allocates nothing itself) and hands them on a bufferful
// at a time: put(bytes, count, final) writes them, final for the rest at
// Finish, and answers false to stop for good.
template <typename Put>
class BufferedBytes {
 public:
  BufferedBytes(uint8_t* buffer, std::size_t size, Put put)
      : buffer_(buffer), size_(size), put_(put) {}

  bool ok() const { return ok_; }
  void Stop() { ok_ = false; }

  void Append(const uint8_t* bytes, std::size_t count) {
    while (ok_ && count > 0) {
      const std::size_t take = std::min(count, size_ - fill_);
      std::memcpy(buffer_ + fill_, bytes, take);
      fill_ += take;
      bytes += take;
      count -= take;
      if (fill_ == size_) Hand(false);
    }
  }

  // Hands on what is left; true when everything was taken.
  bool Finish() {
    if (ok_ && fill_ > 0) Hand(true);
    return ok_;
  }

 private:
  void Hand(bool final) {
    if (!put_(buffer_, fill_, final)) ok_ = false;
    fill_ = 0;
  }

  uint8_t* buffer_;
  std::size_t size_;
  Put put_;
  std::size_t fill_ = 0;
  bool ok_ = true;
};

}  // namespace pellomar
