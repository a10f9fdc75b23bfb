// How the editor ends, and how it refuses to start.
#include <signal.h>

#include <gtest/gtest.h>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

// Checks the exit status and the state of the terminal after a normal end, a refused start and a
// fatal signal. Most tests run the editor in a TmuxSession and then compare the terminal with how
// it was before; those that need no terminal go through RunCommand. Where keys or a signal follow,
// the test first waits for NONAME on the screen, so the editor is already running full screen when
// they arrive. An empty string from TerminalLeftAsFound means no difference was found.
void ExpectTerminalRestored(TmuxSession& s) {
  EXPECT_EQ(s.TerminalLeftAsFound(), "") << s.Dump();
}

TEST(Exit, F10EndsWithStatusZeroAndTheTerminalAsItWas) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendKeys({"F10"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  ExpectTerminalRestored(s);
}

TEST(Exit, VersionAndHelpNeedNoTerminal) {
  CommandResult version = RunCommand({EditorBinary(), "--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, " Tavrino Version 4.00A\n");
  EXPECT_EQ(version.err, "");
  CommandResult help = RunCommand({EditorBinary(), "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: pellomar"), std::string::npos) << help.out;
  EXPECT_EQ(help.err, "");
}

TEST(Exit, VersionInATerminalLeavesItUntouched) {
  TmuxSession s({"--version"});
  EXPECT_EQ(s.WaitForExit(), 0);
  ASSERT_TRUE(s.WaitForText("== after ==")) << s.Dump();
  // The screen is copied only once "== after ==" shows, when the program's output is complete.
  // Index 1 is the second row, and 22 is the length of the version text.
  std::vector<std::string> screen = s.Screen();
  EXPECT_EQ(screen[1].substr(0, 22), " Tavrino Version 4.00A") << s.Dump();
  EXPECT_EQ(s.SettingsAfter(), s.SettingsBefore());
}

TEST(Exit, NarrowTerminalIsRefused) {
  // One column short of 80 with rows to spare, so only the width can be the reason.
  TmuxSession s({}, SessionOptions().Size(79, 25));
  EXPECT_EQ(s.WaitForExit(), 1) << s.Dump();
  ASSERT_TRUE(s.WaitForText("== after ==")) << s.Dump();
  std::vector<std::string> screen = s.Screen();
  // "== before ==" still on the first row shows that the refusal came without clearing the screen.
  EXPECT_EQ(screen[0].substr(0, 12), "== before ==");
  EXPECT_EQ(screen[1].substr(0, 9), "pellomar:") << s.Dump();
  EXPECT_TRUE(s.WaitForText("80 c")) << s.Dump();
  EXPECT_EQ(s.SettingsAfter(), s.SettingsBefore());
}

TEST(Exit, LowTerminalIsRefused) {
  TmuxSession s({}, SessionOptions().Size(80, 11));
  EXPECT_EQ(s.WaitForExit(), 1) << s.Dump();
  EXPECT_TRUE(s.WaitForText("12 rows")) << s.Dump();
  EXPECT_EQ(s.SettingsAfter(), s.SettingsBefore());
}

TEST(Exit, SmallestTerminalIsAccepted) {
  TmuxSession s({}, SessionOptions().Size(80, 12));
  // NONAME stands on row 10 of 12 here, not on row 23: the row follows the terminal's height.
  ASSERT_TRUE(s.WaitForRowText(10, 3, "NONAME")) << s.Dump();
  s.SendKeys({"F10"});
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
}

TEST(Exit, UnknownTerminalTypeIsRefused) {
  TmuxSession s({}, SessionOptions().Term("no-such-terminal"));
  EXPECT_EQ(s.WaitForExit(), 1) << s.Dump();
  EXPECT_TRUE(s.WaitForText("no-such-terminal")) << s.Dump();
  EXPECT_EQ(s.SettingsAfter(), s.SettingsBefore());
}

TEST(Exit, TerminalThatCannotPlaceTheCursorIsRefused) {
  TmuxSession s({}, SessionOptions().Term("dumb"));
  EXPECT_EQ(s.WaitForExit(), 1) << s.Dump();
  EXPECT_TRUE(s.WaitForText("\"dumb\" cannot place the cursor")) << s.Dump();
  std::vector<std::string> screen = s.Screen();
  EXPECT_EQ(screen[0].substr(0, 12), "== before ==") << s.Dump();
  EXPECT_EQ(s.SettingsAfter(), s.SettingsBefore());
}

TEST(Exit, NoTerminalIsRefused) {
  CommandResult result = RunCommand({EditorBinary()});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("terminal"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

class FatalSignal : public ::testing::TestWithParam<int> {};

TEST_P(FatalSignal, RestoresTheTerminal) {
  TmuxSession s({});
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  std::optional<int> pid = s.EditorPid();
  ASSERT_TRUE(pid.has_value());
  ASSERT_EQ(kill(*pid, GetParam()), 0);
  // A status of 128 plus the signal number is the shell's convention for death by signal: SIGTERM,
  // 15, gives 143.
  EXPECT_EQ(s.WaitForExit(), 128 + GetParam()) << s.Dump();
  ExpectTerminalRestored(s);
}

// The names come out as TERM, HUP and so on. A value added here must be a real signal, since
// sigabbrev_np returns null for others.
INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGSEGV, SIGABRT, SIGINT, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace
}  // namespace pellomar::e2e
