// Search and replace over a big text: a text of 1.5 million lines (about
// 100 MB) is built in the text store, then
//  - a search for a word that stands only in the last line, forward, and
//    again with U and with W: the search command as the editor runs it, with
//    its keyboard polls, the window placed at the match and the screen drawn;
//    then ZQXJMARKER, which the last line holds too, found by the plain
//    search and by the regular expressions ZQXJ[A-Z]+ and [Z]QXJ[A-Z]+
//    (option R), set side by side;
//  - a replace of the word that every line holds once, with G and N, by a
//    word of the same length and by a longer one.
// Then replace all over a file opened the way the editor opens it (a file of
// 1.5 million CR LF lines of 0 to 120 characters of words, about 93 MB), each
// replace in a process of its own: "e" by "ee" and "the" by "thee", with G
// and N, with the peak memory (VmHWM) after the open and after the replace,
// as a ratio to the file's size; over a medium file of 150 thousand such
// lines, "the" by "thee" beside ([a-z]+)([0-9]+) by \2\1 with R; and the
// search for the needle over the file the terminal benchmark opens, in a
// fresh process for each run, as that benchmark starts a fresh editor.
// Prints the figures: MB/s, seconds, lines.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "BigText.h"
#include "ProcStatus.h"
#include "commands/Search.h"
#include "commands/SearchEngine.h"
#include "editor/EditorState.h"
#include "input/Keyboard.h"
#include "platform/FileServices.h"
#include "platform/MemoryConsole.h"
#include "screen/Video.h"
#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace {

using namespace pellomar;

constexpr int kLines = 1500000;

using bench::Random;

// One line of 13 to 120 characters of words, holding "qux" once.
std::string MakeLine(Random& random) {
  const std::size_t length = 13 + random.Next() % 108;
  const std::size_t quxAt = random.Next() % (length - 3);
  std::string line;
  while (line.size() < length) {
    if (line.size() >= quxAt && line.find("qux") == std::string::npos) {
      line += "qux ";
      continue;
    }
    line += bench::AnyWord(random);
    line += ' ';
  }
  line.resize(length);
  if (line.find("qux") == std::string::npos) line.replace(length - 3, 3, "qux");
  if (line.back() == ' ') line.back() = 'x';
  return line;
}

struct Editor {
  MemoryConsole console;
  EditorState ed;
  EditWindow* w = nullptr;
  std::size_t characters = 0;

  Editor() : ed(console, nullptr, bench::BigTextOptions()) {
    VideoStartUp(ed.screen, ed.screenSettings);
    KeyboardStartUp(ed.input);
    LineStorageStartUp(ed.text);
    w = bench::OpenBigTextWindow(ed);
  }

  // The lines go into exact-sized buffers, as a file read leaves them.
  bool Build() {
    Random random;
    auto line = [&](int i) {
      return i + 1 < kLines ? MakeLine(random) : std::string("the needle is here qux ZQXJMARKER");
    };
    if (!bench::BuildBigText(ed, w, kLines, line, characters)) return false;
    Home();
    return true;
  }

  void Home() {
    w->topLine = FirstLineOf(w->topLine);
    w->curLine = w->topLine;
    w->cursorRow = 1;
    w->cursorCol = 1;
    w->lineNumber = 1;
    w->firstCol = 1;
  }

  // The same lines with about one character in twenty beyond ASCII
  // (accented Latin, Greek, Cyrillic and CJK mixed), as a UTF-8 text.
  bool BuildUtf8() {
    static const char* const kBeyondAscii[] = {"é", "ü", "ß", "α", "λ", "ж", "я", "日", "語"};
    Random random;
    auto line = [&](int i) {
      if (i + 1 == kLines) return std::string("the needle is here qux ZQXJMARKER");
      const std::string ascii = MakeLine(random);
      std::string text;
      for (char ch : ascii) {
        if (ch != ' ' && random.Next() % 20 == 0) {
          text += kBeyondAscii[random.Next() % std::size(kBeyondAscii)];
        } else {
          text += ch;
        }
      }
      return text;
    };
    w->charSet = CharSet::Utf8;
    if (!bench::BuildBigText(ed, w, kLines, line, characters)) return false;
    Home();
    return true;
  }

