// Long random runs of keys through a whole editor started as the program
// starts, in a directory of its own with real files: typing (every byte, the
// control characters through the literal key), every command with its
// answers drawn from a small set (names, numbers, yes and no, Esc, the abort
// key), windows opened on files, on the same file twice and closed again, but
// never the last one. After every command the text store must be sound; after
// every step the memory reserve must be back at 4000, the heap must hold
// exactly the lines of the texts, the undo stack and the saved line, and every
// file on disk must be as it was unless the step wrote it, when it must hold
// exactly the text or block written (and a backup exactly the file it
// replaced). At the end of a run the text is written and read back by a fresh
// editor. A failing run prints its keys, step by step, for replaying.
//
// More runs: PELLOMAR_RANDOM_SEEDS=1,2,3 (each seed with a roomy and a tight
// heap), PELLOMAR_RANDOM_STEPS=n steps a run.
#include <gtest/gtest.h>

#include <unistd.h>
#include "text/LineStorage.h"

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <unordered_set>

#include "files/FileNames.h"
#include "support/KeyNotation.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"
#include "support/TestKeyTables.h"
#include "support/TextNotation.h"
#include "text/History.h"
#include "text/Invariants.h"
#include "text/LineHeap.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {
namespace {

namespace fs = std::filesystem;

// Every code that has an operation; each is bound to the byte 0 and a scan
// code of its own, from kFirstScan on.
const std::vector<uint8_t>& Codes() {
  static const std::vector<uint8_t> codes = [] {
    std::vector<uint8_t> c;
    auto range = [&c](int from, int to) {
      for (int i = from; i <= to; ++i) c.push_back(static_cast<uint8_t>(i));
    };
    range(0, 15);
    range(18, 19);
    range(21, 32);
    range(34, 35);
    range(37, 37);
    range(41, 47);
    range(49, 49);
    range(52, 81);
    range(104, 107);
    for (int code : {127, 133, 135, 151, 153}) c.push_back(static_cast<uint8_t>(code));
    return c;
  }();
  return codes;
}
constexpr int kFirstScan = 160;

std::vector<uint8_t> WholeKeyTable() {
  std::vector<KeyEntry> entries;
  for (std::size_t i = 0; i < Codes().size(); ++i) {
    entries.push_back({{0, static_cast<uint8_t>(kFirstScan + i)}, Codes()[i]});
  }
  return KeyTableWithFirst(entries);
}

std::string Cmd(uint8_t code) {
  for (std::size_t i = 0; i < Codes().size(); ++i) {
    if (Codes()[i] == code) return std::string{'\0', static_cast<char>(kFirstScan + i)};
  }
  throw std::logic_error("no key for code " + std::to_string(code));
}

const char kEsc = 27;
const char kAbort = 21;  // Ctrl-U, the shipped abort key
const char kEnter = 13;

struct RunSetup {
  unsigned seed;
  std::size_t heap;  // 0: the test editor's roomy default
  int steps;
};

std::string Name(const RunSetup& s) {
  return std::string(s.heap == 0 ? "Roomy" : "Tight") + "Seed" + std::to_string(s.seed);
}

void PrintTo(const RunSetup& s, std::ostream* out) {
  *out << Name(s) << ", " << s.steps << " steps";
}

// The commands in keys, for reading a replay: "34 F" for code 34 and F.
std::string Commands(const std::string& keys) {
  std::string text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    auto k = static_cast<uint8_t>(keys[i]);
    if (k == 0 && i + 1 < keys.size() && static_cast<uint8_t>(keys[i + 1]) >= kFirstScan) {
      text += " " + std::to_string(Codes()[static_cast<uint8_t>(keys[i + 1]) - kFirstScan]);
      ++i;
    }
  }
  return text;
}

