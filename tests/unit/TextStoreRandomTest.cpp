// Long random sequences of edits on several windows, shared and separate
// texts, with the store's invariants checked after every step. The edits are
// made from the primitives the way the commands make them, or by the
// commands themselves: deleting a character or a line, undeleting a line,
// setting and showing the markers and deleting the block.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "blocks/BlockCommands.h"
#include "commands/Editing.h"
#include "commands/GotoMarkers.h"
#include "support/TextFixture.h"
#include "text/Invariants.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {
namespace {

// Makes random edits and checks the whole store after each, so that a breakage is caught at the
// step that caused it. RandomEditor draws an edit from its seeded generator and applies it to the
// current window of the editor it refers to. The test then runs CheckTextStore and, on a problem,
// reports the seed, the step and the latest edits, which is enough to repeat the run. Edits built
// from primitives have to keep the cursor's line, row and line number in agreement themselves.
int RingSize(EditorState& ed) {
  int n = 0;
  EditWindow* w = ed.text.FirstWindow;
  // The ring closes on its start, so the first window is counted before the comparison. There must
  // be a window, or w->next would go through null.
  do {
    ++n;
    w = w->next;
  } while (w != ed.text.FirstWindow);
  return n;
}

// The caller passes the first line of the text, so the result is the length of the whole text. The
// cast is there only because LineAt takes a non-const pointer; nothing is written through it.
int LineCount(const TextLine* line) {
  int n = 0;
  for (const TextLine* p = test::LineAt(const_cast<TextLine*>(line), 1); p != nullptr;
       p = p->next()) {
    ++n;
  }
  return n;
}

class RandomEditor {
 public:
  // Only a reference is kept, so the editor must outlive this object. The seed alone fixes the
  // sequence of picks.
  RandomEditor(EditorState& ed, unsigned seed) : ed_(ed), rng_(seed) {}

  // Both bounds can be drawn, so Pick(1, 100) <= 60 is true in 60 of 100 cases.
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

  EditWindow* W() { return ed_.text.CurrentWindow; }

  // Moves the cursor to a random line and column, scrolling as the cursor
  // motions do.
  void MoveCursor() {
    EditWindow* w = W();
    TextLine* first = FirstLineOf(w->topLine);
    int target = Pick(1, LineCount(first));
    TextLine* line = test::LineAt(first, target);
    int top = test::LineIndex(w->topLine);
    if (target < top) w->topLine = line;
    w->curLine = line;
    w->lineNumber = target;
    // Columns past the end are wanted, as the cursor may stand there: on a line of 10 characters
    // most picks fall in 1 to 12, the rest anywhere up to 120.
    w->cursorCol = Chance(70) ? Pick(1, LineLength(line) + 2) : Pick(1, 120);
    FitCursorRows(ed_.text);
  }

  void Enter() {
    // The result is not looked at: in a small heap the split may be refused, and the store must
    // hold then too.
    SplitAtCursor(ed_.text);
    FitCursorRows(ed_.text);
  }

  void SplitCursorStays() {
    TextLine* line = W()->curLine;
    int col = W()->cursorCol;
    // A refused split has moved nothing, so there is nothing to put back. After a split the cursor
    // is on the new line, and the line, its number and the column have to return together.
    if (!SplitAtCursor(ed_.text)) return;
    W()->curLine = line;
    MoveLineNumber(W(), -1);
    W()->cursorCol = col;
    FitCursorRows(ed_.text);
  }

  void Join() {
    EditWindow* w = W();
    // The join is made from behind the last character, so a cursor at column 3 of a 10-character
    // line goes to 11. The cap matters for a line of 999, which would give 1000.
    if (w->cursorCol <= LineLength(w->curLine)) w->cursorCol = LineLength(w->curLine) + 1;
    if (w->cursorCol > 999) w->cursorCol = 999;
    JoinAtCursor(ed_.text);
    FitCursorRows(ed_.text);
  }

  void Blanks() {
    EditWindow* w = W();
    if (InsertBlanks(ed_.text, w->curLine, Pick(1, LineLength(w->curLine) + 3), Pick(0, 12))) {
      w->modified = true;
    }
  }

  void Type() {
    EditWindow* w = W();
    if (w->cursorCol >= 998) return;
    // InsertBlanks has to succeed before the character is written, because it also makes the
    // buffer long enough for that column.
    if (!InsertBlanks(ed_.text, w->curLine, w->cursorCol, 1)) return;
    w->curLine->text()[w->cursorCol] = static_cast<uint8_t>('a' + Pick(0, 25));
    ++w->cursorCol;
    w->modified = true;
  }

  // The editing commands themselves (the one that deletes a character also
  // drops a block it empties); an error box they show takes the Esc the test
  // keeps ready.
  void DeleteCharacter() {
    if (W()->cursorCol > W()->curLine->capacity) return;
    // The member of the same name hides the command, so the call needs its namespace, here and in
    // the methods below.
    pellomar::DeleteCharacter(ed_);
    ed_.input.ErrorShown = false;
  }