  // Runs a command on the keys, as the dispatcher would; seconds taken.
  double Run(void (*command)(EditorState&), const std::string& keys) {
    console.Feed(keys);
    auto start = std::chrono::steady_clock::now();
    command(ed);
    auto stop = std::chrono::steady_clock::now();
    ed.input.AbortArmed = false;
    ed.input.AbortRequested = false;
    ed.input.ErrorShown = false;
    ed.input.typeahead.readIndex = ed.input.typeahead.writeIndex;
    return std::chrono::duration<double>(stop - start).count();
  }

  int32_t CurrentLineNumber() const {
    int32_t n = 1;
    for (const TextLine* line = w->curLine->prev(); line != nullptr; line = line->prev()) ++n;
    return n;
  }
};

void ReportSearch(const char* what, const Editor& editor, double seconds) {
  const double mb = static_cast<double>(editor.characters) / 1e6;
  std::printf("%-34s %8.1f MB/s  %7.3f s  %d lines  (landed on line %d, column %d)\n", what,
              mb / seconds, seconds, kLines, editor.CurrentLineNumber(), editor.w->cursorCol);
}

void ReportReplace(const char* what, const Editor& editor, double seconds, long before,
                   long after) {
  const double mb = static_cast<double>(editor.characters) / 1e6;
  std::printf("%-34s %8.1f MB/s  %7.3f s  %d lines  (%ld occurrences replaced, %ld left)\n", what,
              mb / seconds, seconds, kLines, before - after, after);
}

// ---- Replace all over an opened file ---------------------------------------

// The words of the other benchmarks, and "the" in about one word of 37.
const char* WordOrThe(Random& random) {
  return random.Next() % 37 == 0 ? "the" : bench::AnyWord(random);
}

// The file of the replaces: lines of 0 to 120 characters of those words.
std::size_t WriteReplaceText(const std::string& path) {
  Random random;
  std::size_t bytes = 0;
  bench::WriteCrLfFile(
      path, kLines, [&](long) { return bench::WordLine(random, random.Next() % 121, WordOrThe); },
      bytes);
  return bytes;
}

// The medium text of the replaces with R: 150 thousand lines of 0 to 120
// characters of the words, "the" in about one word of 37 and a word with a
// number after it (lorem12) in about one of 10.
constexpr int kMediumLines = 150000;

const char* WordNumberedOrThe(Random& random) {
  static const char* const kNumbered[] = {"lorem12", "ipsum7", "dolor345", "sit0",
                                          "amet99",  "elit2",  "magna61",  "quis8"};
  return random.Next() % 10 == 0 ? kNumbered[random.Next() % std::size(kNumbered)]
                                 : WordOrThe(random);
}

std::size_t WriteMediumText(const std::string& path) {
  Random random;
  std::size_t bytes = 0;
  bench::WriteCrLfFile(
      path, kMediumLines,
      [&](long) { return bench::WordLine(random, random.Next() % 121, WordNumberedOrThe); }, bytes);
  return bytes;
}

// The file the terminal benchmark makes: lines of 0 to 120 characters of
// words, the last alone holding the needle.
std::size_t WriteNeedleText(const std::string& path) {
  Random random;
  std::size_t bytes = 0;
  bench::WriteCrLfFile(
      path, kLines, [&](long i) { return bench::NeedleFileLine(random, i, kLines, 120); }, bytes);
  return bytes;
}

// The occurrences of word in the current window's text.
long CountIn(const EditorState& ed, const std::string& word) {
  long count = 0;
  for (const TextLine* line = FirstLineOf(ed.text.CurrentWindow->topLine); line != nullptr;
       line = line->next()) {
    std::string_view text(reinterpret_cast<const char*>(line->text() + 1),
                          static_cast<std::size_t>(LineLength(line)));
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + word.size())) {
      ++count;
    }
  }
  return count;
}

