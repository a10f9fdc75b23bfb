// The match engine of search and replace: the option letters, the whole-word
// delimiters, and FindText, which walks a text line by line from a position
// looking for the search text.
//
// A line is scanned where it lies, first character first and then a compare
// of the rest; the text itself is never written. Case folding works on a copy
// of the line in a buffer owned by the search, and the line end a match may
// reach into (carriage return and line feed, or two blanks after the last
// line) is never stored anywhere: it is compared in place.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "editor/EditorState.h"
#include "platform/Regex.h"

namespace pellomar {

// The characters that bound a whole-word match (a line boundary does too):
// blank, tab, carriage return, line feed and ' , . / ? ; : " < > [ ] { } - =
// \ + | ( ) * % @ & ^ $ # ! ~. Not the same set as the word characters of the
// word motions.
bool IsWordDelimiter(uint8_t ch);

// The flags of one search or replace, from the option letters.
struct SearchFlags {
  bool IgnoreCase = false;      // U: a-z match A-Z
  bool SearchBackward = false;  // B: toward the start of the text
  bool WholeWord = false;       // W: between delimiters or line boundaries
  bool ConfirmEach = true;      // cleared by N: replace without asking
  bool AllOccurrences = false;  // G: from the top (the end with B), every occurrence
  bool WithinBlock = false;     // L: from the block's begin (end with B), inside it only
  bool Expression = false;      // R: the search text is a regular expression
  // The text searched is a UTF-8 text (and so the search text is UTF-8): U
  // folds the case of every letter, and a match begins and ends between cells.
  bool Utf8Text = false;
};

// All flags off but ConfirmEach; then each of U B W N G L R in letters, in
// either case, sets its flag. Other characters are ignored.
SearchFlags ParseSearchOptions(const std::string& letters);

// One search text under one set of flags, with the working storage of the
// scans, kept for the length of one command. With R the text is compiled as
// a regular expression; a match then lies within one line's characters, and
// its length is that of the text it matched.
class SearchContext {
 public:
  SearchContext(const std::string& text, const SearchFlags& flags);

  SearchFlags flags;
  // R: an empty match at the column FindText starts from is not taken, so
  // that a search never stops where it started.
  bool refuseEmptyAtStart = true;

  // R: the compiled expression, which tells why it is not (Compiled(),
  // ErrorText(), ErrorOffset()) and whether it can match only the empty
  // string (OnlyEmpty()).
  const Regex& Expression() const { return regex_; }
  // R: the last FindText stopped at a line where the expression ran past
  // the library's limits.
  bool LimitReached() const { return limitReached_; }
  // The number of characters the last match found covers.
  int MatchLength() const { return matchLength_; }
  // R: the replacement for the last match found in line, which must be as it
  // was when found: \0 stands for the match, \1 to \9 for its groups (a
  // group that took no part, for nothing), \\ for a backslash; any other
  // character, a backslash before anything else too, for itself. Without
  // R, the typed text as it stands.
  std::string ReplacementFor(const std::string& typed, const TextLine* line) const;

  // PositionInBlock for the lines a search walks through, one after another:
  // the answer for a line next to one already known to be inside comes
  // without walking the block from its begin again.
  bool InBlock(EditorState& ed, TextLine* line, int col, bool strict);

  // How many lines the last FindText stepped over from its start line to the
  // line it found (toward the start of the text when searching backward).
  int32_t LinesCrossed() const { return crossed_; }

 private:
  friend TextLine* FindText(EditorState& ed, SearchContext& search, TextLine* start, int& col);

  struct LineCells;
  int FindInLine(const LineCells& cells, int col) const;
  int FindExpressionInLine(const TextLine* line, int len, int col, bool refuseEmpty);
  bool WholeWordAt(const uint8_t* text, int len, int k, int length) const;
  bool CanSkipLines() const;
  TextLine* SkipLines(EditorState& ed, TextLine* line);
  const uint8_t* NextCandidate(const uint8_t* from, const uint8_t* last) const;
  bool MatchesHere(const uint8_t* at) const;
  int FirstFrom(const LineCells& cells, int from) const;
  int LastUpTo(const LineCells& cells, int upTo) const;
  bool MatchesAt(const LineCells& cells, int k) const;

  std::string pattern_;      // the text to find, upper-cased for U
  int anchor_ = 0;           // index in pattern_ of its rarest character, the one scanned for
  bool hasLineEnd_ = false;  // pattern_ holds a carriage return or a line feed
  // The first, rarest and last character of pattern_, each as a byte with
  // the bits that case folding clears set (0x20 for a letter with U, else 0)
  // is compared to it.
  uint8_t first_ = 0, anchorByte_ = 0, last_ = 0;
  uint8_t firstFold_ = 0, anchorFold_ = 0, lastFold_ = 0;
  std::array<uint8_t, MaxLineBytes + 1> folded_{};  // an upper-cased line, cells 1 to its length
  TextLine* insideLine_ = nullptr;                  // a line known to lie inside the block
  TextLine* insideBegin_ = nullptr;  // the block's begin and end lines it was known for
  TextLine* insideEnd_ = nullptr;
  int32_t crossed_ = 0;
  int matchLength_ = 0;
  Regex regex_;  // with R
  bool limitReached_ = false;
};

// Looks for the search text from column col of start onward (backward: for a
// match ending at or before col), line by line, polling the keyboard before
// the first line and every 64 lines. A line is searched as its characters
// followed by carriage return and line feed, or by two blanks when it is the
// last line. Forward, after a few lines, lines that hold no place where a
// match could begin are passed over in stretches of those laid down one
// after another in memory, the keyboard polled once a stretch. On a match,
// col is its first column and the result its line (LinesCrossed tells how
// far it lay); none when the text holds no match (within the block, with L),
// or at once when the command is aborted. With R, lines are passed over in
// stretches only for the plain text every match begins with, the expression
// itself tried on the lines that hold it; the keyboard is also polled after
// every few thousand characters tried.
TextLine* FindText(EditorState& ed, SearchContext& search, TextLine* start, int& col);

}  // namespace pellomar
