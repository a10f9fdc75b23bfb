#include "commands/SearchEngine.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "input/Keyboard.h"
#include "platform/Unicode.h"
#include "text/Cells.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;

// The keyboard is looked at before the first line and then after this many
// lines, or after one stretch of lines skipped at once: often enough for the
// abort key to stop any search at once, seldom enough to cost nothing.
constexpr int kLinesPerPoll = 64;
// A search looks at this many lines one by one before it passes over lines
// in stretches (a match close by is found soonest so); a stretch is this
// many bytes of lines looked at as one stretch of memory: few at first,
// then twice as many each time up to the most.
constexpr int kLinesBeforeStretches = 8;
constexpr std::size_t kFirstStretchBytes = 512;
constexpr std::size_t kStretchBytes = 32 * 1024;
// With R the keyboard is also looked at once this many milliseconds have
// passed since the last look: a line may take a regular expression far
// longer than a plain text (up to the few milliseconds the library's match
// limit allows).
constexpr uint64_t kExpressionMillisPerPoll = 4;

// Sixteen bytes at a time, as the machine's vector unit compares them.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

constexpr std::array<bool, 256> MakeDelimiterTable() {
  std::array<bool, 256> table{};
  const char delimiters[] = " \t\r\n',./?;:\"<>[]{}-=\\+|()*%@&^$#!~";
  for (std::size_t i = 0; i + 1 < sizeof delimiters; ++i) {
    table[static_cast<uint8_t>(delimiters[i])] = true;
  }
  return table;
}

constexpr std::array<bool, 256> kDelimiters = MakeDelimiterTable();

constexpr int CountDelimiters() {
  int n = 0;
  for (bool is : kDelimiters) n += is ? 1 : 0;
  return n;
}
static_assert(CountDelimiters() == 34, "the whole-word delimiters are 34");

// Only a to z fold; every other byte stands for itself.
constexpr std::array<uint8_t, 256> MakeUpperTable() {
  std::array<uint8_t, 256> table{};
  for (int ch = 0; ch < 256; ++ch) {
    table[static_cast<std::size_t>(ch)] =
        static_cast<uint8_t>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
  }
  return table;
}

constexpr std::array<uint8_t, 256> kUpper = MakeUpperTable();

// How common a byte is in ordinary text, higher for more common: the blank,
// then the letters roughly by their frequency in prose (either case), then
// digits and the common punctuation. The scan looks for the rarest byte of
// the search text, so that few places need a closer look.
constexpr std::array<uint8_t, 256> MakeCommonness() {
  std::array<uint8_t, 256> table{};
  const char byFrequency[] = "zqxjkvbpygfwmucldrhsnioate";
  for (std::size_t i = 0; i + 1 < sizeof byFrequency; ++i) {
    const auto lower = static_cast<uint8_t>(byFrequency[i]);
    table[lower] = static_cast<uint8_t>(100 + i * 4);
    table[lower - 'a' + 'A'] = static_cast<uint8_t>(60 + i);
  }
  for (int ch = '0'; ch <= '9'; ++ch) table[static_cast<std::size_t>(ch)] = 80;
  for (uint8_t ch : {',', '.', ';', '(', ')', '=', '"', '\'', '-', '_', '/', ':'}) table[ch] = 70;
  table[' '] = 255;
  return table;
}

constexpr std::array<uint8_t, 256> kCommonness = MakeCommonness();

}  // namespace

bool IsWordDelimiter(uint8_t ch) {
  return kDelimiters[ch];
}

SearchFlags ParseSearchOptions(const std::string& letters) {
  SearchFlags flags;
  for (char letter : letters) {
    switch (kUpper[static_cast<uint8_t>(letter)]) {
      case 'U':
        flags.IgnoreCase = true;
        break;
      case 'B':
        flags.SearchBackward = true;
        break;
      case 'W':
        flags.WholeWord = true;
        break;
      case 'N':
        flags.ConfirmEach = false;
        break;
      case 'G':
        flags.AllOccurrences = true;
        break;
      case 'L':
        flags.WithinBlock = true;
        break;
      case 'R':
        flags.Expression = true;
        break;
      default:
        break;
    }
  }
  return flags;
}

