// Start-up: the start-up window, the file names of the command line replayed
// as keys, keys typed meanwhile, and the abort key during the replay.
#include "app/Startup.h"
#include "input/Keyboard.h"
#include "platform/FileServices.h"
#include "support/KeyNotation.h"
#include "support/Scenario.h"
#include "support/ScratchDirectory.h"
#include "support/TestKeyTables.h"
#include "text/Invariants.h"
#include "text/Primitives.h"

namespace pellomar {
namespace {

const std::string kAbortBox = "  Command aborted - Press <Esc> to continue";

// File services on which a key can be pressed while a file is read.
class KeysWhileReading : public PosixFileServices {
 public:
  explicit KeysWhileReading(MemoryConsole& console) : console_(console) {}
  void PressDuringNextRead(const std::string& keys) { keys_ = keys; }
  std::size_t Read(FileHandle file, void* buffer, std::size_t n) override {
    console_.Feed(keys_);
    keys_.clear();
    return PosixFileServices::Read(file, buffer, n);
  }

 private:
  MemoryConsole& console_;
  std::string keys_;
};

// An editor before its first key: start-up and each step of the main loop in
// the test's hands.
struct Booting {
  MemoryConsole console;
  KeysWhileReading files{console};
  EditorState ed;
  bool waiting = false;

  explicit Booting(EditorOptions options = {})
      : ed(console, &files, [&] {
          options.heapBudget = 8u << 20;
          return options;
        }()) {}

  // One step of the main loop; false when idle or when a command waits for a
  // key that was not given.
  bool Step() {
    try {
      return MainLoopStep(ed);
    } catch (const InputExhausted&) {
      waiting = true;
      return false;
    }
  }

  // Steps until idle, typing the keys held for a wait whenever idle.
  void Run() {
    while (!ed.QuitRequested && !waiting) {
      if (Step()) continue;
      if (waiting || console.PendingKeys() > 0 || !ed.input.typeahead.Empty()) continue;
      if (!console.KeysForAWait()) break;
      console.WaitForKey();
    }
    if (!ed.QuitRequested) {
      EXPECT_EQ(CheckTextStore(ed.text), "");
    }
  }

  std::string Prompt() const {
    std::string row;
    for (int c = 0; c < 80; ++c)
      row += static_cast<char>(ed.screen.video.cells[static_cast<std::size_t>(80 + c)].ch);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
  }
};

std::vector<std::string> Names(const EditorState& ed) {
  std::vector<std::string> names;
  EditWindow* w = ed.text.FirstWindow;
  do {
    names.push_back(w->fileName);
    w = w->next;
  } while (w != ed.text.FirstWindow);
  return names;
}

// The name a window got for a file of the scratch directory: the path as
// given, or the name alone.
bool NamesFile(const std::string& shown, const std::string& name) {
  return shown == name || (shown.size() > name.size() && shown.ends_with("/" + name));
}

// No file named: the start-up window takes an empty text named NONAME, and
// the question that names it is answered unseen.
TEST(StartupScenario, WithoutFileNamesOneEmptyNonameText) {
  Booting b;
  ASSERT_TRUE(StartUp(b.ed, {}));
  EXPECT_EQ(b.ed.input.StuffedKeyCount, 3);
  while (b.Step()) {
    ASSERT_EQ(b.Prompt().find("Pathname"), std::string::npos) << "the open question was shown";
  }
  EXPECT_FALSE(b.waiting);
  EXPECT_EQ(b.ed.text.WindowCount, 1);
  EXPECT_EQ(Names(b.ed), std::vector<std::string>{"NONAME"});
  EXPECT_EQ(b.Prompt(), "");
  EXPECT_EQ(CheckTextStore(b.ed.text), "");
  EXPECT_EQ(LineLength(b.ed.text.CurrentWindow->curLine), 0);
  EXPECT_EQ(b.ed.text.CurrentWindow->curLine->next(), nullptr);
}

TEST(StartupScenario, StartScreen) {
  TestEditor t;
  ExpectRow(t, 1, "  Pellomar Editor" + std::string(58, ' ') + "EDIT");
  ExpectRow(t, 2, "");
  ExpectRow(t, 23, "  NONAME" + std::string(55, ' ') + "Line 1");
  ExpectRow(t, 24,
            "  F1     F2      F3      F4       F5      F6       F7       F8      F9     F10");
  ExpectRow(t, 25, std::string(41, ' ') + "Save" + std::string(30, ' ') + "Quit");
  ExpectText(t, "{|}");
}

struct NamesCase {
  std::string name;
  std::vector<std::string> args;
  std::vector<std::string> windows;  // the files the windows show, from the top; "" NONAME
  std::string prompt = "";           // the prompt row after the start-up
};

void PrintTo(const NamesCase& c, std::ostream* os) {
  *os << c.name;
}

class StartupNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(StartupNames, OpenOneWindowPerName) {
  ScratchDirectory dir;
  for (const std::string& name : GetParam().args) {
    if (name.find_first_of("*?") == std::string::npos) dir.Put(name, "text of " + name);
  }
  TestEditor t({.workDir = dir.path(), .args = GetParam().args});
  ASSERT_FALSE(t.Waiting());
  const std::vector<std::string>& want = GetParam().windows;
  std::vector<std::string> names = Names(t.ed);
  ASSERT_EQ(names.size(), want.size()) << ::testing::PrintToString(names);
  EXPECT_EQ(t.ed.text.WindowCount, static_cast<int>(want.size()));
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i].empty()) {
      EXPECT_EQ(names[i], "NONAME");
      ExpectText(t, "", static_cast<int>(i) + 1);
    } else {
      EXPECT_TRUE(NamesFile(names[i], want[i])) << names[i] << " for " << want[i];
      // An opened file is followed by one empty line.
      ExpectText(t, "text of " + want[i] + "\n", static_cast<int>(i) + 1);
    }
  }
  // Each file after the first split the window above it.
  EXPECT_EQ(t.ed.text.FirstWindow->topRow, t.ed.text.WindowAreaTop);
  for (EditWindow* w = t.ed.text.FirstWindow; w->next != t.ed.text.FirstWindow; w = w->next) {
    EXPECT_EQ(w->next->topRow, w->bottomRow + 1);
  }
  EXPECT_EQ(t.ed.text.FirstWindow->prev->bottomRow + 1, t.ed.screen.video.ScreenRows - 2);
  ExpectRow(t, 2, GetParam().prompt);
}

