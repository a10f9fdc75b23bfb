#include "files/TextReader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/IoStatus.h"
#include "files/WorkBuffer.h"
#include "input/Keyboard.h"
#include "input/Messages.h"
#include "input/Prompt.h"
#include "platform/FileServices.h"
#include "platform/Glyphs.h"
#include "platform/Utf8Tally.h"
#include "screen/PromptRow.h"
#include "text/Cells.h"
#include "text/Conversion.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

constexpr int ReadingReserve = 5998;
constexpr int NormalReserve = 4000;
// The longest run of bytes a line of a text that may be UTF-8 takes while it
// is read: 998 columns of characters of up to four bytes; a line cut so is
// cut again at 998 columns (or at 998 bytes in a PC text) once the text's
// kind is known.
constexpr int MaxReadLineBytes = 4 * MaxReadLineLength;
// Bytes that always decide where a line ends: the longest line, then CR LF.
constexpr std::size_t DecisionWindowFor(int maxLength) {
  return static_cast<std::size_t>(maxLength) + 2;
}
constexpr std::size_t LargestDecisionWindow = DecisionWindowFor(MaxReadLineBytes);

// Where the line that begins some bytes ends.
struct LineCut {
  bool decided = false;      // false: more bytes are needed to tell
  int length = 0;            // characters of the line
  std::size_t consumed = 0;  // bytes the line takes, its line end included
  bool ended = false;        // it ended at a line end (not cut for length or by the end)
  bool cut = false;          // it was cut for length, more characters following
};

// The line at the front of count bytes, cut at the first line end of its
// kind (any CR or LF alone or CR LF: a paste) when it comes within 998
// characters. atEnd: no bytes follow.
LineCut CutAnyLine(const uint8_t* bytes, std::size_t count, bool atEnd, int maxLength) {
  const std::size_t limit = std::min(count, static_cast<std::size_t>(maxLength) + 1);
  for (std::size_t at = 0; at < limit; ++at) {
    if (bytes[at] == LineFeed) return {true, static_cast<int>(at), at + 1, true};
    if (bytes[at] != CarriageReturn) continue;
    if (at + 1 < count) {
      return {true, static_cast<int>(at), at + (bytes[at + 1] == LineFeed ? 2 : 1), true};
    }
    if (atEnd) return {true, static_cast<int>(at), at + 1, true};
    return {};  // a CR last: the next byte tells whether LF belongs to it
  }
  if (count > static_cast<std::size_t>(maxLength) || (atEnd && count > 0)) {
    int length =
        static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(maxLength)));
    return {true, length, static_cast<std::size_t>(length), false,
            count > static_cast<std::size_t>(maxLength)};
  }
  return {};
}

// The line at the front of count bytes: up to its first line end when that
// comes within 998 characters, else 998 characters. atEnd: no bytes follow.
LineCut CutLine(const uint8_t* bytes, std::size_t count, LineEnds ends, bool atEnd, int maxLength) {
  if (ends == LineEnds::Any) return CutAnyLine(bytes, count, atEnd, maxLength);
  const bool lfText = ends == LineEnds::Lf;
  const std::size_t decisionWindow = DecisionWindowFor(maxLength);
  std::size_t limit = std::min(count, decisionWindow);
  std::size_t from = 0;
  while (from < limit) {
    const void* hit = std::memchr(bytes + from, LineFeed, limit - from);
    if (hit == nullptr) break;
    auto at = static_cast<std::size_t>(static_cast<const uint8_t*>(hit) - bytes);
    if (lfText) {
      if (at <= static_cast<std::size_t>(maxLength)) {
        return {true, static_cast<int>(at), at + 1, true};
      }
      break;
    }
    if (at >= 1 && bytes[at - 1] == CarriageReturn) {
      return {true, static_cast<int>(at - 1), at + 1, true};
    }
    from = at + 1;  // a lone LF is an ordinary character
  }
  std::size_t enough = lfText ? decisionWindow - 1 : decisionWindow;
  if (count >= enough || (atEnd && count > 0)) {
    int length =
        static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(maxLength)));
    return {true, length, static_cast<std::size_t>(length), false,
            count > static_cast<std::size_t>(maxLength)};
  }
  return {};
}

// Cuts a stream of bytes (a file's or a paste's) into new lines after the
// window's cursor line, whatever pieces the bytes arrive in.
class LineCutter {
 public:
  LineCutter(EditorState& ed, EditWindow* w) : ed_(ed), w_(w), first_(w->curLine) {}

