// The editor fitting the terminal a user has: it follows the terminal's size
// as it is resized, takes a bracketed paste whole, reads Alt as Esc before a
// key, keeps to the command-line conventions, and uses file names as the file
// system has them.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "e2e/Tmux.h"
#include "e2e/ToolCopy.h"

namespace pellomar::e2e {
namespace {

const std::string kLabels1 =
    "  F1     F2      F3      F4       F5      F6       F7       F8      F9     F10  ";
const CellColour kGreyOnBlue{7, 4}, kBlackOnCyan{0, 6}, kGreyOnBlack{7, 0};

// The files in a folder.
std::string Listing(const std::string& dir) {
  return RunCommand({"ls", "-A", dir}).out;
}

SessionOptions In(const std::string& dir) {
  SessionOptions options;
  options.workDir = dir;
  return options;
}

struct SizeStep {
  int columns, rows;
  bool tooSmall;
  int status1, status2;  // the rows of the two status lines
};

// Two windows through a row of resizes: after each, the rows and columns in
// use, the title, status and label rows, and the text.
TEST(TerminalFit, TwoWindowsFollowResizes) {
  TempDir dir;
  std::string wide;
  for (int i = 0; i < 150; ++i) wide += static_cast<char>('a' + i % 26);
  Put(dir.path + "/a.txt", wide + "\r\nsecond line\r\n");
  Put(dir.path + "/b.txt", "beta\r\n");
  TmuxSession s({"a.txt", "b.txt"}, In(dir.path));
  ASSERT_TRUE(s.WaitForRowText(23, 3, dir.path + "/b.txt")) << s.Dump();
  ASSERT_TRUE(s.WaitForRowText(13, 3, dir.path + "/a.txt")) << s.Dump();

  const SizeStep steps[] = {
      {120, 40, false, 21, 38},
      {80, 14, false, 7, 12},
      {60, 10, true, 0, 0},
      {80, 25, false, 13, 23},
  };
  for (const SizeStep& step : steps) {
    SCOPED_TRACE(std::to_string(step.columns) + "x" + std::to_string(step.rows));
    s.Resize(step.columns, step.rows);
    if (step.tooSmall) {
      ASSERT_TRUE(s.WaitForRowText(1, 1, " Please enlarge the terminal to 80 x 12")) << s.Dump();
      std::vector<std::string> screen = s.Screen();
      for (int r = 2; r <= step.rows; ++r) {
        EXPECT_EQ(screen[r - 1], std::string(step.columns, ' ')) << s.Dump();
      }
      // Keys are no commands now (they are read before the next resize).
      s.SendText("zz");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      continue;
    }
    ASSERT_TRUE(s.WaitForRowText(step.rows - 1, 1, kLabels1)) << s.Dump();
    ASSERT_TRUE(s.WaitForRowText(step.status2, 3, dir.path + "/b.txt")) << s.Dump();
    std::vector<std::string> screen = s.Screen();
    auto row = [&](int r) { return screen[static_cast<std::size_t>(r - 1)]; };
    EXPECT_EQ(row(1).substr(2, 15), "Pellomar Editor");
    EXPECT_EQ(row(1).substr(75, 4), "EDIT");
    EXPECT_EQ(row(step.status1).substr(2, dir.path.size() + 6), dir.path + "/a.txt");
    EXPECT_EQ(row(step.status1).substr(63, 6), "Line 1");
    EXPECT_EQ(row(step.status2).substr(63, 6), "Line 1");
    EXPECT_EQ(row(step.rows).substr(41, 4), "Save");
    EXPECT_EQ(row(step.rows).substr(75, 4), "Quit");
    // Text rows show as many columns as the terminal has.
    EXPECT_EQ(row(3), wide.substr(0, static_cast<std::size_t>(step.columns))) << s.Dump();
    EXPECT_EQ(row(4).substr(0, 12), "second line ");
    EXPECT_EQ(row(step.status1 + 1).substr(0, 5), "beta ");
    // The fixed lines keep their colours over their 80 columns.
    std::vector<CellColour> title = s.RowColours(1);
    ASSERT_GE(title.size(), 79u) << s.Dump();
    EXPECT_EQ(title[78], kGreyOnBlue);
    std::vector<CellColour> status = s.RowColours(step.status2);
    ASSERT_GE(status.size(), 69u);
    EXPECT_EQ(status[68], kBlackOnCyan);
  }
  // Nothing typed while the terminal was too small reached a text.
  s.SendKeys({"F10"});
  ASSERT_FALSE(s.WaitForText("File modified", 300)) << s.Dump();
  s.SendKeys({"F10"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
}

// A paste of indented lines with tabs and a line of 2,000 characters comes
// into the text byte for byte (the long line in pieces of 998), as a save
// shows.
TEST(TerminalFit, APasteArrivesByteExact) {
  TempDir dir;
  TmuxSession s({}, In(dir.path));
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  const std::string longLine(2000, 'L');
  s.Paste("  if (x) {\n\tint y;\n\t\ty = 1;\n" + longLine + "\n}\n");
  ASSERT_TRUE(s.WaitForText("LLLLLLLL")) << s.Dump();
  s.SendKeys({"C-F6"});
  ASSERT_TRUE(s.WaitForText("File Name to Write to:")) << s.Dump();
  s.SendText("out.txt");
  s.SendKeys({"Enter"});
  // A new text is an LF text.
  const std::string expected = "  if (x) {\n\tint y;\n\t\ty = 1;\n" + std::string(998, 'L') + "\n" +
                               std::string(998, 'L') + "\nLLLL\n}\n";
  EXPECT_TRUE(WaitForContents(dir.path + "/out.txt", expected))
      << s.Dump() << Contents(dir.path + "/out.txt").size();
}

// A paste into a prompt gives the field its first line.
TEST(TerminalFit, APasteIntoThePromptFillsTheField) {
  TempDir dir;
  Put(dir.path + "/pasted.txt", "from the paste\r\n");
  TmuxSession s({}, In(dir.path));
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendKeys({"C-o", "C-a"});
  ASSERT_TRUE(s.WaitForText("Pathname of file:")) << s.Dump();
  s.Paste("pasted.txt\nnot this");
  ASSERT_TRUE(s.WaitForText("Pathname of file:  pasted.txt")) << s.Dump();
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForText("from the paste")) << s.Dump();
  EXPECT_FALSE(s.WaitForText("not this", 200)) << s.Dump();
}

// A copy of the editor whose key table binds Alt-X to end of line and Alt-H
// to start of line.
std::string AltLetterCopy(const std::string& dir) {
  const std::string once = ToolCopy(dir, {"bind", "end of line", "Alt-X"}, "pellomar-alt-x");
  return ToolCopy(dir, {"bind", "start of line", "Alt-H"}, "pellomar-alt", once);
}

// Alt sent as Esc before the key: Alt-F5 marks the block end, Alt-F9 repeats
// the search, Alt letters (either case) run what they are bound to; a lone
// Esc stays Esc.
TEST(TerminalFit, EscBeforeAKeyIsAlt) {
  TempDir dir;
  std::string binary = AltLetterCopy(dir.path);
  ASSERT_FALSE(binary.empty());
  TmuxSession s({}, SessionOptions().Binary(binary));
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("abcdef");
  s.SendKeys({"Home", "Right", "F5", "Right", "Right", "Right"});
  s.SendBytes({0x1b, 0x1b, '[', '1', '5', '~'});  // Alt-F5
  ASSERT_TRUE(s.WaitUntil([&](const std::vector<std::string>&) {
    std::vector<CellColour> row = s.RowColours(3);
    return row.size() >= 5 && row[1] == kGreyOnBlack && row[3] == kGreyOnBlack &&
           !(row[4] == kGreyOnBlack);
  })) << s.Dump();
  s.SendKeys({"F3"});
  ASSERT_TRUE(s.WaitForRowText(3, 1, "aef ")) << s.Dump();

  s.SendKeys({"End"});
  s.SendText(" ax bx cx");
  s.SendKeys({"Home", "F9"});
  ASSERT_TRUE(s.WaitForText("Search for:")) << s.Dump();
  s.SendText("x");
  s.SendKeys({"Enter", "Enter"});
  ASSERT_TRUE(s.WaitUntil([&](const std::vector<std::string>&) {
    return s.Cursor() == std::make_pair(7, 3);
  })) << s.Dump();
  s.SendBytes({0x1b, 0x1b, '[', '2', '0', '~'});  // Alt-F9
  ASSERT_TRUE(s.WaitUntil([&](const std::vector<std::string>&) {
    return s.Cursor() == std::make_pair(10, 3);
  })) << s.Dump();

  s.SendBytes({0x1b, 'h'});  // Alt-H: start of line
  s.SendText("<");
  s.SendBytes({0x1b, 'X'});  // Alt-X: end of line
  s.SendText(">");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "<aef ax bx cx> ")) << s.Dump();
  // A lone Esc is Esc: at the open prompt it leaves the prompt.
  s.SendKeys({"C-o", "C-a"});
  ASSERT_TRUE(s.WaitForText("Pathname of file:")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitUntil([](const std::vector<std::string>& screen) {
    return screen[1].find("Pathname") == std::string::npos;
  })) << s.Dump();
  s.SendText("!");
  ASSERT_TRUE(s.WaitForRowText(3, 1, "<aef ax bx cx>! ")) << s.Dump();
}

struct ArgsCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string out, err;  // found in the outputs ("" for empty)
};

