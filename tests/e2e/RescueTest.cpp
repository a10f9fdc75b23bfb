// No text is lost when the editor is ended from outside: each signal that
// ends it (sent by another process, or the terminal going away) leaves every
// modified text in a rescue file, the terminal as it was, and a notice for
// the next start. A save beyond the file-size limit fails as a disk-write
// error and the editor goes on.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

// The rescue files once there are count of them (the mark of the rescue and
// the index files left out), sorted.
std::vector<std::string> WaitForRescues(const std::string& directory, std::size_t count) {
  std::vector<std::string> names;
  for (int i = 0; i < 250; ++i) {
    names = Names(directory);
    std::erase_if(names, [](const std::string& name) {
      // The mark, the indexes, and a rescue file still being written
      // (.partial.PID) are not rescues yet.
      return name.starts_with(".") || name.ends_with(".index");
    });
    if (names.size() >= count) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return names;
}

struct SignalCase {
  int signal;
  bool stateHome;  // XDG_STATE_HOME is set (else the default under HOME)
  int second = 0;  // a signal sent right after the first (0: none)
};

std::string CaseName(const SignalCase& c) {
  std::string name = sigabbrev_np(c.signal);
  if (c.second != 0) name += std::string("Then") + sigabbrev_np(c.second);
  return name;
}

void PrintTo(const SignalCase& c, std::ostream* os) {
  *os << CaseName(c);
}

const SignalCase kSignals[] = {
    {SIGHUP, true},   {SIGTERM, false}, {SIGINT, true},          {SIGQUIT, false}, {SIGUSR1, true},
    {SIGUSR2, false}, {SIGALRM, true},  {SIGSEGV, false},        {SIGBUS, true},   {SIGFPE, false},
    {SIGILL, true},   {SIGABRT, false}, {SIGSEGV, true, SIGBUS},
};

struct RescueTest : ::testing::Test {
  RescueTest() {
    Put(work.path + "/a.txt", "alpha\r\nbeta\r\n");
    Put(work.path + "/b.txt", "one\ntwo\n");
  }
  SessionOptions In(bool stateHome) {
    SessionOptions options;
    options.workDir = work.path;
    options.env = {"HOME=" + home.path,
                   stateHome ? "XDG_STATE_HOME=" + home.path + "/state" : "-XDG_STATE_HOME"};
    return options;
  }
  std::string RescueDir(bool stateHome) const {
    return home.path + (stateHome ? "/state/pellomar" : "/.local/state/pellomar");
  }
  // An editor with a.txt (CR LF) and b.txt (LF) open, both modified.
  void ModifyBoth(TmuxSession& s) {
    ASSERT_TRUE(s.WaitForText("alpha")) << s.Dump();
    s.SendText("x");
    s.SendKeys({"C-o", "C-a"});
    s.SendText("b.txt");
    s.SendKeys({"Enter"});
    ASSERT_TRUE(s.WaitForText("one")) << s.Dump();
    s.SendText("y");
    ASSERT_TRUE(s.WaitForText("xalpha")) << s.Dump();
    ASSERT_TRUE(s.WaitForText("yone")) << s.Dump();
  }
  TempDir home, work;
};

class SignalRescue : public RescueTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SignalRescue, LeavesBothTextsTheTerminalAndANoticeForTheNextStart) {
  const SignalCase& c = GetParam();
  const std::string rescue = RescueDir(c.stateHome);
  {
    TmuxSession s({"a.txt"}, In(c.stateHome));
    ModifyBoth(s);
    std::optional<int> pid = s.EditorPid();
    ASSERT_TRUE(pid.has_value());
    ASSERT_EQ(kill(*pid, c.signal), 0);
    if (c.second != 0) {
      ASSERT_EQ(kill(*pid, c.second), 0);
    }
    // Of two signals at once, either may be the one the editor ends by.
    const std::optional<int> status = s.WaitForExit();
    if (c.second == 0 || status != 128 + c.second) {
      EXPECT_EQ(status, 128 + c.signal) << s.Dump();
    }
    EXPECT_EQ(s.TerminalLeftAsFound(), "") << s.Dump();
    EXPECT_TRUE(s.WaitForText("rescued in")) << s.Dump();
  }
  std::vector<std::string> names = WaitForRescues(rescue, 2);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[0].substr(0, 6), "a.txt.");
  EXPECT_EQ(names[1].substr(0, 6), "b.txt.");
  EXPECT_EQ(Contents(rescue + "/" + names[0]), "xalpha\r\nbeta\r\n\x1a");
  EXPECT_EQ(Contents(rescue + "/" + names[1]), "yone\ntwo\n");
  EXPECT_EQ(FileMode(rescue + "/" + names[0]), 0600);
  EXPECT_EQ(FileMode(rescue + "/" + names[1]), 0600);
  EXPECT_EQ(FileMode(rescue), 0700);
  EXPECT_EQ(FileMode(rescue + "/" + names[0] + ".index"), 0600);
  EXPECT_EQ(FileMode(rescue + "/" + names[1] + ".index"), 0600);
  // pellomar --rescued lists both: original name, time, size, rescue file.
  std::vector<std::string> list = {"env", "-u", "XDG_STATE_HOME", "HOME=" + home.path};
  if (c.stateHome) list.push_back("XDG_STATE_HOME=" + home.path + "/state");
  list.insert(list.end(), {EditorBinary(), "--rescued"});
  CommandResult listed = RunCommand(list);
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_NE(listed.out.find(work.path + "/a.txt\t"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("\t15 bytes\t" + rescue + "/" + names[0] + "\n"), std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find(work.path + "/b.txt\t"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("\t9 bytes\t" + rescue + "/" + names[1] + "\n"), std::string::npos)
      << listed.out;
  EXPECT_EQ(Contents(work.path + "/a.txt"), "alpha\r\nbeta\r\n");
  EXPECT_EQ(Contents(work.path + "/b.txt"), "one\ntwo\n");
  EXPECT_EQ(Names(work.path), (std::vector<std::string>{"a.txt", "b.txt"}));

  const std::string shown = c.stateHome ? "~/state/pellomar" : "~/.local/state/pellomar";
  {
    TmuxSession s({"a.txt"}, In(c.stateHome));
    EXPECT_TRUE(
        s.WaitForRowText(2, 1, " 2 rescued texts in " + shown + "; pellomar --rescued lists them"))
        << s.Dump();
    s.SendKeys({"F10"});
    EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  }
  TmuxSession s({"a.txt"}, In(c.stateHome));  // told once
  ASSERT_TRUE(s.WaitForText("alpha")) << s.Dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(s.Row(2), std::string(80, ' ')) << s.Dump();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalRescue, ::testing::ValuesIn(kSignals),
                         [](const auto& info) { return CaseName(info.param); });

TEST_F(RescueTest, ClosingTheTerminalRescuesTheTexts) {
  {
    TmuxSession s({"a.txt"}, In(true));
    ModifyBoth(s);
    s.CloseTerminal();
  }
  std::vector<std::string> names = WaitForRescues(RescueDir(true), 2);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(Contents(RescueDir(true) + "/" + names[0]), "xalpha\r\nbeta\r\n\x1a");
  EXPECT_EQ(Contents(RescueDir(true) + "/" + names[1]), "yone\ntwo\n");
}

// Under a file-size limit the save fails as a disk-write error; the file,
// its backup and the folder are as before, and the editor goes on.
TEST_F(RescueTest, ASaveBeyondTheFileSizeLimitFailsAndTheEditorGoesOn) {
  std::string big;
  for (int i = 0; i < 1022; ++i) big += std::string(62, 'm') + "\r\n";  // 65,408 bytes
  Put(work.path + "/f.txt", big);
  Put(work.path + "/f.BAK", "the old backup\r\n");
  SessionOptions options = In(true);
  options.binary = "prlimit";
  TmuxSession s({"--fsize=65536", EditorBinary(), "f.txt"}, options);
  ASSERT_TRUE(s.WaitForText("mmmm")) << s.Dump();
  s.SendText(std::string(200, 'z'));
  ASSERT_TRUE(s.WaitForText("zzzzzzzz")) << s.Dump();
  s.SendKeys({"F6"});
  ASSERT_TRUE(s.WaitForText(" Disk write error - Press <Esc> to continue")) << s.Dump();
  s.SendKeys({"Escape"});
  ASSERT_TRUE(s.WaitUntil([](const std::vector<std::string>& screen) {
    return screen[1].find("Disk write error") == std::string::npos;
  })) << s.Dump();
  EXPECT_EQ(Contents(work.path + "/f.txt"), big);
  EXPECT_EQ(Contents(work.path + "/f.BAK"), "the old backup\r\n");
  EXPECT_EQ(Names(work.path), (std::vector<std::string>{"a.txt", "b.txt", "f.BAK", "f.txt"}));
  s.SendKeys({"F10"});
  ASSERT_TRUE(s.WaitForText("File modified. Save it? (Y/N)")) << s.Dump();
  s.SendText("n");
  EXPECT_EQ(s.WaitForExit(), 0) << s.Dump();
  EXPECT_EQ(Contents(work.path + "/f.txt"), big);
}

}  // namespace
}  // namespace pellomar::e2e
