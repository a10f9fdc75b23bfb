// The key decoder: terminal byte sequences and the PC keys they give.
#include "platform/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pellomar {
namespace {

using namespace std::string_literals;

using Keys = std::vector<uint8_t>;

// A key without a character is read as two bytes, 0 and then its scan code, so one such key takes
// two ReadKey calls.
Keys Ext(uint8_t scanCode) {
  return {0, scanCode};
}
// Inside a macro such as EXPECT_EQ the commas of a bare braced list would split the arguments; the
// parentheses of this call keep the list together.
Keys Bytes(std::initializer_list<uint8_t> b) {
  return b;
}

// Reads until HasKey says no. It does not take pastes, so it stops in front of one that is
// waiting, even if keys follow it.
Keys Drain(KeyDecoder& decoder) {
  Keys keys;
  while (decoder.HasKey()) keys.push_back(decoder.ReadKey());
  return keys;
}

// The bytes arrive together at time 0; the decoder then sees a long quiet.
Keys Decode(const std::string& bytes) {
  KeyDecoder decoder;
  // UTF-8 decoding is off unless it is asked for, and the table has cases that need it.
  decoder.SetUtf8Input(true);
  decoder.Feed(bytes, 0);
  // The quiet gap settles what is still open: a lone Esc comes out as a key, and a sequence that
  // was cut off is dropped.
  decoder.Tick(1000);
  return Drain(decoder);
}

struct SequenceCase {
  const char* name;
  // A std::string and not a char pointer, so that a case can hold a NUL byte.
  std::string bytes;
  Keys keys;
};

// Each row of the table runs as a test of its own, with a new decoder from Decode().
class SequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceTest, GivesKey) {
  const SequenceCase& c = GetParam();
  EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
}

