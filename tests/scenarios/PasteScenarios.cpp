// Pastes: into the text as a file read into it goes (cut at CR, LF and CR LF,
// every other byte a character, no auto-indent, long lines cut, the pasted
// text the block, the cursor after it); into a prompt its first line; at a
// one-key question nothing.
#include <gtest/gtest.h>

#include <string>

#include "input/Keyboard.h"
#include "support/KeyNotation.h"
#include "support/Scenario.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"

namespace pellomar {
namespace {

struct PasteCase {
  const char* name;
  std::string before;     // text notation
  std::string paste;      // bytes
  std::string after;      // text notation
  bool utf8 = true;       // the paste is UTF-8
  std::string keys = {};  // keys before the paste (key notation)
  std::string then = {};  // keys after it (answering what it asks)
};

class Pastes : public ::testing::TestWithParam<PasteCase> {};

TEST_P(Pastes, GoIntoTheTextAtTheCursor) {
  const PasteCase& c = GetParam();
  TestEditor t;
  t.SetText(c.before);
  t.console.SetPasteIsUtf8(c.utf8);
  if (!c.keys.empty()) t.Type(c.keys);
  t.console.FeedPaste(c.paste);
  t.console.Feed(KeyBytes(c.then));
  t.Settle();
  ExpectText(t, c.after);
  if (c.paste.empty()) return;
  EXPECT_TRUE(t.ed.text.CurrentWindow->modified);
  EXPECT_FALSE(t.ed.text.BlockHidden);
}

const std::string kLong(2000, 'L');
const std::string kFull(998, 'F');

const PasteCase kPastes[] = {
    {"OneLine", "ab{|}cd", "xy", "ab{[}xy{]}{|}cd"},
    {"CrLfLfAndCrEachEndALine", "ab{|}cd", "1\r\n2\n3\r4", "ab{[}1\n2\n3\n4{]}{|}cd"},
    {"ALineEndLastPutsTheRestOnANewLine", "ab{|}cd", "x\r", "ab{[}x\n{]}{|}cd"},
    {"TwoLineEndsInARowMakeAnEmptyLine", "{|}", "a\n\nb", "{[}a\n\nb{]}{|}"},
    {"TabsAndControlCodesAreCharacters", "{|}", "\tx\x1b[1m\x01",
     "{[}{0x09}x{0x1B}[1m{0x01}{]}{|}"},
    // Auto-indent is on: pasted lines keep exactly their own indentation.
    {"NoAutoIndent", "    ind{|}", "a\n  b\n\tc", "    ind{[}a\n  b\n{0x09}c{]}{|}"},
    {"NoIndentForTheRestOfTheLine", "  x{|}y", "1\n", "  x{[}1\n{]}{|}y"},
    {"ALongLineIsCutAt998", "{|}", kLong + "\nz",
     "{[}" + std::string(998, 'L') + "\n" + std::string(998, 'L') + "\nLLLL\nz{]}{|}"},
    {"Utf8BecomesPcCharacters", "{|}", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac",
     "{[}{0x82}t{0x82} ?{]}{|}"},
    {"BytesAsTheyAreWithoutUtf8", "{|}", "\xc3\xa9", "{[}{0xC3}{0xA9}{]}{|}", false},
    {"AnEmptyPasteChangesNothing", "a{|}b", "", "a{|}b"},
    // Text that would end after the last column stays on a line of its own.
    {"EndingAfterTheLastColumn", kFull + "{|}", "x", kFull + "{[}\nx{]}{|}", true, "", "<Esc>"},
    {"EndingInTheLastColumn", kFull.substr(1) + "{|}", "x", kFull.substr(1) + "{[}x{]}{|}"},
    // Blanks alone are a block of their own, and the cursor stays in the text.
    {"BlanksAlone", "{|}0123456789", "   ", "0123{[}   {]}4{|}56789", true,
     "<Right><Right><Right><Right>", "<Right>"},
};

INSTANTIATE_TEST_SUITE_P(Paste, Pastes, ::testing::ValuesIn(kPastes),
                         [](const auto& info) { return std::string(info.param.name); });

// The pasted text is the block: one command deletes it.
TEST(PasteScenario, ThePastedTextIsTheBlock) {
  TestEditor t;
  t.SetText("one {|}two");
  t.console.FeedPaste("a\nb\nc ");
  t.Settle();
  t.Type("<F3>");
  ExpectText(t, "one {|}two");
}

// In overwrite mode a paste is inserted all the same.
TEST(PasteScenario, OverwriteModeInserts) {
  TestEditor t;
  t.SetText("{|}abc");
  t.Type("<Ins>");
  t.console.FeedPaste("xy");
  t.Settle();
  ExpectText(t, "{[}xy{]}{|}abc");
}

// A key sequence begun before the paste ends with it; the keys after the
// paste come after it.
TEST(PasteScenario, KeysKeepTheirPlaceAroundAPaste) {
  TestEditor t;
  t.console.Feed(KeyBytes("a<Ctrl-K>"));
  t.console.FeedPaste("p");
  t.console.Feed("b");
  t.Settle();
  ExpectText(t, "a{[}p{]}b{|}");
  ExpectRow(t, 2, "");
}

// A prompt takes the first line of a paste into its field, in place of the
// default answer, as typed characters.
TEST(PasteScenario, APromptTakesTheFirstLine) {
  ScratchDirectory dir;
  dir.Put("name.txt", "inside\r\n");
  TestEditor t({.workDir = dir.path()});
  t.ed.LastOpenName = dir / "other.txt";
  t.console.FeedPasteWhenWaiting("name.txt\nsecond line");
  t.Type("<Ctrl-O><Ctrl-A><Wait><Enter>");
  ASSERT_FALSE(t.Waiting());
  EXPECT_EQ(t.ed.text.CurrentWindow->fileName, dir / "name.txt");
  ExpectText(t, "{|}inside\n");
  ExpectText(t, "", 1);
}

// A paste is no answer to a one-key question: it is dropped, and the
// question still waits.
TEST(PasteScenario, AQuestionDropsAPaste) {
  TestEditor t;
  t.Type("x");
  t.console.FeedPasteWhenWaiting("y");
  t.Type("<F10><Wait><Wait><Esc>");
  ASSERT_FALSE(t.Waiting());
  EXPECT_FALSE(t.ed.QuitRequested);
  ExpectText(t, "x{|}");
  EXPECT_EQ(t.console.PendingPastes(), 0u);
}

// A pause ends when a paste comes, which is left for the main loop.
TEST(PasteScenario, APauseEndsForAPaste) {
  TestEditor t;
  t.console.FeedPaste("p");
  const uint64_t start = t.console.Millis();
  Pause(t.ed.input, 1500);
  EXPECT_LT(t.console.Millis() - start, 1500u);
  EXPECT_EQ(t.console.PendingPastes(), 1u);
  t.Settle();
  ExpectText(t, "{[}p{]}{|}");
}

}  // namespace
}  // namespace pellomar