// The places in the current window's text where a letter a to z is followed
// by a digit: each is one match of ([a-z]+)([0-9]+) before it is replaced.
long CountNumberedWords(const EditorState& ed) {
  long count = 0;
  for (const TextLine* line = FirstLineOf(ed.text.CurrentWindow->topLine); line != nullptr;
       line = line->next()) {
    const uint8_t* text = line->text();
    for (int c = 1; c < LineLength(line); ++c) {
      if (text[c] >= 'a' && text[c] <= 'z' && text[c + 1] >= '0' && text[c + 1] <= '9') ++count;
    }
  }
  return count;
}

// In a process of its own: the file opened as the editor opens it, then one
// replace all through the command, as typed, with the options given (G and
// N, and R for an expression, whose matches count(ed) counts).
void ReplaceInOpenedFile(const std::string& path, std::size_t fileBytes, const std::string& from,
                         const std::string& to, const std::string& options = "gn",
                         long (*count)(const EditorState&) = nullptr) {
  MemoryConsole console;
  PosixFileServices files;
  EditorState ed(console, &files, bench::BigTextOptions());
  if (!bench::OpenAtStartUp(ed, path)) {
    std::printf("the open failed\n");
    return;
  }
  const std::size_t openPeak = bench::StatusFigure("self", "VmHWM:");
  const long before = count != nullptr ? count(ed) : CountIn(ed, from);
  console.Feed(from + "\r" + to + "\r" + options + "\r");
  const auto start = std::chrono::steady_clock::now();
  // As the dispatcher runs it: one change of the history.
  BeginChange(ed.text);
  ReplaceCommand(ed);
  EndChange(ed.text);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::size_t peak = bench::StatusFigure("self", "VmHWM:");
  const std::size_t history = HistoryBytes(ed.text);
  std::string upper = options;
  for (char& ch : upper) ch = static_cast<char>(ch - (ch >= 'a' && ch <= 'z' ? 32 : 0));
  std::string flags;
  for (char ch : upper) flags += std::string(flags.empty() ? "" : " ") + ch;
  const std::string what = "replace all " + from + " by " + to + ", " + flags;
  if (count != nullptr) {
    std::printf("%-34s %8.3f s  %ld occurrences (%ld left after)\n", what.c_str(), seconds, before,
                count(ed));
  } else {
    std::printf("%-34s %8.3f s  %ld occurrences (%ld of the replacement after)\n", what.c_str(),
                seconds, before, CountIn(ed, to));
  }
  std::printf("%-34s after the open %.3f x the file, after the replace %.3f x the file\n",
              "  peak memory (VmHWM)",
              static_cast<double>(openPeak) / static_cast<double>(fileBytes),
              static_cast<double>(peak) / static_cast<double>(fileBytes));
  // The change taken back and made again.
  auto timed = [](auto step) {
    const auto begin = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  };
  const double undo = timed([&] { UndoLastChange(ed.text); });
  const std::size_t undone = HistoryBytes(ed.text);
  const long back = count != nullptr ? count(ed) : CountIn(ed, from);
  const double redo = timed([&] { RedoNextChange(ed.text); });
  const long again = count != nullptr ? count(ed) : CountIn(ed, to);
  std::printf(
      "%-34s history %.3f x the file (%.3f x undone); undo %.3f s (%ld occurrences back), "
      "redo %.3f s (%ld)\n",
      "  undo and redo", static_cast<double>(history) / static_cast<double>(fileBytes),
      static_cast<double>(undone) / static_cast<double>(fileBytes), undo, back, redo, again);
  std::printf(
      "%-34s peak memory (VmHWM) after both %.3f x the file\n", "",
      static_cast<double>(bench::StatusFigure("self", "VmHWM:")) / static_cast<double>(fileBytes));
}