// Sequences are ESC [ or ESC O, optional numbers, and a final character. In "\x1b[1;5D" the D is
// Left and the 5 is Ctrl, which gives 0, 115. An Esc in front of a sequence turns the key into its
// Alt form where there is one: F5 is 63, with Esc 108. Where there is none, Esc is given as a key
// of its own. Some literals are split, as in "\x1b" "a", because a hexadecimal escape would
// otherwise swallow the a as another digit.
const SequenceCase kSequences[] = {
    // Plain bytes.
    {"letter", "a", Bytes({'a'})},
    {"CtrlC", "\x03", Bytes({3})},
    {"CtrlS_CtrlQ_CtrlZ", "\x13\x11\x1a", Bytes({19, 17, 26})},
    {"Enter", "\r", Bytes({13})},
    {"Tab", "\t", Bytes({9})},
    {"DEL_is_Backspace", "\x7f", Bytes({8})},
    {"CtrlH_is_CtrlBackspace", "\x08", Bytes({127})},
    {"NUL_is_CtrlAt", std::string(1, '\0'), Ext(3)},
    // xterm, normal cursor mode (CSI) and application mode (SS3).
    {"CSI_A_Up", "\x1b[A", Ext(72)},
    {"CSI_B_Down", "\x1b[B", Ext(80)},
    {"CSI_C_Right", "\x1b[C", Ext(77)},
    {"CSI_D_Left", "\x1b[D", Ext(75)},
    {"CSI_H_Home", "\x1b[H", Ext(71)},
    {"CSI_F_End", "\x1b[F", Ext(79)},
    {"SS3_A_Up", "\x1bOA", Ext(72)},
    {"SS3_D_Left", "\x1bOD", Ext(75)},
    {"SS3_H_Home", "\x1bOH", Ext(71)},
    {"SS3_F_End", "\x1bOF", Ext(79)},
    {"SS3_P_F1", "\x1bOP", Ext(59)},
    {"SS3_Q_F2", "\x1bOQ", Ext(60)},
    {"SS3_R_F3", "\x1bOR", Ext(61)},
    {"SS3_S_F4", "\x1bOS", Ext(62)},
    {"CSI15_F5", "\x1b[15~", Ext(63)},
    {"CSI17_F6", "\x1b[17~", Ext(64)},
    {"CSI18_F7", "\x1b[18~", Ext(65)},
    {"CSI19_F8", "\x1b[19~", Ext(66)},
    {"CSI20_F9", "\x1b[20~", Ext(67)},
    {"CSI21_F10", "\x1b[21~", Ext(68)},
    {"CSI23_F11", "\x1b[23~", Ext(133)},
    {"CSI24_F12", "\x1b[24~", Ext(134)},
    {"CSI2_Ins", "\x1b[2~", Ext(82)},
    {"CSI3_Del", "\x1b[3~", Ext(83)},
    {"CSI5_PgUp", "\x1b[5~", Ext(73)},
    {"CSI6_PgDn", "\x1b[6~", Ext(81)},
    // xterm modifiers: ;2 Shift, ;3 Alt, ;5 Ctrl.
    {"CtrlLeft", "\x1b[1;5D", Ext(115)},
    {"CtrlRight", "\x1b[1;5C", Ext(116)},
    {"CtrlHome", "\x1b[1;5H", Ext(119)},
    {"CtrlEnd", "\x1b[1;5F", Ext(117)},
    {"CtrlPgUp", "\x1b[5;5~", Ext(132)},
    {"CtrlPgDn", "\x1b[6;5~", Ext(118)},
    {"ShiftUp_is_Up", "\x1b[1;2A", Ext(72)},
    {"AltLeft", "\x1b[1;3D", Ext(155)},
    {"ShiftF1", "\x1b[1;2P", Ext(84)},
    {"CtrlF1", "\x1b[1;5P", Ext(94)},
    {"AltF1", "\x1b[1;3P", Ext(104)},
    {"ShiftF4", "\x1b[1;2S", Ext(87)},
    {"ShiftF5", "\x1b[15;2~", Ext(88)},
    {"CtrlF6", "\x1b[17;5~", Ext(99)},
    {"AltF5", "\x1b[15;3~", Ext(108)},
    {"AltF6", "\x1b[17;3~", Ext(109)},
    {"AltF9", "\x1b[20;3~", Ext(112)},
    {"AltF10", "\x1b[21;3~", Ext(113)},
    {"ShiftF10", "\x1b[21;2~", Ext(93)},
    {"CtrlF10", "\x1b[21;5~", Ext(103)},
    {"SS3_modified_F1", "\x1bO5P", Ext(94)},
    {"ShiftTab", "\x1b[Z", Ext(15)},
    // tmux and screen.
    {"tmux_Home", "\x1b[1~", Ext(71)},
    {"tmux_End", "\x1b[4~", Ext(79)},
    // rxvt.
    {"rxvt_F1", "\x1b[11~", Ext(59)},
    {"rxvt_F2", "\x1b[12~", Ext(60)},
    {"rxvt_F3", "\x1b[13~", Ext(61)},
    {"rxvt_F4", "\x1b[14~", Ext(62)},
    {"rxvt_Home", "\x1b[7~", Ext(71)},
    {"rxvt_End", "\x1b[8~", Ext(79)},
    {"rxvt_CtrlHome", "\x1b[7^", Ext(119)},
    {"rxvt_CtrlEnd", "\x1b[8^", Ext(117)},
    {"rxvt_CtrlPgUp", "\x1b[5^", Ext(132)},
    {"rxvt_CtrlF1", "\x1b[11^", Ext(94)},
    {"rxvt_ShiftF3", "\x1b[25~", Ext(86)},
    {"rxvt_ShiftF10", "\x1b[34~", Ext(93)},
    {"rxvt_ShiftIns", "\x1b[2$", Ext(82)},
    {"rxvt_ShiftUp", "\x1b[a", Ext(72)},
    {"rxvt_ShiftLeft", "\x1b[d", Ext(75)},
    {"rxvt_CtrlLeft", "\x1bOd", Ext(115)},
    {"rxvt_CtrlRight", "\x1bOc", Ext(116)},
    // Linux console.
    {"linux_F1", "\x1b[[A", Ext(59)},
    {"linux_F3", "\x1b[[C", Ext(61)},
    {"linux_F5", "\x1b[[E", Ext(63)},
    // Keypad in application mode.
    {"keypad_Enter", "\x1bOM", Bytes({13})},
    {"keypad_7", "\x1bOw", Bytes({'7'})},
    {"keypad_minus", "\x1bOm", Bytes({'-'})},
    // Alt with a letter or digit.
    {"AltX", "\x1bx", Ext(45)},
    {"AltX_upper", "\x1bX", Ext(45)},
    {"AltQ", "\x1bq", Ext(16)},
    {"AltP", "\x1bp", Ext(25)},
    {"AltA",
     "\x1b"
     "a",
     Ext(30)},
    {"AltL", "\x1bl", Ext(38)},
    {"AltZ", "\x1bz", Ext(44)},
    {"AltM", "\x1bm", Ext(50)},
    {"Alt1",
     "\x1b"
     "1",
     Ext(120)},
    {"Alt9",
     "\x1b"
     "9",
     Ext(128)},
    {"Alt0",
     "\x1b"
     "0",
     Ext(129)},
    {"AltO_alone", "\x1bO", Ext(24)},
    {"AltO_then_control", "\x1bO\x03", Keys{0, 24, 3}},
    {"AltMinus", "\x1b-", Ext(130)},
    // Alt with a key's sequence: Esc before it (rxvt, xterm's Meta sends Esc).
    {"Alt_CSI15_F5", "\x1b\x1b[15~", Ext(108)},
    {"Alt_SS3_P_F1", "\x1b\x1bOP", Ext(104)},
    {"Alt_CSI21_F10", "\x1b\x1b[21~", Ext(113)},
    {"Alt_CSI23_F11", "\x1b\x1b[23~", Ext(139)},
    {"Alt_CSI24_F12", "\x1b\x1b[24~", Ext(140)},
    {"Alt_linux_F1", "\x1b\x1b[[A", Ext(104)},
    {"Alt_ShiftF5_is_AltF5", "\x1b\x1b[15;2~", Ext(108)},
    {"Alt_rxvt_ShiftF3_is_AltF3", "\x1b\x1b[25~", Ext(106)},
    {"Alt_CtrlF5_stays_CtrlF5", "\x1b\x1b[15;5~", Ext(98)},
    {"Alt_CSI_A_Up", "\x1b\x1b[A", Ext(152)},
    {"Alt_SS3_B_Down", "\x1b\x1bOB", Ext(160)},
    {"Alt_CSI_D_Left", "\x1b\x1b[D", Ext(155)},
    {"Alt_CSI_C_Right", "\x1b\x1b[C", Ext(157)},
    {"Alt_CSI1_Home", "\x1b\x1b[1~", Ext(151)},
    {"Alt_CSI_F_End", "\x1b\x1b[F", Ext(159)},
    {"Alt_CSI5_PgUp", "\x1b\x1b[5~", Ext(153)},
    {"Alt_CSI6_PgDn", "\x1b\x1b[6~", Ext(161)},
    {"Alt_CSI2_Ins", "\x1b\x1b[2~", Ext(162)},
    {"Alt_CSI3_Del", "\x1b\x1b[3~", Ext(163)},
    {"Alt_already_Alt", "\x1b\x1b[1;3D", Ext(155)},
    {"Alt_CtrlUp_stays_CtrlUp", "\x1b\x1b[1;5A", Ext(141)},
    {"Alt_rxvt_CtrlLeft_stays", "\x1b\x1bOd", Ext(115)},
    // Keys with no Alt form on the PC: Esc, then the key.
    {"Alt_ShiftTab", "\x1b\x1b[Z", Keys{27, 0, 15}},
    {"Alt_keypad_Enter", "\x1b\x1bOM", Keys{27, 13}},
    {"Alt_keypad_7", "\x1b\x1bOw", Keys{27, '7'}},
    {"Esc_then_AltX", "\x1b\x1bx", Keys{27, 0, 45}},
    {"Esc_then_AltO", "\x1b\x1bO", Keys{27, 0, 24}},
    {"Esc_Esc_then_AltUp", "\x1b\x1b\x1b[A", Keys{27, 0, 152}},
    {"Alt_unknown_dropped_whole", "\x1b\x1b[99~", Keys{}},
    {"Alt_cut_off_dropped_whole", "\x1b\x1b[1;5", Keys{}},
    // ESC [ going no further is Esc, then "[".
    {"CSI_alone", "\x1b[", Bytes({27, '['})},
    {"CSI_alone_then_control", "\x1b[\x03", Bytes({27, '[', 3})},
    {"CSI_alone_then_Esc_x", "\x1b[\x1bx", Keys{27, '[', 0, 45}},
    {"Esc_then_CSI_alone", "\x1b\x1b[", Bytes({27, 27, '['})},
    // Unknown sequences are dropped whole, never typed.
    {"unknown_tilde", "\x1b[99~", Keys{}},
    {"unknown_final", "\x1b[1;5x", Keys{}},
    {"private_parameters", "\x1b[?1;2c", Keys{}},
    {"mouse_report", "\x1b[<0;12;5M", Keys{}},
    {"focus_in", "\x1b[I", Keys{}},
    {"unknown_then_text", "\x1b[202~ab", Bytes({'a', 'b'})},
    {"paste_end_alone", "\x1b[201~ab", Bytes({'a', 'b'})},
    {"overlong", "\x1b[" + std::string(100, '1') + "~z", Bytes({'z'})},
    {"cut_off_sequence", "\x1b[1;5", Keys{}},
    // A control byte ends an unfinished sequence and counts as typed.
    {"control_inside", "\x1b[1\x03", Bytes({3})},
    {"esc_inside_restarts", "\x1b[1\x1b[A", Ext(72)},
    // Esc with something other than a letter or digit.
    {"lone_Esc", "\x1b", Bytes({27})},
    {"Esc_Esc", "\x1b\x1b", Bytes({27, 27})},
    {"Esc_then_control", "\x1b\x0f", Bytes({27, 15})},
    {"Esc_then_Enter", "\x1b\r", Bytes({27, 13})},
    {"Esc_then_Tab", "\x1b\t", Bytes({27, 9})},
    {"Esc_then_DEL", "\x1b\x7f", Bytes({27, 8})},
    {"Esc_then_punctuation", "\x1b/", Bytes({27, '/'})},
    {"Esc_Esc_then_punctuation", "\x1b\x1b/", Bytes({27, 27, '/'})},
    {"Esc_then_utf8", "\x1b\xc3\xa9", Bytes({27, 0x82})},
    // Sequences in a row.
    {"several", "\x1b[A\x1bOBx\x1b[3~", Keys{0, 72, 0, 80, 'x', 0, 83}},
    // UTF-8 input becomes the PC character with that glyph.
    {"utf8_e_acute", "\xc3\xa9", Bytes({0x82})},
    {"utf8_box", "\xe2\x94\x80", Bytes({0xC4})},
    {"utf8_unknown_is_no_pc_character", "\xe2\x82\xac", Keys{0, 255}},
    {"utf8_control_glyph_is_no_pc_character", "\xe2\x86\x91", Keys{0, 255}},
    {"utf8_broken",
     "\xc3"
     "a",
     Bytes({'a'})},
};