// The cells 1 to n of one line as the matcher sees them: the line's own
// characters (or their upper-cased copy) in 1 to len, then the two line-end
// cells, which exist only here.
struct SearchContext::LineCells {
  const uint8_t* cells;  // cells[c] for c in 1..len
  int len;
  uint8_t end1, end2;  // cells len + 1 and len + 2
  int n() const { return len + 2; }
  uint8_t At(int c) const { return c <= len ? cells[c] : (c == len + 1 ? end1 : end2); }
};

SearchContext::SearchContext(const std::string& text, const SearchFlags& searchFlags)
    : flags(searchFlags), pattern_(text) {
  if (flags.Expression) {
    // The lines are passed over for the plain text every match begins with,
    // as for a plain search; the expression is tried where it stands.
    pattern_.clear();
    if (regex_.Compile(text, Regex::Options{flags.IgnoreCase, flags.Utf8Text}) &&
        !regex_.OnlyEmpty()) {
      pattern_ = regex_.LiteralPrefix();
    }
  }
  matchLength_ = static_cast<int>(pattern_.size());
  if (flags.IgnoreCase && flags.Utf8Text) {
    auto* bytes = reinterpret_cast<uint8_t*>(pattern_.data());
    FoldCaseUtf8(bytes, pattern_.size(), bytes);
  } else if (flags.IgnoreCase) {
    for (char& ch : pattern_) ch = static_cast<char>(kUpper[static_cast<uint8_t>(ch)]);
  }
  for (std::size_t i = 1; i < pattern_.size(); ++i) {
    if (kCommonness[static_cast<uint8_t>(pattern_[i])] <
        kCommonness[static_cast<uint8_t>(pattern_[anchor_])]) {
      anchor_ = static_cast<int>(i);
    }
  }
  hasLineEnd_ = pattern_.find_first_of("\r\n") != std::string::npos;
  if (!pattern_.empty()) {
    auto folded = [this](char ch, uint8_t& byte, uint8_t& fold) {
      byte = static_cast<uint8_t>(ch);
      fold = flags.IgnoreCase && byte >= 'A' && byte <= 'Z' ? 0x20 : 0;
      // A byte of a folded UTF-8 letter may stand for other bytes: any byte
      // passes this look.
      if (flags.IgnoreCase && flags.Utf8Text && byte >= 0x80) fold = 0xFF;
      byte = static_cast<uint8_t>(byte | fold);
    };
    folded(pattern_.front(), first_, firstFold_);
    folded(pattern_[static_cast<std::size_t>(anchor_)], anchorByte_, anchorFold_);
    folded(pattern_.back(), last_, lastFold_);
  }
}

bool SearchContext::CanSkipLines() const {
  // Forward only, and never into a block's end or a line end: a match that
  // reaches into the line end that lines do not store needs the search text
  // to hold a carriage return or a line feed.
  return !flags.SearchBackward && !flags.WithinBlock && !hasLineEnd_ && !pattern_.empty();
}

bool SearchContext::MatchesHere(const uint8_t* at) const {
  const std::size_t p = pattern_.size();
  if (flags.IgnoreCase && flags.Utf8Text) {
    std::array<uint8_t, MaxLineBytes + 1> folded;
    if (p > folded.size()) return false;
    FoldCaseUtf8(at, p, folded.data());
    return std::memcmp(folded.data(), pattern_.data(), p) == 0;
  }
  if (flags.IgnoreCase) {
    for (std::size_t i = 0; i < p; ++i) {
      if (kUpper[at[i]] != static_cast<uint8_t>(pattern_[i])) return false;
    }
    return true;
  }
  return std::memcmp(at, pattern_.data(), p) == 0;
}

