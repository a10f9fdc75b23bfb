// The prompt line, the line editor, one-key questions and the error box.
#include <gtest/gtest.h>

#include <ostream>

#include "input/Keyboard.h"
#include "input/Messages.h"
#include "input/Prompt.h"
#include "screen/Video.h"
#include "support/TestEditor.h"
#include "support/TextFixture.h"

namespace pellomar {
namespace {

struct PromptFixture : ::testing::Test {
  // This is declared before the two references below because members are initialised in order of
  // declaration and both refer into it.
  TestEditor t{{.options = test::HeapOptions(1 << 20)}};
  TestConsole& console = t.console;
  EditorState& ed = t.ed;
  std::string Row(int row) { return t.Row(row); }
  // The keys are fed before the call, since InputLine reads until the prompt ends. They have to
  // finish it, with Enter or Esc for example; otherwise the console runs out and InputExhausted is
  // thrown.
  std::string Answer(const std::string& keys, const std::string& defaultAnswer) {
    console.Feed(keys);
    // The same string carries the default in and the answer out.
    std::string answer = defaultAnswer;
    InputLine(ed.input, MessageText(MessageCode::OpenPrompt), 66, answer);
    return answer;
  }
};

struct LineCase {
  const char* name;
  // A std::string, because the keys can contain zero bytes, at which a plain C string would end.
  std::string keys;
  std::string defaultAnswer;
  std::string expected;
};

class LineEditorCases : public PromptFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineEditorCases, GivesTheAnswer) {
  const LineCase& c = GetParam();
  EXPECT_EQ(Answer(c.keys, c.defaultAnswer), c.expected);
}

// These keys come as a zero byte and a second code. The length of 2 is needed, as the constructor
// without it would stop at the zero byte and give an empty string.
const std::string kEnd = std::string("\0O", 2);
const std::string kHome = std::string("\0G", 2);
const std::string kLeft = std::string("\0K", 2);
const std::string kDel = std::string("\0S", 2);
const std::string kIns = std::string("\0R", 2);
const std::string kCtrlLeft = std::string("\0s", 2);
const std::string kCtrlEnd = std::string("\0u", 2);

// The table uses the key strings above, so it has to stay below them to be initialised after them.
// "\x10" and "A" are separate literals because a hex escape takes in each hex digit that follows.
// In the Del and Ins cases two steps left from the end of "abc" put the cursor on b, which is then
// deleted or overwritten.
const LineCase kPromptCases[] = {
    LineCase{"FirstCharacterReplacesTheDefault", "B\r", "D.TXT", "B"},
    LineCase{"EndThenTypingAppends", kEnd + "X\r", "D", "DX"},
    LineCase{"CtrlRBringsTheDefaultBack", "abc\x12\r", "D", "D"},
    LineCase{"HomeKeepsTheDefault", kHome + "x\r", "abc", "xabc"},
    LineCase{"EnterAloneKeepsTheDefault", "\r", "abc", "abc"},
    LineCase{"CtrlPEntersAControlCode",
             "\x10"
             "A\r",
             "", "\x01"},
    LineCase{"BackspaceDeletesLeft", "abc\b\r", "", "ab"},
    LineCase{"CtrlBackspaceDeletesLeft", "abc\x7f\r", "", "ab"},
    LineCase{"DelDeletesAtTheCursor", "abc" + kLeft + kLeft + kDel + "\r", "", "ac"},
    LineCase{"InsTogglesOverwrite", "abc" + kLeft + kLeft + kIns + "X\r", "", "aXc"},
    LineCase{"WordLeft", "one two" + kCtrlLeft + "X\r", "", "one Xtwo"},
    LineCase{"CtrlEndDeletesToTheEnd", "abcd" + kLeft + kLeft + kCtrlEnd + "\r", "", "ab"},
    LineCase{"CtrlXClearsTheField",
             "\x18"
             "z\r",
             "abc", "z"},
    LineCase{"EscClearsTheAnswer", "ab\x1b", "x", ""},
};

INSTANTIATE_TEST_SUITE_P(Prompt, LineEditorCases, ::testing::ValuesIn(kPromptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromptFixture, EscAbortsAndALaterPromptDoesNothing) {
  EXPECT_EQ(Answer("ab\x1b", "x"), "");
  EXPECT_TRUE(ed.input.AbortRequested);
  std::string second = "kept";
  // The abort request is still set, so this prompt returns at once with its answer untouched. No
  // keys are fed for it, and reading one would throw.
  InputLine(ed.input, "Q", 20, second);
  EXPECT_EQ(second, "kept");
}

TEST_F(PromptFixture, ALongPromptNarrowsTheField) {
  std::string prompt(75, 'p');
  console.Feed("abcdef\r");
  std::string answer;
  // A width of 66 is asked for, but 75 characters of prompt leave 5 of the 80 columns. The keys d,
  // e and f find no room and are dropped.
  InputLine(ed.input, prompt, 66, answer);
  EXPECT_EQ(answer, "abc");  // width 5 leaves room for 3 characters
}

TEST_F(PromptFixture, TheFieldFollowsThePromptAfterTwoBlanks) {
  console.Feed("ab");
  std::string answer;
  // Without an Enter the keys run out in the middle of the prompt. The exception leaves the row as
  // drawn, whereas a prompt that ends blanks it.
  EXPECT_THROW(InputLine(ed.input, MessageText(MessageCode::ReadFilePrompt), 66, answer),
               InputExhausted);
  EXPECT_EQ(Row(2).substr(0, 15), " Read file:  ab");
  EXPECT_EQ(CellAt(ed.screen, 2, 14).attr, ed.screen.video.Attributes[AttrPrompt]);
}

TEST_F(PromptFixture, ControlCharactersInTheFieldShowAsLetters) {
  console.Feed(
      "\x10"
      "A");
  std::string answer;
  EXPECT_THROW(InputLine(ed.input, "P", 20, answer), InputExhausted);
  // The field starts two columns after the one-character prompt. The stored character is code 1,
  // so its attribute is what tells it from a typed A.
  EXPECT_EQ(CellAt(ed.screen, 2, 3).ch, 'A');
  EXPECT_EQ(CellAt(ed.screen, 2, 3).attr, ed.screen.video.ControlCharAttr);
}

TEST_F(PromptFixture, StuffedKeysAnswerUnseen) {
  // Stuffed keys follow the rule for typed ones: the first character replaces the default "old".
  StuffKeys(ed.input, "name\r");
  std::string answer = "old";
  InputLine(ed.input, MessageText(MessageCode::OpenPrompt), 66, answer);
  EXPECT_EQ(answer, "name");
  EXPECT_EQ(Row(2), std::string(80, ' '));
}

TEST_F(PromptFixture, YesNoIgnoresOtherKeys) {
  // x and q are passed over, and Ctrl-N, code 14, answers no.
  console.Feed("xq\x0e");
  EXPECT_FALSE(AskYesNo(ed.input, MessageText(MessageCode::SaveModifiedQuestion)));
  EXPECT_FALSE(ed.input.AbortRequested);
  console.Feed("zy");
  EXPECT_TRUE(AskYesNo(ed.input, MessageText(MessageCode::SaveModifiedQuestion)));
  console.Feed("\x19");
  EXPECT_TRUE(AskYesNo(ed.input, MessageText(MessageCode::SaveModifiedQuestion)));
  console.Feed("\x1b");
  // Esc gives the same false as a no, so a caller that has to tell them apart must look at
  // AbortRequested. It is tried last because the request stays set.
  EXPECT_FALSE(AskYesNo(ed.input, MessageText(MessageCode::SaveModifiedQuestion)));
  EXPECT_TRUE(ed.input.AbortRequested);
}

struct NumberCase {
  std::string typed;
  int32_t expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << "\"" << c.typed << "\"";
}

class NumberCases : public PromptFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberCases, RelativeToTheDefault) {
  console.Feed(GetParam().typed + "\r");
  EXPECT_EQ(AskNumber(ed.input, MessageText(MessageCode::GoToLinePrompt), 120),
            GetParam().expected);
}

// A sign makes the number relative to the default: 120 + 5 = 125 and 120 - 20 = 100. Without one
// it is absolute, and $ starts a hexadecimal number, so $1F is 31. 100000 does not fit in 16 bits.
const NumberCase kPromptCases_[] = {
    NumberCase{"+5", 125}, NumberCase{"-20", 100},       NumberCase{"7", 7},
    NumberCase{"$1F", 31}, NumberCase{"100000", 100000},
};

INSTANTIATE_TEST_SUITE_P(Prompt, NumberCases, ::testing::ValuesIn(kPromptCases_));

TEST_F(PromptFixture, InvalidIntegerShowsTheBoxAndGivesZero) {
  // The Esc has to be there beforehand, as the box waits for it inside ParseInteger.
  console.Feed("\x1b");
  // The valid start "12" is not used. A result of 0 can also be a real number, so ErrorShown is
  // what marks the failure.
  EXPECT_EQ(ParseInteger(ed.input, "12x"), 0);
  EXPECT_TRUE(ed.input.ErrorShown);
  EXPECT_EQ(Row(2).substr(0, 44), "  Invalid integer - Press <Esc> to continue ");
  EXPECT_EQ(ParseInteger(ed.input, "  -42"), -42);
}

TEST_F(PromptFixture, SettingKeepsItsValueOutsideTheBounds) {
  int value = 20;
  bool empty = false;
  // 40000 is above the upper bound of 32767, so the 20 stays.
  console.Feed("40000\r");
  AskSetting(ed.input, value, MessageCode::UndoLimitPrompt, 0, 32767, empty);
  EXPECT_EQ(value, 20);
  console.Feed("5\r");
  AskSetting(ed.input, value, MessageCode::UndoLimitPrompt, 0, 32767, empty);
  EXPECT_EQ(value, 5);
  // Ctrl-X clears the default out of the field, so Enter gives an empty answer, which is reported
  // through the flag.
  console.Feed("\x18\r");
  AskSetting(ed.input, value, MessageCode::UndoLimitPrompt, 0, 32767, empty);
  EXPECT_TRUE(empty);
}

TEST_F(PromptFixture, ErrorBoxWaitsForEscAndDropsTypedKeys) {
  console.Feed("x\r");
  // This moves the keys from the console into the typeahead buffer, so the box has keys to drop in
  // both places.
  PollKeyboard(ed.input);  // keys typed before the box are in the buffer
  // The box passes over q and closes on Esc; abc is still waiting behind it.
  console.Feed(
      "q\x1b"
      "abc");
  ReportError(ed.input, MessageCode::NotFound);
  EXPECT_TRUE(ed.input.ErrorShown);
  EXPECT_TRUE(ed.input.typeahead.Empty());  // those typed while it showed went too
  EXPECT_EQ(console.PendingKeys(), 0u);
}

TEST_F(PromptFixture, ErrorBoxText) {
  console.Feed("\x1b");
  ReportError(ed.input, MessageCode::NotFound);
  EXPECT_EQ(Row(2).substr(0, 38), "  Not found - Press <Esc> to continue ");
  // A code without a text gives its number instead of failing.
  EXPECT_EQ(MessageText(static_cast<MessageCode>(999)), " Message 999 ");
}

TEST_F(PromptFixture, AbortKeyDuringAPromptShowsTheAbortBox) {
  // Code 21 is the abort key, and 27 is the Esc that closes the box it brings up. The answer comes
  // back empty, not as the default "x".
  console.Feed({'a', 21, 27});
  std::string answer = "x";
  InputLine(ed.input, MessageText(MessageCode::OpenPrompt), 66, answer);
  EXPECT_TRUE(ed.input.AbortRequested);
  EXPECT_EQ(answer, "");
  EXPECT_TRUE(ed.input.ErrorShown);         // the abort box was shown
  EXPECT_EQ(Row(2), std::string(80, ' '));  // and the prompt ended, blanking the line
}

TEST_F(PromptFixture, StuffedKeysAreReadFirstAndCounted) {
  console.Feed("typed");
  PollKeyboard(ed.input);
  // Stuffed keys go in front of what is already in the buffer but keep their own order, so a and b
  // come before t. Reading them brings the count back to 0.
  StuffKeys(ed.input, "ab");
  EXPECT_EQ(ed.input.StuffedKeyCount, 2);
  EXPECT_EQ(NextKey(ed.input), 'a');
  EXPECT_EQ(NextKey(ed.input), 'b');
  EXPECT_EQ(NextKey(ed.input), 't');
  EXPECT_EQ(ed.input.StuffedKeyCount, 0);
}

TEST_F(PromptFixture, PushingIntoAFullBufferReportsOverflow) {
  // 255 keys fill the buffer. One more is refused with an error box, which needs the Esc fed
  // below.
  for (int i = 0; i < 255; ++i) PushKeyFront(ed.input, 'k');
  EXPECT_TRUE(ed.input.typeahead.Full());
  console.Feed("\x1b");
  PushKeyFront(ed.input, 'z');
  EXPECT_TRUE(ed.input.ErrorShown);
  EXPECT_EQ(Row(2).substr(0, 28), "  Typeahead buffer overflow ");
}

// Keys that do not all fit are not stuffed, and not counted.
TEST_F(PromptFixture, StuffedKeysThatDoNotFitAreNotCounted) {
  for (int i = 0; i < 250; ++i) PushKeyFront(ed.input, 'k');
  console.Feed("\x1b");
  StuffKeys(ed.input, "0123456789");
  EXPECT_TRUE(ed.input.ErrorShown);
  EXPECT_EQ(ed.input.StuffedKeyCount, 0);
  EXPECT_EQ(ed.input.typeahead.writeIndex, ed.input.typeahead.readIndex);
}

}  // namespace
}  // namespace pellomar
