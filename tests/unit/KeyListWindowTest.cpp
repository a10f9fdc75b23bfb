// The key list: code 200 shows a window over the whole window area on a text
// that lists the installed key table, one entry a line, and the function-key
// labels, until a key closes it.
#include <gtest/gtest.h>

#include <ostream>

#include "app/KeyList.h"
#include "support/KeyTableArea.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

TEST(KeyListWindow, ListsEveryEntryWithItsKeysCodeAndName) {
  TestEditor t(WithKeys({{"<F1>", 200}}));
  std::vector<std::string> text = KeyListText(t.ed);
  ASSERT_GE(text.size(), 6u);
  // Where the keys came from, then the entry the test put in front, then the
  // shipped ones in their order.
  EXPECT_EQ(text[0], "Keys of this program's key table");
  EXPECT_EQ(text[1], "");
  EXPECT_EQ(text[2], "F1                      200   key list");
  EXPECT_EQ(text[3], "Left                    0     cursor left");
  EXPECT_EQ(text[text.size() - 2].substr(0, 12), "  F1     F2 ");
  EXPECT_EQ(text.back().substr(41, 4), "Save");
}

// The key list fills the window area, titled as the key list, whatever the
// windows below it; closing it gives back the windows as they were.
struct CloseCase {
  const char* name;
  const char* keys;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
  *os << c.name;
}

const CloseCase kCloses[] = {
    {"Esc", "<Esc>"},
    {"F10", "<F10>"},
    {"F1", "<F1>"},
    {"Enter", "<Enter>"},
    {"Abort", "<Ctrl-U><Wait><Esc>"},
};

class KeyListCloses : public ::testing::TestWithParam<CloseCase> {};

// Two windows on a screen of 50 rows.
TestEditorSetup TwoWindows() {
  return WithKeys({{"<F1>", 200}, {"<Alt-S>", 27}}, {.rows = 50});
}
const char kTwoTexts[] = "abc<Ctrl-O><Ctrl-A>b.txt<Enter>xyz";

TEST(KeyListWindow, FillsTheWindowAreaTitledAsTheKeyList) {
  TestEditor t(TwoWindows());
  t.Type(std::string(kTwoTexts) + "<F1>");
  EXPECT_TRUE(t.Waiting());
  EXPECT_EQ(t.Row(3).substr(0, 32), "Keys of this program's key table");
  EXPECT_EQ(t.Row(5), "F1                      200   key list" + std::string(42, ' '));
  EXPECT_EQ(t.Row(6).substr(0, 40), "Alt-S                   27    split line");
  EXPECT_EQ(t.Row(48).substr(0, 26), "  Key list - Esc closes it");
  EXPECT_EQ(t.ed.text.WindowCount, 2);
}

TEST_P(KeyListCloses, GivingTheWindowsBackAsTheyWere) {
  TestEditor t(TwoWindows());
  t.Type(kTwoTexts);
  ASSERT_EQ(t.ed.text.WindowCount, 2);
  const std::vector<std::string> before = {t.Row(3), t.Row(25), t.Row(26), t.Row(27), t.Row(48)};
  EditWindow* current = t.ed.text.CurrentWindow;
  t.Type(std::string("<F1><Wait>") + GetParam().keys);
  EXPECT_FALSE(t.Waiting());
  EXPECT_EQ(t.ed.text.WindowCount, 2);
  EXPECT_EQ(t.ed.text.CurrentWindow, current);
  EXPECT_EQ(t.Text(), "xyz{|}");
  EXPECT_EQ(t.Text(1), "abc{|}");
  EXPECT_EQ((std::vector<std::string>{t.Row(3), t.Row(25), t.Row(26), t.Row(27), t.Row(48)}),
            before);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyListCloses, ::testing::ValuesIn(kCloses),
                         [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
  const char* name;
  const char* keys;  // after F1
  int line;          // the list's line on the top row, on the status line; 0 for the last
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

const MoveCase kMoves[] = {
    {"PageDown", "<PgDn>", 21},
    {"DownAndUp", "<Down><Wait><Down><Wait><Up>", 2},
    {"BackToTheTop", "<PgDn><Wait><PgDn><Wait><Ctrl-Home>", 1},
    {"DiamondPage", "<Ctrl-C>", 21},
    {"ToTheEnd", "<End>", 0},
};

class KeyListMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(KeyListMoves, WithTheCursorKeysAndThePages) {
  TestEditor t(WithKeys({{"<F1>", 200}}));
  const std::vector<std::string> text = KeyListText(t.ed);
  const int line = GetParam().line > 0 ? GetParam().line : static_cast<int>(text.size());
  t.Type(std::string("<F1><Wait>") + GetParam().keys);
  EXPECT_TRUE(t.Waiting());
  const std::string number = std::to_string(line);
  EXPECT_EQ(t.Row(23).substr(63, 8), "Line " + number + std::string(3 - number.size(), ' '));
  const std::string& shown = text[static_cast<std::size_t>(line - 1)];
  EXPECT_EQ(t.Row(3).substr(0, shown.size()), shown);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyListMoves, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyListWindow, NamesThePersonalKeyFileItsKeysCameFrom) {
  TestEditorSetup setup = WithKeys({{"<F1>", 200}});
  setup.options.keySource = "~/.config/pellomar/keys";
  TestEditor t(setup);
  EXPECT_EQ(KeyListText(t.ed).front(), "Keys from ~/.config/pellomar/keys");
}

}  // namespace
}  // namespace pellomar
