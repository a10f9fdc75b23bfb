// Long random runs of searches and replaces mixed with typing, editing,
// movement, markers, the block commands and the window commands, through the
// dispatcher, over several windows on shared and separate texts. The text
// store is checked after every command, and the screen is brought up to date
// between commands as the main loop does.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/Dispatch.h"
#include "input/Keyboard.h"
#include "support/KeyNotation.h"
#include "support/TestEditor.h"
#include "support/TestWindows.h"
#include "support/TextNotation.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {
namespace {

constexpr char kAbortThenEsc[] = "\x15\x1b";

struct RandomSearchSetup {
  uint32_t seed;
  std::size_t heapBudget;
};

void PrintTo(const RandomSearchSetup& setup, std::ostream* os) {
  *os << "seed " << setup.seed << ", heap of " << setup.heapBudget << " bytes";
}

class RandomSearch : public ::testing::TestWithParam<RandomSearchSetup> {
 protected:
  TestEditor t{{.options = Options()}};
  TestConsole& console = t.console;
  EditorState& ed = t.ed;
  std::mt19937 random{GetParam().seed};
  std::string broken;  // the first broken invariant, with the command
  std::string last;    // the last command, for the messages

  static EditorOptions Options() {
    EditorOptions options;
    options.heapBudget = GetParam().heapBudget;
    return options;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  template <std::size_t N>
  std::string OneOf(const char* const (&choices)[N]) {
    return choices[Pick(static_cast<int>(N))];
  }

  void SetUp() override {
    ed.afterCommand = [this](EditorState& state) {
      if (!broken.empty()) return;
      std::string problem = CheckTextStore(state.text);
      if (!problem.empty()) broken = problem + "after the command " + last;
    };
    // Window 1 and 2 on one text, window 3 on a text of its own.
    PutText(ed, ed.text.CurrentWindow,
            ParseText("a cat sat\n{|}on a mat, cat\n\n  aaa ab_ab\nlast a"));
    EditWindow* first = ed.text.FirstWindow;
    ASSERT_NE(OpenWindowBelow(ed, 1), nullptr);
    ShowTextOf(ed, first);  // as opening its file again
    ASSERT_NE(OpenWindowBelow(ed, 2), nullptr);
    PutText(ed, ed.text.CurrentWindow, ParseText("{|}b a\nab ab ab\nxyz"));
    MakeCurrent(ed.text, 1);
    FitCursorRows(ed.text);
    Settle();
  }

  void TearDown() override { ed.afterCommand = nullptr; }

  // A user who, whenever the editor waits with no key left, presses the abort
  // key and Esc: that ends any prompt, question, error box or shown match. A
  // command that keeps waiting after that many of them is stuck.
  void Patient() { console.Otherwise(kAbortThenEsc, 20); }

  // The redisplay between keystrokes, until it has nothing left to do.
  void Settle() {
    Patient();
    t.Settle();
  }

  // The windows' texts with their marks and the block, for the messages.
  std::string Picture() {
    std::string picture = ed.text.BlockHidden ? "block hidden\n" : "";
    EditWindow* w = ed.text.FirstWindow;
    int n = 1;
    do {
      picture += "window " + std::to_string(n++) +
                 (w == ed.text.CurrentWindow ? " (current)" : "") + ", text " +
                 std::to_string(w->textId) + ":\n" + FormatText(TakeText(ed, w)) + "\n";
      w = w->next;
    } while (w != ed.text.FirstWindow && w != nullptr);
    return picture;
  }

  // A command with the keys that answer it.
  void Command(uint8_t code, const std::string& keys = "") {
    last = std::to_string(code) + " with the keys \"" + KeyNotation(keys) + "\"";
    last += ", on\n" + Picture();
    console.Feed(keys);
    Patient();
    try {
      DispatchCommand(ed, code);
    } catch (const InputExhausted&) {
      ADD_FAILURE() << "command " << int{code} << " kept waiting for keys";
    }
    // Keys the command left are not the next command's.
    console.FeedLater("", 0);
    while (console.KeyPressed()) (void)console.ReadKey();
    DiscardTypeahead(ed.input);
    ed.input.StuffedKeyCount = 0;
  }

  std::string SearchText() {
    static const char* const kTexts[] = {
        "a", "cat", "ab", "b a", "aaa", "A", "mat, ", "x", "zz", "a\x10M\x10J",
        // Matches that lie in the line end.
        " ", "  ", "\x10M\x10J", "\x10J", "a ",
        // Regular expressions for R (plain text without).
        "a+", "x*", "^a", "b$", "(a)(b)?", "[a-c]+ ", "\\bcat", "a|$", "(", "^"};
    return OneOf(kTexts);
  }

  std::string OptionLetters(const char* letters) {
    std::string options;
    for (const char* l = letters; *l != 0; ++l) {
      if (Pick(3) == 0) options += *l;
    }
    return options;
  }

  std::string Answers() {
    std::string answers;
    int n = Pick(6);
    for (int i = 0; i < n; ++i) answers += "yYnNaq"[Pick(6)];
    return answers;
  }

  void SearchOrReplace() {
    // Now and then the user aborts in the middle.
    if (Pick(6) == 0) console.FeedLater(kAbortThenEsc, 1 + Pick(40));
    switch (Pick(5)) {
      case 0:
      case 1:
        // The key after the options ends a shown match.
        Command(34, SearchText() + "\r" + OptionLetters("UBWGLR") + "\r" + "\x1b");
        break;
      case 2: {
        static const char* const kReplacements[] = {"",
                                                    "b",
                                                    "xyz",
                                                    "a",
                                                    "aa",
                                                    "cat",
                                                    "0123456789012345678901234567890123456789",
                                                    "\\0\\0",
                                                    "[\\2\\1]",
                                                    "\\"};
        std::string options = OptionLetters("UWBGLR");
        if (Pick(2) == 0) options += 'n';
        Command(35, SearchText() + "\r" + OneOf(kReplacements) + "\r" + options + "\r" + Answers());
        break;
      }
      case 3:
        Command(37, Answers());
        break;
      default:
        // Enter keeps the last text and options.
        Command(Pick(2) == 0 ? 34 : 35, "\r\r\r" + Answers());
        break;
    }
  }

  int LinesOfTheText() {
    int n = 0;
    for (TextLine* l = FirstLineOf(ed.text.CurrentWindow->curLine); l != nullptr; l = l->next())
      ++n;
    return n;
  }

  void Step() {
    EditWindow* w = ed.text.CurrentWindow;
    int pick = Pick(40);
    if (LinesOfTheText() < 6 && Pick(4) == 0) {
      // Block deletes leave little text: the user types some more.
      static const char* const kLines[] = {"a cat sat\r", "ab ab_ab\r", "  aaa, a\r", "x\r", "\r"};
      last = "typing lines";
      for (int n = 1 + Pick(4); n > 0; --n) console.Feed(OneOf(kLines));
      Settle();
    } else if (pick < 12) {
      SearchOrReplace();
    } else if (pick < 17) {
      const std::string key(1, " abcat,;_\xe9"[Pick(10)]);
      last = "typing " + KeyNotation(key);
      console.Feed(key);
      Settle();
    } else if (pick < 22) {
      static const uint8_t kEditing[] = {22, 23, 24, 26, 27, 28, 29, 30, 31, 32};
      Command(kEditing[Pick(10)]);
    } else if (pick < 28) {
      Command(static_cast<uint8_t>(Pick(16)));
    } else if (pick < 30) {
      w->cursorCol = 1 + Pick(Pick(6) == 0 ? 999 : 20);
      last = "the cursor to column " + std::to_string(w->cursorCol);
    } else if (pick == 30) {
      Command(static_cast<uint8_t>(62 + Pick(10)));
    } else if (pick == 31) {
      Command(static_cast<uint8_t>(72 + Pick(10)));
    } else if (pick == 32) {
      static const uint8_t kJumps[] = {21, 54, 55, 61};
      Command(kJumps[Pick(4)]);
    } else if (pick < 35) {
      // Marking the block (more often than the rest), copying, moving,
      // deleting, hiding it and marking a word.
      static const uint8_t kBlock[] = {52, 53, 52, 53, 56, 57, 58, 59, 60};
      Command(kBlock[Pick(9)]);
    } else if (pick == 35) {
      Command(Pick(2) == 0 ? 49 : 153);
    } else if (pick == 36) {
      Command(47, std::string(Pick(2) == 0 ? "\0H" : "\0P", 2) + "\r");
    } else if (pick == 37 && ed.text.WindowCount < 5) {
      const int windows = ed.text.WindowCount;
      Command(46, "t" + std::to_string(Pick(3)) + "\r");
      if (ed.text.WindowCount > windows) {
        PutText(ed, ed.text.CurrentWindow, ParseText("{|}new a text\ncat ab"));
      }
    } else if (pick == 38 && ed.text.WindowCount > 2) {
      Command(41, "n");
    } else {
      Command(18, std::to_string(Pick(8)) + "\r");
    }
  }
};

TEST_P(RandomSearch, KeepsTheTextStoreConsistent) {
  for (int step = 0; step < 10000; ++step) {
    Step();
    Settle();
    if (broken.empty()) {
      broken = CheckTextStore(ed.text);
      if (!broken.empty()) broken += "with the editor idle after " + last;
    }
    ASSERT_EQ(broken, "") << "after step " << step;
    ASSERT_FALSE(ed.QuitRequested) << "after step " << step;
    ASSERT_GE(ed.text.WindowCount, 1);
    ASSERT_EQ(ed.text.MemoryReserve, 4000) << "after step " << step;
  }
}

const RandomSearchSetup kSeedsCases[] = {
    RandomSearchSetup{12, 8u << 20},  RandomSearchSetup{15, 8u << 20},
    RandomSearchSetup{18, 8u << 20},  RandomSearchSetup{20, 96u << 10},
    RandomSearchSetup{23, 48u << 10},
};

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSearch, ::testing::ValuesIn(kSeedsCases));

}  // namespace
}  // namespace pellomar
