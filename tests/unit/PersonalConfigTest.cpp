// The personal key file and settings file laid over the program's tables.
#include <gtest/gtest.h>

#include "app/KeyList.h"
#include "app/PersonalConfig.h"
#include "app/SettingsFile.h"
#include "files/FileNames.h"
#include "platform/FileServices.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

struct PersonalConfigTest : ::testing::Test {
  PersonalConfigTest() { files.MakeDirectories(config); }

  // An editor with the personal files of config laid over its tables.
  TestEditorSetup Laid() {
    TestEditorSetup setup{.portNewTextEnds = true, .workDir = dir.path(), .recordPrompts = true};
    LayPersonalFiles(files, config, setup.options);
    return setup;
  }

  ScratchDirectory dir;
  PosixFileServices files;
  std::string config = dir / "config/pellomar";
};

TEST_F(PersonalConfigTest, TheKeyFileReplacesTheKeysAndTheSettingsFileChangesWhatItNames) {
  dir.Put(
      config + "/keys",
      "# my keys\nCtrl-O A\t46\topen file\nF1\t200\tkey list\nF10\tclose window\n\nAlt-X\t41\n");
  dir.Put(config + "/settings", "insertDefault=0\r\n# a comment\nnewTextLineEnds=CRLF\n");
  TestEditorSetup setup = Laid();
  EXPECT_EQ(setup.options.startNotice, "");
  EXPECT_EQ(setup.options.keySource, config + "/keys");
  TestEditor t(setup);
  EXPECT_FALSE(t.ed.text.CurrentWindow->insertMode);
  EXPECT_EQ(t.ed.settings.undoLimit, 20);  // not named: the program's
  EXPECT_FALSE(t.ed.port.newTextLf);
  EXPECT_TRUE(t.ed.port.rememberPlaces);
  t.Type("<F9>");  // search is no key any more
  EXPECT_FALSE(t.Waiting());
  t.Type("<F1>");  // the key list, shown until a key closes it
  EXPECT_TRUE(t.Waiting());
  EXPECT_EQ(t.Row(23).substr(0, 10), "  Key list");
  EXPECT_EQ(KeyListText(t.ed).front(), "Keys from " + config + "/keys");
  TestEditor other(Laid());
  other.Type("<Alt-X>");  // close window, as the key file says: the last one ends the editor
  EXPECT_TRUE(other.ed.QuitRequested);
}

TEST_F(PersonalConfigTest, AWrongLineIsNamedAndTheRestApplies) {
  struct Case {
    const char* keys;
    const char* settings;
    const char* notice;  // after the folder
  };
  const Case cases[] = {
      {"F1\t200\nF2\tno such command\nCtrl-O A\t46\n", "",
       "/keys line 2: \"no such command\" is neither"},
      {nullptr, "undoLimit=7\n\ninsertDefault=2\nautoIndentDefault=0\n",
       "/settings line 3: insertDefault: \"2\" is not a number from 0 to 1"},
      {nullptr, "backupNames=APPEND\nnewTextLineEnds=CR\n",
       "/settings line 2: newTextLineEnds: \"CR\" is neither LF nor CRLF"},
      {nullptr, "colour\n", "/settings line 1: \"colour\" is not NAME=VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    files.Erase(config + "/keys");
    if (c.keys != nullptr) dir.Put(config + "/keys", c.keys);
    dir.Put(config + "/settings", c.settings);
    TestEditorSetup setup = Laid();
    EXPECT_EQ(setup.options.startNotice.rfind(" " + config + c.notice, 0), 0u)
        << setup.options.startNotice;
    TestEditor t(setup);
    EXPECT_TRUE(t.Showed(setup.options.startNotice.substr(0, 79)));
    if (c.keys != nullptr) {
      t.Type("<F1>");  // the lines after the wrong one apply
      EXPECT_TRUE(t.Waiting());
      EXPECT_EQ(t.Row(23).substr(0, 10), "  Key list");
    } else if (c.settings[0] == 'u') {
      EXPECT_EQ(t.ed.settings.undoLimit, 7);
      EXPECT_FALSE(t.ed.text.CurrentWindow->autoIndent);
    } else if (c.settings[0] == 'b') {
      EXPECT_TRUE(t.ed.port.backupAppend);
      EXPECT_TRUE(t.ed.port.newTextLf);
    }
  }
}

TEST_F(PersonalConfigTest, WithoutTheFilesTheProgramsTablesStand) {
  TestEditorSetup setup = Laid();
  EXPECT_TRUE(setup.options.keyboardArea.empty());
  EXPECT_TRUE(setup.options.mainArea.empty());
  EXPECT_EQ(setup.options.startNotice, "");
  EXPECT_EQ(setup.options.keySource, "");
  // A key file without a single entry would leave no way out: it is not used.
  dir.Put(config + "/keys", "# nothing yet\n");
  setup = Laid();
  EXPECT_TRUE(setup.options.keySource.empty());
  EXPECT_NE(setup.options.startNotice.find("no key in it"), std::string::npos);
}

}  // namespace
}  // namespace pellomar