  // The kind of line end that cuts the bytes; set before the first bytes.
  void SetLineEnds(LineEnds ends) { ends_ = ends; }
  // The kind of the text the lines go into, when it is known before the
  // bytes are (none: the bytes decide it, once read); set before the first
  // bytes.
  void SetCharSet(std::optional<CharSet> set) {
    set_ = set;
    maxLength_ = set == CharSet::Pc ? MaxReadLineLength : MaxReadLineBytes;
    decisionWindow_ = DecisionWindowFor(maxLength_);
  }
  // The text's kind: as set, or as the bytes read say.
  CharSet TextCharSet() const {
    return set_ ? *set_ : tally_.IsUtf8() ? CharSet::Utf8 : CharSet::Pc;
  }

  // The lines go into a text of this kind: once read, they are converted to
  // it from the kind their bytes are.
  void ConvertTo(CharSet target) { target_ = target; }

  // After the last bytes (or the last the read took): the lines longer than
  // the text's kind allows (998 columns) are cut again, and converted to the
  // kind of the text they go into.
  void Finish() {
    CutLongLines();
    if (target_ && anyLine_) {
      ConvertLines();
      CutLongLines();
    }
  }

  void CutLongLines() {
    if (!longLine_ || !anyLine_) return;
    longLine_ = false;
    const CharSet set = TextCharSet();
    for (TextLine* p = first_->next(); p != nullptr;) {
      const bool last = p == w_->curLine;
      TextLine* next = p->next();
      const int length = LineLength(p);
      const int cut = length > MaxReadLineLength ? CutColumn(p, set) : length;
      if (cut < length && !CutAgain(p, cut, length)) return;
      if (last) break;
      p = next;
    }
  }

  // The lines keep the count of the cells they are read with (trailing
  // blanks included), for the save of an LF text to write them back as read.
  void KeepReadLengths() { keepReadLengths_ = true; }

  // Takes the next count bytes; atEnd when no more follow (the lines are
  // then finished).
  void Feed(const uint8_t* bytes, std::size_t count, bool atEnd) {
    FeedBytes(bytes, count, atEnd);
    if (atEnd) Finish();
  }