int StepsFromEnvironment(int fallback) {
  const char* text = std::getenv("PELLOMAR_RANDOM_STEPS");
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

std::vector<RunSetup> Runs() {
  std::vector<unsigned> seeds{20261221u, 7u, 4242u};
  int steps = StepsFromEnvironment(500);
  if (const char* more = std::getenv("PELLOMAR_RANDOM_SEEDS")) {
    std::stringstream list(more);
    std::string item;
    seeds.clear();
    while (std::getline(list, item, ',')) {
      if (!item.empty()) seeds.push_back(static_cast<unsigned>(std::stoul(item)));
    }
  }
  std::vector<RunSetup> runs;
  for (unsigned seed : seeds) {
    runs.push_back({seed, 0, steps});
    runs.push_back({seed, 48u << 10, steps});
  }
  return runs;
}

// One step: keys typed ahead at once; what a write in it should put on disk.
struct Step {
  std::string keys;
  std::optional<std::string> written;  // set when the step may write a file
};

using Files = std::map<std::string, std::string>;

class WholeEditorRandomTest : public ::testing::TestWithParam<RunSetup> {
 protected:
  std::mt19937 random{GetParam().seed};
  ScratchDirectory dir;
  std::unique_ptr<TestEditor> t;
  std::vector<std::string> history;

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
  bool Chance(int percent) { return Pick(100) < percent; }
  template <typename T>
  const T& OneOf(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Pick(static_cast<int>(items.size())))];
  }

  EditorState& ed() { return t->ed; }

  void SetUp() override {
    dir.Put("a.txt",
            "alpha beta gamma\r\n  delta, epsilon;\r\n\r\nzeta eta theta iota\r\nkappa\x1a");
    dir.Put("lf.txt", "one two\nthree a four\n\tfive\n\nsix seven\n");
    dir.Put("empty.txt", "");
    dir.Put("bytes.txt", "\x80\x81 \xe9t\xe9 a\r\n\x01\x02\x1b ctl\r\nab\rcd\nef\r\n");
    dir.Put("long.txt", std::string(1200, 'x') + " tail\r\nshort line\r\n");
    fs::create_directory(dir / "sub");
    dir.Put("sub/c.txt", "in sub, a line\r\nand another\r\n");
    std::vector<std::string> args{"a.txt"};
    if (GetParam().seed % 2 == 0) args.push_back("lf.txt");
    TestEditorSetup setup{
        .options = KeyTableOptions(WholeKeyTable()), .workDir = dir.path(), .args = args};
    setup.options.heapBudget = GetParam().heap;
    t = std::make_unique<TestEditor>(setup);
  }

  void TearDown() override { t.reset(); }

  // --- answers -----------------------------------------------------------

  std::string Answer(const std::vector<std::string>& typed) {
    int p = Pick(100);
    if (p < 8) return std::string{kEsc};
    if (p < 13) return std::string{kAbort};
    if (p < 18) return std::string{kEnter};  // the field as it stands
    std::string text = OneOf(typed);
    if (p < 22) return text + kEsc;
    return text + kEnter;
  }

  std::string FileAnswer() {
    const std::vector<std::string> names{
        "a.txt",       "lf.txt",
        "empty.txt",   "bytes.txt",
        "long.txt",    "new1.txt",
        "new2",        "sub/c.txt",
        "sub/d.txt",   "sub",
        "A.TXT",       "nosuch/x.txt",
        "  new1.txt ", "../" + fs::path(dir.path()).filename().string() + "/a.txt"};
    return Answer(names);
  }

  std::string NumberAnswer() {
    static const std::vector<std::string> numbers{"1",  "2",  "3",   "5",     "0", "-1",
                                                  "+2", "12", "999", "99999", "x", "20"};
    return Answer(numbers);
  }

  std::string YesNo() {
    static const std::vector<std::string> answers{"Y", "N", "y", "n", "Y", "N", "xN", "Y"};
    int p = Pick(100);
    if (p < 10) return std::string{kEsc};
    if (p < 15) return std::string{kAbort};
    return OneOf(answers);
  }

  std::string SearchAnswer() {
    static const std::vector<std::string> texts{"a",   "e", "ta", "alpha", "\xe9",
                                                "xyz", " ", "in", "A",     "a b"};
    return Answer(texts);
  }

  std::string ReplacementAnswer() {
    static const std::vector<std::string> texts{"", "A", "aa", "xy z", "\xe9\xe9", "-", "ta"};
    return Answer(texts);
  }

  std::string OptionsAnswer(bool replace) {
    static const std::string kOptions = "GNUBWLgnubwlZ";
    int p = Pick(100);
    if (p < 6) return std::string{kEsc};
    if (p < 9) return std::string{kAbort};
    std::string options;
    for (int n = Pick(4); n > 0; --n) {
      char c = kOptions[static_cast<std::size_t>(Pick(replace ? 13 : 13))];
      options.push_back(c);
    }
    return options + kEnter;
  }

  std::string ReplaceAnswers() {
    static const std::vector<std::string> answers{"Y", "N", "A", "Q", "y", "n"};
    std::string keys;
    for (int n = Pick(5); n > 0; --n) keys += Chance(8) ? std::string{kEsc} : OneOf(answers);
    return keys;
  }

  std::string DirectoryAnswer() {
    std::string here = fs::current_path().string();
    int p = Pick(100);
    if (p < 20) return std::string{kEsc};
    if (p < 30) return std::string{kAbort};
    if (p < 45) return std::string{kEnter};
    if (p < 55) return std::string("nosuch") + kEnter;
    if (here == dir.path()) return std::string("sub") + kEnter;
    if (here == dir / "sub") return std::string("..") + kEnter;
    return dir.path() + kEnter;
  }

  std::string ExtensionAnswer() {
    static const std::vector<std::string> texts{"", "txt", ".c", "*", "a?", "TXT", ""};
    return Answer(texts);
  }

  // --- steps -------------------------------------------------------------

  std::string Typing() {
    static const std::string kPool = "abc xyz ,.;()e ta A  ";
    std::string keys;
    for (int n = 1 + Pick(8); n > 0; --n) {
      if (Chance(20)) {
        keys.push_back(static_cast<char>(128 + Pick(128)));
      } else {
        keys.push_back(kPool[static_cast<std::size_t>(Pick(static_cast<int>(kPool.size())))]);
      }
    }
    return keys;
  }

  // A key or command that needs no answer: movement, editing, markers,
  // blocks, window changes and toggles.
  std::string Plain() {
    static const std::vector<std::string> realKeys{"\t",
                                                   "\r",
                                                   "\b",
                                                   "\x7f",
                                                   "\x14",
                                                   std::string{'\0', 75},
                                                   std::string{'\0', 77},
                                                   std::string{'\0', 72},
                                                   std::string{'\0', 80},
                                                   std::string{'\0', 83},
                                                   std::string{'\0', 71},
                                                   std::string{'\0', 79},
                                                   std::string{'\0', 81},
                                                   std::string{'\0', 73},
                                                   std::string{'\0', 82}};
    static const std::vector<uint8_t> moves{0,  1,  2,  3,  4,  5,  6,  7,  8, 9,
                                            10, 11, 12, 13, 14, 15, 21, 54, 55};
    static const std::vector<uint8_t> edits{22, 23, 24, 26, 27, 28, 29, 30, 31, 32, 22, 32, 23};
    static const std::vector<uint8_t> blocks{52, 53, 52, 53, 56, 57, 58, 59, 60, 60, 56, 57};
    static const std::vector<uint8_t> others{49, 153, 106, 107, 61};
    int p = Pick(100);
    if (p < 15) return OneOf(realKeys);
    if (p < 35) return Cmd(OneOf(moves));
    if (p < 55) return Cmd(OneOf(edits));
    if (p < 70) return Cmd(OneOf(blocks));
    if (p < 77) return Cmd(static_cast<uint8_t>(62 + Pick(10)));
    if (p < 84) return Cmd(static_cast<uint8_t>(72 + Pick(10)));
    return Cmd(OneOf(others));
  }

  // A command that asks something, with its answers.
  std::string Asking() {
    int p = Pick(100);
    if (p < 10) return Cmd(Chance(50) ? 18 : 19) + NumberAnswer();
    if (p < 14) return Cmd(133) + NumberAnswer();
    if (p < 30) return Cmd(34) + SearchAnswer() + OptionsAnswer(false);
    if (p < 48) {
      return Cmd(35) + SearchAnswer() + ReplacementAnswer() + OptionsAnswer(true) +
             ReplaceAnswers();
    }
    if (p < 58) return Cmd(37) + ReplaceAnswers();
    if (p < 64) {
      std::string keys = Cmd(47);
      for (int n = Pick(6); n > 0; --n)
        keys += std::string{'\0', static_cast<char>(Chance(50) ? 72 : 80)};
      return keys + (Chance(50) ? kEnter : kEsc);
    }
    if (p < 68) return Cmd(Chance(50) ? 104 : 105) + kEsc;
    if (p < 72) return Cmd(135) + ExtensionAnswer();
    if (p < 76) return Cmd(127) + DirectoryAnswer();
    if (p < 86) return Cmd(25) + static_cast<char>(Pick(4) == 0 ? Pick(256) : Pick(32));
    if (p < 100) return Cmd(42) + FileAnswer();
    return "";
  }

  std::string TextBytes(EditWindow* w) {
    std::string bytes;
    for (TextLine* line = FirstLineOf(w->curLine); line != nullptr;) {
      bytes.append(reinterpret_cast<const char*>(line->text() + 1),
                   static_cast<std::size_t>(LineLength(line)));
      line = line->next();
      if (line != nullptr) bytes += w->lfLineEnds ? "\n" : "\r\n";
    }
    if (!w->lfLineEnds) bytes += '\x1a';
    return bytes;
  }

  // The block from its begin up to the column before its end; cells beyond
  // a line's buffer are blanks.
  std::string BlockBytes() {
    const BlockMarks& b = ed().text.Block;
    EditWindow* holder = FindWindowShowing(ed().text, b.begin.line);
    bool lf = (holder != nullptr ? holder : ed().text.CurrentWindow)->lfLineEnds;
    std::string bytes;
    for (TextLine* line = b.begin.line; line != nullptr;) {
      int first = line == b.begin.line ? b.begin.col : 1;
      int last = line == b.end.line ? b.end.col - 1 : LineLength(line);
      for (int c = first; c <= last; ++c) {
        bytes.push_back(static_cast<char>(c <= line->capacity ? line->text()[c] : BlankChar));
      }
      if (line == b.end.line) break;
      line = line->next();
      if (line != nullptr) bytes += lf ? "\n" : "\r\n";
    }
    if (!lf) bytes += '\x1a';
    return bytes;
  }

  Step NextStep() {
    EditWindow* w = ed().text.CurrentWindow;
    const bool named = w->fileName != NoFileName;
    int p = Pick(100);
    if (p < 4) {
      return {Cmd(43) + (named ? "" : FileAnswer() + YesNo()), TextBytes(w)};
    }
    if (p < 7) return {Cmd(151) + FileAnswer() + YesNo(), TextBytes(w)};
    if (p < 10) {
      bool block = BlockDisplayable(ed().text);
      return {Cmd(44) + FileAnswer() + YesNo(),
              block ? std::optional<std::string>(BlockBytes()) : std::nullopt};
    }
    if (p < 16 && ed().text.WindowCount < 6) {
      // Open a file in a new window; often one shown already.
      if (Chance(30) && named) return {Cmd(46) + w->fileName + kEnter, {}};
      return {Cmd(46) + FileAnswer(), {}};
    }
    if (p < 20 && ed().text.WindowCount > 1) {
      if (Chance(70)) return {Cmd(41) + YesNo(), TextBytes(w)};
      return {Cmd(45) + (named ? "" : FileAnswer() + YesNo()), TextBytes(w)};
    }
    std::string keys;
    for (int n = 1 + Pick(3); n > 0; --n) {
      int q = Pick(100);
      if (q < 35) {
        keys += Typing();
      } else if (q < 80) {
        keys += Plain();
      } else {
        keys += Asking();
      }
    }
    return {keys, {}};
  }

  // --- checks ------------------------------------------------------------

  Files Snapshot() {
    Files files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      files[fs::relative(entry.path(), dir.path()).string()] = bytes.str();
    }
    return files;
  }

  // Nothing on disk changed but what the step wrote: the text or block it
  // meant, or the backup of the file it replaced.
  std::string CompareFiles(const Files& before, const Files& after, const Step& step) {
    for (const auto& [name, bytes] : after) {
      auto old = before.find(name);
      if (old != before.end() && old->second == bytes) continue;
      if (HasBackupExtension(name)) {
        bool found = false;
        for (const auto& [original, content] : before) {
          found = found || (BackupName(original) == name && content == bytes);
        }
        if (!found) return "the backup " + name + " is not the file it replaced";
      } else if (!step.written) {
        return name + " changed, though nothing was written";
      } else if (bytes != *step.written) {
        return name + " holds \"" + KeyNotation(bytes) + "\", not the \"" +
               KeyNotation(*step.written) + "\" written";
      }
    }
    for (const auto& [name, bytes] : before) {
      if (!after.contains(name)) return name + " vanished";
    }
    return "";
  }

  std::vector<const TextLine*> TextLines() {
    std::vector<const TextLine*> lines;
    std::unordered_set<const TextLine*> firsts;
    EditWindow* w = ed().text.FirstWindow;
    do {
      const TextLine* first = FirstLineOf(w->topLine);
      if (firsts.insert(first).second) {
        for (const TextLine* p = first; p != nullptr; p = p->next()) lines.push_back(p);
      }
      w = w->next;
    } while (w != ed().text.FirstWindow);
    return lines;
  }

  static std::size_t Bytes(const TextLine* line) { return LineHeapBytes(line); }

  // The heap holds exactly the lines of the texts, the undo stack and the
  // saved line: none lost, none twice.
  std::string HeapProblem() {
    std::size_t held = LineHeap::Granule + sizeof(TextLine) + MaxLineCells + 1;
    for (const TextLine* p : TextLines()) held += Bytes(p);
    int undone = 0;
    for (const TextLine* p = ed().text.undo.head; p != nullptr; p = p->next(), ++undone)
      held += Bytes(p);
    if (undone != ed().text.undo.count) {
      return "the undo stack holds " + std::to_string(undone) + " lines, counted " +
             std::to_string(ed().text.undo.count);
    }
    held += KeptLineBytes(ed().text);  // lines the change history keeps
    if (ed().text.heap.Used() != held) {
      return "the heap holds " + std::to_string(ed().text.heap.Used()) + " bytes, the lines " +
             std::to_string(held);
    }
    return "";
  }

  std::string Replay(std::size_t upTo) {
    std::string text = "replay (" + Name(GetParam()) + ", files as SetUp makes them):\n";
    for (std::size_t i = 0; i < upTo && i < history.size(); ++i) {
      text += "  t.Type(\"" + KeyNotation(history[i]) +
              "<Wait><Esc><Wait><Ctrl-U>...\");  // step " + std::to_string(i) + ", codes" +
              Commands(history[i]) + "\n";
    }
    return text;
  }

  std::string Windows() {
    std::string text;
    for (int n = 1; n <= ed().text.WindowCount; ++n) {
      EditWindow* w = t->Window(n);
      text += "window " + std::to_string(n) + (w == ed().text.CurrentWindow ? " (current)" : "") +
              " " + w->fileName + " text " + std::to_string(w->textId) + ":\n" +
              FormatText(TakeText(ed(), w)) + "\n";
    }
    return text + "block hidden " + std::to_string(ed().text.BlockHidden) + "\n";
  }

  // Types the step, with Esc and the abort key held back for every prompt or
  // box it leaves open.
  std::string Run(const Step& step) {
    history.push_back(step.keys);
    t->console.Feed(step.keys);
    // Esc ends prompts and boxes; the replace question takes only the abort key.
    for (int i = 0; i < 8; ++i) t->console.FeedWhenWaiting(std::string{i % 2 == 0 ? kEsc : kAbort});
    t->Settle();
    if (::testing::Test::HasFailure()) return "the text store broke";
    if (t->Waiting()) {
      return "the editor still waits inside a command; the prompt line: \"" + t->PromptRow() + "\"";
    }
    if (ed().QuitRequested) return "the editor ended";
    if (ed().text.MemoryReserve != 4000) {
      return "the memory reserve is " + std::to_string(ed().text.MemoryReserve);
    }
    return HeapProblem();
  }

  // Keys of the unused Esc groups must not reach the next step.
  void DropUnusedKeys() {
    while (t->console.PendingKeys() > 0) t->console.ReadKey();
  }

  // The lines of a window's text as strings.
  static std::vector<std::string> Lines(EditWindow* w) {
    std::vector<std::string> lines;
    for (TextLine* line = FirstLineOf(w->curLine); line != nullptr; line = line->next()) {
      lines.emplace_back(reinterpret_cast<const char*>(line->text() + 1),
                         static_cast<std::size_t>(LineLength(line)));
    }
    return lines;
  }

  // Written and read back by a fresh editor, a text of plain lines is itself
  // (and the empty line that follows a file's last line end).
  void ExpectReadBack() {
    std::vector<std::string> lines = Lines(ed().text.CurrentWindow);
    for (const std::string& line : lines) {
      if (line.find_first_of(std::string("\n\r\x1a", 3)) != std::string::npos ||
          line.size() > 998) {
        return;  // line ends, end marks and overlong lines read otherwise
      }
    }
    std::string path = dir / "final.txt";
    Step write{Cmd(151) + path + kEnter + "Y", TextBytes(ed().text.CurrentWindow)};
    Files before = Snapshot();
    std::string problem = Run(write);
    ASSERT_EQ(problem, "") << Replay(history.size());
    ASSERT_EQ(CompareFiles(before, Snapshot(), write), "") << Replay(history.size());
    TestEditor fresh({.workDir = dir.path(), .args = {path}});
    // An opened file ends with the empty line after its last line end.
    if (!lines.back().empty()) lines.emplace_back();
    ASSERT_EQ(Lines(fresh.ed.text.CurrentWindow), lines) << Replay(history.size());
  }
};

TEST_P(WholeEditorRandomTest, KeepsTextsFilesAndMemorySound) {
  ASSERT_TRUE(t->Started());
  // PELLOMAR_RANDOM_TRACE=n shows the windows before and after step n.
  const char* trace = std::getenv("PELLOMAR_RANDOM_TRACE");
  const int traced = trace != nullptr ? std::atoi(trace) : -1;
  for (int step = 0; step < GetParam().steps; ++step) {
    Step next = NextStep();
    Files before = Snapshot();
    if (step == traced) std::cout << "before step " << step << ":\n" << Windows();
    std::string problem = Run(next);
    if (step == traced) std::cout << "after step " << step << ":\n" << Windows();
    if (problem.empty()) problem = CompareFiles(before, Snapshot(), next);
    DropUnusedKeys();
    if (!problem.empty()) {
      FAIL() << "step " << step << ": " << problem << "\n" << Replay(history.size());
    }
  }
  ExpectReadBack();
}

INSTANTIATE_TEST_SUITE_P(Runs, WholeEditorRandomTest, ::testing::ValuesIn(Runs()),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
}  // namespace pellomar