  void DeleteLine() {
    pellomar::DeleteLine(ed_);
    ed_.input.ErrorShown = false;
  }

  void Undelete() {
    pellomar::UndeleteLine(ed_);
    ed_.input.ErrorShown = false;
  }

  // A block emptied by deleting the character it holds goes.
  void DeleteTheBlocksOneCharacter() {
    TextLine* line = W()->curLine;
    const int n = LineLength(line);
    if (n == 0) return;
    const int c = Pick(1, n);
    // The end column is the one after the last character held: for c = 5 the block runs from 5 to
    // 6 and holds one character. The cursor then goes to c so that the command deletes exactly
    // that one.
    ed_.text.Block = {{line, c}, {line, c + 1}};
    ClearBlockFlags(ed_.text);
    ed_.text.BlockHidden = false;
    W()->cursorCol = c;
    DeleteCharacter();
  }

  void SetMarker() { pellomar::SetMarker(ed_, Pick(0, 9)); }

  void ToggleMarkers() { pellomar::ToggleMarkers(ed_); }

  void MarkBlockEnd(bool begin) {
    ClearBlockFlags(ed_.text);
    TextPosition& mark = begin ? ed_.text.Block.begin : ed_.text.Block.end;
    TextPosition& other = begin ? ed_.text.Block.end : ed_.text.Block.begin;
    // A cursor beyond the text marks the column just after it: column 40 on a line of 5 characters
    // becomes 6.
    mark = {W()->curLine, std::min(W()->cursorCol, LineLength(W()->curLine) + 1)};
    if (other.line == nullptr) {
      ed_.text.BlockHidden = true;
    } else {
      // When the new mark makes the pair invalid, the older one is dropped and the new one waits
      // alone for its partner.
      ed_.text.BlockHidden = BlockInvalid(ed_.text);
      if (ed_.text.BlockHidden) other = {nullptr, 0};
    }
  }

  // A block on one line, possibly empty but not hidden, as marking a word
  // where there is none leaves it.
  void MarkWord() {
    TextLine* line = W()->curLine;
    int c = Pick(1, LineLength(line) + 1);
    // Adding 0 gives an empty block that is still shown, and adding 3 can put its end past the
    // text; the store must accept both.
    ed_.text.Block = {{line, c}, {line, c + Pick(0, 3)}};
    ClearBlockFlags(ed_.text);
    ed_.text.BlockHidden = false;
  }

  void ToggleBlock() {
    if (ed_.text.BlockHidden) {
      ed_.text.BlockHidden = BlockInvalid(ed_.text);
    } else {
      ed_.text.BlockHidden = true;
      // No line may carry the flag while the block is hidden, so the flags go at once and do not
      // wait for a redisplay.
      ClearBlockFlags(ed_.text);
    }
  }

  // What the redisplay does between keys.
  void UpdateBlockFlags() {
    if (!BlockDisplayable(ed_.text)) return;
    for (TextLine* p = ed_.text.Block.begin.line; p != nullptr; p = p->next()) {
      p->SetFlags(BlockFlag);
      if (p == ed_.text.Block.end.line) break;
    }
  }

  // The block command itself; an error box it shows takes the Esc the test
  // keeps ready.
  void DeleteBlock() {
    pellomar::DeleteBlock(ed_);
    ed_.input.ErrorShown = false;
  }

  void OpenWindowOnText() {
    if (RingSize(ed_) >= 6) return;
    int n = WindowToSplit(ed_.text);
    if (!SplitWindow(ed_.text, n)) return;
    MakeCurrent(ed_.text, n + 1);
    // About half the new windows share a text, a quarter get one of their own, and the rest keep
    // what the split gave them.
    if (Chance(50)) {
      // Share the text of some other window.
      EditWindow* source = WindowAt(ed_.text, Pick(1, RingSize(ed_)));
      if (source != W()) test::ShareText(ed_, W(), source);
    } else if (Chance(50)) {
      test::ShowText(ed_, W(), {"new text", "  indented", "", "last"});
    }
  }

  void CloseCurrent() {
    // The last window must stay, since the edits that follow work on the current one.
    if (RingSize(ed_) < 2) return;
    PreviousWindow(ed_.text);
    CloseWindow(ed_.text, WindowNumber(ed_.text) + 1);
  }

  void GoTo() { GoToLine(ed_.text, Pick(0, 40)); }