// In a process of its own, as the terminal benchmark starts a fresh editor
// for each run: the file the terminal benchmark opens (its lines of words,
// the last with text alone holding the needle; an empty line follows its
// CR LF), opened as the editor opens it, then the search for the needle from
// line 1 through the command, as typed. Seconds taken, or -1 when the search
// did not land on the needle's line.
double SearchInOpenedFile(const std::string& path) {
  MemoryConsole console;
  PosixFileServices files;
  EditorState ed(console, &files, bench::BigTextOptions());
  if (!bench::OpenAtStartUp(ed, path)) return -1;
  console.Feed(std::string(bench::kNeedle) + "\r\rz");
  const auto start = std::chrono::steady_clock::now();
  SearchCommand(ed);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return ed.text.CurrentWindow->lineNumber == kLines ? seconds : -1;
}

// Runs work in a copy of this process and waits for it.
template <typename Work>
void InChild(Work work) {
  std::fflush(stdout);
  const pid_t child = ::fork();
  if (child == 0) {
    work();
    std::fflush(stdout);
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
}

void OverOpenedFiles() {
  char pattern[] = "/tmp/pellomar-bench-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    std::perror("mkdtemp");
    return;
  }
  const std::string dir = pattern;
  const std::string path = dir + "/replace.txt";
  const std::size_t bytes = WriteReplaceText(path);
  std::printf("file: %d CR LF lines, %.1f MB\n", kLines, static_cast<double>(bytes) / 1e6);
  const struct {
    const char* from;
    const char* to;
  } replaces[] = {{"e", "ee"}, {"the", "thee"}};
  for (const auto& replace : replaces) {
    InChild([&] { ReplaceInOpenedFile(path, bytes, replace.from, replace.to); });
  }
  std::remove(path.c_str());

  // The medium text: the literal replace all beside the one with R, which
  // swaps a word and the number after it.
  const std::string mediumPath = dir + "/medium.txt";
  const std::size_t mediumBytes = WriteMediumText(mediumPath);
  std::printf("file: %d CR LF lines, %.1f MB (medium)\n", kMediumLines,
              static_cast<double>(mediumBytes) / 1e6);
  InChild([&] { ReplaceInOpenedFile(mediumPath, mediumBytes, "the", "thee"); });
  InChild([&] {
    ReplaceInOpenedFile(mediumPath, mediumBytes, "([a-z]+)([0-9]+)", "\\2\\1", "rgn",
                        CountNumberedWords);
  });
  std::remove(mediumPath.c_str());

  const std::string needlePath = dir + "/needle.txt";
  const std::size_t needleBytes = WriteNeedleText(needlePath);
  std::printf("file: %d CR LF lines of the terminal benchmark, %.1f MB\n", kLines,
              static_cast<double>(needleBytes) / 1e6);
  // Each run's figure comes back through memory shared with the copies.
  constexpr int kRuns = 5;
  void* shared = ::mmap(nullptr, sizeof(double) * kRuns, PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared != MAP_FAILED) {
    double* runs = static_cast<double*>(shared);
    for (int run = 0; run < kRuns; ++run) {
      runs[run] = -1;
      InChild([&] { runs[run] = SearchInOpenedFile(needlePath); });
    }
    std::vector<double> sorted(runs, runs + kRuns);
    std::sort(sorted.begin(), sorted.end());
    if (sorted.front() < 0) {
      std::printf("the search over the terminal benchmark's file went WRONG\n");
    } else {
      std::printf("%-34s %8.3f s median  (min %.3f, max %.3f; a fresh process each run)\n",
                  "search forward, opened file", sorted[kRuns / 2], sorted.front(), sorted.back());
    }
    ::munmap(shared, sizeof(double) * kRuns);
  }
  std::remove(needlePath.c_str());
  ::rmdir(dir.c_str());
}

}  // namespace

