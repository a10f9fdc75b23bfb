// Copying the block to the clipboard: the block's bytes as UTF-8 with LF line
// ends go through one interface, the prompt line says how much went and how,
// and with no block nothing goes. The system's clipboard feeds a clipboard
// program on PATH and writes the terminal's OSC 52 sequence.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ostream>

#include "files/ClipboardCopy.h"
#include "platform/SystemClipboard.h"
#include "support/KeyTableArea.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

// Checks the copy command from the keystroke down to the operating system. The first suites type
// Ctrl-K j, bound to code 204, into a TestEditor whose clipboard is a MemoryClipboard, then look
// at the captured bytes or at the prompt row. Base64 and Osc52Sequence are compared with literal
// strings. The remaining tests run small shell scripts from a scratch directory through
// ClipboardProgram and SystemClipboard, with a plain file as the terminal, and read back what
// arrived.
struct BlockCase {
  const char* name;
  std::string text;  // in the text notation, with the block
  bool lfText;       // else the text has CR LF line ends
  std::string copied;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type; a failing case then shows its name instead of raw bytes.
void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.name;
}

// The PC bytes grow on the way out: 0x81 becomes a two-byte character, 0xC4 and 0xB3 three bytes
// each. In the last row the three blanks before the block's end must be kept.
const BlockCase kBlocks[] = {
    {"PartOfOneLine", "ab{[}cd{]}e", false, "cd"},
    {"CrLfTextGoesWithLf", "a{[}b\ncd\ne{]}f", false, "b\ncd\ne"},
    {"WholeLinesEndWithTheirLf", "{[}one\ntwo\n{]}three", true, "one\ntwo\n"},
    {"PcCharactersAsTheirGlyphs", "{[}gr{0x81}n {0xC4}{0xB3}{]}", true, "gr\u00fcn \u2500\u2502"},
    {"BlanksUpToAnEndBeyondTheLine", "{[}ab   {]}", true, "ab   "},
};

class ClipboardBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ClipboardBlocks, CopyTheBlockAsUtf8WithLfLineEnds) {
  const BlockCase& c = GetParam();
  TestEditor t(WithKeys({{"<Ctrl-K>j", 204}}));
  MemoryClipboard clipboard;
  // The command reaches the clipboard through this pointer, so it has to be set before the keys
  // are typed.
  t.ed.clipboard = &clipboard;
  t.SetText(c.text);
  // Set on the window after the text, so one notation serves both kinds of line end; the expected
  // copy has LF either way.
  t.Window()->lfLineEnds = c.lfText;
  t.Type("<Ctrl-K>j");
  // Fatal on purpose: the next check indexes the first copy, which must exist.
  ASSERT_EQ(clipboard.copies.size(), 1u);
  EXPECT_EQ(clipboard.copies[0], c.copied);
  // Copying is no edit, so the window must not ask to be saved.
  EXPECT_FALSE(t.Window()->modified);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ClipboardBlocks, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReportCase {
  const char* name;
  ClipboardCopy answer;
  std::string prompt;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name;
}

// Only the answer varies; the block is always "one" and "two" with their line ends, 3 + 1 + 3 + 1
// = 8 bytes in 2 lines. An empty program name means none was tried, so the prompt has no "failed"
// part.
const ReportCase kReports[] = {
    {"ByProgramAndTerminal",
     {"wl-copy", true, true},
     " Copied to the clipboard: 2 lines, 8 bytes, by wl-copy and the terminal"},
    {"ByTerminalAlone",
     {"", false, true},
     " Copied to the clipboard: 2 lines, 8 bytes, by the terminal"},
    {"ProgramFailed",
     {"xclip", false, true},
     " Copied to the clipboard: 2 lines, 8 bytes, by the terminal; xclip failed"},
    {"NothingTook",
     {"xsel", false, false},
     " Not copied to the clipboard: 2 lines, 8 bytes; xsel failed"},
};

class ClipboardReports : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ClipboardReports, ThePromptLineSaysHowMuchAndHow) {
  const ReportCase& c = GetParam();
  TestEditor t(WithKeys({{"<Ctrl-K>j", 204}}));
  MemoryClipboard clipboard;
  clipboard.answer = c.answer;
  t.ed.clipboard = &clipboard;
  t.SetText("{[}one\ntwo\n{]}three");
  t.Type("<Ctrl-K>j");
  // The padding to 80 cells also proves that nothing of an older prompt is left behind the
  // message.
  EXPECT_EQ(t.PromptRow(), c.prompt + std::string(80 - c.prompt.size(), ' '));
}

INSTANTIATE_TEST_SUITE_P(Reports, ClipboardReports, ::testing::ValuesIn(kReports),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Clipboard, WithNoBlockSaysSoAndCopiesNothing) {
  TestEditor t(WithKeys({{"<Ctrl-K>j", 204}}));
  MemoryClipboard clipboard;
  t.ed.clipboard = &clipboard;
  t.SetText("ab{|}c");
  t.Type("<Ctrl-K>j");
  EXPECT_TRUE(t.Waiting());
  // The message is 21 characters long; what follows it on the row is left open.
  EXPECT_EQ(t.PromptRow().substr(0, 21), "  No block is defined");
  EXPECT_TRUE(clipboard.copies.empty());
}

