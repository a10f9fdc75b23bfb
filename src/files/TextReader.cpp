#include "files/TextReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/IoStatus.h"
#include "files/WorkBuffer.h"
#include "input/Keyboard.h"
#include "input/Messages.h"
#include "input/Prompt.h"
#include "platform/FileServices.h"
#include "screen/PromptRow.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

constexpr int ReadingReserve = 5998;
constexpr int NormalReserve = 4000;
// Bytes that always decide where a line ends: 998 characters, then CR LF.
constexpr std::size_t DecisionWindow = MaxReadLineLength + 2;

// Where the line that begins some bytes ends.
struct LineCut {
  bool decided = false;      // false: more bytes are needed to tell
  int length = 0;            // characters of the line
  std::size_t consumed = 0;  // bytes the line takes, its line end included
  bool ended = false;        // it ended at a line end (not cut for length or by the end)
};

// The line at the front of count bytes: up to its first line end when that
// comes within 998 characters, else 998 characters. atEnd: no bytes follow.
LineCut CutLine(const uint8_t* bytes, std::size_t count, bool lfText, bool atEnd) {
  std::size_t limit = std::min(count, DecisionWindow);
  std::size_t from = 0;
  while (from < limit) {
    const void* hit = std::memchr(bytes + from, LineFeed, limit - from);
    if (hit == nullptr) break;
    auto at = static_cast<std::size_t>(static_cast<const uint8_t*>(hit) - bytes);
    if (lfText) {
      if (at <= static_cast<std::size_t>(MaxReadLineLength)) {
        return {true, static_cast<int>(at), at + 1, true};
      }
      break;
    }
    if (at >= 1 && bytes[at - 1] == CarriageReturn) {
      return {true, static_cast<int>(at - 1), at + 1, true};
    }
    from = at + 1;  // a lone LF is an ordinary character
  }
  std::size_t enough = lfText ? DecisionWindow - 1 : DecisionWindow;
  if (count >= enough || (atEnd && count > 0)) {
    int length = static_cast<int>(std::min<std::size_t>(count, MaxReadLineLength));
    return {true, length, static_cast<std::size_t>(length), false};
  }
  return {};
}

// Cuts the stream of a file's bytes into new lines after the window's
// cursor line, whatever pieces the bytes arrive in.
class LineCutter {
 public:
  LineCutter(EditorState& ed, EditWindow* w, bool lfText) : ed_(ed), w_(w), lfText_(lfText) {}

  // Takes the next count bytes; atEnd when no more follow.
  void Feed(const uint8_t* bytes, std::size_t count, bool atEnd) {
    std::size_t at = 0;
    while (!stopped_) {
      if (pendingLength_ > 0) {
        // The unfinished line from earlier pieces, continued by this piece.
        std::size_t old = pendingLength_;
        std::size_t take = std::min(count - at, DecisionWindow - old);
        if (take > 0) std::memcpy(pending_ + old, bytes + at, take);
        LineCut cut = CutLine(pending_, old + take, lfText_, atEnd && at + take == count);
        if (!cut.decided) {
          pendingLength_ = old + take;
          return;
        }
        AddLine(pending_, cut.length, cut.ended);
        if (cut.consumed >= old) {
          at += cut.consumed - old;
          pendingLength_ = 0;
        } else {
          std::memmove(pending_, pending_ + cut.consumed, old - cut.consumed);
          pendingLength_ = old - cut.consumed;
        }
        continue;
      }
      at += CutPlainLines(bytes + at, count - at);
      if (stopped_ || at == count) return;
      LineCut cut = CutLine(bytes + at, count - at, lfText_, atEnd);
      if (!cut.decided) {
        std::memcpy(pending_, bytes + at, count - at);
        pendingLength_ = count - at;
        return;
      }
      AddLine(bytes + at, cut.length, cut.ended);
      at += cut.consumed;
    }
  }

  bool stopped() const { return stopped_; }
  bool anyLine() const { return anyLine_; }
  int32_t lines() const { return lines_; }
  bool lastLineEnded() const { return lastLineEnded_; }

 private:
  // The lines that end at a line end well before the end of the bytes and
  // after no lone LF, the usual lines, without the general cut; the bytes
  // they took.
  std::size_t CutPlainLines(const uint8_t* bytes, std::size_t count) {
    std::size_t at = 0;
    std::size_t window = lfText_ ? MaxReadLineLength + 1 : DecisionWindow;
    while (count - at >= DecisionWindow && !stopped_) {
      const uint8_t* line = bytes + at;
      const void* hit = std::memchr(line, LineFeed, window);
      if (hit == nullptr) break;
      auto end = static_cast<std::size_t>(static_cast<const uint8_t*>(hit) - line);
      std::size_t length = end;
      if (!lfText_) {
        if (end == 0 || line[end - 1] != CarriageReturn) break;
        length = end - 1;
      }
      AddLine(line, static_cast<int>(length), true);
      at += end + 1;
    }
    return at;
  }

