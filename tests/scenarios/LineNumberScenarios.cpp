// The line number in the status line: the commands that move the cursor
// over lines, and the edits that add or remove lines, keep it as they go, so
// that it is known the moment the command is done, with no count of the
// lines between keys; and a number not known is left off the status line
// until it is counted.
#include <string>
#include <vector>

#include "support/KeyTableArea.h"
#include "support/Scenario.h"
#include "support/ScratchDirectory.h"
#include "support/TextNotation.h"

namespace pellomar {
namespace {

// The editing keys, and Alt-T for search and replace.
TestEditorSetup NumberSetup(TestEditorSetup setup = {}) {
  std::vector<KeyBinding> keys = EditingCommandKeys();
  keys.push_back({"<Alt-T>", 35});
  return WithKeys(keys, setup);
}

// Runs the keys with a check after every command: each window on the screen
// knows its line number. What the failures name: the windows that did not.
class KnownNumbers {
 public:
  explicit KnownNumbers(TestEditor& t) : t_(t), checked_(t.ed.afterCommand) {
    t.ed.afterCommand = [this](EditorState& ed) {
      checked_(ed);
      ++commands_;
      int n = 1;
      for (EditWindow* w = ed.text.FirstWindow;; w = w->next, ++n) {
        if (w->lineNumber == 0) {
          unknown_ +=
              "window " + std::to_string(n) + " after command " + std::to_string(commands_) + "\n";
        }
        if (w->next == ed.text.FirstWindow) break;
      }
    };
  }
  ~KnownNumbers() { t_.ed.afterCommand = checked_; }
  KnownNumbers(const KnownNumbers&) = delete;
  KnownNumbers& operator=(const KnownNumbers&) = delete;

  const std::string& Unknown() const { return unknown_; }

