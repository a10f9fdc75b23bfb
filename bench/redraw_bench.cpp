// The screen between keystrokes, over a big text: a text of 1.5 million lines
// (about 100 MB) is built in the text store and shown in six windows, then
//  - a full redraw of the six windows (every text row, status line and the
//    prompt line), and a whole idle pass of the background redisplay;
//  - typing: the cost of one key (its command alone, then the key and the
//    redisplay caught up with it, line counting included), with the cursor
//    near the top of the text and on its last line;
//  - how long a key that arrives in the middle of the line count waits before
//    it is taken.
// Prints the figures: microseconds per redraw or key.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BigText.h"
#include "app/KeyTable.h"
#include "app/Startup.h"
#include "editor/EditorState.h"
#include "input/Keyboard.h"
#include "platform/MemoryConsole.h"
#include "screen/Background.h"
#include "screen/Display.h"
#include "screen/Video.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace {

using namespace pellomar;
using Clock = std::chrono::steady_clock;

constexpr int kLines = 1500000;
constexpr int kWindows = 6;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

using bench::Random;

// One line of 13 to 120 characters of letters and blanks.
std::string MakeLine(Random& random) {
  const std::size_t length = 13 + random.Next() % 108;
  std::string line(length, ' ');
  for (std::size_t i = 0; i < length; ++i) {
    if (random.Next() % 7 != 0) line[i] = static_cast<char>('a' + random.Next() % 26);
  }
  line.back() = 'z';
  return line;
}

// The in-memory console, with a key that arrives at a given poll of the
// keyboard; the time of its arrival is kept.
class BenchConsole : public MemoryConsole {
 public:
  long pollsUntilKey = -1;  // -1: no key arrives
  Clock::time_point arrived;
  bool KeyPressed() override {
    if (pollsUntilKey >= 0 && pollsUntilKey-- == 0) {
      Feed("k");
      arrived = Clock::now();
    }
    return MemoryConsole::KeyPressed();
  }
};

struct Editor {
  BenchConsole console;
  EditorState ed;
  std::vector<EditWindow*> windows;
  std::size_t characters = 0;

  Editor() : ed(console, nullptr, bench::BigTextOptions()) {
    VideoStartUp(ed.screen, ed.screenSettings);
    KeyTableStartUp(ed);
    KeyboardStartUp(ed.input);
    LineStorageStartUp(ed.text);
    bench::OpenBigTextWindow(ed);
  }

  // The lines go into exact-sized buffers, as a file read leaves them.
  bool Build() {
    Random random;
    return bench::BuildBigText(
        ed, ed.text.CurrentWindow, kLines, [&](int) { return MakeLine(random); }, characters);
  }

  // Six windows of three or four rows (their status lines included), one
  // under the other; every window shows the big text, each at its own place.
  void SplitIntoSix() {
    static constexpr int kHeights[kWindows] = {4, 4, 4, 3, 3, 3};
    EditWindow* first = ed.text.FirstWindow;
    first->bottomRow = first->topRow + kHeights[0] - 1;
    TextLine* top = FirstLineOf(first->topLine);
    windows.push_back(first);
    int row = first->bottomRow + 1;
    for (int i = 1; i < kWindows; ++i) {
      EditWindow* w = OpenWindow(ed.text, row, kHeights[i], 1, 1, first->fileName);
      FreeText(ed.text, w);
      w->textId = first->textId;
      EditWindow* last = windows.back();
      w->prev = last;
      w->next = first;
      last->next = w;
      first->prev = w;
      windows.push_back(w);
      row += kHeights[i];
    }
    ed.text.WindowCount = kWindows;
    for (int i = 0; i < kWindows; ++i) {
      PlaceAt(windows[static_cast<std::size_t>(i)], top, 1 + i * (kLines / kWindows));
    }
  }

  // The window's top line and cursor on line n of the text.
  static void PlaceAt(EditWindow* w, TextLine* first, int n) {
    TextLine* line = first;
    for (int i = 1; i < n && line->next() != nullptr; ++i) line = line->next();
    w->topLine = line;
    w->curLine = line;
    w->cursorRow = 1;
    w->cursorCol = 1;
    w->firstCol = 1;
  }