// The name column becomes the test name, so names must be unique and may hold letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(Table, SequenceTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoderTimeout, LoneEscWaitsForTheQuietGap) {
  // The argument is the quiet gap in milliseconds, given here so that the times below do not
  // depend on the default.
  KeyDecoder decoder(25);
  decoder.Feed(27, 100);
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_TRUE(decoder.Pending());
  // The byte came at 100 and the gap is 25, so the wait ends at 125. A caller can sleep until then
  // and call Tick.
  EXPECT_EQ(decoder.Deadline(), 125u);
  decoder.Tick(124);
  EXPECT_FALSE(decoder.HasKey());
  // The deadline itself counts as passed: 124 is too early and 125 gives the key.
  decoder.Tick(125);
  EXPECT_EQ(Drain(decoder), Bytes({27}));
  EXPECT_FALSE(decoder.Pending());
}

TEST(KeyDecoderTimeout, SequenceBytesWithinTheGapFormOneKey) {
  KeyDecoder decoder(25);
  decoder.Feed(27, 100);
  decoder.Feed('[', 110);
  // The gap is measured from the last byte, not from the Esc. "[" at 110 moves the deadline to
  // 135, so this Tick must not end the sequence and A at 134 still completes it, 34 ms after the
  // Esc.
  decoder.Tick(130);  // 20 ms after the last byte
  decoder.Feed('A', 134);
  EXPECT_EQ(Drain(decoder), Ext(72));
}