  void Step(std::string& name) {
    // 23 has no case of its own and falls to the default, so moving the cursor comes up twice as
    // often as any other edit.
    int kind = Pick(0, 23);
    switch (kind) {
      case 0:
        name = "move";
        MoveCursor();
        break;
      case 1:
        name = "enter";
        Enter();
        break;
      case 2:
        name = "split, cursor stays";
        SplitCursorStays();
        break;
      case 3:
        name = "join";
        Join();
        break;
      case 4:
        name = "blanks";
        Blanks();
        break;
      case 5:
        name = "type";
        Type();
        break;
      case 6:
        name = "delete character";
        DeleteCharacter();
        break;
      case 7:
        name = "delete line";
        DeleteLine();
        break;
      case 8:
        name = "undelete";
        Undelete();
        break;
      case 9:
        name = "set marker";
        SetMarker();
        break;
      case 10:
        name = "toggle markers";
        ToggleMarkers();
        break;
      case 11:
        name = "mark begin";
        MarkBlockEnd(true);
        break;
      case 12:
        name = "mark end";
        MarkBlockEnd(false);
        break;
      case 13:
        name = "toggle block";
        ToggleBlock();
        break;
      case 14:
        name = "delete block";
        DeleteBlock();
        break;
      case 15:
        name = "open window";
        OpenWindowOnText();
        break;
      case 16:
        name = "close window";
        CloseCurrent();
        break;
      case 17:
        name = "next window";
        NextWindow(ed_.text);
        break;
      case 18:
        name = "previous window";
        PreviousWindow(ed_.text);
        break;
      case 19:
        name = "go to line";
        GoTo();
        break;
      case 20:
        name = "undo limit";
        // The new limit can be lower than the number of lines already saved, and setting it drops
        // none of them by itself.
        ed_.text.undo.limit = Pick(0, 6);
        break;
      case 21:
        name = "mark word";
        MarkWord();
        break;
      case 22:
        name = "delete the block's one character";
        DeleteTheBlocksOneCharacter();
        break;
      default:
        name = "move";
        MoveCursor();
        break;
    }
    // Flags are brought up to date only some of the time, as several edits can come between two
    // redisplays. Lines of the block may therefore lack the flag, but none outside it may have it.
    if (Chance(60)) UpdateBlockFlags();
    // Running out of memory is an expected result here, and its reason must not be taken for that
    // of a later step.
    ed_.text.refusal = Refusal::None;
  }

 private:
  EditorState& ed_;
  std::mt19937 rng_;
};

struct RandomCase {
  std::size_t heapBudget;
  unsigned seeds;
  int steps;
  int longLines;
};

void PrintTo(const RandomCase& c, std::ostream* os) {
  *os << c.heapBudget << "-byte heap";
}

class TextStoreRandomTest : public ::testing::TestWithParam<RandomCase> {};

TEST_P(TextStoreRandomTest, InvariantsHoldAfterEveryStep) {
  const RandomCase& c = GetParam();
  for (unsigned seed = 1; seed <= c.seeds; ++seed) {
    test::TextStoreEditor editor(c.heapBudget);
    EditorState& ed = editor.ed;
    std::vector<std::string> start = {"first line", "    second, indented", "", "fourth"};
    // In a small heap, lines long enough to run it short.
    for (int i = 0; i < c.longLines; ++i) start.push_back(std::string(800, 'a' + i % 26));
    ASSERT_NE(editor.Start(start), nullptr);
    RandomEditor random(ed, seed);
    std::vector<std::string> recent;
    // A new Esc is fed only when the last was used, so at most one waits. Without it, an error box
    // would wait for a key that never comes.
    for (int step = 0; step < c.steps; ++step) {
      // One Esc ready for an error box.
      if (editor.console.PendingKeys() == 0) editor.console.Feed({27});
      std::string name;
      random.Step(name);
      recent.push_back(name);
      if (recent.size() > 12) recent.erase(recent.begin());
      // The exact check also reports stray marker flags, so edits that move, drop or hide markers
      // must clean up after themselves.
      std::string problems = CheckTextStore(ed.text, {.exactMarkerFlags = true});
      if (!problems.empty()) {
        std::ostringstream history;
        for (const std::string& s : recent) history << s << "; ";
        FAIL() << "seed " << seed << ", step " << step << " (" << history.str() << "):\n"
               << problems;
      }
    }
  }
}

// The small heap starts nearly full: 40 lines of 800 characters are 32000 bytes of text in 40960,
// so refusals come early. The large one lets the edits themselves run their course.
const RandomCase kHeapsCases[] = {
    RandomCase{1 << 20, 12, 3000, 0},
    RandomCase{40 * 1024, 12, 3000, 40},
};

INSTANTIATE_TEST_SUITE_P(Heaps, TextStoreRandomTest, ::testing::ValuesIn(kHeapsCases),
                         [](const auto& info) {
                           return info.param.heapBudget < (1 << 20) ? std::string("TinyHeap")
                                                                    : std::string("RoomyHeap");
                         });

}  // namespace
}  // namespace pellomar