void PrintTo(const ArgsCase& c, std::ostream* os) {
  *os << c.name;
}

class CommandLineArgs : public ::testing::TestWithParam<ArgsCase> {};

// Without a terminal: the options answer and end, a misuse says how to use
// the editor on stderr and ends with status 2.
TEST_P(CommandLineArgs, AnswerWithoutATerminal) {
  const ArgsCase& c = GetParam();
  std::vector<std::string> argv = {EditorBinary()};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  CommandResult result = RunCommand(argv);
  EXPECT_EQ(result.status, c.status);
  if (c.out.empty()) {
    EXPECT_EQ(result.out, "");
  } else {
    EXPECT_NE(result.out.find(c.out), std::string::npos) << result.out;
  }
  if (c.err.empty()) {
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Usage: pellomar"), std::string::npos) << result.err;
  }
}

const ArgsCase kArgs[] = {
    {"Help", {"--help"}, 0, "Usage: pellomar", ""},
    {"Version", {"--version"}, 0, " Tavrino Version 4.00A", ""},
    {"HelpAfterAFile", {"a.txt", "--help"}, 0, "Usage: pellomar", ""},
    {"ShortHelpIsAMisuse", {"-h"}, 2, "", "pellomar: unknown option '-h'"},
    {"UnknownOption", {"--bogus"}, 2, "", "pellomar: unknown option '--bogus'"},
    {"PositionWithoutAFile", {"a.txt", "+40"}, 2, "", "pellomar: no file follows"},
    {"BadPosition", {"+4x", "a.txt"}, 2, "", "is not +LINE or +LINE:COLUMN"},
};