TEST(KeyDecoderTimeout, EscThenLetterAfterTheGapIsEscAndTheLetter) {
  KeyDecoder decoder(25);
  decoder.Feed(27, 100);
  // At 200 the deadline of 125 has long passed, so Feed must first settle the old Esc and then
  // treat x as a plain letter and not as Alt-X.
  decoder.Feed('x', 200);  // no Tick in between: the late byte still tells
  EXPECT_EQ(Drain(decoder), Bytes({27, 'x'}));
}

TEST(KeyDecoderTimeout, EscThenLetterWithinTheGapIsAlt) {
  KeyDecoder decoder(25);
  decoder.Feed(27, 100);
  // Only 10 ms after the Esc, so the two bytes are one key, Alt-X, with scan code 45.
  decoder.Feed('x', 110);
  EXPECT_EQ(Drain(decoder), Ext(45));
}

TEST(KeyDecoderTimeout, EscThenSequenceAfterTheGapIsEscAndTheKey) {
  KeyDecoder decoder(25);
  decoder.Feed(27, 100);
  // The second Esc arrives after the gap, so the first is a key of its own and the rest is plain
  // F5 (63). Within the gap the same bytes would be Alt-F5 (108).
  decoder.Feed("\x1b[15~", 200);
  EXPECT_EQ(Drain(decoder), (Keys{27, 0, 63}));
}