// The first place from `from` to `last` where the search text stands in the
// bytes (which run on to last + its length - 1), or nullptr. A place is
// tried only where the first, the rarest and the last character of the
// search text stand at their distances, looked at 32 places at a time.
const uint8_t* SearchContext::NextCandidate(const uint8_t* from, const uint8_t* last) const {
  const std::size_t anchorAt = static_cast<std::size_t>(anchor_);
  const std::size_t lastAt = pattern_.size() - 1;
  const Bytes16 firsts = Bytes16{} + first_;
  const Bytes16 anchors = Bytes16{} + anchorByte_;
  const Bytes16 lasts = Bytes16{} + last_;
  const Bytes16 firstFolds = Bytes16{} + firstFold_;
  const Bytes16 anchorFolds = Bytes16{} + anchorFold_;
  const Bytes16 lastFolds = Bytes16{} + lastFold_;
  // Marks (0xFF) of the 16 places from at where the three characters stand.
  auto places = [&](const uint8_t* at) {
    Bytes16 heads;
    Bytes16 middles;
    Bytes16 tails;
    std::memcpy(&heads, at, sizeof heads);
    std::memcpy(&middles, at + anchorAt, sizeof middles);
    std::memcpy(&tails, at + lastAt, sizeof tails);
    return ((heads | firstFolds) == firsts) & ((middles | anchorFolds) == anchors) &
           ((tails | lastFolds) == lasts);
  };
  for (; from + 31 <= last; from += 32) {
    const auto low = places(from);
    const auto high = places(from + 16);
    uint64_t words[4];
    std::memcpy(words, &low, 16);
    std::memcpy(words + 2, &high, 16);
    if ((words[0] | words[1] | words[2] | words[3]) == 0) continue;
    for (std::size_t k = 0; k < 4; ++k) {
      // Each place marked is a byte of 0xFF: its lowest bit is the one to take.
      for (uint64_t bits = words[k] & 0x0101010101010101u; bits != 0; bits &= bits - 1) {
        const uint8_t* at = from + k * 8 + static_cast<std::size_t>(std::countr_zero(bits)) / 8;
        if (MatchesHere(at)) return at;
      }
    }
  }
  for (; from <= last; ++from) {
    if (static_cast<uint8_t>(from[0] | firstFold_) == first_ &&
        static_cast<uint8_t>(from[lastAt] | lastFold_) == last_ && MatchesHere(from)) {
      return from;
    }
  }
  return nullptr;
}

// From line on (not the text's last line), the first line that may hold a
// match starting in its characters: lines without one are passed over with
// the bytes of a stretch of them, records and all, looked at in one go. The
// line found is searched the ordinary way; so is the text's last line, whose
// line end is two blanks. nullptr when the abort key stopped the search.
TextLine* SearchContext::SkipLines(EditorState& ed, TextLine* line) {
  const std::size_t p = pattern_.size();
  std::size_t reach = kFirstStretchBytes;
  while (line->next() != nullptr) {
    PollOnly(ed.input);
    if (ed.input.AbortRequested) return nullptr;
    // A stretch: lines whose records follow the buffers of the lines before
    // them, each with its own buffer right after its record.
    TextLine* end = line;  // the stretch's last line
    int32_t more = 0;      // lines in the stretch after the first
    const uint8_t* from = line->text() + 1;
    for (TextLine* next = end->next();
         next->next() != nullptr && reinterpret_cast<const uint8_t*>(next) == BufferBlockEnd(end) &&
         next->text() == reinterpret_cast<const uint8_t*>(next + 1) &&
         static_cast<std::size_t>(next->text() - from) < reach;
         next = next->next()) {
      end = next;
      ++more;
    }
    reach = std::min(reach * 2, kStretchBytes);
    const uint8_t* to = end->text() + end->capacity;  // the stretch's last cell
    if (from + p - 1 <= to) {
      if (const uint8_t* at = NextCandidate(from, to - (p - 1)); at != nullptr) {
        while (at > line->text() + line->capacity) {
          line = line->next();
          ++crossed_;
        }
        // In a line's cells, it is searched in full; in a record (or the
        // cells beyond the last line's), the lines up to there hold none.
        if (at > line->text()) return line;
        continue;
      }
    }
    line = end->next();
    crossed_ += more + 1;
  }
  return line;
}

bool SearchContext::MatchesAt(const LineCells& cells, int k) const {
  // From the last character back: near the line end it is the one that meets
  // the line-end cells, and usually the first to differ.
  const int p = static_cast<int>(pattern_.size());
  for (int i = p - 1; i >= 0; --i) {
    if (cells.At(k + i) != static_cast<uint8_t>(pattern_[static_cast<std::size_t>(i)])) {
      return false;
    }
  }
  return true;
}