INSTANTIATE_TEST_SUITE_P(Options, CommandLineArgs, ::testing::ValuesIn(kArgs),
                         [](const auto& info) { return std::string(info.param.name); });

struct TerminalArgsCase {
  const char* name;
  std::vector<std::string> args;
  int row;           // where text is looked for
  std::string text;  // shown there
};

void PrintTo(const TerminalArgsCase& c, std::ostream* os) {
  *os << c.name;
}

class CommandLineInTerminal : public ::testing::TestWithParam<TerminalArgsCase> {};

TEST_P(CommandLineInTerminal, Opens) {
  TempDir dir;
  std::string lines;
  for (int i = 1; i <= 60; ++i) lines += "line " + std::to_string(i) + "\r\n";
  Put(dir.path + "/file.txt", lines);
  Put(dir.path + "/-h", "a file named -h\r\n");
  Put(dir.path + "/+40", "a file named +40\r\n");
  for (const char* name : {"a", "b", "c", "d"}) Put(dir.path + "/" + name, name);
  TmuxSession s(GetParam().args, In(dir.path));
  ASSERT_TRUE(s.WaitForRowText(GetParam().row, 1, GetParam().text)) << s.Dump();
}

const TerminalArgsCase kTerminalArgs[] = {
    {"LineOfTheNextFile", {"+40", "file.txt"}, 3, "line 40 "},
    {"TwoDashesThenAName", {"--", "-h"}, 3, "a file named -h"},
    {"TwoDashesThenAPlusName", {"--", "+40"}, 3, "a file named +40"},
    {"AFourthFileGetsANotice",
     {"a", "b", "c", "d"},
     2,
     "  Only three files can be opened; the others were not"},
};

