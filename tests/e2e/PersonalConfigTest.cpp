// The personal key file and settings file in $XDG_CONFIG_HOME/pellomar, as
// build/pellomar reads them at start-up, and as pellomar-install --user
// writes them.
#include <gtest/gtest.h>

#include "e2e/Tmux.h"

namespace pellomar::e2e {
namespace {

// A configuration folder whose key file binds delete line to Ctrl-Y on top
// of the shipped keys, and whose settings file starts new windows in
// overwrite after a wrong line.
struct PersonalFiles {
  PersonalFiles() {
    CommandResult r = RunCommand({"env", "XDG_CONFIG_HOME=" + config, InstallerBinary(), "--user",
                                  "bind", "delete line", "Ctrl-Y"});
    EXPECT_EQ(r.status, 0) << r.err;
    Put(config + "/pellomar/settings", "undoLimit=lots\ninsertDefault=0\n");
  }
  SessionOptions Options(const std::string& workDir = "") const {
    SessionOptions options;
    options.env = {"XDG_CONFIG_HOME=" + config};
    options.workDir = workDir;
    return options;
  }
  TempDir dir;
  std::string config = dir.path + "/config";
};

TEST(PersonalConfig, TheFilesChangeAKeyAndASettingAndAWrongLineIsNamed) {
  PersonalFiles personal;
  TmuxSession s({}, personal.Options());
  ASSERT_TRUE(s.WaitForText("/config/pellomar/settings line 1: undoLimit: \"lots\"")) << s.Dump();
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("abc");
  s.SendKeys({"Enter"});
  s.SendText("def");
  s.SendKeys({"Home"});
  s.SendText("X");  // overwrite
  s.SendKeys({"Up", "C-y"});
  ASSERT_TRUE(s.WaitForRowText(3, 1, "Xef ")) << s.Dump();
}

TEST(PersonalConfig, NoConfigStartsWithoutThem) {
  PersonalFiles personal;
  TmuxSession s({"--no-config"}, personal.Options());
  ASSERT_TRUE(s.WaitForRowText(23, 3, "NONAME")) << s.Dump();
  s.SendText("abc");
  s.SendKeys({"Home"});
  s.SendText("X");      // insert, as shipped
  s.SendKeys({"C-y"});  // no key
  ASSERT_TRUE(s.WaitForRowText(3, 1, "Xabc ")) << s.Dump();
  EXPECT_EQ(s.Dump().find("settings line"), std::string::npos);
}

TEST(PersonalConfig, ANewFileIsSavedWithLfLineEndsAndTheFullLayoutIsOneCommand) {
  PersonalFiles personal;
  CommandResult r = RunCommand(
      {"env", "XDG_CONFIG_HOME=" + personal.config, InstallerBinary(), "--user", "preset", "full"});
  ASSERT_EQ(r.status, 0) << r.err;
  TempDir work;
  TmuxSession s({"run.sh"}, personal.Options(work.path));
  ASSERT_TRUE(s.WaitForText("run.sh")) << s.Dump();
  s.SendText("echo hi");
  s.SendKeys({"C-k", "s"});  // save, in the full layout
  EXPECT_TRUE(WaitForContents(work.path + "/run.sh", "echo hi\n")) << s.Dump();
  s.SendKeys({"F1"});  // the key list says where its keys came from
  ASSERT_TRUE(s.WaitForText("Keys from " + personal.config + "/pellomar/keys")) << s.Dump();
}

}  // namespace
}  // namespace pellomar::e2e
