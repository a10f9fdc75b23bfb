// Long random runs of editing, movement, marker and window commands typed as
// keys through the key table and the dispatcher, over up to six windows, some
// of them on one text, with the text store checked after every command. A
// failure prints the seed and the history that led to it.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "support/KeyTableArea.h"
#include "support/TestEditor.h"
#include "support/TestWindows.h"
#include "support/TextNotation.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {
namespace {

struct RandomRun {
  unsigned seed;
  std::size_t heapBudget;  // 0: the test editor's
  int steps;
};

void PrintTo(const RandomRun& run, std::ostream* os) {
  *os << "seed " << run.seed << ", heap " << run.heapBudget << ", " << run.steps << " steps";
}

class RandomCommands : public ::testing::TestWithParam<RandomRun> {
 protected:
  std::mt19937 random;
  std::vector<std::string> history;

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  bool Chance(int percent) { return Pick(100) < percent; }

  std::string Digit() { return std::string(1, static_cast<char>('0' + Pick(10))); }

  // Keys of one random command.
  std::string Command(const EditorState& ed) {
    static const char* const kText[] = {"a", "b",      "x",      " ", ";", ",",  ".",
                                        "_", "<0xE9>", "<0xFF>", "{", "7", "  ", "word "};
    static const char* const kSimple[] = {
        "<Tab>",       "<Enter>", "<Backspace>",  "<Ctrl-Backspace>", "<Del>",
        "<Ctrl-T>",    "<Alt-K>", "<Alt-Y>",      "<Alt-U>",          "<Alt-L>",
        "<Alt-S>",     "<Ins>",   "<Alt-I>",      "<Left>",           "<Right>",
        "<Up>",        "<Down>",  "<Ctrl-Left>",  "<Ctrl-Right>",     "<Home>",
        "<End>",       "<PgUp>",  "<PgDn>",       "<Ctrl-PgUp>",      "<Ctrl-PgDn>",
        "<Ctrl-Home>", "<Alt-E>", "<Alt-W>",      "<Alt-B>",          "<Alt-R>",
        "<Alt-H>",     "<Alt-J>", "<Alt-M>",      "<Alt-N>",          "<Alt-P>",
        "<Alt-V>",     "<Alt-F>", "<Ctrl-Enter>", "<Ctrl-U>",
    };
    int kind = Pick(100);
    if (kind < 30) return kText[Pick(std::size(kText))];
    if (kind < 75) return kSimple[Pick(std::size(kSimple))];
    if (kind < 80) return "<Ctrl-K>" + Digit();
    if (kind < 84) return "<Ctrl-J>" + Digit();
    if (kind < 87) {
      static const char* const kLine[] = {"1", "3", "+2", "-2", "-99", "9999", "abc", ""};
      return std::string("<Alt-G>") + kLine[Pick(std::size(kLine))] + "<Enter>";
    }
    if (kind < 90) {
      static const char* const kCol[] = {"1", "12", "80", "998", "999", "1000", "+5", "-3"};
      return std::string("<Alt-C>") + kCol[Pick(std::size(kCol))] + "<Enter>";
    }
    if (kind < 92) {
      std::string keys = "<Alt-Z>";
      for (int n = Pick(6); n > 0; --n) keys += Chance(50) ? "<Up>" : "<Down>";
      return keys + (Chance(50) ? "<Enter>" : "<Esc>");
    }
    if (kind < 93) {
      static const char* const kLimit[] = {"0", "1", "3", "20", "500"};
      return std::string("<Alt-X>") + kLimit[Pick(std::size(kLimit))] + "<Enter>";
    }
    if (kind < 95) return "<Ctrl-Q>" + std::string(Chance(50) ? "<Ctrl-U>" : "<Ctrl-Y>");
    if (kind < 98) {
      // A long run of one key: deep into a text or far along a line.
      static const char* const kRun[] = {
          "<Down*25>", "<Up*25>",    "<Right*60>",     "<Enter*8>",  "<Alt-Y*6>",
          "<Alt-U*6>", "<Ctrl-T*5>", "m<Backspace*9>", "<Enter*20>", "<Alt-C>990<Enter>wide"};
      return kRun[Pick(std::size(kRun))];
    }
    // Closing a window (not the last): answer the save question if one comes.
    if (ed.text.WindowCount > 1) {
      const EditWindow* w = ed.text.CurrentWindow;
      bool asks =
          w->modified && !TextShared(const_cast<TextStore&>(ed.text), const_cast<EditWindow*>(w));
      return asks ? "<F10>n" : "<F10>";
    }
    return "<Alt-N>";
  }

  // A block in the current window's text, in either order.
  void MoveBlock(EditorState& ed, std::string& note) {
    std::vector<TextLine*> lines;
    for (TextLine* p = FirstLineOf(ed.text.CurrentWindow->topLine); p != nullptr; p = p->next()) {
      lines.push_back(p);
    }
    ClearBlockFlags(ed.text);
    int a = Pick(static_cast<int>(lines.size()));
    int b = Pick(static_cast<int>(lines.size()));
    // As the marking commands leave them: in text order while shown.
    if (a > b) std::swap(a, b);
    ed.text.Block.begin = {lines[static_cast<std::size_t>(a)], 1 + Pick(12)};
    ed.text.Block.end = {lines[static_cast<std::size_t>(b)], 1 + Pick(12)};
    ed.text.BlockHidden = Chance(15) || BlockInvalid(ed.text);
    TakeSnapshot(ed.text);  // as after every block command
    note = "block " + std::to_string(a + 1) + ":" + std::to_string(ed.text.Block.begin.col) +
           " to " + std::to_string(b + 1) + ":" + std::to_string(ed.text.Block.end.col) +
           (ed.text.BlockHidden ? " hidden" : "");
  }

