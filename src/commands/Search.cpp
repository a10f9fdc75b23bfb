#include "commands/Search.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "commands/Movement.h"
#include "commands/SearchEngine.h"
#include "input/Keyboard.h"
#include "input/Messages.h"
#include "input/Prompt.h"
#include "platform/Glyphs.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"
#include "text/Cells.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

// The options field: 10 columns wide, at most 7 letters.
constexpr int kOptionsWidth = 10;
constexpr int kOptionsLength = 7;

// The answers to " Replace? <Y/N/A/Q>:", as folded keys.
constexpr uint8_t kYes = 25;
constexpr uint8_t kNo = 14;
constexpr uint8_t kAll = 1;
constexpr uint8_t kQuit = 17;

// Prompts are drawn unless the command repeats the last one or the keys come
// from the program itself.
bool PromptsVisible(const EditorState& ed) {
  return !ed.RepeatMode && ed.input.StuffedKeyCount == 0;
}

// One of the command's texts edited on the prompt line, after the prompt;
// an aborted answer leaves value as it was.
void EditText(EditorState& ed, MessageCode code, int width, int maximum, std::string& value) {
  const bool visible = PromptsVisible(ed);
  const std::string prompt = MessageText(code);
  if (visible) PromptMessage(ed.screen, prompt);
  std::string answer = value;
  EditLine(ed.input, static_cast<int>(prompt.size()), ed.screen.video.PromptRow, width, maximum,
           visible, answer);
  if (!ed.input.AbortRequested) value = answer;
}

// A remembered text as the current text's kind of characters: PC
// characters become their glyphs in UTF-8, and UTF-8 becomes PC characters
// when every character has one (and gives these bytes back). False, and the
// text left as it is, when one has none.
bool InTextKind(const EditorState& ed, std::string& text, CharSet& set) {
  const CharSet current = ed.text.CurrentWindow->charSet;
  if (set == current) return true;
  std::string converted;
  if (current == CharSet::Utf8) {
    converted = Utf8FromPcText(text);
  } else if (!PcTextForUtf8(text, converted)) {
    return false;
  }
  text = std::move(converted);
  set = current;
  return true;
}

// The search or replace text, asked on the prompt line unless repeating,
// as the current text's kind of characters; what was remembered is offered
// (or, repeating, used) in that kind, and is not offered when the PC text
// has no characters for it. False when aborted, or when repeating with a
// text the PC text has no characters for (which is said).
bool ReadTextOfKind(EditorState& ed, MessageCode code, std::string& text, CharSet& set) {
  std::string value = text;
  CharSet valueSet = set;
  const bool held = InTextKind(ed, value, valueSet);
  if (ed.RepeatMode) {
    if (!held) {
      ReportError(ed.input, MessageCode::NoPcCharacter);
      return false;
    }
  } else {
    if (!held) value.clear();
    valueSet = ed.text.CurrentWindow->charSet;
    const bool visible = PromptsVisible(ed);
    const std::string prompt = MessageText(code);
    const int x = static_cast<int>(prompt.size());
    if (visible) PromptMessage(ed.screen, prompt);
    EditTextLine(ed.input, x, 80 - x, 80 - x, visible, valueSet, value);
    if (ed.input.AbortRequested) return false;
  }
  text = std::move(value);
  set = valueSet;
  return true;
}

// The search text, asked unless repeating; false when there is none or the
// user aborted.
bool ReadSearchText(EditorState& ed) {
  if (!ReadTextOfKind(ed, MessageCode::SearchForPrompt, ed.SearchText, ed.SearchTextSet) ||
      ed.SearchText.empty()) {
    if (PromptsVisible(ed)) PlaceCursor(ed.screen);
    return false;
  }
  return true;
}

// The replacement, asked unless repeating; it may be empty. False when
// aborted.
bool ReadReplacement(EditorState& ed) {
  return ReadTextOfKind(ed, MessageCode::ReplaceWithPrompt, ed.ReplaceText, ed.ReplaceTextSet);
}

// The option letters, asked unless repeating, and the flags parsed from them
// in every case. False when aborted.
bool ReadOptions(EditorState& ed, MessageCode code, SearchFlags& flags) {
  const bool visible = PromptsVisible(ed);
  if (!ed.RepeatMode) EditText(ed, code, kOptionsWidth, kOptionsLength, ed.SearchOptions);
  flags = ParseSearchOptions(ed.SearchOptions);
  if (visible) PlaceCursor(ed.screen);
  return !ed.input.AbortRequested;
}