  // A new line of exactly the room it needs, after the cursor line, which it
  // becomes.
  void AddLine(const uint8_t* bytes, int length, bool ended) {
    TextLine* line = NewLineHolding(ed_.text, length + 1, bytes, length);
    if (line == nullptr) {
      // What was read stays; the shortage is reported, the command is done.
      ReportRefusal(ed_.input, ed_.text);
      stopped_ = true;
      ed_.input.ErrorShown = false;
      w_->modified = true;
      return;
    }
    InsertLineAfter(ed_.text, w_->curLine, line);
    w_->curLine = line;
    ++lines_;
    anyLine_ = true;
    lastLineEnded_ = ended;
  }

  EditorState& ed_;
  EditWindow* w_;
  bool lfText_;
  uint8_t pending_[DecisionWindow];
  std::size_t pendingLength_ = 0;
  bool stopped_ = false;
  bool anyLine_ = false;
  int32_t lines_ = 0;  // lines made
  bool lastLineEnded_ = false;
};

// Reads the open file to its end (or its first 1Ah in a CR LF text) into a
// cutter, polling the keyboard before each chunk.
class FileFeeder {
 public:
  FileFeeder(EditorState& ed, FileHandle file) : ed_(ed), file_(file), chunk_(FileChunkSize) {}