// The bytes FF FE 0A split into the values 63, 63, 56 and 10, hence "//4K"; bytes above 7F must
// count as unsigned for that. For tmux the whole sequence is wrapped once, with the escape inside
// it doubled.
TEST(Clipboard, Osc52CarriesTheBase64AndPassesThroughTmuxAndScreen) {
  EXPECT_EQ(Base64(""), "");
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foo"), "Zm9v");
  EXPECT_EQ(Base64("\xff\xfe\n"), "//4K");
  EXPECT_EQ(Osc52Sequence("a\nb\n", TerminalWrap::None), "\x1b]52;c;YQpiCg==\a");
  EXPECT_EQ(Osc52Sequence("a\nb\n", TerminalWrap::Tmux),
            "\x1bPtmux;\x1b\x1b]52;c;YQpiCg==\a\x1b\\");
  // 150 bytes make 200 Base64 characters; with the 7 characters in front and the closing BEL that
  // is 208, sent to screen in pieces of 76, 76 and 56, each in its own wrapper.
  const std::string screen = Osc52Sequence(std::string(150, 'x'), TerminalWrap::Screen);
  const std::string plain = Osc52Sequence(std::string(150, 'x'), TerminalWrap::None);
  EXPECT_EQ(screen, "\x1bP" + plain.substr(0, 76) + "\x1b\\\x1bP" + plain.substr(76, 76) +
                        "\x1b\\\x1bP" + plain.substr(152) + "\x1b\\");
}

// A folder of stand-ins for the clipboard programs, each writing what it is
// given to a file named after it.
struct StandIns {
  // The script reads its input to the end and stores it beside itself, as "wl-copy.got" for
  // wl-copy. Without the execute bit it could not be run as a program.
  explicit StandIns(const std::vector<std::string>& programs) {
    for (const std::string& program : programs) {
      dir.Put(program, "#!/bin/sh\ncat > '" + (dir / program) + ".got'\n");
      chmod((dir / program).c_str(), 0755);
    }
  }
  ScratchDirectory dir;
};

struct ChoiceCase {
  const char* name;
  ClipboardEnvironment env;
  std::vector<std::string> onPath;
  std::string chosen;  // "" for none
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.name;
}

const ChoiceCase kChoices[] = {
    {"WaylandFirst", {"wayland-0", ":0", "", "", ""}, {"wl-copy", "xclip"}, "wl-copy"},
    {"WaylandWithoutWlCopyTakesX", {"wayland-0", ":0", "", "", ""}, {"xsel"}, "xsel"},
    {"XclipBeforeXsel", {"", ":0", "", "", ""}, {"xsel", "xclip"}, "xclip"},
    {"NoDisplayNoProgram", {"", "", "", "", ""}, {"wl-copy", "xclip", "xsel"}, ""},
    {"WlCopyNeedsWayland", {"", "", "", "", ""}, {"wl-copy"}, ""},
};

class ClipboardChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ClipboardChoice, TakesTheProgramTheEnvironmentOffers) {
  const ChoiceCase& c = GetParam();
  StandIns standIns(c.onPath);
  ClipboardEnvironment env = c.env;
  // The folder that does not exist comes first, so the search has to go on past it.
  env.path = "/nonexistent:" + standIns.dir.path();
  std::vector<std::string> program = ClipboardProgram(env);
  EXPECT_EQ(program.empty() ? "" : program[0], c.chosen.empty() ? "" : standIns.dir / c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Choices, ClipboardChoice, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SystemClipboard, FeedsTheProgramAndWritesTheSequenceToTheTerminal) {
  StandIns standIns({"wl-copy"});
  // The terminal is a file here.
  const int terminal = open((standIns.dir / "terminal").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(terminal, 0);
  // The third value makes the terminal count as tmux, which is why the sequence is expected in the
  // tmux wrapping below.
  SystemClipboard clipboard({"wayland-0", "", "/tmp/tmux-1/default,1,0", "", standIns.dir.path()},
                            terminal);
  const std::string text = "gr\u00fcn\n" + std::string(100000, 'x');  // more than a pipe holds
  ClipboardCopy copy = clipboard.Copy(text);
  EXPECT_EQ(copy.program, "wl-copy");
  EXPECT_TRUE(copy.programTook);
  EXPECT_TRUE(copy.terminal);
  // The file is read as soon as Copy returns, so Copy must have waited until the script had taken
  // all of the text.
  EXPECT_EQ(standIns.dir.Get("wl-copy.got"), text);
  close(terminal);
  EXPECT_EQ(standIns.dir.Get("terminal"), Osc52Sequence(text, TerminalWrap::Tmux));
}

// The script ends without reading its input, so writing to its pipe fails midway. An unhandled
// SIGPIPE would end the test process, so reaching the checks is part of the test. The program is
// still named, since the prompt line reports who failed.
TEST(SystemClipboard, AProgramThatFailsIsReportedAndTheTerminalStillGetsIt) {
  ScratchDirectory dir;
  dir.Put("xclip", "#!/bin/sh\nexit 1\n");
  chmod((dir / "xclip").c_str(), 0755);
  const int terminal = open((dir / "terminal").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(terminal, 0);
  SystemClipboard clipboard({"", ":0", "", "", dir.path()}, terminal);
  ClipboardCopy copy = clipboard.Copy(std::string(200000, 'y'));  // nobody reads it
  EXPECT_EQ(copy.program, "xclip");
  EXPECT_FALSE(copy.programTook);
  EXPECT_TRUE(copy.terminal);
  close(terminal);
}

}  // namespace
}  // namespace pellomar
