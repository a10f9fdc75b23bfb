// Long random runs of typing, editing, movement and window switching over two
// windows on one text, with the text store checked after every command.
#include <random>

#include "EditingFixture.h"
#include "commands/Editing.h"
#include "commands/Movement.h"
#include "commands/Typing.h"
#include "commands/WindowCommands.h"
#include "support/TestWindows.h"

namespace pellomar {
namespace {

struct RandomEditing : EditingFixture {
  std::mt19937 random{12345};
  int lastPick = -1;

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  // Two windows showing the same text, the way a second open of one file does.
  void TwoWindowsOnOneText() {
    Load({"    first line", "second {[}line{]} here", "", "  fourth, with; words", "last{|}"});
    EditWindow* first = W();
    ASSERT_NE(OpenWindowBelow(ed, 1), nullptr);
    ShowTextOf(ed, first);  // from its top line, the first line
    ed.text.CurrentWindow = first;
    FitCursorRows(ed.text);
  }

  void RunOne() {
    EditWindow* w = W();
    int pick = Pick(22);
    lastPick = pick;
    switch (pick) {
      case 0:
      case 1:
      case 2:
      case 3:
        TypeCharacter(ed, static_cast<uint8_t>(" abc;,.xyz\xe9"[Pick(11)]));
        break;
      case 4:
        Tab(ed);
        break;
      case 5:
        NewLine(ed);
        break;
      case 6:
        SplitLineCursorStays(ed);
        break;
      case 7:
        DeleteCharacter(ed);
        break;
      case 8:
        DeleteCharacterLeft(ed);
        break;
      case 9:
        DeleteWord(ed);
        break;
      case 10:
        DeleteToEndOfLine(ed);
        break;
      case 11:
        DeleteLine(ed);
        break;
      case 12:
        UndeleteLine(ed);
        break;
      case 13:
        RestoreLine(ed);
        break;
      case 14:
        CursorUp(ed);
        break;
      case 15:
        CursorDown(ed);
        break;
      case 16:
        w->cursorCol = 1 + Pick(Pick(8) == 0 ? 999 : 30);
        break;
      case 17:
        ToggleInsertMode(ed);
        break;
      case 18:
        ToggleAutoIndent(ed);
        break;
      case 19:
        NextWindowCommand(ed);
        break;
      case 20: {
        int n = Pick(10);
        SetMarker(n, w->curLine, 1 + Pick(20));
        break;
      }
      default:
        ed.text.undo.limit = Pick(4);
        break;
    }
  }
};

TEST_F(RandomEditing, KeepsTheTextStoreConsistent) {
  TwoWindowsOnOneText();
  for (int step = 0; step < 20000; ++step) {
    TextLine* before = W()->curLine;
    // One Esc ready for the error box of a refused growth.
    if (!console.KeysForAWait()) console.FeedWhenWaiting("\x1b");
    RunOne();
    // What the dispatcher does after every command.
    ed.input.ErrorShown = false;
    if (ed.SnapshotPending || W()->curLine != before) {
      TakeSnapshot(ed.text);
      ed.SnapshotPending = false;
    }
    std::string problem = CheckTextStore(ed.text);
    ASSERT_EQ(problem, "") << "after step " << step << " command " << lastPick;
  }
}

}  // namespace
}  // namespace pellomar