// The leftmost match starting at or after from and ending by cell n; 0 if none.
int SearchContext::FirstFrom(const LineCells& cells, int from) const {
  const int p = static_cast<int>(pattern_.size());
  const auto* pattern = reinterpret_cast<const uint8_t*>(pattern_.data());
  // Starts whose match lies within the line's characters.
  const int lastInside = cells.len - p + 1;
  if (from <= lastInside) {
    // Scan for the rarest character of the search text; each place it is
    // found is a start to try, first and last character first.
    const uint8_t anchor = pattern[anchor_];
    const uint8_t first = pattern[0];
    const uint8_t last = pattern[p - 1];
    const uint8_t* at = cells.cells + from + anchor_;
    const uint8_t* stop = cells.cells + lastInside + anchor_ + 1;
    while (at < stop) {
      const void* hit = std::memchr(at, anchor, static_cast<std::size_t>(stop - at));
      if (hit == nullptr) break;
      const uint8_t* start = static_cast<const uint8_t*>(hit) - anchor_;
      if (start[0] == first && start[p - 1] == last &&
          (p <= 2 || std::memcmp(start + 1, pattern + 1, static_cast<std::size_t>(p - 2)) == 0)) {
        return static_cast<int>(start - cells.cells);
      }
      at = static_cast<const uint8_t*>(hit) + 1;
    }
  }
  // At most two starts reach into the line end.
  for (int k = std::max({from, lastInside + 1, 1}); k <= cells.n() - p + 1; ++k) {
    if (MatchesAt(cells, k)) return k;
  }
  return 0;
}

// The rightmost match starting at 1 or later and ending at or before upTo.
int SearchContext::LastUpTo(const LineCells& cells, int upTo) const {
  const int p = static_cast<int>(pattern_.size());
  const auto* pattern = reinterpret_cast<const uint8_t*>(pattern_.data());
  const int top = std::min(upTo, cells.n()) - p + 1;
  if (top < 1) return 0;
  const int lastInside = cells.len - p + 1;
  for (int k = top; k > lastInside && k >= 1; --k) {
    if (MatchesAt(cells, k)) return k;
  }
  for (int k = std::min(top, lastInside); k >= 1; --k) {
#if defined(__GLIBC__)
    // Straight to the previous place of the first character.
    const void* hit = memrchr(cells.cells + 1, pattern[0], static_cast<std::size_t>(k));
    if (hit == nullptr) return 0;
    k = static_cast<int>(static_cast<const uint8_t*>(hit) - cells.cells);
#endif
    if (cells.cells[k] == pattern[0] &&
        std::memcmp(cells.cells + k + 1, pattern + 1, static_cast<std::size_t>(p - 1)) == 0) {
      return k;
    }
  }
  return 0;
}

// The match in one line for a start column within 1 to n, or 0.
int SearchContext::FindInLine(const LineCells& cells, int col) const {
  const int p = static_cast<int>(pattern_.size());
  const int n = cells.n();
  if (p > n) return 0;
  if (!flags.WholeWord) {
    return flags.SearchBackward ? LastUpTo(cells, col) : FirstFrom(cells, col);
  }
  for (;;) {
    const int k = flags.SearchBackward ? LastUpTo(cells, col) : FirstFrom(cells, col);
    if (k == 0) return 0;
    const bool opens = k == 1 || IsWordDelimiter(cells.At(k - 1));
    const bool closes = k + p > n || IsWordDelimiter(cells.At(k + p));
    if (opens && closes) return k;
    if (flags.SearchBackward) {
      col = k + p - 2;
      if (col < p) return 0;
    } else {
      col = k + 1;
      if (col + p > n) return 0;
    }
  }
}

bool SearchContext::WholeWordAt(const uint8_t* text, int len, int k, int length) const {
  const bool opens = k == 1 || IsWordDelimiter(text[k - 1]);
  const bool closes = k + length > len || IsWordDelimiter(text[k + length]);
  return opens && closes;
}