  // Runs the main loop until it has nothing left to do.
  void Settle() {
    while (MainLoopStep(ed)) {
    }
  }
};

void Report(const char* what, double seconds, long count, const char* note = "") {
  std::printf("%-52s %10.1f us  (%ld runs)%s\n", what, seconds / static_cast<double>(count) * 1e6,
              count, note);
}

// The best of a few rounds of count runs, the machine being shared.
template <typename Run>
double Best(int rounds, long count, Run run) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    auto start = Clock::now();
    for (long i = 0; i < count; ++i) run();
    best = std::min(best, Seconds(start));
  }
  return best;
}

// Typing count keys at the cursor of the current window, placed on line n.
void Typing(Editor& editor, int n, const char* where) {
  EditWindow* w = editor.ed.text.CurrentWindow;
  Editor::PlaceAt(w, FirstLineOf(w->topLine), n);
  editor.ed.screen.RedrawNeeded = true;
  editor.Settle();
  constexpr long kKeys = 200;
  // The key alone: taken and typed, the redisplay left for later.
  double alone = Best(3, kKeys, [&] {
    editor.console.Feed("x");
    MainLoopStep(editor.ed);
    editor.console.Feed({8});  // Backspace: the line as it was
    MainLoopStep(editor.ed);
  });
  char what[96];
  std::snprintf(what, sizeof what, "key and its undoing, redisplay left (%s)", where);
  Report(what, alone, kKeys * 2);
  editor.Settle();
  // The key and everything the redisplay does after it, line counts too.
  double whole = Best(3, kKeys / 10, [&] {
    editor.console.Feed("x");
    editor.Settle();
    editor.console.Feed({8});
    editor.Settle();
  });
  std::snprintf(what, sizeof what, "key with the redisplay caught up (%s)", where);
  Report(what, whole, kKeys / 10 * 2);
}

}  // namespace

int main() {
  Editor editor;
  auto start = Clock::now();
  if (!editor.Build()) {
    std::printf("the text did not fit in the heap\n");
    return 1;
  }
  std::printf("text: %d lines, %.1f MB of characters, built in %.3f s\n\n", kLines,
              static_cast<double>(editor.characters) / 1e6, Seconds(start));
  editor.SplitIntoSix();
  EditorState& ed = editor.ed;
  ed.text.CurrentWindow = editor.windows.front();
  editor.Settle();

  constexpr long kRedraws = 20000;
  double redraw = Best(5, kRedraws, [&] {
    ed.screen.RedrawNeeded = true;
    RedrawAllWindows(ed.screen);
    PresentScreen(ed.screen);
  });
  Report("full redraw of 6 windows, shown", redraw, kRedraws);

  // A whole idle pass: every window counts its lines, the last window's
  // cursor being 5/6 down the text.
  constexpr long kPasses = 20;
  double pass = Best(3, kPasses, [&] {
    ed.screen.RedrawNeeded = true;
    BackgroundStep(ed.screen);
    PresentScreen(ed.screen);
  });
  Report("idle pass: redraw and line counts of 6 windows", pass, kPasses);
  std::printf("\n");

  Typing(editor, 10, "line 10");
  Typing(editor, kLines, "last line");
  std::printf("\n");

  // A key arriving while the line count walks the 1.5 million lines above
  // the cursor: the time from its arrival to its being taken.
  {
    EditWindow* w = ed.text.CurrentWindow;
    Editor::PlaceAt(w, FirstLineOf(w->topLine), kLines);
    editor.Settle();
    double worst = 0;
    double total = 0;
    constexpr int kTries = 50;
    for (int i = 0; i < kTries; ++i) {
      ed.screen.RedrawNeeded = true;
      w->lineNumber = 0;  // the count must run again
      editor.console.pollsUntilKey = 1000 + i * 5000;
      while (editor.console.PendingKeys() == 0 && ed.input.typeahead.Empty()) {
        if (!MainLoopStep(ed)) break;
      }
      // The next step takes the key.
      MainLoopStep(ed);
      const double waited = Seconds(editor.console.arrived);
      worst = std::max(worst, waited);
      total += waited;
      editor.console.Feed({8});
      editor.Settle();
    }
    Report("key arriving during the line count: mean wait", total, kTries);
    Report("key arriving during the line count: worst wait", worst, 1);
  }
  return 0;
}