INSTANTIATE_TEST_SUITE_P(Files, CommandLineInTerminal, ::testing::ValuesIn(kTerminalArgs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalFit, PositionedFileShowsItsLineAndColumn) {
  TempDir dir;
  std::string lines;
  for (int i = 1; i <= 60; ++i) lines += "line " + std::to_string(i) + "\r\n";
  Put(dir.path + "/file.txt", lines);
  TmuxSession s({"+40:6", "file.txt"}, In(dir.path));
  ASSERT_TRUE(s.WaitForRowText(3, 1, "line 40 ")) << s.Dump();
  ASSERT_TRUE(s.WaitForRowText(23, 64, "Line 40")) << s.Dump();
  EXPECT_EQ(s.Cursor(), std::make_pair(6, 3));
}

// The editor ends with a failing status when a file of the command line
// cannot be opened, and when a name cannot be used as given; nothing is made.
TEST(TerminalFit, AStartFileThatCannotOpenEndsWithStatus1) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"missing-dir/x.txt"}, " File access denied"},
      {{"a\nb.txt"}, "  File name contains a control character"},
      {{std::string(300, 'n')}, "  File name too long"},
      {{"\xe2\x82\xac.txt"}, "  File name has a character that cannot be shown"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    TmuxSession s(c.args, In(dir.path));
    ASSERT_TRUE(s.WaitForText(c.message + " - Press <Esc> to continue")) << s.Dump();
    s.SendKeys({"Escape"});
    EXPECT_EQ(s.WaitForExit(), 1) << s.Dump();
    EXPECT_EQ(Listing(dir.path), "") << c.message;
  }
}

// A name typed with a character beyond ASCII opens the file of that name.
TEST(TerminalFit, AUtf8NameTypedOpensTheExistingFile) {
  TempDir dir;
  Put(dir.path + "/r\xc3\xa9sum\xc3\xa9.txt", "bonjour\r\n");
  TmuxSession s({}, In(dir.path));
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendKeys({"C-o", "C-a"});
  ASSERT_TRUE(s.WaitForText("Pathname of file:")) << s.Dump();
  s.SendText("r\xc3\xa9sum\xc3\xa9.txt");
  ASSERT_TRUE(s.WaitForText("Pathname of file:  r\xc3\xa9sum\xc3\xa9.txt")) << s.Dump();
  s.SendKeys({"Enter"});
  ASSERT_TRUE(s.WaitForText("bonjour")) << s.Dump();
  EXPECT_TRUE(s.WaitForText(dir.path + "/r\xc3\xa9sum\xc3\xa9.txt")) << s.Dump();
  EXPECT_FALSE(s.WaitForText("New File", 200));
  EXPECT_EQ(Listing(dir.path), "r\xc3\xa9sum\xc3\xa9.txt\n");
}

// Names typed that cannot be used as typed give their message and make no
// file.
TEST(TerminalFit, BadTypedNamesMakeNothing) {
  TempDir dir;
  TmuxSession s({}, In(dir.path));
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("text");
  struct Case {
    std::string typed;
    std::string message;
  };
  const Case cases[] = {
      {"a\xe2\x82\xac.txt", "  File name has a character that cannot be shown"},
      {std::string(256, 'n'), "  File name too long"},
  };
  for (const Case& c : cases) {
    s.SendKeys({"C-F6"});
    ASSERT_TRUE(s.WaitForText("File Name to Write to:")) << s.Dump();
    s.SendText(c.typed);
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText(c.message + " - Press <Esc> to continue")) << s.Dump();
    s.SendKeys({"Escape"});
    ASSERT_TRUE(s.WaitUntil([](const std::vector<std::string>& screen) {
      return screen[1] == std::string(80, ' ');
    })) << s.Dump();
  }
  EXPECT_EQ(Listing(dir.path), "");
}

}  // namespace
}  // namespace pellomar::e2e