// Where the search starts: the block's begin (its end backward) with L, the
// top of the text (its end backward) with G, else the cursor. False when
// there is no block for L.
bool MoveToStart(EditorState& ed, const SearchFlags& flags) {
  if (flags.WithinBlock) {
    if (!BlockDisplayable(ed.text)) {
      ReportError(ed.input, MessageCode::NoBlockDefined);
      return false;
    }
    const TextPosition target = flags.SearchBackward ? ed.text.Block.end : ed.text.Block.begin;
    if (!JumpToPosition(ed.text, target)) ReportRefusal(ed.input, ed.text);
    return ed.text.CurrentWindow->curLine == target.line;
  }
  if (flags.AllOccurrences) {
    if (flags.SearchBackward) {
      EndOfText(ed);
    } else {
      TopOfText(ed);
    }
  }
  return true;
}

// The column the search starts from: the cursor's, or the one before it
// backward, so that a backward search finds only what ends before the cursor.
int StartColumn(const EditorState& ed, const SearchFlags& flags) {
  return CursorByte(ed.text.CurrentWindow) - (flags.SearchBackward ? 1 : 0);
}

// The flags for the current text's kind.
void TakeTextKind(const EditorState& ed, SearchFlags& flags) {
  flags.Utf8Text = ed.text.CurrentWindow->charSet == CharSet::Utf8;
}

// The most bytes a position of the current text's lines may be at.
int LastByteColumn(const EditWindow* w) {
  return w->charSet == CharSet::Pc ? MaxLineCells : MaxLineBytes;
}

// The cursor never stands beyond the last column a line can have.
int CursorColumn(int col) {
  return std::min(col, MaxLineCells);
}

// Puts the cursor on a match that FindText found from the cursor, the given
// number of lines below it (above, backward): the same as JumpToPosition to
// it, without looking for the window again or walking to it. Forward, a
// match shown in the window below the cursor is reached without scrolling,
// one further down scrolls the window just far enough; backward, a match
// shown above the cursor is reached without scrolling, one above the window
// is shown on its first text row.
void GoToMatch(EditorState& ed, TextLine* line, int32_t crossed, int col, bool backward) {
  EditWindow* w = ed.text.CurrentWindow;
  if (backward) {
    if (crossed <= w->cursorRow - 1) {
      w->cursorRow -= static_cast<int>(crossed);
    } else {
      w->topLine = line;
      w->cursorRow = 1;
    }
    MoveLineNumber(w, -crossed);
  } else {
    PlaceCursorBelow(w, line, crossed);
    MoveLineNumber(w, crossed);
  }
  w->curLine = line;
  w->cursorCol = CursorColumn(ColumnOfByte(w, line, col));
}

// The cursor on byte at of its line (a column in a PC text).
void SetCursorByte(EditWindow* w, int at) {
  w->cursorCol = CursorColumn(ColumnOfByte(w, w->curLine, at));
}

// A match's bytes m to m + s - 1 shown in the status colour.
void ShowMatch(EditorState& ed, int m, int s) {
  const EditWindow* w = ed.text.CurrentWindow;
  ShowSpan(ed.screen, ColumnOfByte(w, w->curLine, m), ColumnOfByte(w, w->curLine, m + s) - 1,
           ed.screen.video.Attributes[AttrStatus]);
}

// The display columns a line of a UTF-8 text (of length len) takes once its
// bytes m to m + s - 1 are replaced: up to its last non-blank byte, or to the
// replacement's end when that lies further. No cell is wider than its
// bytes, so a line of no more bytes than MaxLineCells is not walked.
int ColumnsAfterReplacing(const TextLine* line, int m, int s, int len,
                          const std::string& replacement) {
  const int r = static_cast<int>(replacement.size());
  const int bytesAfter = std::max(m - 1 + r, len + r - s);
  if (bytesAfter <= MaxLineCells) return bytesAfter;
  const uint8_t* text = line->text();
  std::string bytes(1, ' ');
  bytes.append(reinterpret_cast<const char*>(text) + 1,
               static_cast<std::size_t>(std::min(m - 1, len)));
  bytes.append(static_cast<std::size_t>(std::max(0, m - 1 - len)), ' ');
  bytes += replacement;
  if (m + s <= len) {
    bytes.append(reinterpret_cast<const char*>(text) + m + s,
                 static_cast<std::size_t>(len - (m + s) + 1));
  }
  return Utf8Columns(reinterpret_cast<const uint8_t*>(bytes.data()),
                     static_cast<int>(bytes.size()) - 1);
}