// The match of the expression in a line's characters (cells 1 to len) for a
// start column col: forward the leftmost match starting at or after col;
// backward the last match ending at or before col (an empty one at col at
// the latest, so that a search never stops where it started) of those that
// forward searches from the line's start find one after another.
// 0 when there is none; matchLength_ is the match's length.
int SearchContext::FindExpressionInLine(const TextLine* line, int len, int col, bool refuseEmpty) {
  static constexpr uint8_t kNothing = 0;
  const uint8_t* text = line->text();
  const uint8_t* subject = len > 0 ? text + 1 : &kNothing;
  const auto length = static_cast<std::size_t>(len);
  auto find = [&](int from, bool notEmpty) {
    const Regex::Result result =
        regex_.Find(subject, length, static_cast<std::size_t>(from - 1), notEmpty);
    if (result == Regex::Result::Limit) limitReached_ = true;
    return result == Regex::Result::Match;
  };
  auto start = [&] { return static_cast<int>(regex_.Group(0).begin) + 1; };
  auto matched = [&] {
    const Regex::Span span = regex_.Group(0);
    return static_cast<int>(span.end - span.begin);
  };
  // In a UTF-8 text a match begins and ends between cells (a character
  // with the marks that follow it).
  auto taken = [&](int k, int length) {
    if (flags.WholeWord && !WholeWordAt(text, len, k, length)) return false;
    return !flags.Utf8Text || (CellBeginsAt(text, len, k) && CellBeginsAt(text, len, k + length));
  };
  if (!flags.SearchBackward) {
    for (int from = col; from <= len + 1; refuseEmpty = false) {
      if (!find(from, refuseEmpty)) return 0;
      const int k = start();
      if (taken(k, matched())) {
        matchLength_ = matched();
        return k;
      }
      from = k + 1;
    }
    return 0;
  }
  // Backward: the matches one forward search after another would find from
  // the line's start, the last of them that ends by col; found again at the
  // end for its groups.
  int best = 0;
  int bestFrom = 0;
  bool bestNotEmpty = false;
  bool notEmpty = false;
  for (int from = 1; from <= len + 1;) {
    if (!find(from, notEmpty)) break;
    const int k = start();
    const int length = matched();
    if (k > col) break;
    if (!taken(k, length)) {
      from = k + 1;
      notEmpty = false;
      continue;
    }
    if (length > 0 && k + length - 1 > col) break;
    best = k;
    bestFrom = from;
    bestNotEmpty = notEmpty;
    from = k + length;
    notEmpty = true;
  }
  if (limitReached_ || best == 0) return 0;
  if (!find(bestFrom, bestNotEmpty)) return 0;
  matchLength_ = matched();
  return best;
}

std::string SearchContext::ReplacementFor(const std::string& typed, const TextLine* line) const {
  if (!flags.Expression) return typed;
  std::string replacement;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char ch = typed[i];
    const char next = i + 1 < typed.size() ? typed[i + 1] : 0;
    if (ch == '\\' && next >= '0' && next <= '9') {
      const Regex::Span span = regex_.Group(next - '0');
      if (span.set) {
        replacement.append(reinterpret_cast<const char*>(line->text() + 1 + span.begin),
                           span.end - span.begin);
      }
      ++i;
    } else if (ch == '\\' && next == '\\') {
      replacement += '\\';
      ++i;
    } else {
      replacement += ch;
    }
  }
  return replacement;
}

bool SearchContext::InBlock(EditorState& ed, TextLine* line, int col, bool strict) {
  const TextPosition& begin = ed.text.Block.begin;
  const TextPosition& end = ed.text.Block.end;
  if (begin.line == nullptr || line == nullptr) return false;
  if (insideBegin_ != begin.line || insideEnd_ != end.line) {
    insideLine_ = nullptr;
    insideBegin_ = begin.line;
    insideEnd_ = end.line;
  }
  // Is the line met on the walk from the begin line to the end line?
  bool met = line == begin.line || line == insideLine_ ||
             (insideLine_ != nullptr && line == insideLine_->next() && insideLine_ != end.line) ||
             (insideLine_ != nullptr && line == insideLine_->prev() && insideLine_ != begin.line);
  if (!met) {
    for (TextLine* walk = begin.line; walk != nullptr; walk = walk->next()) {
      if (walk == line) {
        met = true;
        break;
      }
      if (walk == end.line) break;
    }
  }
  if (!met) return false;
  insideLine_ = line;
  const bool onBegin = line == begin.line;
  const bool onEnd = line == end.line;
  if (onBegin && onEnd) {
    return (begin.col < col && col < end.col) || (!strict && (col == begin.col || col == end.col));
  }
  if (onBegin) return col > begin.col || (!strict && col == begin.col);
  if (onEnd) return col < end.col || (!strict && col == end.col);
  return true;
}

