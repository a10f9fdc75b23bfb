// The key notation of the scenario tests: names to key bytes and back.
#include <gtest/gtest.h>

#include "support/KeyNotation.h"

namespace pellomar {
namespace {

// The two bytes of an extended key: Ext(75), the Left key, is 0, 75. The braces list characters,
// so the leading 0 is kept as a byte.
std::string Ext(uint8_t scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

// name becomes part of the test's name, so it must be unique in the table and hold only letters,
// digits or underscores.
struct KeyCase {
  const char* name;
  std::string notation;
  std::string bytes;
};

class KeyNotationCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyNotationCases, GivesTheKeyBytes) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(KeyBytes(c.notation), c.bytes) << c.notation;
}

// Function key codes are not one run: F1 to F10 are 59 to 68, but F11 is 133. The AnyByte string
// needs its length of 4, or it would end at the embedded 0. In LineBreaksAreLayout the raw line
// breaks vanish and only <Enter> gives a 13.
const KeyCase kKeysCases[] = {
    KeyCase{"Literals", "aZ9 ~>", "aZ9 ~>"},
    KeyCase{"HighBytesAreLiteral", "\xe9", "\xe9"},
    KeyCase{"DoubledBracketIsALiteral", "a<<b", "a<b"},
    KeyCase{"ControlLetters", "<Ctrl-K>w<Ctrl-A><Ctrl-Z>", "\x0bw\x01\x1a"},
    KeyCase{"ControlPunctuation", "<Ctrl-[><Ctrl-_>", "\x1b\x1f"},
    KeyCase{"NamesIgnoreCase", "<ctrl-k><ESC><pgdn>", "\x0b\x1b" + Ext(81)},
    KeyCase{"CharacterKeys", "<Backspace><Tab><Enter><Esc><Ctrl-Backspace><Ctrl-Enter>",
            "\x08\x09\x0d\x1b\x7f\x0a"},
    KeyCase{"CursorKeys", "<Left><Right><Up><Down><Home><End><PgUp><PgDn><Ins><Del>",
            Ext(75) + Ext(77) + Ext(72) + Ext(80) + Ext(71) + Ext(79) + Ext(73) + Ext(81) +
                Ext(82) + Ext(83)},
    KeyCase{"ControlCursorKeys",
            "<Ctrl-Left><Ctrl-Right><Ctrl-End><Ctrl-PgDn><Ctrl-Home><Ctrl-PgUp>",
            Ext(115) + Ext(116) + Ext(117) + Ext(118) + Ext(119) + Ext(132)},
    KeyCase{"FunctionKeys", "<F1><F10><F11><F12>", Ext(59) + Ext(68) + Ext(133) + Ext(134)},
    KeyCase{"ShiftedFunctionKeys", "<Shift-F1><Shift-F10><Shift-F12>",
            Ext(84) + Ext(93) + Ext(136)},
    KeyCase{"ControlFunctionKeys", "<Ctrl-F1><Ctrl-F6><Ctrl-F10>", Ext(94) + Ext(99) + Ext(103)},
    KeyCase{"AltFunctionKeys", "<Alt-F1><Alt-F5><Alt-F9><Alt-F10>",
            Ext(104) + Ext(108) + Ext(112) + Ext(113)},
    KeyCase{"AltLetters", "<Alt-Q><Alt-P><Alt-A><Alt-L><Alt-Z><Alt-M><Alt-x>",
            Ext(16) + Ext(25) + Ext(30) + Ext(38) + Ext(44) + Ext(50) + Ext(45)},
    KeyCase{"AltDigits", "<Alt-1><Alt-9><Alt-0>", Ext(120) + Ext(128) + Ext(129)},
    KeyCase{"AnyByte", "<0x1A><0x00><0xff><0x7>", std::string("\x1a\0\xff\x07", 4)},
    KeyCase{"RepeatCount", "<Left*3>x<0x41*2>", Ext(75) + Ext(75) + Ext(75) + "xAA"},
    KeyCase{"LineBreaksAreLayout", "ab\n<Enter>\r\ncd\n", "ab\rcd"},
    KeyCase{"Empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Keys, KeyNotationCases, ::testing::ValuesIn(kKeysCases),
                         [](const auto& info) { return std::string(info.param.name); });

class BadKeyNotation : public ::testing::TestWithParam<const char*> {};

TEST_P(BadKeyNotation, IsATestErrorNamingTheKey) {
  std::string notation = GetParam();
  try {
    KeyBytes(notation);
    // Reached only when KeyBytes returns normally, which is the failure here.
    ADD_FAILURE() << "no error for " << notation;
  } catch (const NotationError& error) {
    // The message must quote the whole notation, so for "a<Left" it includes the a before the
    // bracket.
    EXPECT_NE(std::string(error.what()).find(notation), std::string::npos) << error.what();
  }
}

// Among these are a bracket that is never closed, a lone one that should have been doubled, a
// repeat count of 0 and a value one past a byte.
INSTANTIATE_TEST_SUITE_P(Keys, BadKeyNotation,
                         ::testing::Values("<Ctrl-F13>", "a<Left", "<>", "x < y", "<Alt-!>",
                                           "<Left*0>", "<0x100>", "<Ctrl-1>", "<F0>"));

TEST(KeyNotation, UnknownNameIsQuotedInTheMessage) {
  try {
    KeyBytes("ab<Hyper-K>");
    FAIL();
  } catch (const NotationError& error) {
    // Here the bad key is looked for in its brackets, right after the words "unknown key".
    EXPECT_NE(std::string(error.what()).find("unknown key <Hyper-K>"), std::string::npos)
        << error.what();
  }
}

TEST(KeyNotation, ShowsKeysByTheirNames) {
  // The w after Ctrl-K stays a plain w, as this notation does not fold letters.
  EXPECT_EQ(KeyNotation("a<" + Ext(75) + "\x0bw\r\x1b" + Ext(112) + "\x08\x7f"),
            "a<<<Left><Ctrl-K>w<Enter><Esc><Alt-F9><Backspace><Ctrl-Backspace>");
  // Scan code 200 has no name, so its 0 and 200 are written as two separate bytes, and so is a 0
  // at the end.
  EXPECT_EQ(KeyNotation(Ext(200) + std::string(1, '\0')), "<0x00><0xC8><0x00>");
  EXPECT_EQ(KeyNotation("\xe9"), "<0xE9>");
}

// The pairs include a 0 before every scan code, brackets that need doubling, and the codes 10 and
// 13, which must come out in brackets because raw line breaks are skipped on reading.
TEST(KeyNotation, EveryByteAndKeyPairSurvivesTheRoundTrip) {
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      std::string bytes{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(KeyBytes(KeyNotation(bytes)), bytes) << KeyNotation(bytes);
    }
  }
}

}  // namespace
}  // namespace pellomar