TEST(KeyDecoderTimeout, EscPrefixAndSequenceWithinTheGapsAreAlt) {
  KeyDecoder decoder(25);
  decoder.Feed(27, 100);
  decoder.Feed(27, 120);
  // The second Esc at 120 set the deadline to 145, so this Tick changes nothing and "[1" at 144 is
  // still in time. The whole run takes 60 ms, but no single gap reaches 25.
  decoder.Tick(140);
  decoder.Feed("[1", 144);
  decoder.Feed("5~", 160);
  EXPECT_EQ(Drain(decoder), Ext(108));
}

TEST(KeyDecoderTimeout, SequenceCutOffByTheGapIsDropped) {
  KeyDecoder decoder(25);
  decoder.Feed("\x1b[1;", 100);
  // The gap drops the unfinished "\x1b[1;" whole. The 5 and D that come later are then typed
  // characters and do not complete Ctrl-Left.
  decoder.Tick(200);
  decoder.Feed('5', 300);
  decoder.Feed('D', 300);
  EXPECT_EQ(Drain(decoder), Bytes({'5', 'D'}));
}

TEST(KeyDecoderTimeout, TimeoutIsAParameter) {
  KeyDecoder decoder(100);
  decoder.Feed(27, 0);
  // One millisecond short of the 100 ms gap, so the Esc must still be held back.
  decoder.Tick(99);
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed('[', 99);
  // 91 ms after the "[", which is within this gap but would be far outside one of 25.
  decoder.Feed('B', 190);
  EXPECT_EQ(Drain(decoder), Ext(80));
}

TEST(KeyDecoderAdded, TerminalStringsTakePrecedence) {
  KeyDecoder decoder;
  // The built-in table reads this string as F1. F1 is scan code 59, so F1 + 9 is 68, which is F10,
  // and the added meaning must win.
  decoder.AddSequence("\x1b[11~", scan::F1 + 9);  // a terminal sending F10 this way
  decoder.AddSequence("\x1bOz", scan::F12);       // and one outside the built-in table
  // Without the added string these two bytes would be Alt-Q (16); now they give Ins (82).
  decoder.AddSequence("\x1bq", scan::Ins);        // even of two bytes
  decoder.Feed("\x1b[11~\x1bOz\x1bq", 0);
  EXPECT_EQ(Drain(decoder), (Keys{0, 68, 0, 134, 0, 82}));
}

