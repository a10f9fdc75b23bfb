// Long random runs of block commands mixed with typing, editing, movement,
// markers and window changes, over four windows: two sharing one text, two
// on texts of their own. Every command goes through the dispatcher; after
// each one the text store is checked, the memory reserve must be 4000, the
// heap must hold exactly the lines of the texts, the undo stack and the
// saved line (none lost, none twice), and a move must keep every character.
#include <random>
#include <tuple>
#include <unordered_set>

#include "BlockFixture.h"
#include "app/Dispatch.h"
#include "commands/Typing.h"
#include "screen/Background.h"
#include "text/History.h"

namespace pellomar {
namespace {

struct BlockRandomTest : BlockFixture,
                         ::testing::WithParamInterface<std::tuple<std::size_t, unsigned>> {
  std::mt19937 random{std::get<1>(GetParam())};
  std::string lastCommand;

  BlockRandomTest() : BlockFixture(std::get<0>(GetParam())) {
    // The test checks the store after every step itself, naming the step.
    ed.afterCommand = nullptr;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

  void FourWindows() {
    EditWindow* first = W();
    Put(first, "alpha beta\n  gamma, delta;\n\nepsilon zeta eta\ntheta");
    EditWindow* third = AddWindow(1);
    Put(third, "one two three\nfour\nfive six");
    EditWindow* second = AddWindow(1);
    Share(second, first);
    EditWindow* fourth = AddWindow(3);
    Put(fourth, "x\ny y\nz z z");
    FitCursorRows(ed.text);
  }

  // Every line of every text, once per text.
  std::vector<const TextLine*> TextLines() {
    std::vector<const TextLine*> lines;
    std::unordered_set<const TextLine*> firsts;
    EditWindow* w = ed.text.FirstWindow;
    do {
      const TextLine* first = FirstLineOf(w->topLine);
      if (firsts.insert(first).second) {
        for (const TextLine* p = first; p != nullptr; p = p->next()) lines.push_back(p);
      }
      w = w->next;
    } while (w != ed.text.FirstWindow);
    return lines;
  }

  static std::size_t Bytes(const TextLine* line) { return LineHeapBytes(line); }

  // Heap bytes in use must be exactly those of the lines the editor holds.
  void ExpectNoLineLost() {
    // The heap's first granule is never handed out; then the saved line.
    std::size_t held = LineHeap::Granule + sizeof(TextLine) + MaxLineCells + 1;
    for (const TextLine* p : TextLines()) held += Bytes(p);
    for (const TextLine* p = ed.text.undo.head; p != nullptr; p = p->next()) held += Bytes(p);
    held += KeptLineBytes(ed.text);  // lines the change history keeps
    ASSERT_EQ(ed.text.heap.Used(), held) << "after " << lastCommand;
  }

  // Non-blank characters of all texts.
  long Characters() {
    long n = 0;
    for (const TextLine* p : TextLines()) {
      for (int c = 1; c <= p->capacity; ++c) n += p->text()[c] != BlankChar;
    }
    return n;
  }

  // Non-blank characters inside the block.
  long BlockCharacters() {
    const BlockMarks& b = ed.text.Block;
    long n = 0;
    for (const TextLine* p = b.begin.line; p != nullptr; p = p->next()) {
      int from = p == b.begin.line ? b.begin.col : 1;
      int to = p == b.end.line ? b.end.col - 1 : p->capacity;
      for (int c = std::max(1, from); c <= std::min<int>(to, p->capacity); ++c) {
        n += p->text()[c] != BlankChar;
      }
      if (p == b.end.line) break;
    }
    return n;
  }

  // The text of the block, line by line, without blanks at the ends.
  std::string BlockString() {
    const BlockMarks& b = ed.text.Block;
    std::string text;
    for (const TextLine* p = b.begin.line; p != nullptr; p = p->next()) {
      int from = p == b.begin.line ? b.begin.col : 1;
      int to = p == b.end.line ? b.end.col - 1 : p->capacity;
      std::string piece;
      for (int c = std::max(1, from); c <= to; ++c) {
        piece.push_back(static_cast<char>(c <= p->capacity ? p->text()[c] : BlankChar));
      }
      piece.erase(piece.find_last_not_of(' ') + 1);
      text += piece;
      if (p == b.end.line) break;
      text += '\n';
    }
    return text;
  }

  void Dispatch(uint8_t code) {
    lastCommand = "code " + std::to_string(code);
    DispatchCommand(ed, code);
  }

  void RunOne() {
    EditWindow* w = W();
    int pick = Pick(40);
    if (pick < 4) {
      lastCommand = "typing";
      TypeCharacter(ed, static_cast<uint8_t>(" abc;,.xyz"[Pick(10)]));
      ed.input.ErrorShown = false;
    } else if (pick < 8) {
      lastCommand = "cursor column";
      w->cursorCol = 1 + Pick(Pick(10) == 0 ? 999 : 20);
    } else if (pick < 12) {
      static const uint8_t kMoves[] = {4, 5, 4, 5, 6, 7, 8, 9, 10, 11, 2, 3, 13, 12, 14, 15};
      Dispatch(kMoves[Pick(16)]);
    } else if (pick < 16) {
      static const uint8_t kEdits[] = {22, 23, 24, 26, 27, 28, 29, 30, 31, 32, 22, 32};
      Dispatch(kEdits[Pick(12)]);
    } else if (pick < 18) {
      Dispatch(Pick(2) == 0 ? 49 : 153);
    } else if (pick < 20) {
      Dispatch(static_cast<uint8_t>(62 + Pick(10)));
    } else if (pick < 21) {
      Dispatch(static_cast<uint8_t>(Pick(3) == 0 ? 61 : 72 + Pick(10)));
    } else if (pick < 22) {
      Dispatch(static_cast<uint8_t>(54 + Pick(2)));
    } else if (pick < 23) {
      lastCommand = "undo limit";
      ed.text.undo.limit = Pick(5) * Pick(8);
    } else if (pick < 24) {
      lastCommand = "redisplay";
      for (int i = 0; i < 50 && !BackgroundStep(ed.screen); ++i) {
      }
    } else {
      static const uint8_t kBlock[] = {52, 53, 52, 53, 56, 57, 57, 58, 59, 60, 60};
      uint8_t code = kBlock[Pick(11)];
      if (code == 56 && TextLines().size() > 300) code = 58;
      const bool shown = BlockDisplayable(ed.text) && !BlockInvalid(ed.text);
      const bool inside = PositionInBlock(ed.text, w->curLine, w->cursorCol, code == 56);
      const long blockChars = shown ? BlockCharacters() : 0;
      const long before = Characters();
      const std::string block = shown ? BlockString() : "";
      const int boxes = console.Answered();
      Dispatch(code);
      const long after = Characters();
      const bool failed = console.Answered() != boxes;
      if ((code == 56 || code == 57) && shown && !inside && !failed) {
        // The copy, or the moved text, is the block now.
        ASSERT_TRUE(BlockDisplayable(ed.text) && !BlockInvalid(ed.text));
        ASSERT_EQ(BlockString(), block) << "code " << int{code};
        ASSERT_EQ(ed.text.Block.begin.line, W()->curLine);
        ASSERT_EQ(ed.text.Block.begin.col, W()->cursorCol);
      }
      if (code == 57) {
        ASSERT_EQ(after, before) << "a move lost or made characters";
      } else if (code == 56 && shown && !inside) {
        // Running short, a copy keeps what it made.
        if (!failed) {
          ASSERT_EQ(after, before + blockChars) << "a copy did not add the block";
        }
        ASSERT_GE(after, before);
        ASSERT_LE(after, before + blockChars);
      } else if (code == 58 && shown) {
        // A delete runs to its end, or stops before it changes anything.
        if (!failed || after != before) {
          ASSERT_EQ(after, before - blockChars) << "a delete did not take the block";
        }
      } else if (code != 60) {
        ASSERT_EQ(after, before);
      }
    }
  }
};

TEST_P(BlockRandomTest, KeepsEveryLineInOnePlace) {
  FourWindows();
  for (int step = 0; step < 15000; ++step) {
    RunOne();
    ASSERT_EQ(ed.text.MemoryReserve, 4000) << "after step " << step << " " << lastCommand;
    std::string problem = CheckTextStore(ed.text);
    ASSERT_EQ(problem, "") << "after step " << step << " " << lastCommand;
    ExpectNoLineLost();
    if (HasFatalFailure()) FAIL() << "at step " << step;
  }
}

// A roomy heap, and one so small that copies and splits keep running short;
// a few seeds for each.
INSTANTIATE_TEST_SUITE_P(Heaps, BlockRandomTest,
                         ::testing::Combine(::testing::Values(1 << 22, 12 << 10),
                                            ::testing::Values(20261221u, 7u, 99991u)),
                         [](const auto& info) {
                           std::size_t heap = std::get<0>(info.param);
                           return std::string(heap > (1 << 20) ? "Roomy" : "Tight") + "Seed" +
                                  std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace pellomar