 private:
  TestEditor& t_;
  std::function<void(EditorState&)> checked_;
  int commands_ = 0;
  std::string unknown_;
};

struct NumberCase {
  const char* name;
  std::string before;
  std::string keys;
  int32_t line;  // the number of the cursor line after the keys
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name;
}

class LineNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LineNumbers, AreKnownAtOnceAfterEveryCommand) {
  const NumberCase& c = GetParam();
  TestEditor t(NumberSetup());
  t.SetText(c.before);
  KnownNumbers known(t);
  t.Type(c.keys);
  ASSERT_FALSE(t.Waiting());
  EXPECT_EQ(known.Unknown(), "");
  EXPECT_EQ(t.Window()->lineNumber, c.line);
  EXPECT_EQ(t.Status().substr(63, 10),
            "Line " + std::to_string(c.line) + std::string(5 - std::to_string(c.line).size(), ' '));
}

const NumberCase kNumberCases[] = {
    {"DownAndUp", NumberedLines(60, 5), "<Down><Down><Down><Up>", 7},
    {"PageDownAndUp", NumberedLines(60, 5), "<PgDn><PgDn><PgUp>", 24},
    {"EndOfText", NumberedLines(60, 5), "<Alt-E>", 60},
    {"EndOfTextFromTheLastPage", NumberedLines(60, 50), "<Alt-E>", 60},
    {"TopOfText", NumberedLines(60, 50), "<Ctrl-Home>", 1},
    {"EndThenTopThenEnd", NumberedLines(60, 30), "<Alt-E><Ctrl-Home><Alt-E>", 60},
    {"BottomOfWindow", NumberedLines(60, 5), "<Alt-B>", 20},
    {"TopOfWindowAfterScrolling", NumberedLines(60, 5), "<PgDn><Alt-B><Alt-W>", 20},
    {"EnterAddsALine", NumberedLines(60, 30), "<End><Enter><Enter>", 32},
    {"BackspaceJoinsWithTheLineAbove", NumberedLines(60, 30), "<Backspace>", 29},
    {"DeleteLineKeepsTheNumber", NumberedLines(60, 30), "<Alt-Y><Alt-Y>", 30},
    {"DeletingTheLastLine", NumberedLines(60, 60), "<Alt-Y>", 60},
    {"UndeleteKeepsTheNumber", NumberedLines(60, 30), "<Alt-Y><Down><Alt-U>", 31},
    {"SplitWithTheCursorStaying", NumberedLines(60, 30), "<Right><Alt-S><Down>", 31},
    {"SearchForward", NumberedLines(60, 2), "<F9>L55<Enter><Enter><Home>", 55},
    {"SearchBackward", NumberedLines(60, 58), "<F9>L3<Enter>bw<Enter><Home>", 3},
    {"SearchFromTheTop", NumberedLines(60, 58), "<F9>L4<Enter>g<Enter><Home>", 4},
    {"SearchBackwardFromTheEnd", NumberedLines(60, 5), "<F9>L5<Enter>gbw<Enter><Home>", 5},
    {"ReplaceAll", NumberedLines(60, 1), "<Alt-T>L<Enter>M<Enter>gn<Enter>", 60},
    {"ReplaceAllBackward", NumberedLines(60, 60), "<End><Alt-T>L<Enter>M<Enter>gnb<Enter>", 1},
    {"MarkerAboveTheWindow", NumberedLines(60, 50, 3), "<Ctrl-J>1", 3},
    {"MarkerBelowTheWindow", NumberedLines(60, 3, 50), "<Ctrl-J>1", 50},
    {"BackToThePreviousPosition", NumberedLines(60, 50, 3), "<Ctrl-J>1<Alt-R>", 50},
    {"GoToLine", NumberedLines(60, 50), "<Alt-G><Backspace><Backspace>17<Enter>", 17},
};
INSTANTIATE_TEST_SUITE_P(Commands, LineNumbers, ::testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two windows on one file: edits in one keep the other's number too.
TEST(LineNumbersOfASharedText, FollowTheEditsOfTheOtherWindow) {
  ScratchDirectory dir;
  std::string file;
  for (int i = 1; i <= 60; ++i) file += "L" + std::to_string(i) + "\r\n";
  dir.Put("a.txt", file);
  TestEditorSetup setup;
  setup.workDir = dir.path();
  setup.args = {"a.txt"};
  TestEditor t(NumberSetup(setup));
  t.Type("<Ctrl-O><Ctrl-A>a.txt<Enter>");
  ASSERT_EQ(t.ed.text.WindowCount, 2);
  ASSERT_EQ(t.Window(1)->textId, t.Window(2)->textId);
  KnownNumbers known(t);
  t.Type("<Alt-G><Backspace>40<Enter><Alt-P>");  // window 2 to line 40, then window 1
  ASSERT_EQ(t.Window(), t.Window(1));
  t.Type("<Down><Enter>");  // a line added above line 40
  EXPECT_EQ(t.Window(2)->lineNumber, 41);
  t.Type("<Alt-Y><Alt-Y>");  // two removed
  EXPECT_EQ(t.Window(2)->lineNumber, 39);
  t.Type("<Alt-U>");
  EXPECT_EQ(t.Window(2)->lineNumber, 40);
  t.Type("<Home><Backspace>");  // joined with the line above
  EXPECT_EQ(t.Window(2)->lineNumber, 39);
  EXPECT_EQ(t.Window(1)->lineNumber, 2);
  EXPECT_EQ(known.Unknown(), "");
  EXPECT_EQ(t.Status(2).substr(63, 8), "Line 39 ");
}

// A number not known yet shows only once counted, and never a wrong one: a
// block moved changes the lines above the cursor in ways not worked out.
TEST(LineNumbersNotKnown, AreLeftOffUntilCounted) {
  TestEditor t(NumberSetup());
  t.SetText(NumberedLines(60, 50));
  t.Type("<Ctrl-Home><F5><Down><Down><Alt-F5><Alt-E>");  // the block: lines 1 and 2
  std::string shown;
  auto checked = t.ed.afterCommand;
  t.ed.afterCommand = [&](EditorState& ed) {
    checked(ed);
    shown += std::to_string(ed.text.CurrentWindow->lineNumber) + " ";
  };
  t.Type("<Ctrl-K><Ctrl-V>");  // moved to the end of the text
  t.ed.afterCommand = checked;
  EXPECT_EQ(shown, "0 ") << "the number was not known after the move";
  EXPECT_EQ(t.Window()->lineNumber, 58) << "counted when the keyboard was idle";
  EXPECT_EQ(t.Status().substr(63, 8), "Line 58 ");
}

}  // namespace
}  // namespace pellomar