// Replaces the s cells from column m of the current line (of length len) by
// the replacement, moving the rest of the line and the block and marker
// columns behind it. False when the line cannot be made long enough (the
// reason was shown).
bool ReplaceAt(EditorState& ed, int m, int s, int len, const std::string& replacement) {
  EditWindow* w = ed.text.CurrentWindow;
  TextLine* line = w->curLine;
  const int r = static_cast<int>(replacement.size());
  const int d = r - s;
  w->modified = true;
  // A line of a UTF-8 text, like a PC line, holds at most 999 columns.
  if (w->charSet == CharSet::Utf8 &&
      ColumnsAfterReplacing(line, m, s, len, replacement) > MaxLineCells) {
    ReportError(ed.input, MessageCode::LineTooLong);
    return false;
  }
  const int oldCapacity = line->capacity;
  // The line is widened only when its cells cannot hold the text after the
  // replacement: the rest of the line moved right by a longer replacement,
  // and the replacement itself (a match may reach into the line end beyond
  // the buffer). Widening it by the difference every time would let the
  // buffer outgrow the text until a short line is refused as too long.
  int needed = m + r - 1;
  if (d > 0) needed = std::max(needed, len + d);
  if (needed > oldCapacity && !GrowLine(ed.text, line, needed)) {
    ReportRefusal(ed.input, ed.text);
    return false;
  }
  RecordCells(ed.text, line, m, s, r);
  uint8_t* text = line->text();
  const int capacity = line->capacity;
  line->ForgetReadLength();
  if (d < 0) {
    // The cells behind the match move left; blanks come in from beyond the
    // buffer.
    if (m + s <= capacity) {
      std::memmove(text + m + r, text + m + s, static_cast<std::size_t>(capacity - (m + s) + 1));
    }
    const int firstBlank = std::max(m + r, capacity + d + 1);
    if (firstBlank <= capacity) {
      std::memset(text + firstBlank, BlankChar,
                  static_cast<std::size_t>(capacity - firstBlank + 1));
    }
    ShiftBlockColumns(ed.text, line, m, d);
    DropEmptyBlock(ed.text);
    ShiftMarkerColumns(ed.text, line, m, d);
  } else if (d > 0) {
    if (m + s <= len) {
      std::memmove(text + m + s + d, text + m + s, static_cast<std::size_t>(len - (m + s) + 1));
    }
    ShiftBlockColumns(ed.text, line, m, d);
    ShiftMarkerColumns(ed.text, line, m, d);
  }
  if (r > 0) std::memcpy(text + m, replacement.data(), static_cast<std::size_t>(r));
  return true;
}

// After a replacement (or a declined one) of s characters at column m by r
// with the loop going on: the cursor goes where the next pass starts. False
// when there is nothing further to search. A match that lay wholly in the
// line end (beyond the line's last character) is taken once per line: the
// line end stays where it is, so the next pass would find it again behind
// the replacement, forever when the replacement is empty. With R an empty
// match is passed by one character, and a match after a longer one may not
// be empty where it starts, so that the loop always moves on.
//
// Positions count bytes (in a UTF-8 text not the cursor's columns): at is
// where the next pass starts, which the cursor is put on.
bool PrepareNextPass(EditorState& ed, SearchContext& search, int m, int s, int r, bool declined,
                     bool inLineEnd, int& at) {
  EditWindow* w = ed.text.CurrentWindow;
  const bool expression = search.flags.Expression;
  const int lastColumn = LastByteColumn(w);
  bool more = true;
  if (search.flags.SearchBackward) {
    at = m - 1;
    if (at < (expression ? 1 : s)) {
      if (w->curLine->prev() == nullptr) {
        more = false;
        at = std::max(at, 1);
      } else {
        CursorUp(ed);
        EndOfLine(ed);
        at = CursorByte(w);
      }
    }
    w->cursorCol = ColumnOfByte(w, w->curLine, at);
  } else {
    at = m + (declined ? s : r);
    if (expression) {
      if (s == 0) ++at;
      search.refuseEmptyAtStart = s > 0;
    }
    // Go on with the next line once no match can start at the cursor: past
    // the buffer, and past the line end the search compares (with R, past
    // the line's characters).
    const bool lineDone =
        expression ? at > LineLength(w->curLine) + 1 || at > lastColumn
                   : inLineEnd || (at + s > w->curLine->capacity &&
                                   (at + s - 1 > LineLength(w->curLine) + 2 || at > lastColumn));
    if (lineDone) {
      if (w->curLine->next() == nullptr) {
        more = false;
        EndOfLine(ed);
        at = CursorByte(w);
      } else {
        CursorDown(ed);
        at = 1;
        search.refuseEmptyAtStart = false;
      }
    }
    at = std::min(at, lastColumn);
    SetCursorByte(w, at);
  }
  if (search.flags.WithinBlock) {
    // The loop ends at the first position not strictly inside the block, but
    // forward the block's begin still counts: an empty replacement made there
    // leaves the cursor on it, with the rest of the block still to do.
    const TextPosition& begin = ed.text.Block.begin;
    const bool atBegin =
        !search.flags.SearchBackward && w->curLine == begin.line && at == begin.col;
    if (!search.InBlock(ed, w->curLine, at, !atBegin)) more = false;
  }
  return more;
}