const std::string kUnopened = "  Only three files can be opened; the others were not";

const NamesCase kNames[] = {
    {"OneName", {"a.txt"}, {"a.txt"}},
    {"TwoNames", {"a.txt", "b.txt"}, {"a.txt", "b.txt"}},
    {"ThreeNames", {"a", "b", "c"}, {"a", "b", "c"}},
    {"AFourthNameIsNotOpened", {"a", "b", "c", "d"}, {"a", "b", "c"}, kUnopened},
    {"StarGivesOneNoname", {"*"}, {""}},
    {"AStarLaterDropsTheNamesBefore", {"a.txt", "*.txt"}, {""}},
    {"QuestionMarkGivesOneNoname", {"a?c"}, {""}},
    {"AWildcardAfterTheThirdIsNotSeen", {"a", "b", "c", "*"}, {"a", "b", "c"}, kUnopened},
};

INSTANTIATE_TEST_SUITE_P(Startup, StartupNames, ::testing::ValuesIn(kNames),
                         [](const auto& info) { return info.param.name; });

// Without a binding for opening a file there is nothing to replay names
// with: the start-up window stays as it is, holding no file.
TEST(StartupScenario, NoOpenBindingWithNamesStuffsNothing) {
  TestEditor t({.options = KeyTableOptions(KeyTableWithout(46)), .args = {"a.txt"}});
  EXPECT_EQ(t.ed.text.WindowCount, 0);
  EXPECT_EQ(Names(t.ed), std::vector<std::string>{"NONAME"});
  ExpectText(t, "{|}");
  t.Type("ab");
  ExpectText(t, "ab{|}");
}

// Without names a lone Enter is replayed, and acts as the Enter key does.
TEST(StartupScenario, NoOpenBindingWithoutNamesReplaysEnter) {
  TestEditor t({.options = KeyTableOptions(KeyTableWithout(46))});
  EXPECT_EQ(t.ed.text.WindowCount, 0);
  ExpectText(t, "\n{|}");
  ExpectRow(t, 2, "");
}

// Keys typed while the names are replayed come after them.
TEST(StartupScenario, KeysTypedDuringStartUpRunAfterTheReplay) {
  ScratchDirectory dir;
  Booting b;
  ASSERT_TRUE(StartUp(b.ed, {dir / "a.txt"}));
  b.console.Feed("xy");
  b.Run();
  EXPECT_EQ(b.ed.text.WindowCount, 1);
  EXPECT_TRUE(NamesFile(b.ed.text.CurrentWindow->fileName, "a.txt"));
  EXPECT_EQ(LineLength(b.ed.text.CurrentWindow->curLine), 2);
  EXPECT_EQ(b.ed.text.CurrentWindow->curLine->text()[1], 'x');
  EXPECT_EQ(b.ed.text.CurrentWindow->cursorCol, 3);
}