TextLine* FindText(EditorState& ed, SearchContext& search, TextLine* start, int& col) {
  search.crossed_ = 0;
  search.limitReached_ = false;
  const SearchFlags& flags = search.flags;
  if (flags.Expression ? !search.regex_.Compiled() || search.regex_.OnlyEmpty()
                       : search.pattern_.empty()) {
    return nullptr;
  }
  TextLine* line = start;
  int c = col;
  bool refuseEmpty = search.refuseEmptyAtStart;  // at the start column of the start line
  int len = -1;                                  // the length of line, when already known
  bool lastLine = false;                         // the line is the last one of the block to search
  if (flags.SearchBackward && line != nullptr) {
    // From beyond the end of the start line, every match in it ends before
    // the start: the whole line is searched.
    len = LineLength(line);
    c = std::min(c, len + 2);
  }
  const bool skipping = search.CanSkipLines();
  int unpolled = 0;       // lines searched since the keyboard was looked at
  uint64_t polledAt = 0;  // with R, when the keyboard was looked at
  int single = kLinesBeforeStretches;
  while (line != nullptr) {
    if (unpolled-- == 0) {
      PollOnly(ed.input);
      if (ed.input.AbortRequested) return nullptr;
      unpolled = kLinesPerPoll - 1;
      if (flags.Expression) polledAt = ed.input.console.Millis();
    }
    if (len < 0) len = LineLength(line);
    if (flags.Expression) {
      if (c >= 1 && (flags.SearchBackward || c <= len + 1)) {
        const int k = search.FindExpressionInLine(line, len, c, refuseEmpty);
        if (search.limitReached_) return nullptr;
        if (ed.input.console.Millis() - polledAt >= kExpressionMillisPerPoll) unpolled = 0;
        if (k != 0) {
          if (flags.WithinBlock && !search.InBlock(ed, line, k, false)) return nullptr;
          col = k;
          return line;
        }
      }
      refuseEmpty = false;
    } else if (c >= 1 && c <= len + 2) {
      SearchContext::LineCells cells{line->text(), len, BlankChar, BlankChar};
      if (line->next() != nullptr) {
        cells.end1 = kCarriageReturn;
        cells.end2 = kLineFeed;
      }
      if (flags.IgnoreCase) {
        const uint8_t* text = line->text();
        uint8_t* folded = search.folded_.data();
        if (flags.Utf8Text) {
          FoldCaseUtf8(text + 1, static_cast<std::size_t>(len), folded + 1);
        } else {
          for (int i = 1; i <= len; ++i) folded[i] = kUpper[text[i]];
        }
        cells.cells = folded;
      }
      int k = search.FindInLine(cells, c);
      // In a UTF-8 text a match is whole cells: one that begins or ends
      // inside a cell is passed by.
      const int p = static_cast<int>(search.pattern_.size());
      while (k != 0 && flags.Utf8Text &&
             !(CellBeginsAt(line->text(), len, k) && CellBeginsAt(line->text(), len, k + p))) {
        const int next = flags.SearchBackward ? k + p - 2 : k + 1;
        k = next >= 1 ? search.FindInLine(cells, next) : 0;
      }
      if (k != 0) {
        if (flags.WithinBlock && !search.InBlock(ed, line, k, false)) return nullptr;
        col = k;
        return line;
      }
    }
    if (flags.WithinBlock && lastLine) return nullptr;
    ++search.crossed_;
    if (flags.SearchBackward) {
      line = line->prev();
      if (line == nullptr) return nullptr;
      len = LineLength(line);
      c = len + 2;
    } else {
      line = line->next();
      len = -1;
      c = 1;
      if (skipping && --single < 0 && line != nullptr && line->next() != nullptr) {
        line = search.SkipLines(ed, line);
        if (line == nullptr) return nullptr;
      }
    }
    if (flags.WithinBlock) {
      lastLine = line == (flags.SearchBackward ? ed.text.Block.begin.line : ed.text.Block.end.line);
    }
  }
  return nullptr;
}

}  // namespace pellomar