// With R: whether the expression can be searched for; if not, the reason is
// shown (the library's, with the column where the expression went wrong, or
// that it can match only the empty string).
bool ExpressionUsable(EditorState& ed, const SearchContext& search) {
  if (!search.flags.Expression) return true;
  const Regex& expression = search.Expression();
  if (!expression.Compiled()) {
    // The column of the prompt's characters: in a UTF-8 text the expression
    // is UTF-8, a character of several bytes.
    const std::string& searched = ed.SearchText;
    int column = 1;
    for (std::size_t i = 0; i < expression.ErrorOffset() && i < searched.size(); ++i) {
      if (!search.flags.Utf8Text || (static_cast<uint8_t>(searched[i]) & 0xC0) != 0x80) ++column;
    }
    ReportError(ed.input, MessageCode::InvalidExpression,
                std::to_string(column) + ": " + expression.ErrorText());
    return false;
  }
  if (expression.OnlyEmpty()) {
    ReportError(ed.input, MessageCode::ExpressionOnlyEmpty);
    return false;
  }
  return true;
}

// Nothing found: "  Not found", or with R the reason the search stopped at a
// line the expression took too long over. Nothing when aborted.
void ReportNothingFound(EditorState& ed, const SearchContext& search) {
  if (ed.input.AbortRequested) return;
  ReportError(ed.input,
              search.LimitReached() ? MessageCode::ExpressionTooComplex : MessageCode::NotFound);
}

// What a search or replace is given: the texts and options before the
// command asked for new ones, put back when the new expression is refused,
// so that the last search stays what it was.
struct LastSearch {
  std::string searchText, replaceText, options;
  CharSet searchSet, replaceSet;
  uint8_t kind;
  explicit LastSearch(const EditorState& ed)
      : searchText(ed.SearchText),
        replaceText(ed.ReplaceText),
        options(ed.SearchOptions),
        searchSet(ed.SearchTextSet),
        replaceSet(ed.ReplaceTextSet),
        kind(ed.LastSearchKind) {}
  void Restore(EditorState& ed) const {
    ed.SearchText = searchText;
    ed.ReplaceText = replaceText;
    ed.SearchTextSet = searchSet;
    ed.ReplaceTextSet = replaceSet;
    ed.SearchOptions = options;
    ed.LastSearchKind = kind;
  }
};

}  // namespace

void SearchCommand(EditorState& ed) {
  ed.input.AbortArmed = true;
  const LastSearch last(ed);
  if (!ReadSearchText(ed)) return;
  ed.LastSearchKind = 0;
  SearchFlags flags;
  if (!ReadOptions(ed, MessageCode::SearchOptionsPrompt, flags)) return;
  TakeTextKind(ed, flags);
  SearchContext search(ed.SearchText, flags);
  if (!ExpressionUsable(ed, search)) {
    last.Restore(ed);
    return;
  }
  if (!MoveToStart(ed, flags)) return;
  PromptMessage(ed.screen, MessageText(MessageCode::Searching));

  int m = StartColumn(ed, flags);
  TextLine* found = FindText(ed, search, ed.text.CurrentWindow->curLine, m);
  if (found != nullptr) {
    const int s = search.MatchLength();
    GoToMatch(ed, found, search.LinesCrossed(), flags.SearchBackward ? m : m + s,
              flags.SearchBackward);
    ShowMatch(ed, m, s);
    WaitForKeyOrAbort(ed.input);
  } else {
    ReportNothingFound(ed, search);
  }
}