TEST(KeyDecoderAdded, EscBeforeATerminalStringIsAlt) {
  KeyDecoder decoder;
  decoder.AddSequence("\x1bOz", scan::F12);
  decoder.AddSequence("\x1b[11~", 15);  // a key with no Alt form
  // Added strings follow the same Alt rule as built-in ones: Esc before F12 gives Alt-F12 (140),
  // while scan code 15 has no Alt form and comes out as Esc followed by the key.
  decoder.Feed("\x1b\x1bOz\x1b\x1b[11~", 0);
  EXPECT_EQ(Drain(decoder), (Keys{0, 140, 27, 0, 15}));
}

TEST(KeyDecoderAdded, StringsNotStartingWithEscAreIgnored) {
  KeyDecoder decoder;
  // If this were accepted, the Backspace byte would turn into Del and the k below into Up. Both
  // must keep their plain meaning, 8 and the letter.
  decoder.AddSequence("\x7f", scan::Del);
  decoder.AddSequence("k", scan::Up);
  decoder.Feed("\x7fk", 0);
  EXPECT_EQ(Drain(decoder), Bytes({8, 'k'}));
}

TEST(KeyDecoderBackspace, TerminalSendingCtrlHForBackspace) {
  KeyDecoder decoder;
  // By default 0x7F gives 8 and 0x08 gives 127. With the setting off the two bytes are no longer
  // exchanged and pass as they are.
  decoder.SetBackspaceIsDel(false);
  decoder.Feed("\x08\x7f", 0);
  EXPECT_EQ(Drain(decoder), Bytes({8, 127}));
}

TEST(KeyDecoderBytes, HighBytesPassWithoutUtf8) {
  KeyDecoder decoder;
  // Neither byte is valid UTF-8 on its own. Without UTF-8 input they are taken as PC characters
  // and pass unchanged.
  decoder.Feed("\x82\xff", 0);
  EXPECT_EQ(Drain(decoder), Bytes({0x82, 0xFF}));
}

// What the decoder gives, in order: each run of keys as "keys " and their
// bytes, each paste as "paste " and its bytes.
std::vector<std::string> Transcript(KeyDecoder& decoder) {
  // Keys are asked for first, since HasKey is false while a paste is next in line. The two
  // questions together therefore follow the order of arrival.
  std::vector<std::string> items;
  for (;;) {
    if (decoder.HasKey()) {
      std::string keys;
      while (decoder.HasKey()) keys += static_cast<char>(decoder.ReadKey());
      // A run ends where a paste stands, so keys before and after a paste become separate items.
      items.push_back("keys " + keys);
    } else if (decoder.PasteWaiting()) {
      items.push_back("paste " + decoder.TakePaste());
    } else {
      // Neither a key nor a finished paste is left. A paste that is still arriving does not show
      // up here.
      return items;
    }
  }
}

// Bytes that arrive in one Feed, with their time in milliseconds.
struct Chunk {
  std::string bytes;
  uint64_t atMs;
};

struct PasteCase {
  const char* name;
  std::vector<Chunk> chunks;  // then a quiet gap of the paste timeout
  std::vector<std::string> transcript;
  // Last in the struct and with a default, so that only the cases about the limit need to give it.
  std::size_t limit = KeyDecoder::DefaultPasteLimit;
};

class PasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PasteTest, GivesKeysAndPastesInOrder) {
  const PasteCase& c = GetParam();
  KeyDecoder decoder;
  decoder.SetUtf8Input(true);
  // Set before the first byte is fed, so that it applies to the whole paste.
  decoder.SetPasteLimit(c.limit);
  for (const Chunk& chunk : c.chunks) decoder.Feed(chunk.bytes, chunk.atMs);
  // The time counts from the last chunk, so a paste without its end mark is closed here. For the
  // others this only confirms that nothing is left open.
  decoder.Tick(c.chunks.back().atMs + KeyDecoder::DefaultPasteTimeout);
  EXPECT_EQ(Transcript(decoder), c.transcript);
  EXPECT_FALSE(decoder.Pending());
}