  // A new window under the current one, on a new text or on the text of a
  // window picked at random.
  bool SplitWindow(TestEditor& t, std::string& note) {
    EditorState& ed = t.ed;
    EditWindow* w = ed.text.CurrentWindow;
    if (ed.text.WindowCount >= 6 || (w->bottomRow - w->topRow + 1) / 2 <= 2) return false;
    int count = 0;
    for (EditWindow* v = ed.text.FirstWindow; count == 0 || v != ed.text.FirstWindow; v = v->next)
      ++count;
    EditWindow* source = WindowAt(ed.text, 1 + Pick(count));
    if (OpenWindowBelow(ed, WindowNumber(ed.text)) == nullptr) return false;
    // A new text of a few lines only where the heap has room for it.
    if (Chance(70) || ed.text.heap.FreeBytes() < 16000) {
      ShowTextOf(ed, source);
      note = "split, sharing the text of a window";
    } else {
      t.SetText("new {1}text\n  with; words,\n\n{|}x");
      note = "split onto a new text";
    }
    t.Settle();
    return true;
  }

  static std::string Windows(const TestEditor& t) {
    std::ostringstream out;
    int n = 1;
    for (const EditWindow* w = t.ed.text.FirstWindow; n == 1 || w != t.ed.text.FirstWindow;
         w = w->next, ++n) {
      out << "window " << n << (w == t.ed.text.CurrentWindow ? " (current)" : "") << " text "
          << w->textId << " rows " << w->firstTextRow << "-" << w->bottomRow << " cursor row "
          << w->cursorRow << (t.ed.text.BlockHidden ? ", block hidden" : "") << ":\n"
          << t.Text(n) << "\n";
    }
    return out.str();
  }

  // Runs the steps of a seed; returns the step that failed, or -1. With a
  // picture to fill, stops before step stopAt and describes the windows.
  int Drive(const RandomRun& run, int stopAt, std::string* picture) {
    random.seed(run.seed);
    history.clear();
    const bool failedBefore = ::testing::Test::HasFailure();
    TestEditorSetup setup;
    setup.options.heapBudget = run.heapBudget;
    TestEditor t(WithEditingKeys(setup));
    t.Otherwise("<Esc>");  // answers every error box and prompt left open
    t.SetText(
        "    first {2}line\n"
        "second line, with; words|and \"quotes\"\n"
        "\n"
        "  fourth{0xE9}{0xE9} line {[}of text\n"
        "{|}\t tab and{0xFF}more\n"
        "sixth{]}\n"
        "        deep indent");
    for (int step = 0; step < run.steps; ++step) {
      if (step == stopAt && picture != nullptr) {
        *picture = Windows(t);
        return -1;
      }
      std::string note;
      int what = Pick(1000);
      if (what < 15 && SplitWindow(t, note)) {
      } else if (what < 27) {
        MoveBlock(t.ed, note);
        t.Settle();
      } else {
        note = Command(t.ed);
        t.Type(note);
      }
      history.push_back(note);
      if (t.Waiting() || t.ed.QuitRequested) {
        ADD_FAILURE() << "the editor stopped (waiting " << t.Waiting() << ")";
      }
      if (!failedBefore && ::testing::Test::HasFailure()) return step;
    }
    return -1;
  }

  std::string History() const {
    std::ostringstream out;
    std::size_t from = history.size() > 300 ? history.size() - 300 : 0;
    if (from > 0) out << "  ... " << from << " earlier steps\n";
    for (std::size_t i = from; i < history.size(); ++i)
      out << "  " << i << ": " << history[i] << "\n";
    return out.str();
  }
};

TEST_P(RandomCommands, KeepTheTextStoreConsistent) {
  const RandomRun run = GetParam();
  int failed = Drive(run, -1, nullptr);
  if (failed >= 0) {
    std::string steps = History();
    // The run again, up to the step that failed, to show where it started.
    std::string before;
    Drive(run, failed, &before);
    ADD_FAILURE() << "seed " << run.seed << ", the steps up to the failure:\n"
                  << steps << "the windows before the last step:\n"
                  << before;
  }
}

std::string RunName(const ::testing::TestParamInfo<RandomRun>& info) {
  return "Seed" + std::to_string(info.param.seed) + (info.param.heapBudget != 0 ? "SmallHeap" : "");
}

const RandomRun kRunsCases[] = {
    RandomRun{1, 0, 15000},         RandomRun{2, 0, 15000},         RandomRun{3, 0, 15000},
    RandomRun{4, 0, 15000},         RandomRun{5, 24 * 1024, 15000}, RandomRun{6, 16 * 1024, 15000},
    RandomRun{7, 12 * 1024, 15000}, RandomRun{8, 0, 15000},
};

INSTANTIATE_TEST_SUITE_P(Runs, RandomCommands, ::testing::ValuesIn(kRunsCases), RunName);

}  // namespace
}  // namespace pellomar