  void FeedBytes(const uint8_t* bytes, std::size_t count, bool atEnd) {
    // The kind is told from the bytes as they come, whatever the lines.
    if (!set_ && !stopped_) tally_.Count(bytes, count);
    std::size_t at = 0;
    while (!stopped_) {
      if (pendingLength_ > 0) {
        // The unfinished line from earlier pieces, continued by this piece.
        std::size_t old = pendingLength_;
        std::size_t take = std::min(count - at, decisionWindow_ - old);
        if (take > 0) std::memcpy(pending_ + old, bytes + at, take);
        LineCut cut = CutLine(pending_, old + take, ends_, atEnd && at + take == count, maxLength_);
        if (!cut.decided) {
          pendingLength_ = old + take;
          return;
        }
        FitCut(pending_, cut);
        AddLine(pending_, cut);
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
      LineCut cut = CutLine(bytes + at, count - at, ends_, atEnd, maxLength_);
      if (!cut.decided) {
        std::memcpy(pending_, bytes + at, count - at);
        pendingLength_ = count - at;
        return;
      }
      FitCut(bytes + at, cut);
      AddLine(bytes + at, cut);
      at += cut.consumed;
    }
  }

  bool stopped() const { return stopped_; }
  bool anyLine() const { return anyLine_; }
  int32_t lines() const { return lines_; }
  bool lastLineEnded() const { return lastLineEnded_; }
  // The characters of the last line made, blanks at its end included.
  int lastLength() const { return lastLength_; }
  // A line was cut for length: the text has a line end the bytes have not.
  bool cutLine() const { return cutLine_; }

 private:
  // The lines that end at a line end well before the end of the bytes and
  // after no lone LF, the usual lines, without the general cut; the bytes
  // they took.
  std::size_t CutPlainLines(const uint8_t* bytes, std::size_t count) {
    if (ends_ == LineEnds::Any) return 0;
    const bool lfText = ends_ == LineEnds::Lf;
    std::size_t at = 0;
    std::size_t window = lfText ? static_cast<std::size_t>(maxLength_) + 1 : decisionWindow_;
    // A line end found within the bytes there are decides the line whatever
    // follows; only a line that may be cut needs the whole window.
    while (at < count && !stopped_) {
      const uint8_t* line = bytes + at;
      const void* hit = std::memchr(line, LineFeed, std::min(window, count - at));
      if (hit == nullptr) break;
      auto end = static_cast<std::size_t>(static_cast<const uint8_t*>(hit) - line);
      std::size_t length = end;
      if (!lfText) {
        if (end == 0 || line[end - 1] != CarriageReturn) break;
        length = end - 1;
      }
      AddLine(line, static_cast<int>(length), true, false);
      at += end + 1;
    }
    return at;
  }

  // A line cut for length in a text that may be UTF-8 (read with room for
  // 998 columns of four-byte characters) is cut where its kind cuts it, as
  // the bytes so far tell the kind: after its last whole cell within 998
  // columns in a UTF-8 text, after 998 bytes in a PC text. (Should the whole
  // file turn out the other kind, Finish cuts its lines again.)
  void FitCut(const uint8_t* bytes, LineCut& cut) const {
    if (!cut.cut || set_ == CharSet::Pc) return;
    int length = MaxReadLineLength;
    if (TextCharSet() == CharSet::Utf8) {
      std::vector<uint8_t> line(static_cast<std::size_t>(cut.length) + 1);
      std::memcpy(line.data() + 1, bytes, static_cast<std::size_t>(cut.length));
      // Before the first cell that goes past column 998; when none does
      // within the bytes there are, before the cell of the last character
      // that begins in them, whose marks may go on after them (and before
      // the cell ahead of it when that character is cut short, since it may
      // be a mark of that cell).
      Utf8CellWalk walk(line.data(), cut.length);
      constexpr int Kept = 8;  // cells looked back at
      int starts[Kept] = {};
      bool invalid[Kept] = {};
      int cells = 0;
      int before = 0;
      while (!walk.AtEnd()) {
        const int b = walk.byte();
        const LineCell cell = walk.Next();
        starts[cells % Kept] = b;
        invalid[cells % Kept] = cell.kind == CellKind::Invalid;
        ++cells;
        if (walk.column() - 1 > MaxReadLineLength) {
          before = b - 1;
          break;
        }
      }
      if (walk.AtEnd() && walk.column() - 1 <= MaxReadLineLength && cells > 0) {
        int lead = cut.length;
        while (lead > 1 && (line[static_cast<std::size_t>(lead)] & 0xC0) == 0x80) --lead;
        int k = cells - 1;
        while (k > 0 && k > cells - Kept && starts[k % Kept] > lead) --k;
        if (invalid[k % Kept] && k > 0 && k > cells - Kept) --k;
        before = starts[k % Kept] - 1;
      }
      length = before > 0 ? before : cut.length;
    }
    cut.length = length;
    cut.consumed = static_cast<std::size_t>(length);
  }

  void AddLine(const uint8_t* bytes, const LineCut& cut) {
    AddLine(bytes, cut.length, cut.ended, cut.cut);
  }

  // A new line of exactly the room it needs, after the cursor line, which it
  // becomes.
  void AddLine(const uint8_t* bytes, int length, bool ended, bool cut) {
    TextLine* line = NewLineHolding(ed_.text, length + 1, bytes, length);
    if (line == nullptr) {
      // What was read stays; the shortage is reported, the command is done.
      ReportRefusal(ed_.input, ed_.text);
      stopped_ = true;
      ed_.input.ErrorShown = false;
      w_->modified = true;
      return;
    }
    if (keepReadLengths_ && length > 0 && bytes[length - 1] == BlankChar) {
      line->SetReadLength(length);
    }
    InsertLineAfter(ed_.text, w_->curLine, line);
    w_->curLine = line;
    longLine_ = longLine_ || length > MaxReadLineLength;
    ++lines_;
    anyLine_ = true;
    lastLineEnded_ = ended;
    lastLength_ = length;
    cutLine_ = cutLine_ || cut;
  }

  // The lines made, from the kind their bytes are to the target's, with the
  // notice of the characters that became "?".
  void ConvertLines() {
    const CharSet from = TextCharSet();
    const CharSet to = *target_;
    target_.reset();
    set_ = to;
    if (from == to) return;
    int64_t replaced = 0;
    for (TextLine* p = first_->next(); p != nullptr; p = p->next()) {
      const int length = LineLength(p);
      const int lost = ConvertLine(ed_.text, p, from, to);
      if (lost < 0) {
        // What was converted stays; the shortage is reported.
        ReportRefusal(ed_.input, ed_.text);
        stopped_ = true;
        ed_.input.ErrorShown = false;
        break;
      }
      replaced += lost;
      longLine_ = longLine_ || LineLength(p) > MaxReadLineLength;
      if (p == w_->curLine) {
        lastLength_ += LineLength(p) - length;
        break;
      }
    }
    NoteReplacedCharacters(ed_, replaced);
  }

  // The line (one the cutter made, never a text's first or last) as two new
  // lines, parted after byte cut, each of exactly the room it needs; the
  // second is cut again if it is still too long. False when memory ran out.
  bool CutAgain(TextLine* line, int cut, int length) {
    TextLine* head = NewLineHolding(ed_.text, cut + 1, line->text() + 1, cut);
    TextLine* rest = head == nullptr ? nullptr
                                     : NewLineHolding(ed_.text, length - cut + 1,
                                                      line->text() + cut + 1, length - cut);
    if (rest == nullptr) {
      if (head != nullptr) FreeLine(ed_.text, head);
      ReportRefusal(ed_.input, ed_.text);
      ed_.input.ErrorShown = false;
      w_->modified = true;
      stopped_ = true;
      return false;
    }
    TextLine* before = line->prev();
    TextLine* after = line->next();
    before->setNext(head);
    head->setPrev(before);
    head->setNext(rest);
    rest->setPrev(head);
    rest->setNext(after);
    after->setPrev(rest);
    // The change history keeps the line it replaces, when a change is recorded.
    const bool kept = RecordUnlinked(ed_.text, line, line, before, after);
    RecordLinked(ed_.text, head, rest);
    for (TextLine* piece : {head, rest}) {
      const int n = piece == head ? cut : length - cut;
      if (keepReadLengths_ && n > 0 && piece->text()[n] == BlankChar) piece->SetReadLength(n);
    }
    if (w_->curLine == line) {
      w_->curLine = rest;
      lastLength_ = length - cut;
    }
    if (!kept) FreeLine(ed_.text, line);
    ++lines_;
    cutLine_ = true;
    const int restCut =
        length - cut > MaxReadLineLength ? CutColumn(rest, TextCharSet()) : length - cut;
    return restCut >= length - cut || CutAgain(rest, restCut, length - cut);
  }

  // The byte after which a line of more than 998 columns (in a PC text,
  // bytes) is cut: the last whole cell within 998 columns.
  static int CutColumn(const TextLine* line, CharSet set) {
    if (set == CharSet::Pc) return MaxReadLineLength;
    Utf8CellWalk walk(line->text(), LineLength(line));
    while (!walk.AtEnd()) {
      const int b = walk.byte();
      walk.Next();
      if (walk.column() - 1 > MaxReadLineLength) return b - 1;  // the cell goes past 998
    }
    return walk.byte() - 1;
  }

  EditorState& ed_;
  EditWindow* w_;
  TextLine* first_;  // the line the lines made follow
  LineEnds ends_ = LineEnds::CrLf;
  std::optional<CharSet> set_ = CharSet::Pc;
  std::optional<CharSet> target_;  // the kind the lines are converted to
  int maxLength_ = MaxReadLineLength;
  std::size_t decisionWindow_ = DecisionWindowFor(MaxReadLineLength);
  bool longLine_ = false;  // a line longer than 998 bytes was made
  bool keepReadLengths_ = false;
  uint8_t pending_[LargestDecisionWindow];
  std::size_t pendingLength_ = 0;
  bool stopped_ = false;
  bool anyLine_ = false;
  int32_t lines_ = 0;  // lines made
  bool lastLineEnded_ = false;
  int lastLength_ = 0;
  bool cutLine_ = false;
  Utf8Tally tally_;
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

  // The whole file is in the probe and holds no line end and no end mark:
  // a file without line ends of its own (an empty one too).
  bool WithoutLineEnds() const {
    if (!atEnd_) return false;
    if (probe_.empty()) return true;
    return std::memchr(probe_.data(), LineFeed, probe_.size()) == nullptr &&
           std::memchr(probe_.data(), EndOfFileMark, probe_.size()) == nullptr;
  }

  // Bytes followed the end mark of a CR LF text (other than none after one
  // final mark): the text is not the whole file.
  bool DataAfterMark() const { return afterMark_; }

  // Feeds the probe, then (unless reading it failed) the rest of the file.
  // False when an error, the abort key or a shortage of memory stopped it.
  bool Run(LineCutter& cutter, bool lfText, bool probed) {
    lfText_ = lfText;
    for (std::size_t at = 0; at < probe_.size() && !endMark_ && !cutter.stopped();) {
      std::size_t n = std::min(FileChunkSize, probe_.size() - at);
      Deliver(cutter, probe_.data() + at, n);
      at += n;
      if (endMark_ && at < probe_.size()) afterMark_ = true;
    }
    std::vector<uint8_t>().swap(probe_);
    if (!probed) return false;
    while (!atEnd_ && !endMark_ && !cutter.stopped()) {
      std::size_t got = 0;
      if (!ReadChunk(got)) return false;
      if (got == 0) {
        atEnd_ = true;
        break;
      }
      Deliver(cutter, chunk_.data(), got);
    }
    if (endMark_ && !afterMark_ && !atEnd_) {
      // The mark ended what was read so far: one byte more tells whether it
      // is the file's last.
      uint8_t next = 0;
      afterMark_ = ed_.files->Read(file_, &next, 1) > 0;
      IoStatus(ed_);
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
        std::size_t at = static_cast<std::size_t>(static_cast<const uint8_t*>(mark) - bytes);
        afterMark_ = at + 1 < count;
        count = at;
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
  bool afterMark_ = false;
  bool lfText_ = false;
};

// The kind a text read whole takes, when it is known before its bytes are:
// the one forced, or a PC text on a locale that is not UTF-8.
std::optional<CharSet> KindBeforeReading(const EditorState& ed) {
  if (ed.ForcedCharSet) return ed.ForcedCharSet;
  if (!ed.console.Utf8Locale()) return CharSet::Pc;
  return std::nullopt;
}

// Inserts the bytes that feed gives a cutter into the current window's text,
// at its cursor (insertAtCursor) or as the text of a window that is one
// empty line: the cursor line is split at the cursor (with the indentation of
// auto-indent when indent is set), the lines cut from the bytes come between
// the two halves and are joined to them. In insert mode they become the
// block. False when no line was made (the split refused, or no bytes).
bool CutIntoText(EditorState& ed, bool insertAtCursor, bool indent,
                 const std::function<void(LineCutter&)>& feed) {
  EditWindow* w = ed.text.CurrentWindow;
  ed.text.MemoryReserve = ReadingReserve;
  TextLine* startLine = w->curLine;
  TextLine* startTop = w->topLine;
  int startCol = w->cursorCol;
  const int startByte = CursorByte(w);
  const int32_t startNumber = insertAtCursor ? w->lineNumber : 1;
  bool wasModified = w->modified;
  const bool autoIndent = w->autoIndent;
  if (!indent) w->autoIndent = false;
  const bool split = SplitAtCursor(ed.text);
  w->autoIndent = autoIndent;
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
    return false;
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

  LineCutter cutter(ed, w);
  // Lines of a UTF-8 text may hold more bytes than a PC text's while read.
  const int lineLimit = ed.text.LineLimit;
  ed.text.LineLimit = MaxLineBytes;
  feed(cutter);
  cutter.Finish();
  // Text read into a text joins it within that text's limit; a text read
  // whole is joined to its empty first line within the limit of its bytes
  // (the kind it takes is not yet the window's).
  if (insertAtCursor) ed.text.LineLimit = lineLimit;
  ed.text.MemoryReserve = NormalReserve;
  // The lines read came in after the starting line, one after another; the
  // cursor is on the last of them.
  LinesAdded(ed.text, w->textId, startNumber == 0 ? 0 : startNumber + 1, cutter.lines(), w);
  MoveLineNumber(w, cutter.lines());

  if (cutter.anyLine()) {
    if (insertAtCursor) {
      // After the last character read, blanks included: the rest of the
      // cursor line is joined there.
      w->cursorCol = std::min(ColumnOfByte(w, w->curLine, cutter.lastLength() + 1), MaxLineCells);
      if (cutter.lastLineEnded()) {
        w->curLine = w->curLine->next();
        MoveLineNumber(w, 1);
        w->cursorCol = 1;
      } else if (!JoinAtCursor(ed.text)) {
        ReportRefusal(ed.input, ed.text);
      }
      ed.text.Block.end = TextPosition{w->curLine, CursorByte(w)};
      ed.text.Block.begin = TextPosition{startLine, startByte};
      ClearBlockFlags(ed.text);
      ed.text.BlockHidden = false;
    }
    w->topLine = startTop;
    w->curLine = startLine;
    w->lineNumber = startNumber;
    w->cursorCol = startCol;
    // A join whose text would end after the last column a line has is too
    // long as well: the position after it could be neither the block's end
    // nor the cursor's. The pasted or read text stays on a line of its own.
    // (Columns are display columns: in a UTF-8 text not its bytes.)
    const int joinedAt = std::max(startCol - 1, LineColumns(w, startLine));
    if (insertAtCursor && ed.text.Block.end.line == startLine->next() &&
        joinedAt + ColumnOfByte(w, ed.text.Block.end.line, ed.text.Block.end.col) > MaxLineCells) {
      ed.text.refusal = Refusal::LineTooLong;
      ReportRefusal(ed.input, ed.text);
    } else if (!JoinAtCursor(ed.text)) {
      ReportRefusal(ed.input, ed.text);
    }
  } else {
    // Nothing read: the split is undone, so an empty file is one empty line.
    if (!JoinAtCursor(ed.text)) ReportRefusal(ed.input, ed.text);
    if (insertAtCursor) {
      ed.text.Block.begin = TextPosition{w->curLine, CursorByte(w)};
      ed.text.Block.end = ed.text.Block.begin;
      // The lines of the block there was are shown as block no more.
      ClearBlockFlags(ed.text);
      ed.text.BlockHidden = false;
    }
  }
  ed.text.ExactLineBuffers = false;
  ed.text.LineLimit = lineLimit;
  FitCursorRows(ed.text);
  ed.screen.RedrawNeeded = true;
  TakeSnapshot(ed.text);
  return cutter.anyLine();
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

void TakeNewTextLineEnds(EditorState& ed, EditWindow* w) {
  w->lfLineEnds = ed.port.newTextLf;
  w->lfFinalLineEnd = true;
}

bool ReadFileIntoText(EditorState& ed, const std::string& name, bool insertAtCursor) {
  if (ed.input.AbortRequested || name.empty() || ed.files == nullptr) return true;
  EditWindow* w = ed.text.CurrentWindow;
  PromptMessage(ed.screen, MessageText(MessageCode::Reading));
  // The file as it is before it is read: a change made while it is read
  // counts as a change since (the save then asks).
  FileIdentity identity;
  if (!insertAtCursor) {
    identity = ed.files->Facts(name).identity;
    IoStatus(ed);
  }
  // A file that may be read but not written is read all the same.
  FileHandle file = ed.files->OpenForReading(name);
  if (ReportIoStatus(ed)) return true;
  const bool device = ed.files->HandleIsDevice(file);
  IoStatus(ed);

  // The file's own line ends cut it; an opened text keeps them, text read
  // into a text takes those of the text.
  // A text read whole starts a history of its own.
  if (!insertAtCursor) ForgetChanges(ed.text, w->textId);
  FileFeeder feeder(ed, file);
  bool fed = false;
  bool fileLf = false;
  bool whole = true;
  CharSet charSet = CharSet::Pc;
  bool finalLineEnd = true;
  bool noLineEnds = false;
  const bool lfTarget = insertAtCursor && w->lfLineEnds;
  const bool inserted = CutIntoText(ed, insertAtCursor, true, [&](LineCutter& cutter) {
    fed = true;
    bool probed = feeder.ReadProbe();
    // A file without line ends of its own takes those of a new text.
    noLineEnds = !insertAtCursor && !device && feeder.WithoutLineEnds();
    fileLf = feeder.LfText() || (noLineEnds && ed.port.newTextLf);
    cutter.SetLineEnds(fileLf ? LineEnds::Lf : LineEnds::CrLf);
    // A text read whole takes the kind forced or, on a UTF-8 locale, the
    // one its bytes say; a file read into a text is read as such a text's
    // and converted to the kind of the text.
    cutter.SetCharSet(KindBeforeReading(ed));
    if (insertAtCursor) cutter.ConvertTo(w->charSet);
    // Lines of an LF file that come into an LF text are saved as read.
    if (fileLf && (!insertAtCursor || lfTarget)) cutter.KeepReadLengths();
    const bool complete = feeder.Run(cutter, fileLf, probed);
    whole = complete && !cutter.cutLine() && !feeder.DataAfterMark();
    finalLineEnd = !cutter.anyLine() || cutter.lastLineEnded();
    charSet = cutter.TextCharSet();
  });
  ed.files->Close(file);
  IoStatus(ed);
  if (!fed) return true;
  if (!insertAtCursor) {
    w->lfLineEnds = fileLf;
    w->charSet = charSet;
    w->lfFinalLineEnd = finalLineEnd;
    if (noLineEnds) TakeNewTextLineEnds(ed, w);
    w->fileIdentity = identity;
    w->partialText = !whole;
    ChangesSaved(ed.text, w->textId);
    // The abort key keeps what was read, as a shortage of memory does: the
    // text knows it is not the whole file.
    if (ed.input.AbortRequested) ed.input.ErrorShown = false;
  }
  ClearPrompt(ed.screen);
  // A FIFO without a writer, or a device with nothing to give, yields no
  // byte: that is said, not passed over.
  if (insertAtCursor && device && !inserted && !ed.input.ErrorShown) {
    ReportError(ed.input, MessageCode::CannotReadDevice);
  }
  return whole;
}

bool ReadBytesIntoText(EditorState& ed, std::string_view bytes) {
  EditWindow* w = ed.text.CurrentWindow;
  ForgetChanges(ed.text, w->textId);  // the text starts a history of its own
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const bool lf = IsLfText(data, std::min(bytes.size(), LineEndProbeSize));
  std::size_t count = bytes.size();
  bool afterMark = false;
  if (!lf) {
    // A CR LF text ends at its end mark.
    const void* mark = std::memchr(data, EndOfFileMark, count);
    if (mark != nullptr) {
      const std::size_t at = static_cast<std::size_t>(static_cast<const uint8_t*>(mark) - data);
      afterMark = at + 1 < count;
      count = at;
    }
  }
  bool whole = true;
  bool finalLineEnd = true;
  CharSet charSet = CharSet::Pc;
  CutIntoText(ed, false, true, [&](LineCutter& cutter) {
    cutter.SetLineEnds(lf ? LineEnds::Lf : LineEnds::CrLf);
    cutter.SetCharSet(KindBeforeReading(ed));
    if (lf) cutter.KeepReadLengths();
    cutter.Feed(data, count, true);
    whole = !cutter.stopped() && !cutter.cutLine() && !afterMark;
    finalLineEnd = !cutter.anyLine() || cutter.lastLineEnded();
    charSet = cutter.TextCharSet();
  });
  w->lfLineEnds = lf;
  w->charSet = charSet;
  w->lfFinalLineEnd = finalLineEnd;
  w->partialText = !whole;
  return whole;
}

void InsertPaste(EditorState& ed, const std::string& bytes) {
  if (bytes.empty() || ed.text.CurrentWindow == nullptr) return;
  EditWindow* w = ed.text.CurrentWindow;
  std::string text = bytes;
  if (ed.console.PasteIsUtf8() && w->charSet == CharSet::Pc) {
    // Characters with no PC character become "?", and a notice says how many.
    text = PcTextFromUtf8(bytes);
    const std::string notice = CharactersReplacedNotice(bytes, text);
    if (!notice.empty()) ed.Notice = notice;
  }
  const bool inserted = CutIntoText(ed, true, false, [&](LineCutter& cutter) {
    cutter.SetLineEnds(LineEnds::Any);
    cutter.SetCharSet(w->charSet);
    cutter.Feed(reinterpret_cast<const uint8_t*>(text.data()), text.size(), true);
  });
  if (!inserted) return;
  // The cursor goes on after the pasted text, as after typing it: the lines
  // it passes are the pasted ones. A block that did not come to be (a join
  // refused for memory) leaves the cursor where it is.
  const TextPosition end = ed.text.Block.end;
  int32_t passed = 0;
  const TextLine* p = w->curLine;
  for (; p != nullptr && p != end.line; p = p->next()) ++passed;
  if (p == nullptr) return;
  MoveLineNumber(w, passed);
  w->curLine = end.line;
  w->cursorCol = ColumnOfByte(w, end.line, end.col);
  FitCursorRows(ed.text);
}

}  // namespace pellomar
