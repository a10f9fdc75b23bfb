// Keys reaching commands through the key table: folding, prefixes, pending
// sequences, text keys and the abort key the table chooses.
#include "support/Scenario.h"
#include "support/TestKeyTables.h"

namespace pellomar {
namespace {

const std::string kNoBlockBox = "  No block is defined - Press <Esc> to continue";
const std::string kAbortBox = "  Command aborted - Press <Esc> to continue";

// Esc as the abort key: the first binding of the abort code.
TestEditorSetup EscAborts() {
  return {.options = KeyTableOptions(KeyTableWithFirst({{{27}, 192}}))};
}

std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += (i > 1 ? "\n" : "") + std::string("l") + std::to_string(i);
  return text;
}

void WindowCountIs(TestEditor& t, int n) {
  EXPECT_EQ(t.ed.text.WindowCount, n);
}

const ScenarioCase kKeyTable[] = {
    // The second key of a sequence is folded: w, W and Ctrl-W are one key,
    // and all three write the block (here refused: there is none).
    {.name = "CtrlKLowerWReachesBlockWrite",
     .before = "{|}",
     .keys = "<Ctrl-K>w",
     .prompt = kNoBlockBox},
    {.name = "CtrlKUpperWReachesBlockWrite",
     .before = "{|}",
     .keys = "<Ctrl-K>W",
     .prompt = kNoBlockBox},
    {.name = "CtrlKCtrlWReachesBlockWrite",
     .before = "{|}",
     .keys = "<Ctrl-K><Ctrl-W>",
     .prompt = kNoBlockBox},
    {
        .name = "CtrlKOtherLetterReachesNothing",
        .before = "ab{|}",
        .keys = "<Ctrl-K>q",
        .after = "ab{|}",
        .prompt = "",
    },
    // A folded first key is not the same key: Ctrl-W alone is no prefix.
    {
        .name = "FirstKeyIsNotFolded",
        .before = "ab{|}",
        .keys = "kw",
        .after = "abkw{|}",
        .prompt = "",
    },

    // Ctrl-Q is a whole entry, so Ctrl-Q Ctrl-Y never deletes to the end of
    // the line: the literal command takes Ctrl-Y as a character.
    {.name = "CtrlQCtrlYInsertsTheByte",
     .before = "ab{|}cd",
     .keys = "<Ctrl-Q><Ctrl-Y>",
     .after = "ab{0x19}{|}cd",
     .prompt = ""},
    {.name = "CtrlQInsertsACommandKeyAsText",
     .before = "{|}",
     .keys = "<Ctrl-Q><Enter><Ctrl-Q><Esc>",
     .after = "{0x0D}{0x1B}{|}"},
    // Ctrl-PgDn scrolls one line; the end-of-text entry with the same keys
    // comes later and is never reached.
    {.name = "CtrlPgDnScrollsDown",
     .before = "{|}" + Lines(30),
     .keys = "<Ctrl-PgDn>",
     .after = "l1\n{|}l2\n" + Lines(30).substr(6)},

    // A pending sequence shows on the prompt line and waits for its next key.
    {.name = "CtrlOAloneShowsItself",
     .before = "ab{|}",
     .keys = "<Ctrl-O>",
     .after = "ab{|}",
     .prompt = "^O"},
    {.name = "CtrlKAloneShowsItself", .before = "ab{|}", .keys = "<Ctrl-K>", .prompt = "^K"},
    {.name = "LoneZeroShowsPlus",
     .before = "ab{|}",
     .keys = "<0x00>",
     .after = "ab{|}",
     .prompt = "+"},
    {.name = "CtrlOCtrlAOpens",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>",
     .prompt = " Pathname of file:"},
    {.name = "CtrlOLowerAOpens",
     .before = "{|}",
     .keys = "<Ctrl-O>a",
     .prompt = " Pathname of file:"},
    {.name = "CtrlOXClearsThePromptLine",
     .before = "ab{|}",
     .keys = "<Ctrl-O>X",
     .after = "ab{|}",
     .prompt = ""},
    // A printable key in a pending sequence is a key of the sequence, not
    // text: Ctrl-K x matches nothing and both keys are gone.
    {.name = "PrintableKeyInASequenceIsNotText",
     .before = "ab{|}",
     .keys = "<Ctrl-K>xy",
     .after = "aby{|}",
     .prompt = ""},
    {.name = "UnboundKeyIsDropped",
     .before = "ab{|}",
     .keys = "<F1><Alt-X>c",
     .after = "abc{|}",
     .prompt = ""},

    // Every byte from 32 up but 127 is text.
    {.name = "UpperHalfIsText",
     .before = "{|}",
     .keys = "<0x80><0xE9><0xFF> ~",
     .after = "{0x80}{0xE9}{0xFF} ~{|}"},
    {.name = "CtrlBackspaceIsACommand",
     .before = "abc{|}",
     .keys = "<Ctrl-Backspace>",
     .after = "ab{|}"},

    // The shipped abort key: aborts a prompt, is a plain key elsewhere.
    {.name = "CtrlUAbortsAPrompt",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>ab<Wait><Ctrl-U>",
     .prompt = kAbortBox},
    {.name = "AbortBoxEndsWithEscAndThePromptWithIt",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>ab<Wait><Ctrl-U><Wait><Ctrl-U>x<Esc>",
     .after = "{|}",
     .prompt = "",
     .check =
         [](TestEditor& t) {
           EXPECT_FALSE(t.Waiting());
           WindowCountIs(t, 1);
         }},
    // Typed ahead of the prompt, the abort key is a key of the answer, which
    // ignores it.
    {.name = "CtrlUTypedAheadOfAPromptIsAKey",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>ab<Ctrl-U>c",
     .prompt = " Pathname of file:  abc"},
    {.name = "CtrlUAtTheEditingLevelDoesNothing",
     .before = "ab{|}",
     .keys = "<Ctrl-U>c",
     .after = "abc{|}",
     .prompt = ""},
    {.name = "EscInAPromptAbortsWithoutABox",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>ab<Esc>",
     .after = "{|}",
     .prompt = "",
     .check = [](TestEditor& t) { WindowCountIs(t, 1); }},
    // A table binding Esc to the abort code makes Esc the abort key.
    {.name = "EscFromTheTableAbortsAPrompt",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>ab<Wait><Esc>",
     .prompt = kAbortBox,
     .setup = EscAborts()},
    {.name = "EscFromTheTableClosesItsOwnBox",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>ab<Wait><Esc><Wait><Esc>",
     .after = "{|}",
     .prompt = "",
     .setup = EscAborts(),
     .check =
         [](TestEditor& t) {
           EXPECT_FALSE(t.Waiting());
           WindowCountIs(t, 1);
         }},
    {.name = "EscFromTheTableAtTheEditingLevel",
     .before = "ab{|}",
     .keys = "<Esc>c",
     .after = "abc{|}",
     .prompt = "",
     .setup = EscAborts()},
    {.name = "CtrlUIsNoLongerTheAbortKey",
     .before = "{|}",
     .keys = "<Ctrl-O><Ctrl-A>a<Wait><Ctrl-U>",
     .prompt = " Pathname of file:  a",
     .setup = EscAborts()},
};

INSTANTIATE_TEST_SUITE_P(KeyTable, ScenarioTest, ::testing::ValuesIn(kKeyTable), ScenarioName);

// A sequence waits for its next key across separate keystrokes, and that key
// is taken as part of it even when it is printable.
TEST(KeyTableScenario, PendingSequenceWaitsForItsNextKey) {
  TestEditor t;
  t.SetText("ab{|}");
  t.Type("<Ctrl-O>");
  EXPECT_FALSE(t.Waiting());
  ExpectRow(t, 2, "^O");
  EXPECT_EQ(t.ed.KeySequenceLength, 1);
  t.Type("a");
  ExpectRow(t, 2, " Pathname of file:");
  EXPECT_TRUE(t.Waiting());
  ExpectText(t, "ab{|}", 1);
}

// The keys of a sequence typed together show nothing in between.
TEST(KeyTableScenario, KeysWaitingShowNoPendingSequence) {
  TestEditor t;
  t.SetText("ab{|}");
  t.ed.screen.PromptText.fill('#');
  t.Type("<Ctrl-O>X");
  ExpectRow(t, 2, "");
  EXPECT_EQ(t.ed.KeySequenceLength, 0);
}

}  // namespace
}  // namespace pellomar
