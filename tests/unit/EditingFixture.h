// A small editor for the tests of the editing commands: one window on a text
// written as lines, with "|" for the cursor, "{" for the block's begin and "}"
// for its end, and the same notation to read the text back (marks at one
// column read back as "|{}").
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/EditorState.h"
#include "input/Keyboard.h"
#include "platform/MemoryConsole.h"
#include "screen/Video.h"
#include "support/TextFixture.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar {

using Text = std::vector<std::string>;

// The in-memory console, with keys that arrive only once the editor waits
// for a key with none left (say, the Esc for an error box that drops the keys
// typed ahead).
class LaterKeysConsole : public MemoryConsole {
 public:
  std::string later;
  void WaitForKey() override {
    if (PendingKeys() == 0 && !later.empty()) {
      Feed(later);
      later.clear();
    }
    MemoryConsole::WaitForKey();
  }
};

struct EditingFixture : ::testing::Test {
  LaterKeysConsole console;
  EditorState ed{console, nullptr, test::HeapOptions(1 << 22)};

  EditingFixture() {
    test::StartParts(ed);
    EditWindow* w = test::OpenOnlyWindow(ed);
    ed.text.PreviousPosition = TextPosition{w->topLine, 1};
  }

  EditWindow* W() { return ed.text.CurrentWindow; }

  // Fills line with the characters of s from column 1.
  void Fill(TextLine* line, const std::string& s) {
    if (!s.empty()) {
      ASSERT_TRUE(GrowLine(ed.text, line, static_cast<int>(s.size())));
    }
    for (std::size_t i = 0; i < s.size(); ++i) line->text()[i + 1] = static_cast<uint8_t>(s[i]);
  }

  // Replaces the current window's one-line text by the given lines. The
  // cursor goes where "|" stands (column 1 of the first line without one), the
  // window's top line is the first line, and the snapshot of the cursor line
  // is taken as after a command that arrived there.
  void Load(const Text& lines, int topIndex = 0) {
    EditWindow* w = W();
    FreeText(ed.text, w);
    ASSERT_TRUE(NewText(ed.text, w));
    ed.text.Block = BlockMarks{};
    TextLine* line = w->topLine;
    TextLine* cursorLine = line;
    int cursorNumber = 1;
    int cursorCol = 1;
    TextLine* top = line;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        TextLine* added = NewLine(ed.text, 1);
        ASSERT_NE(added, nullptr);
        InsertLineAfter(ed.text, line, added);
        line = added;
      }
      if (static_cast<int>(i) == topIndex) top = line;
      std::string plain;
      for (char c : lines[i]) {
        int col = static_cast<int>(plain.size()) + 1;
        if (c == '|') {
          cursorLine = line;
          cursorNumber = static_cast<int>(i) + 1;
          cursorCol = col;
        } else if (c == '{') {
          ed.text.Block.begin = TextPosition{line, col};
        } else if (c == '}') {
          ed.text.Block.end = TextPosition{line, col};
        } else {
          plain.push_back(c);
        }
      }
      Fill(line, plain);
    }
    if (ed.text.Block.begin.line != nullptr || ed.text.Block.end.line != nullptr)
      ed.text.BlockHidden = false;
    w->topLine = top;
    w->curLine = cursorLine;
    w->lineNumber = cursorNumber;
    w->cursorCol = cursorCol;
    TextRecordOf(ed.text, w->textId).lineCount = std::max(1, static_cast<int>(lines.size()));
    FitCursorRows(ed.text);
    MarkBlock();
    TakeSnapshot(ed.text);
  }

  // Sets BlockFlag from begin to end, as the redisplay does.
  void MarkBlock() {
    if (!BlockDisplayable(ed.text)) return;
    for (TextLine* p = ed.text.Block.begin.line; p != nullptr; p = p->next()) {
      p->SetFlags(BlockFlag);
      if (p == ed.text.Block.end.line) break;
    }
  }

  // Sets marker n, as the marker command does.
  void SetMarker(int n, TextLine* line, int col) {
    TextPosition& marker = ed.text.MarkerTable[static_cast<std::size_t>(n)];
    TextLine* old = marker.line;
    marker = TextPosition{line, col};
    if (old != nullptr && old != line) {
      bool kept = std::any_of(ed.text.MarkerTable.begin(), ed.text.MarkerTable.end(),
                              [old](const TextPosition& m) { return m.line == old; });
      if (!kept) old->ClearFlags(MarkerFlag);
    }
    if (!ed.text.MarkersHidden) line->SetFlags(MarkerFlag);
  }

  TextLine* LineAt(int index) { return test::LineAt(W()->topLine, index + 1); }

  static std::string Cells(const TextLine* line) { return test::LineString(line); }

  // The text of the current window in the notation of Load.
  Text Dump() {
    Text out;
    EditWindow* w = W();
    for (TextLine* p = FirstLineOf(w->topLine); p != nullptr; p = p->next()) {
      std::string s = Cells(p);
      std::vector<std::pair<int, char>> marks;
      // Inserted from the right; at one column the last inserted comes first.
      if (ed.text.Block.end.line == p) marks.push_back({ed.text.Block.end.col, '}'});
      if (ed.text.Block.begin.line == p) marks.push_back({ed.text.Block.begin.col, '{'});
      if (w->curLine == p) marks.push_back({w->cursorCol, '|'});
      std::stable_sort(marks.begin(), marks.end(),
                       [](const auto& a, const auto& b) { return a.first > b.first; });
      for (const auto& [col, ch] : marks) {
        if (static_cast<int>(s.size()) < col - 1) s.resize(static_cast<std::size_t>(col - 1), ' ');
        s.insert(static_cast<std::size_t>(col - 1), 1, ch);
      }
      out.push_back(s);
    }
    return out;
  }

  std::string Row(int row) { return test::ScreenRow(ed, row); }
  std::string PromptRow() { return Row(ed.screen.video.PromptRow); }

  void ExpectConsistent() { EXPECT_EQ(CheckTextStore(ed.text), ""); }
};

}  // namespace pellomar
