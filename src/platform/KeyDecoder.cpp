#include "platform/KeyDecoder.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/Glyphs.h"
#include "platform/Unicode.h"

namespace pellomar {

namespace {

constexpr uint8_t kEsc = 27;
constexpr std::size_t kLongestSequence = 32;
// The marks of a paste's start and end.
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

// Modifier bits, as xterm numbers them (its parameter is 1 + these).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// A key as a sequence names it: a character, or a scan code.
struct Decoded {
  bool valid = false;
  bool extended = true;
  uint8_t code = 0;
};

Decoded Scan(uint8_t code) {
  return Decoded{true, true, code};
}
Decoded Char(uint8_t code) {
  return Decoded{true, false, code};
}

// The cursor and editing keys: the plain scan code, with Ctrl, with Alt.
struct NavKey {
  uint8_t plain, ctrl, alt;
};
constexpr NavKey kNavKeys[] = {
    {scan::Up, scan::CtrlUp, scan::AltUp},       {scan::Down, scan::CtrlDown, scan::AltDown},
    {scan::Left, scan::CtrlLeft, scan::AltLeft}, {scan::Right, scan::CtrlRight, scan::AltRight},
    {scan::Home, scan::CtrlHome, scan::AltHome}, {scan::End, scan::CtrlEnd, scan::AltEnd},
    {scan::PgUp, scan::CtrlPgUp, scan::AltPgUp}, {scan::PgDn, scan::CtrlPgDn, scan::AltPgDn},
    {scan::Ins, scan::CtrlIns, scan::AltIns},    {scan::Del, scan::CtrlDel, scan::AltDel},
};

// A cursor or editing key with modifiers. Shift alone gives the plain key,
// as on the PC.
Decoded NavWith(uint8_t plain, int mods) {
  for (const NavKey& k : kNavKeys) {
    if (k.plain != plain) continue;
    if (mods & kCtrl) return Scan(k.ctrl);
    if (mods & kAlt) return Scan(k.alt);
    return Scan(k.plain);
  }
  return {};
}

// Function key n (1 to 12) with modifiers.
Decoded FunctionWith(int n, int mods) {
  if (n >= 1 && n <= 10) {
    int base = scan::F1;
    if (mods & kCtrl) {
      base = scan::CtrlF1;
    } else if (mods & kAlt) {
      base = scan::AltF1;
    } else if (mods & kShift) {
      base = scan::ShiftF1;
    }
    return Scan(static_cast<uint8_t>(base + n - 1));
  }
  if (n == 11 || n == 12) {
    int base = scan::F11;
    if (mods & kCtrl) {
      base = scan::CtrlF11;
    } else if (mods & kAlt) {
      base = scan::AltF11;
    } else if (mods & kShift) {
      base = scan::ShiftF11;
    }
    return Scan(static_cast<uint8_t>(base + n - 11));
  }
  return {};
}

// The key of "ESC [ code ~" (vt220 style, also rxvt's ^ $ @ endings).
Decoded TildeKey(int code, int mods) {
  switch (code) {
    case 1:
    case 7:
      return NavWith(scan::Home, mods);
    case 2:
      return NavWith(scan::Ins, mods);
    case 3:
      return NavWith(scan::Del, mods);
    case 4:
    case 8:
      return NavWith(scan::End, mods);
    case 5:
      return NavWith(scan::PgUp, mods);
    case 6:
      return NavWith(scan::PgDn, mods);
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FunctionWith(code - 10, mods);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FunctionWith(code - 11, mods);
    case 23:
    case 24:
      return FunctionWith(code - 12, mods);
    // rxvt sends Shift-F3..F10 as codes of their own.
    case 25:
    case 26:
      return FunctionWith(code - 22, mods | kShift);
    case 28:
    case 29:
      return FunctionWith(code - 23, mods | kShift);
    case 31:
    case 32:
    case 33:
    case 34:
      return FunctionWith(code - 24, mods | kShift);
    default:
      return {};
  }
}

// The key named by a final letter: arrows, Home, End, F1-F4, Shift-Tab.
Decoded LetterKey(uint8_t final, int mods) {
  switch (final) {
    case 'A':
      return NavWith(scan::Up, mods);
    case 'B':
      return NavWith(scan::Down, mods);
    case 'C':
      return NavWith(scan::Right, mods);
    case 'D':
      return NavWith(scan::Left, mods);
    case 'H':
      return NavWith(scan::Home, mods);
    case 'F':
      return NavWith(scan::End, mods);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionWith(final - 'P' + 1, mods);
    case 'Z':
      return Scan(15);  // Shift-Tab
    default:
      return {};
  }
}

// Parameters of a sequence body: numbers separated by ";" (an empty one is
// 0). False when the body holds anything else.
bool ParseParameters(const std::string& body, std::vector<int>& params) {
  params.assign(1, 0);
  for (char c : body) {
    if (c == ';') {
      params.push_back(0);
    } else if (c >= '0' && c <= '9') {
      int& p = params.back();
      if (p < 10000) p = p * 10 + (c - '0');
    } else {
      return false;
    }
  }
  return true;
}

// xterm's modifier parameter (1 + bits) as bits; 0 when absent.
int ModifierBits(int parameter) {
  return parameter > 1 ? (parameter - 1) & 7 : 0;
}

// The function or cursor key of scanCode with Alt added, by the same rules as
// a modifier parameter; not valid for a key without an Alt form.
Decoded WithAlt(uint8_t scanCode) {
  for (int mods : {0, kShift, kCtrl, kAlt}) {
    for (int n = 1; n <= 12; ++n) {
      if (FunctionWith(n, mods).code == scanCode) return FunctionWith(n, mods | kAlt);
    }
    for (const NavKey& k : kNavKeys) {
      if (NavWith(k.plain, mods).code == scanCode) return NavWith(k.plain, mods | kAlt);
    }
  }
  return {};
}

}  // namespace

uint8_t AltScanCode(uint8_t ch) {
  static constexpr char kRows[3][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
  static constexpr uint8_t kRowStart[3] = {16, 30, 44};
  if (ch >= 'a' && ch <= 'z') ch = static_cast<uint8_t>(ch - 'a' + 'A');
  if (ch >= 'A' && ch <= 'Z') {
    for (int r = 0; r < 3; ++r) {
      for (int i = 0; kRows[r][i] != '\0'; ++i) {
        if (kRows[r][i] == ch) return static_cast<uint8_t>(kRowStart[r] + i);
      }
    }
  }
  if (ch >= '1' && ch <= '9') return static_cast<uint8_t>(120 + ch - '1');
  if (ch == '0') return 129;
  if (ch == '-') return 130;
  if (ch == '=') return 131;
  return 0;
}

void KeyDecoder::AddSequence(const std::string& bytes, uint8_t scanCode) {
  if (bytes.size() < 2 || static_cast<uint8_t>(bytes[0]) != kEsc) return;
  added_[bytes] = scanCode;
}

void KeyDecoder::EmitScan(uint8_t scanCode) {
  EmitByte(0);
  EmitByte(scanCode);
}

void KeyDecoder::EmitByte(uint8_t byte) {
  input_.PushKey(byte);
}

void KeyDecoder::PasteByte(uint8_t byte) {
  paste_ += static_cast<char>(byte);
  // Past the limit only the last bytes are kept, enough to see the end mark.
  if (paste_.size() > pasteLimit_ + kPasteEnd.size()) paste_.erase(pasteLimit_, 1);
  if (byte == '~' && paste_.ends_with(kPasteEnd)) {
    paste_.resize(paste_.size() - kPasteEnd.size());
    EndPaste();
  }
}

void KeyDecoder::EndPaste() {
  if (paste_.size() > pasteLimit_) paste_.resize(pasteLimit_);
  input_.PushPaste(std::move(paste_));
  paste_.clear();
  state_ = State::Ground;
}

void KeyDecoder::Abandon() {
  pending_.clear();
  altPrefix_ = false;
  state_ = State::Ground;
}

void KeyDecoder::Resolve(bool extended, uint8_t code) {
  const bool alt = altPrefix_;
  Abandon();
  if (alt) {
    Decoded withAlt = extended ? WithAlt(code) : Decoded{};
    if (withAlt.valid)
      code = withAlt.code;
    else
      EmitByte(kEsc);
  }
  if (extended)
    EmitScan(code);
  else
    EmitByte(code);
}

void KeyDecoder::ResolveAsEsc() {
  if (altPrefix_) EmitByte(kEsc);
  Abandon();
  EmitByte(kEsc);
}

void KeyDecoder::Feed(uint8_t byte, uint64_t nowMs) {
  // Bytes after a quiet gap do not continue what came before.
  if (state_ != State::Ground) Tick(nowMs);
  lastByteMs_ = nowMs;

  switch (state_) {
    case State::Ground:
      Ground(byte);
      return;

    case State::Esc: {
      std::string withByte = pending_ + static_cast<char>(byte);
      if (auto it = added_.find(withByte); it != added_.end()) {
        Resolve(true, it->second);
        return;
      }
      if (byte == '[') {
        pending_ = withByte;
        state_ = State::Csi;
      } else if (byte == 'O') {
        pending_ = withByte;
        state_ = State::Ss3;
      } else if (byte == kEsc) {
        // The second Esc may begin a sequence, which the first makes Alt; an
        // Esc before that stood alone.
        if (altPrefix_) EmitByte(kEsc);
        altPrefix_ = true;
      } else if (uint8_t alt = AltScanCode(byte); alt != 0) {
        Resolve(true, alt);
      } else {
        ResolveAsEsc();
        Ground(byte);
      }
      return;
    }

    case State::Csi:
      if (pending_.size() == 2 && byte == '[') {
        pending_ += static_cast<char>(byte);
        state_ = State::CsiBracket;
      } else if ((byte >= 0x40 && byte <= 0x7E) || byte == '$') {
        pending_ += static_cast<char>(byte);
        Finish();
      } else if (byte >= 0x20 && byte <= 0x3F) {
        // Overlong sequences are still consumed to their end, then dropped.
        if (pending_.size() < kLongestSequence)
          pending_ += static_cast<char>(byte);
        else
          pending_[2] = '!';  // marks the body as unknown
      } else if (pending_.size() == 2) {
        ResolveAsEsc();
        EmitByte('[');
        Ground(byte);
      } else {
        Abandon();
        Ground(byte);
      }
      return;

    case State::CsiBracket:
      if (byte >= 0x20 && byte <= 0x7E) {
        pending_ += static_cast<char>(byte);
        Finish();
      } else {
        Abandon();
        Ground(byte);
      }
      return;

    case State::Ss3:
      if ((byte >= '0' && byte <= '9') || byte == ';') {
        if (pending_.size() < kLongestSequence)
          pending_ += static_cast<char>(byte);
        else
          pending_[2] = '!';
      } else if (byte >= 0x40 && byte <= 0x7E) {
        pending_ += static_cast<char>(byte);
        Finish();
      } else {
        if (pending_.size() == 2)
          Resolve(true, AltScanCode('O'));
        else
          Abandon();
        Ground(byte);
      }
      return;

    case State::Paste:
      PasteByte(byte);
      return;

    case State::Utf8:
      if (byte >= 0x80 && byte <= 0xBF) {
        codePoint_ = (codePoint_ << 6) | (byte & 0x3Fu);
        if (--utf8Left_ == 0) {
          state_ = State::Ground;
          int pc = PcCharForUtf8Character(codePoint_);
          if (pc >= 0) {
            EmitByte(static_cast<uint8_t>(pc));
          } else if (typedCharacters_) {
            std::string typed;
            AppendUtf8(typed, codePoint_);
            input_.PushPaste(typed, true);
          } else {
            EmitScan(scan::NoPcCharacter);
          }
        }
      } else {
        state_ = State::Ground;
        Ground(byte);
      }
      return;
  }
}

void KeyDecoder::Ground(uint8_t byte) {
  if (byte == kEsc) {
    state_ = State::Esc;
    pending_.assign(1, static_cast<char>(kEsc));
    return;
  }
  if (byte == 0) {
    EmitScan(scan::CtrlAt);
    return;
  }
  if (byte == 127 || byte == 8) {
    if (backspaceIsDel_) byte = byte == 127 ? 8 : 127;
    EmitByte(byte);
    return;
  }
  if (byte >= 0x80 && utf8_) {
    // A byte that starts no character is dropped.
    utf8Left_ = Utf8Lead(byte, codePoint_);
    if (utf8Left_ > 0) state_ = State::Utf8;
    return;
  }
  EmitByte(byte);
}

void KeyDecoder::Tick(uint64_t nowMs) {
  if (state_ == State::Ground || nowMs < Deadline()) return;
  if (state_ == State::Paste) {
    EndPaste();
  } else if (auto it = added_.find(pending_); it != added_.end()) {
    Resolve(true, it->second);
  } else if (state_ == State::Esc) {
    ResolveAsEsc();
  } else if (state_ == State::Ss3 && pending_.size() == 2) {
    Resolve(true, AltScanCode('O'));
  } else if (state_ == State::Csi && pending_.size() == 2) {
    ResolveAsEsc();
    EmitByte('[');
  } else {
    Abandon();
  }
}

void KeyDecoder::Finish() {
  const std::string sequence = pending_;
  if (sequence == kPasteStart) {
    if (altPrefix_) EmitByte(kEsc);
    Abandon();
    state_ = State::Paste;
    return;
  }
  if (auto it = added_.find(sequence); it != added_.end()) {
    Resolve(true, it->second);
    return;
  }

  Decoded key;
  const uint8_t kind = static_cast<uint8_t>(sequence[1]);
  const uint8_t final = static_cast<uint8_t>(sequence.back());
  const std::string body = sequence.substr(2, sequence.size() - 3);
  std::vector<int> params;

  if (kind == '[' && sequence.size() == 4 && sequence[2] == '[') {
    // Linux console: ESC [ [ A .. E are F1 .. F5.
    if (final >= 'A' && final <= 'E') key = FunctionWith(final - 'A' + 1, 0);
  } else if (!ParseParameters(body, params)) {
    // Private or unknown parameters (mouse reports and the like): dropped.
  } else if (kind == '[') {
    int mods = params.size() >= 2 ? ModifierBits(params[1]) : 0;
    if (final == '~' || final == '^' || final == '$' || final == '@') {
      if (final == '^') mods |= kCtrl;
      if (final == '$') mods |= kShift;
      if (final == '@') mods |= kCtrl | kShift;
      key = TildeKey(params[0], mods);
    } else if (final >= 'a' && final <= 'd' && body.empty()) {
      // rxvt: ESC [ a .. d are the shifted arrows.
      key = LetterKey(static_cast<uint8_t>(final - 'a' + 'A'), kShift);
    } else {
      key = LetterKey(final, mods);
    }
  } else {  // SS3
    int mods = ModifierBits(params.back());
    if (final >= 'a' && final <= 'd' && body.empty()) {
      // rxvt: ESC O a .. d are the arrows with Ctrl.
      key = LetterKey(static_cast<uint8_t>(final - 'a' + 'A'), kCtrl);
    } else if (final >= 'p' && final <= 'y' && body.empty()) {
      key = Char(static_cast<uint8_t>('0' + final - 'p'));  // keypad digits
    } else if (body.empty() && (final == 'M' || final == 'X' || (final >= 'j' && final <= 'o'))) {
      static constexpr char kPad[] = "*+,-./";  // ESC O j .. o
      if (final == 'M')
        key = Char(13);
      else if (final == 'X')
        key = Char('=');
      else
        key = Char(static_cast<uint8_t>(kPad[final - 'j']));
    } else {
      key = LetterKey(final, mods);
    }
  }

  if (key.valid)
    Resolve(key.extended, key.code);
  else
    Abandon();  // unknown: dropped whole
}

}  // namespace pellomar