// The abort key at the first step drops every name; the start-up window
// holds no file, and the editor goes on as usual.
TEST(StartupScenario, AbortKeyBeforeTheFirstNameDropsThemAll) {
  ScratchDirectory dir;
  Booting b;
  ASSERT_TRUE(StartUp(b.ed, {dir / "a.txt", dir / "b.txt"}));
  b.console.Feed(KeyBytes("<Ctrl-U>"));
  b.Run();
  EXPECT_TRUE(b.waiting);
  EXPECT_EQ(b.Prompt(), kAbortBox);
  EXPECT_EQ(b.ed.input.StuffedKeyCount, 0);
  EXPECT_TRUE(b.ed.input.typeahead.Empty());
}

TEST(StartupScenario, AfterAnAbortAtStartUpTheFirstOpenWorks) {
  ScratchDirectory dir;
  Booting b;
  ASSERT_TRUE(StartUp(b.ed, {dir / "a.txt", dir / "b.txt"}));
  b.console.Feed(KeyBytes("<Ctrl-U>"));
  b.console.FeedWhenWaiting(KeyBytes("<Esc>"));
  b.console.FeedWhenWaiting(KeyBytes("<Ctrl-O><Ctrl-A>" + dir / "c.txt" + "<Enter>"));
  b.Run();
  EXPECT_FALSE(b.waiting);
  EXPECT_FALSE(b.ed.QuitRequested);
  EXPECT_EQ(b.Prompt(), "");
  EXPECT_EQ(b.ed.text.WindowCount, 1);
  EXPECT_TRUE(NamesFile(b.ed.text.CurrentWindow->fileName, "c.txt"));
}

// Once the first file is open, the abort key drops the names still to come.
TEST(StartupScenario, AbortKeyAfterTheFirstNameDropsTheRest) {
  ScratchDirectory dir;
  Booting b;
  ASSERT_TRUE(StartUp(b.ed, {dir / "a.txt", dir / "b.txt", dir / "c.txt"}));
  while (b.ed.text.WindowCount == 0) ASSERT_TRUE(b.Step());
  b.console.Feed(KeyBytes("<Ctrl-U>"));
  b.console.FeedWhenWaiting(KeyBytes("<Esc>"));
  b.console.FeedWhenWaiting("xy");
  b.Run();
  EXPECT_FALSE(b.waiting);
  EXPECT_EQ(b.ed.text.WindowCount, 1);
  ASSERT_EQ(Names(b.ed).size(), 1u);
  EXPECT_TRUE(NamesFile(b.ed.text.CurrentWindow->fileName, "a.txt"));
  EXPECT_EQ(b.ed.text.CurrentWindow->cursorCol, 3);
  EXPECT_EQ(b.Prompt(), "");
}

// An abort between the keys of a replayed sequence drops the sequence too:
// the next key typed is a key of its own.
TEST(StartupScenario, AbortKeyInsideAReplayedSequenceDropsIt) {
  ScratchDirectory dir;
  Booting b;
  ASSERT_TRUE(StartUp(b.ed, {dir / "a.txt", dir / "b.txt"}));
  while (b.ed.text.WindowCount == 0) ASSERT_TRUE(b.Step());
  ASSERT_TRUE(b.Step());  // the first key of the next open
  ASSERT_EQ(b.ed.KeySequenceLength, 1);
  b.console.Feed(KeyBytes("<Ctrl-U>"));
  b.console.FeedWhenWaiting(KeyBytes("<Esc>"));
  b.console.FeedWhenWaiting("a");
  b.Run();
  EXPECT_FALSE(b.waiting);
  EXPECT_EQ(b.ed.text.WindowCount, 1);
  EXPECT_EQ(b.ed.KeySequenceLength, 0);
  EXPECT_EQ(b.ed.text.CurrentWindow->cursorCol, 2);
  EXPECT_EQ(b.Prompt(), "");
}

// The abort key while the first file is read: what was read stays, as a text
// that is not the whole file, and the names still to come are dropped.
TEST(StartupScenario, AbortKeyWhileTheFirstFileIsReadKeepsWhatWasRead) {
  ScratchDirectory dir;
  dir.Put("a.txt", std::string(10000, 'a'));
  Booting b;
  ASSERT_TRUE(StartUp(b.ed, {dir / "a.txt", dir / "b.txt"}));
  b.files.PressDuringNextRead(KeyBytes("<Ctrl-U>"));
  b.console.FeedWhenWaiting(KeyBytes("<Esc>"));
  b.Run();
  EXPECT_FALSE(b.waiting);
  EXPECT_FALSE(b.ed.QuitRequested);
  EXPECT_EQ(b.ed.text.WindowCount, 1);
  EXPECT_EQ(b.ed.text.CurrentWindow->fileName, dir / "a.txt");
  EXPECT_TRUE(b.ed.text.CurrentWindow->partialText);
  EXPECT_FALSE(b.ed.text.CurrentWindow->modified);
  EXPECT_EQ(b.Prompt(), " Text is not the whole file");
}

}  // namespace
}  // namespace pellomar