// Bytes between the start mark ESC [200~ and the end mark ESC [201~ are kept as they are, even if
// they look like keys. Beyond the limit they are dropped, but the end mark is still looked for:
// with a limit of 4, "abcdefgh" gives "abcd" and the z behind the mark is a key again. The mark
// itself does not count towards the limit. A chunk 999 ms after the last one still belongs to the
// paste, while one at 1000 ms does not.
const PasteCase kPastes[] = {
    {"plain", {{"\x1b[200~hello world\x1b[201~", 0}}, {"paste hello world"}},
    {"empty", {{"\x1b[200~\x1b[201~", 0}}, {"paste "}},
    {"line_ends_and_tabs", {{"\x1b[200~a\r\nb\nc\rd\te\x1b[201~", 0}}, {"paste a\r\nb\nc\rd\te"}},
    {"escapes_inside_are_not_keys",
     {{"\x1b[200~x\x1b[Ay\x1bOPz\x1b\x1b[201\x1b[201~", 0}},
     {"paste x\x1b[Ay\x1bOPz\x1b\x1b[201"}},
    {"any_bytes_verbatim",
     {{"\x1b[200~\xc3\xa9\xe2\x82\xac\x00\x03\x7f\x08\xff\x1b[201~"s, 0}},
     {"paste \xc3\xa9\xe2\x82\xac\x00\x03\x7f\x08\xff"s}},
    {"keys_before_and_after",
     {{"a\x1b[A\x1b[200~text\x1b[201~b\x1b[B", 0}},
     {"keys a\x00\x48"s, "paste text", "keys b\x00\x50"s}},
    {"two_pastes", {{"\x1b[200~one\x1b[201~\x1b[200~two\x1b[201~", 0}}, {"paste one", "paste two"}},
    {"Esc_before_a_paste_is_Esc", {{"\x1b\x1b[200~a\x1b[201~", 0}}, {"keys \x1b", "paste a"}},
    {"start_mark_split", {{"\x1b[20", 0}, {"0~abc\x1b[201~", 10}}, {"paste abc"}},
    {"split_across_feeds",
     {{"\x1b[200~hel", 0}, {"lo\r", 5}, {"\nworld\x1b[201~", 600}},
     {"paste hello\r\nworld"}},
    {"end_mark_split",
     {{"\x1b[200~abc\x1b", 0}, {"[20", 300}, {"1~x", 900}},
     {"paste abc", "keys x"}},
    // A paste whose end never comes ends at the paste timeout.
    {"unterminated_then_key", {{"\x1b[200~abc", 0}, {"x", 1000}}, {"paste abc", "keys x"}},
    {"unterminated_partial_end_mark", {{"\x1b[200~abc\x1b[20", 0}}, {"paste abc\x1b[20"}},
    {"short_of_the_timeout", {{"\x1b[200~abc", 0}, {"def\x1b[201~", 999}}, {"paste abcdef"}},
    // A paste keeps its bytes up to the limit.
    {"over_limit", {{"\x1b[200~abcdefgh\x1b[201~z", 0}}, {"paste abcd", "keys z"}, 4},
    {"at_limit", {{"\x1b[200~abcd\x1b[201~", 0}}, {"paste abcd"}, 4},
    {"end_mark_across_limit", {{"\x1b[200~abc\x1b[201~", 0}}, {"paste abc"}, 4},
    {"over_limit_partial_end_marks",
     {{"\x1b[200~abcde\x1b[201\x1b[201~x", 0}},
     {"paste abcd", "keys x"},
     4},
    {"over_limit_unterminated", {{"\x1b[200~abcdefgh", 0}}, {"paste abcd"}, 4},
};

