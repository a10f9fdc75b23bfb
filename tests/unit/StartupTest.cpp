// The command line turned into keys of the open-file command, and the main
// loop's rule of blocking only when nothing is left to do.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "platform/MemoryConsole.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

EditorOptions SmallHeap() {
  EditorOptions options;
  options.heapBudget = 4 << 20;
  return options;
}

// The keys waiting in the typeahead buffer, oldest first.
std::string Typeahead(const EditorState& ed) {
  std::string keys;
  for (int i = ed.input.typeahead.readIndex; i != ed.input.typeahead.writeIndex;
       i = (i + 1) % 256) {
    keys.push_back(static_cast<char>(ed.input.typeahead.slots[static_cast<std::size_t>(i)]));
  }
  return keys;
}

struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> names;  // the files the open commands take
  int opens;                       // open-file commands stuffed
  bool enter = false;              // Enter after them (an empty answer: one empty text)
  bool notice = false;             // some files are not opened
};

void PrintTo(const CommandLineCase& c, std::ostream* os) {
  *os << c.name;
}

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, BecomesTheKeysOfTheOpenFileCommand) {
  const CommandLineCase& c = GetParam();
  MemoryConsole console;
  EditorState ed(console, nullptr, SmallHeap());
  ASSERT_TRUE(StartUp(ed, c.args));
  const std::string open = "\x0f\x01";  // Ctrl-O Ctrl-A
  std::string expected;
  for (int i = 0; i < c.opens; ++i) expected += open;
  if (c.enter) expected += "\r";
  EXPECT_EQ(Typeahead(ed), expected);
  EXPECT_EQ(ed.input.StuffedKeyCount, static_cast<int>(expected.size()));
  std::vector<std::string> names;
  for (const StartFile& file : ed.StartFiles) names.push_back(file.name);
  EXPECT_EQ(names, c.names);
  EXPECT_EQ(ed.UnopenedFilesNotice, c.notice);
}

// Names go to the open command whole, whatever bytes they hold; options and
// positions are no names.
const CommandLineCase kCommandLines[] = {
    {"None", {}, {}, 1, true},
    {"OneName", {"a.txt"}, {"a.txt"}, 1},
    {"ThreeOfFour", {"a", "b", "c", "d"}, {"a", "b", "c"}, 3, false, true},
    {"WildcardOpensOneEmptyText", {"a", "*.c", "b"}, {}, 1, true},
    {"ControlBytesStayInTheName", {"f\x1b[7mx.txt", "a\rb"}, {"f\x1b[7mx.txt", "a\rb"}, 2},
    {"BlanksStay", {" one  two "}, {" one  two "}, 1},
    {"UpperHalfBytesStay", {"\x82t\xe9"}, {"\x82t\xe9"}, 1},
    {"PositionsAreNoNames", {"+4", "a", "+2:7", "b"}, {"a", "b"}, 2},
    {"AfterTwoDashesAllAreNames", {"--", "-h", "+4"}, {"-h", "+4"}, 2},
};

INSTANTIATE_TEST_SUITE_P(Words, CommandLine, ::testing::ValuesIn(kCommandLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainLoopStep, KeysWaitingAreTakenBeforeAnyRedraw) {
  TestEditor t;
  t.Settle();
  t.ed.screen.RedrawNeeded = true;  // a full redraw is due
  const int presents = t.console.Presents();
  t.console.Feed("abc");
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(MainLoopStep(t.ed)) << "key " << i;
  EXPECT_EQ(t.console.PendingKeys(), 0u);
  EXPECT_EQ(t.console.Presents(), presents) << "nothing was drawn while keys waited";
  EXPECT_EQ(t.Text(), "abc{|}");
  // Then the redisplay catches up, and the loop has nothing left to do.
  while (MainLoopStep(t.ed)) {
  }
  EXPECT_EQ(t.Row(3).substr(0, 4), "abc ");
  EXPECT_FALSE(t.ed.screen.RedrawNeeded);
  EXPECT_FALSE(MainLoopStep(t.ed));
}

// The in-memory console, failing a test that polls the keyboard without end.
class PollLimitConsole : public MemoryConsole {
 public:
  int pollsLeft = 100000;
  bool KeyPressed() override {
    if (--pollsLeft < 0) throw std::runtime_error("the loop polls without waiting");
    return MemoryConsole::KeyPressed();
  }
};

TEST(MainLoop, BlocksOnTheKeyboardOnceTheScreenIsUpToDate) {
  PollLimitConsole console;
  EditorState ed(console, nullptr, SmallHeap());
  ASSERT_TRUE(StartUp(ed, {}));
  console.Feed("hello");
  // The in-memory console throws when the loop waits with no key left: the
  // loop must get there, once, with every key taken and the screen shown.
  EXPECT_THROW(MainLoop(ed), InputExhausted);
  EXPECT_EQ(console.Waits(), 1);
  EXPECT_EQ(console.PendingKeys(), 0u);
  ASSERT_FALSE(console.ShownCells().empty());
  std::string row3;
  for (int c = 0; c < 6; ++c) row3.push_back(static_cast<char>(console.ShownCells()[160 + c].ch));
  EXPECT_EQ(row3, "hello ");
  EXPECT_EQ(console.ShownFrame().cursorCol, 6);
  EXPECT_EQ(console.ShownFrame().cursorRow, 3);
}

}  // namespace
}  // namespace pellomar