int main() {
  // First, while this process is small: each replace, and the search over the
  // terminal benchmark's file, runs in a copy of it.
  OverOpenedFiles();
  std::printf("\n");
  Editor editor;
  auto start = std::chrono::steady_clock::now();
  if (!editor.Build()) {
    std::printf("the text did not fit in the heap\n");
    return 1;
  }
  double built = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("text: %d lines, %.1f MB of characters, built in %.3f s\n\n", kLines,
              static_cast<double>(editor.characters) / 1e6, built);

  // The match engine alone, from the first line.
  {
    SearchContext search("needle", SearchFlags{});
    int col = 1;
    auto t0 = std::chrono::steady_clock::now();
    TextLine* found = FindText(editor.ed, search, editor.w->topLine, col);
    double engine = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-34s %8.1f MB/s  %7.3f s  %d lines  (%s at column %d)\n", "FindText alone",
                static_cast<double>(editor.characters) / 1e6 / engine, engine, kLines,
                found != nullptr && found->next() == nullptr ? "last line" : "WRONG", col);
  }
  // The command: prompts, search, the cursor brought to the match. The match
  // stays painted until a key comes; the key is typed ahead.
  // Each figure is the best of five runs, the machine being shared.
  const struct {
    const char* what;
    const char* keys;
  } searches[] = {{"search forward", "needle\r\rz"},
                  {"search forward, U", "needle\ru\rz"},
                  {"search forward, W", "needle\rw\rz"},
                  {"search forward ZQXJMARKER", "ZQXJMARKER\r\rz"},
                  {"search forward ZQXJ[A-Z]+, R", "ZQXJ[A-Z]+\rr\rz"},
                  {"search forward [Z]QXJ[A-Z]+, R", "[Z]QXJ[A-Z]+\rr\rz"}};
  double bests[std::size(searches)];
  for (std::size_t i = 0; i < std::size(searches); ++i) {
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
      editor.Home();
      best = std::min(best, editor.Run(SearchCommand, searches[i].keys));
    }
    bests[i] = best;
    ReportSearch(searches[i].what, editor, best);
  }
  // The expression with a plain beginning passes lines over as the plain
  // search does; the one without is tried on every line.
  std::printf("%-34s %8.2f x the plain search for ZQXJMARKER\n", "  ZQXJ[A-Z]+ with R",
              bests[4] / bests[3]);
  std::printf("%-34s %8.2f x the plain search for ZQXJMARKER\n", "  [Z]QXJ[A-Z]+ with R",
              bests[5] / bests[3]);
  std::printf("\n");

  // The same searches over a UTF-8 text of the same lines with about one
  // character in twenty beyond ASCII, beside the PC text's.
  {
    Editor utf8;
    if (!utf8.BuildUtf8()) {
      std::printf("the UTF-8 text did not fit in the heap\n");
      return 1;
    }
    for (std::size_t i = 0; i < 2; ++i) {
      double best = 1e9;
      for (int run = 0; run < 5; ++run) {
        utf8.Home();
        best = std::min(best, utf8.Run(SearchCommand, searches[i].keys));
      }
      const std::string what = std::string(searches[i].what) + ", UTF-8 text";
      ReportSearch(what.c_str(), utf8, best);
      std::printf("%-34s %8.2f x the PC text's\n", "", best / bests[i]);
    }
  }
  std::printf("\n");

  // Every line holds qux once; the replaces go back and forth.
  const struct {
    const char* what;
    const char* from;
    const char* keys;
  } replaces[] = {{"replace all qux by zap, G N", "qux", "qux\rzap\rgn\r"},
                  {"replace all zap by quux, G N", "zap", "zap\rquux\rgn\r"},
                  {"replace all quux by qux, G N B", "quux", "quux\rqux\rgnb\r"}};
  for (int round = 0; round < 3; ++round) {
    for (const auto& replace : replaces) {
      editor.Home();
      const long before = CountIn(editor.ed, replace.from);
      const double seconds = editor.Run(ReplaceCommand, replace.keys);
      ReportReplace(replace.what, editor, seconds, before, CountIn(editor.ed, replace.from));
    }
  }
  return 0;
}