  // The first bytes of the file, enough to tell its line ends. False when
  // reading them failed or was aborted (the bytes read before stay).
  bool ReadProbe() {
    while (probe_.size() < LineEndProbeSize) {
      std::size_t got = 0;
      if (!ReadChunk(got)) return false;
      if (got == 0) {
        atEnd_ = true;
        break;
      }
      probe_.insert(probe_.end(), chunk_.begin(),
                    chunk_.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return true;
  }

  bool LfText() const { return IsLfText(probe_.data(), std::min(probe_.size(), LineEndProbeSize)); }

  // Feeds the probe, then (unless reading it failed) the rest of the file.
  // False when an error, the abort key or a shortage of memory stopped it.
  bool Run(LineCutter& cutter, bool lfText, bool probed) {
    lfText_ = lfText;
    for (std::size_t at = 0; at < probe_.size() && !endMark_ && !cutter.stopped();) {
      std::size_t n = std::min(FileChunkSize, probe_.size() - at);
      Deliver(cutter, probe_.data() + at, n);
      at += n;
    }
    std::vector<uint8_t>().swap(probe_);
    if (!probed) return false;
    while (!atEnd_ && !endMark_ && !cutter.stopped()) {
      std::size_t got = 0;
      if (!ReadChunk(got)) return false;
      if (got == 0) break;
      Deliver(cutter, chunk_.data(), got);
    }
    if (cutter.stopped()) return false;
    cutter.Feed(nullptr, 0, true);
    return true;
  }

 private:
  // Polls the keyboard, then reads one chunk. False after an error box or
  // the abort key.
  bool ReadChunk(std::size_t& got) {
    PollKeyboard(ed_.input);
    if (ed_.input.AbortRequested) return false;
    got = ed_.files->Read(file_, chunk_.data(), chunk_.size());
    if (ReportIoStatus(ed_)) return false;
    return true;
  }

  void Deliver(LineCutter& cutter, const uint8_t* bytes, std::size_t count) {
    if (!lfText_) {
      const void* mark = std::memchr(bytes, EndOfFileMark, count);
      if (mark != nullptr) {
        count = static_cast<std::size_t>(static_cast<const uint8_t*>(mark) - bytes);
        endMark_ = true;
      }
    }
    cutter.Feed(bytes, count, false);
  }

  EditorState& ed_;
  FileHandle file_;
  std::vector<uint8_t> chunk_;
  std::vector<uint8_t> probe_;
  bool atEnd_ = false;
  bool endMark_ = false;
  bool lfText_ = false;
};

void EndOfLine(EditWindow* w) {
  w->cursorCol = std::min(LineLength(w->curLine) + 1, MaxLineCells);
}

}  // namespace

bool IsLfText(const uint8_t* bytes, std::size_t count) {
  const uint8_t* end = bytes + count;
  bool lineFeed = false;
  for (const uint8_t* p = bytes; p < end;) {
    const void* hit = std::memchr(p, LineFeed, static_cast<std::size_t>(end - p));
    if (hit == nullptr) break;
    const uint8_t* at = static_cast<const uint8_t*>(hit);
    if (at > bytes && at[-1] == CarriageReturn) return false;
    lineFeed = true;
    p = at + 1;
  }
  return lineFeed;
}

void ReadFileIntoText(EditorState& ed, const std::string& name, bool insertAtCursor) {
  if (ed.input.AbortRequested || name.empty() || ed.files == nullptr) return;
  EditWindow* w = ed.text.CurrentWindow;
  PromptMessage(ed.screen, MessageText(MessageCode::Reading));
  // Opened for reading and writing, as every file a text comes from: a
  // read-only file is refused.
  FileHandle file = ed.files->Open(name);
  if (ReportIoStatus(ed)) return;

  ed.text.MemoryReserve = ReadingReserve;
  TextLine* startLine = w->curLine;
  TextLine* startTop = w->topLine;
  int startCol = w->cursorCol;
  const int32_t startNumber = insertAtCursor ? w->lineNumber : 1;
  bool wasModified = w->modified;
  const bool split = SplitAtCursor(ed.text);
  if (split) ed.screen.RedisplayInterruptible = false;
  if (ReportRefusal(ed.input, ed.text)) {
    ed.text.MemoryReserve = NormalReserve;
    // A split whose indentation found no room was made all the same: it is
    // undone (within the normal reserve), so that the text is as it was.
    if (TextLine* added = w->curLine; added != startLine) {
      w->curLine = startLine;
      w->lineNumber = startNumber;
      w->cursorCol = startCol;
      if (JoinAtCursor(ed.text)) {
        w->modified = wasModified;
      } else {
        ReportRefusal(ed.input, ed.text);
      }
    }
    ed.files->Close(file);
    IoStatus(ed);
    return;
  }
  w->curLine = startLine;
  w->cursorCol = startCol;
  ed.text.ExactLineBuffers = true;
  if (insertAtCursor) {
    w->modified = true;
  } else {
    w->modified = false;
  }
  w->lineNumber = startNumber;

  // The file's own line ends cut it; an opened text keeps them, text read
  // into a text takes those of the text.
  FileFeeder feeder(ed, file);
  bool probed = feeder.ReadProbe();
  bool fileLf = feeder.LfText();
  LineCutter cutter(ed, w, fileLf);
  feeder.Run(cutter, fileLf, probed);
  ed.files->Close(file);
  IoStatus(ed);
  ed.text.MemoryReserve = NormalReserve;
  // The lines read came in after the starting line, one after another; the
  // cursor is on the last of them.
  LinesAdded(ed.text, w->textId, startNumber == 0 ? 0 : startNumber + 1, cutter.lines(), w);
  MoveLineNumber(w, cutter.lines());

  if (cutter.anyLine()) {
    if (insertAtCursor) {
      EndOfLine(w);
      if (cutter.lastLineEnded()) {
        w->curLine = w->curLine->next();
        MoveLineNumber(w, 1);
        w->cursorCol = 1;
      } else if (!JoinAtCursor(ed.text)) {
        ReportRefusal(ed.input, ed.text);
      }
      ed.text.Block.end = TextPosition{w->curLine, w->cursorCol};
      ed.text.Block.begin = TextPosition{startLine, startCol};
      ClearBlockFlags(ed.text);
      ed.text.BlockHidden = false;
    }
    w->topLine = startTop;
    w->curLine = startLine;
    w->lineNumber = startNumber;
    w->cursorCol = startCol;
    if (!JoinAtCursor(ed.text)) ReportRefusal(ed.input, ed.text);
  } else {
    // Nothing read: the split is undone, so an empty file is one empty line.
    if (!JoinAtCursor(ed.text)) ReportRefusal(ed.input, ed.text);
    if (insertAtCursor) {
      ed.text.Block.begin = TextPosition{w->curLine, w->cursorCol};
      ed.text.Block.end = ed.text.Block.begin;
      // The lines of the block there was are shown as block no more.
      ClearBlockFlags(ed.text);
      ed.text.BlockHidden = false;
    }
  }
  if (!insertAtCursor) w->lfLineEnds = fileLf;
  ed.text.ExactLineBuffers = false;
  FitCursorRows(ed.text);
  ed.screen.RedrawNeeded = true;
  TakeSnapshot(ed.text);
  ClearPrompt(ed.screen);
}

}  // namespace pellomar