void ReplaceCommand(EditorState& ed) {
  ed.input.AbortArmed = true;
  const LastSearch last(ed);
  ed.LastSearchKind = 3;
  if (!ReadSearchText(ed)) return;
  if (!ReadReplacement(ed)) return;
  ed.LastSearchKind = 1;
  SearchFlags flags;
  if (!ReadOptions(ed, MessageCode::ReplaceOptionsPrompt, flags)) return;
  TakeTextKind(ed, flags);
  SearchContext search(ed.SearchText, flags);
  if (!ExpressionUsable(ed, search)) {
    last.Restore(ed);
    return;
  }
  if (!MoveToStart(ed, flags)) return;
  SearchFlags& f = search.flags;  // A clears ConfirmEach, Q and the end AllOccurrences
  if (f.WithinBlock) f.AllOccurrences = true;
  // From the top of the text (or the block's begin) an empty match there is
  // the first to replace; from the cursor, as for a search, it is not.
  search.refuseEmptyAtStart = !f.AllOccurrences;

  const std::string working = MessageText(MessageCode::Working);
  int col = StartColumn(ed, f);
  bool foundAny = false;
  bool redrawing = true;      // the pass shows " Searching" and the whole screen
  bool workingShown = false;  // the prompt line shows " Working" already
  do {
    if (redrawing) {
      PromptMessage(ed.screen, MessageText(MessageCode::Searching));
      RedrawAllWindows(ed.screen);
      redrawing = f.ConfirmEach;
      workingShown = false;
    } else if (!workingShown) {
      // Nothing else writes the prompt line while no question is asked.
      PromptMessage(ed.screen, working);
      workingShown = !f.ConfirmEach;
    }
    int m = col;
    TextLine* found = FindText(ed, search, ed.text.CurrentWindow->curLine, m);
    if (ed.input.AbortRequested) break;
    if (found == nullptr) {
      f.AllOccurrences = false;
      continue;
    }
    foundAny = true;
    const int s = search.MatchLength();
    const std::string replacement = search.ReplacementFor(ed.ReplaceText, found);
    GoToMatch(ed, found, search.LinesCrossed(), f.SearchBackward ? m : m + s, f.SearchBackward);
    bool declined = false;
    bool replace = true;
    if (f.ConfirmEach) {
      ClearPrompt(ed.screen);
      ShowMatch(ed, m, s);
      const uint8_t answer = AskChoice(
          ed.input,
          MessageText(MessageCode::ReplaceQuestion) + MessageText(MessageCode::ReplaceAnswers),
          {kYes, kNo, kAll, kQuit});
      if (ed.input.AbortRequested) break;
      if (answer == kNo || answer == kQuit) {
        declined = true;
        replace = false;
      }
      if (answer == kQuit) f.AllOccurrences = false;
      if (answer == kAll) f.ConfirmEach = false;
    }
    EditWindow* w = ed.text.CurrentWindow;
    const int len = LineLength(w->curLine);
    const bool inLineEnd = m > len;
    if (replace && !ReplaceAt(ed, m, s, len, replacement)) f.AllOccurrences = false;
    if (f.AllOccurrences) {
      f.AllOccurrences = PrepareNextPass(ed, search, m, s, static_cast<int>(replacement.size()),
                                         declined, inLineEnd, col);
    } else if (!f.SearchBackward) {
      SetCursorByte(w, m + (declined ? s : static_cast<int>(replacement.size())));
    }
  } while (f.AllOccurrences);
  if (search.LimitReached() || !foundAny) ReportNothingFound(ed, search);
  FitCursorRows(ed.text);
}

void RepeatSearch(EditorState& ed) {
  ed.RepeatMode = true;
  if (ed.LastSearchKind == 0) {
    SearchCommand(ed);
  } else if (ed.LastSearchKind == 1) {
    ReplaceCommand(ed);
  }
  ed.RepeatMode = false;
}

}  // namespace pellomar
