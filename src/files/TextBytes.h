// The bytes a text is saved as, made in one place for every writer of a
// text: the save, and the rescue of a modified text when the editor is ended
// by a signal (whose writer may not allocate, so this takes no buffer and
// calls nothing that could), and the bytes of the block, written to a file
// or copied to the clipboard, with the same line ends and end mark.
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
//
// An LF text is written as it was read where it was not changed: a line
// whose characters are as read keeps the trailing blanks it was read with,
// and the file ends as it did (finalLineEnd): with a line end after its last
// line that has characters, or without one, the empty line after the file's
// last line end then not being written.
template <typename Sink>
bool ProduceTextBytes(Sink& sink, const TextLine* first, bool lfText, bool finalLineEnd,
                      bool device, std::size_t maxLines, std::size_t& walked,
                      const TextLine*& last) {
  static constexpr uint8_t kBlanks[16] = {
      BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar,
      BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar};
  walked = 0;
  last = nullptr;
  for (const TextLine* line = first; line != nullptr && sink.ok();) {
    if (walked == maxLines) return false;  // the lines go on past the bound
    const int n = LineLength(line);
    if (n > 0) sink.Append(line->text() + 1, static_cast<std::size_t>(n));
    int kept = lfText ? line->ReadLength() - n : 0;
    const bool written = n > 0 || kept > 0;
    for (; kept > 0; kept -= static_cast<int>(sizeof kBlanks)) {
      sink.Append(kBlanks, std::min(static_cast<std::size_t>(kept), sizeof kBlanks));
    }
    last = line;
    ++walked;
    const TextLine* next = line->next();
    if (next != nullptr) {
      const bool emptyLast =
          next->next() == nullptr && LineLength(next) == 0 && next->ReadLength() == 0;
      if (lfText && !finalLineEnd && emptyLast) {
        // The text's last line, walked without a byte.
        last = next;
        ++walked;
        break;
      }
      AppendLineEnd(sink, lfText);
    } else if (lfText && finalLineEnd && written) {
      AppendLineEnd(sink, lfText);
    }
    line = next;
  }
  AppendEndMark(sink, lfText, device);
  return sink.ok();
}

template <typename Sink>
bool ProduceTextBytes(Sink& sink, const TextLine* first, bool lfText, bool finalLineEnd,
                      bool device) {
  std::size_t walked = 0;
  const TextLine* last = nullptr;
  return ProduceTextBytes(sink, first, lfText, finalLineEnd, device, SIZE_MAX, walked, last);
}

// Hands the block to sink as ProduceTextBytes hands a text: its first line
// from the column of begin, its last line up to the column before end (cells
// beyond a line's buffer count as blanks), the text's line ends between the
// lines and the end mark after them.
template <typename Sink>
bool ProduceBlockBytes(Sink& sink, const BlockMarks& block, bool lfText, bool device) {
  static constexpr uint8_t kBlanks[16] = {
      BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar,
      BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar, BlankChar};
  for (const TextLine* line = block.begin.line; line != nullptr && sink.ok();) {
    const int first = line == block.begin.line ? block.begin.col : 1;
    const int last = line == block.end.line ? block.end.col - 1 : LineLength(line);
    if (last >= first) {
      const int stored = std::min<int>(last, line->capacity);
      if (stored >= first) {
        sink.Append(line->text() + first, static_cast<std::size_t>(stored - first + 1));
      }
      for (int blanks = last - std::max(stored, first - 1); blanks > 0 && sink.ok();) {
        const int piece = std::min<int>(blanks, sizeof kBlanks);
        sink.Append(kBlanks, static_cast<std::size_t>(piece));
        blanks -= piece;
      }
    }
    if (line == block.end.line) break;
    line = line->next();
    if (line != nullptr) AppendLineEnd(sink, lfText);
  }
  AppendEndMark(sink, lfText, device);
  return sink.ok();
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