// Uses the name column for the test names, under the same rules as the sequence table.
INSTANTIATE_TEST_SUITE_P(Table, PasteTest, ::testing::ValuesIn(kPastes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyDecoderPaste, KeysBeforeAPasteAreReadWhileItIsStillComing) {
  KeyDecoder decoder;
  decoder.Feed("ab\x1b[200~cd", 0);
  // a and b came before the start mark and must not be held back until the paste is complete.
  EXPECT_EQ(Transcript(decoder), std::vector<std::string>{"keys ab"});
  EXPECT_TRUE(decoder.Pending());
  // The bytes came at time 0, so the deadline equals the paste timeout itself, and not the much
  // shorter gap used for Esc.
  EXPECT_EQ(decoder.Deadline(), KeyDecoder::DefaultPasteTimeout);
  // Bytes from both feeds form one paste, "cde"; the f after the end mark is an ordinary key.
  decoder.Feed("e\x1b[201~f", 500);
  EXPECT_EQ(Transcript(decoder), (std::vector<std::string>{"paste cde", "keys f"}));
}

TEST(KeyDecoderPaste, KeysAfterAPasteWaitUntilItIsTaken) {
  KeyDecoder decoder;
  decoder.Feed("\x1b[200~p\x1b[201~k", 0);
  // The k has already been fed, but reporting it now would put it ahead of the paste. A caller
  // that only asks HasKey would wait here for good, so it must look at PasteWaiting as well.
  EXPECT_FALSE(decoder.HasKey());
  ASSERT_TRUE(decoder.PasteWaiting());
  EXPECT_EQ(decoder.TakePaste(), "p");
  EXPECT_TRUE(decoder.HasKey());
  EXPECT_EQ(decoder.ReadKey(), 'k');
}

TEST(KeyDecoderPaste, LongPasteArrivesWhole) {
  std::string text;
  // Runs through all 256 byte values, Esc and NUL among them. The Esc is followed by byte 28 each
  // time, so the end mark never appears in the text by chance.
  for (int i = 0; i < 100000; ++i) text += static_cast<char>(i % 256);
  KeyDecoder decoder;
  for (std::size_t at = 0; at < text.size(); at += 256) {
    // Only the first block gets the start mark. The times stay between 0 and 24, as 99840 / 4096
    // is 24, so they never run backwards before the end mark at 100 and no timeout comes into
    // play.
    decoder.Feed((at == 0 ? "\x1b[200~" : "") + text.substr(at, 256), at / 4096);
  }
  decoder.Feed("\x1b[201~", 100);
  ASSERT_TRUE(decoder.PasteWaiting());
  // Compared inside EXPECT_TRUE so that a failure does not print both texts of 100000 bytes.
  EXPECT_TRUE(decoder.TakePaste() == text);
  EXPECT_FALSE(decoder.Pending());
}


// The scan codes of the PC keyboard for Alt with each letter and digit.
TEST(AltScanCodes, EveryLetterAndDigit) {
  // Codes run along the rows of the keyboard and not the alphabet: Q to P are 16 to 25, A to L are
  // 30 to 38. Small and capital letters give the same code, and 0 means that the character has no
  // Alt code.
  const std::pair<char, int> codes[] = {
      {'Q', 16},  {'W', 17},  {'E', 18},  {'R', 19},  {'T', 20},  {'Y', 21},  {'U', 22},
      {'I', 23},  {'O', 24},  {'P', 25},  {'A', 30},  {'S', 31},  {'D', 32},  {'F', 33},
      {'G', 34},  {'H', 35},  {'J', 36},  {'K', 37},  {'L', 38},  {'Z', 44},  {'X', 45},
      {'C', 46},  {'V', 47},  {'B', 48},  {'N', 49},  {'M', 50},  {'1', 120}, {'2', 121},
      {'3', 122}, {'4', 123}, {'5', 124}, {'6', 125}, {'7', 126}, {'8', 127}, {'9', 128},
      {'0', 129}, {'-', 130}, {'=', 131}, {'q', 16},  {'m', 50},  {'!', 0},   {'[', 0},
  };
  // The character is printed on failure because the two numbers alone would not tell which pair
  // was wrong.
  for (auto [ch, code] : codes) EXPECT_EQ(AltScanCode(static_cast<uint8_t>(ch)), code) << ch;
}

}  // namespace
}  // namespace pellomar
