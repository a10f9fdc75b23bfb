/*
 * Translates the readable key notation of the tests into the bytes the keyboard delivers, and
 * back. One table of named keys, built on first use, feeds two maps: upper-cased name to bytes for
 * parsing and bytes to name for printing. Parsing walks the notation once, copies literal
 * characters and resolves each bracketed part as a hex byte or a name, repeated if it carries a
 * count. Printing looks for a two-byte key at each 0, then treats the byte alone, with hex as the
 * last resort, so that its output parses back to the same bytes.
 */
#include "support/KeyNotation.h"

#include <cctype>
#include <cstdint>
#include <map>
#include <vector>

namespace pellomar {

namespace {

// A named key: one byte (a character or control code) or, when extended, the
// byte 0 followed by the scan code.
struct NamedKey {
  std::string name;
  uint8_t code;
  bool extended;
};

// The order of the list matters. The control codes added further down repeat some codes of the
// first entries (Ctrl-H is 8 like Backspace, Ctrl-[ is 27 like Esc), and the earlier entry is the
// one printed.
std::vector<NamedKey> BuildNames() {
  std::vector<NamedKey> keys = {
      {"Backspace", 8, false},
      {"Tab", 9, false},
      {"Ctrl-Enter", 10, false},
      {"Enter", 13, false},
      {"Esc", 27, false},
      {"Space", 32, false},
      {"Ctrl-Backspace", 127, false},
      {"Left", 75, true},
      {"Right", 77, true},
      {"Up", 72, true},
      {"Down", 80, true},
      {"Home", 71, true},
      {"End", 79, true},
      {"PgUp", 73, true},
      {"PgDn", 81, true},
      {"Ins", 82, true},
      {"Del", 83, true},
      {"Shift-Tab", 15, true},
      {"Ctrl-Left", 115, true},
      {"Ctrl-Right", 116, true},
      {"Ctrl-End", 117, true},
      {"Ctrl-PgDn", 118, true},
      {"Ctrl-Home", 119, true},
      {"Ctrl-PgUp", 132, true},
  };
  // Function keys: F1-F10 in four rows of ten scan codes, F11 and F12 apart.
  const char* prefixes[] = {"", "Shift-", "Ctrl-", "Alt-"};
  // The scan code of F1 for each prefix, in the order of prefixes: Ctrl-F5 is 94 + 5 - 1 = 98.
  const uint8_t firstTen[] = {59, 84, 94, 104};
  const uint8_t eleven[] = {133, 135, 137, 139};
  for (int m = 0; m < 4; ++m) {
    for (int f = 1; f <= 10; ++f) {
      keys.push_back({std::string(prefixes[m]) + "F" + std::to_string(f),
                      static_cast<uint8_t>(firstTen[m] + f - 1), true});
    }
    keys.push_back({std::string(prefixes[m]) + "F11", eleven[m], true});
    // F12 directly follows F11 in each row, so Alt-F12 is 139 + 1 = 140.
    keys.push_back({std::string(prefixes[m]) + "F12", static_cast<uint8_t>(eleven[m] + 1), true});
  }
  // Control codes: Ctrl-A to Ctrl-Z, then Ctrl-[ \ ] ^ _ (27 to 31).
  for (char c = 'A'; c <= 'Z'; ++c) {
    keys.push_back({std::string("Ctrl-") + c, static_cast<uint8_t>(c - 'A' + 1), false});
  }
  const std::string punctuation = "[\\]^_";
  for (std::size_t i = 0; i < punctuation.size(); ++i) {
    keys.push_back({std::string("Ctrl-") + punctuation[i], static_cast<uint8_t>(27 + i), false});
  }
  // Alt with a letter or digit: the scan code of the key on the PC keyboard.
  const std::pair<const char*, uint8_t> rows[] = {
      {"QWERTYUIOP", 16}, {"ASDFGHJKL", 30}, {"ZXCVBNM", 44}, {"1234567890", 120}, {"-=", 130}};
  // The position in the string is added to the first code, so the letters must stay in keyboard
  // order: Alt-E is third in its row, 16 + 2 = 18.
  for (const auto& [letters, first] : rows) {
    for (int i = 0; letters[i] != '\0'; ++i) {
      keys.push_back({std::string("Alt-") + letters[i], static_cast<uint8_t>(first + i), true});
    }
  }
  return keys;
}

const std::vector<NamedKey>& Names() {
  static const std::vector<NamedKey> names = BuildNames();
  return names;
}

std::string Upper(std::string s) {
  // Without the cast to unsigned char, a character above 127 could reach toupper as a negative
  // value, which is undefined.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Bytes(const NamedKey& key) {
  // The braces make a string of two characters. With parentheses the same arguments would mean a
  // count of 0 and give an empty string.
  if (key.extended) return std::string{'\0', static_cast<char>(key.code)};
  return std::string(1, static_cast<char>(key.code));
}

// Names are matched without regard to case.
const std::map<std::string, std::string>& BytesByName() {
  static const std::map<std::string, std::string> byName = [] {
    std::map<std::string, std::string> m;
    for (const NamedKey& key : Names()) m.emplace(Upper(key.name), Bytes(key));
    return m;
  }();
  return byName;
}

// The first name listed for each byte string is the one shown.
const std::map<std::string, std::string>& NameByBytes() {
  static const std::map<std::string, std::string> byBytes = [] {
    std::map<std::string, std::string> m;
    // emplace leaves an entry that is already there alone, so byte 13 stays Enter when Ctrl-M
    // comes along.
    for (const NamedKey& key : Names()) m.emplace(Bytes(key), key.name);
    m.erase(" ");  // a blank is clearer as itself
    return m;
  }();
  return byBytes;
}

std::string Hex(uint8_t byte) {
  const char* digits = "0123456789ABCDEF";
  return std::string("<0x") + digits[byte >> 4] + digits[byte & 15] + ">";
}

[[noreturn]] void Fail(const std::string& notation, const std::string& what) {
  throw NotationError(what + " in the keys \"" + notation +
                      "\" (key names: tests/support/README.md)");
}

// Reads "0x" and one or two hex digits, so the value stays within 255: "0x1A" gives 1 * 16 + 10 =
// 26. On false, byte is unchanged and the caller tries the text as a key name.
bool ParseHexByte(const std::string& text, uint8_t& byte) {
  if (text.size() < 3 || text.size() > 4 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
    return false;
  }
  int value = 0;
  for (std::size_t i = 2; i < text.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 16 + std::stoi(std::string(1, text[i]), nullptr, 16);
  }
  byte = static_cast<uint8_t>(value);
  return true;
}

// The bytes of one bracketed name (without the brackets), repeat count included.
std::string NameBytes(const std::string& notation, const std::string& inside) {
  std::string name = inside;
  int repeat = 1;
  std::size_t star = inside.rfind('*');
  // A star counts as a repeat sign only with text on both sides of it.
  if (star != std::string::npos && star > 0 && star + 1 < inside.size()) {
    std::string count = inside.substr(star + 1);
    // Four digits at most keep std::stoi in range. With a longer count, or one that is not all
    // digits, the whole text is taken as a name, and since no name holds a star it is reported as
    // unknown.
    bool digits = count.size() <= 4;
    for (char c : count) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits) {
      name = inside.substr(0, star);
      repeat = std::stoi(count);
      if (repeat < 1) Fail(notation, "a repeat count below 1 in <" + inside + ">");
    }
  }
  std::string one;
  uint8_t byte = 0;
  // The count is already split off here, so it works for hex bytes too: "<0x41*3>" gives "AAA".
  if (ParseHexByte(name, byte)) {
    one = std::string(1, static_cast<char>(byte));
  } else {
    auto found = BytesByName().find(Upper(name));
    if (found == BytesByName().end()) Fail(notation, "unknown key <" + inside + ">");
    one = found->second;
  }
  std::string bytes;
  for (int i = 0; i < repeat; ++i) bytes += one;
  return bytes;
}

}  // namespace

std::string KeyBytes(const std::string& notation) {
  std::string bytes;
  std::size_t i = 0;
  while (i < notation.size()) {
    char c = notation[i];
    if (c == '\n' || c == '\r') {
      ++i;
    } else if (c != '<') {
      bytes.push_back(c);
      ++i;
    } else if (i + 1 < notation.size() && notation[i + 1] == '<') {
      // This case must come before the search for a name: "<<F5>" is a literal "<" followed by the
      // characters "F5>". A ">" outside a bracket needs no doubling.
      bytes.push_back('<');
      i += 2;
    } else {
      std::size_t close = notation.find('>', i + 1);
      // A name is short and on one line; anything else is a stray "<".
      std::size_t open = notation.find('<', i + 1);
      // Another "<" before the next ">" means that this one was never closed, so "<Esc <F5>" is
      // reported here and not as a strange key name.
      if (close == std::string::npos || (open != std::string::npos && open < close)) {
        Fail(notation, "a \"<\" without its \">\" (write \"<<\" for the character)");
      }
      std::string inside = notation.substr(i + 1, close - i - 1);
      if (inside.empty()) Fail(notation, "an empty key name <>");
      bytes += NameBytes(notation, inside);
      i = close + 1;
    }
  }
  return bytes;
}

std::string KeyNotation(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto byte = static_cast<uint8_t>(bytes[i]);
    if (byte == 0 && i + 1 < bytes.size()) {
      // Bytes 0 and 75 print as "<Left>". A pair without a name falls through, and its bytes print
      // one by one: 0 and 1 give "<0x00><Ctrl-A>".
      auto found = NameByBytes().find(bytes.substr(i, 2));
      if (found != NameByBytes().end()) {
        out += "<" + found->second + ">";
        ++i;
        continue;
      }
    }
    if (byte == '<') {
      out += "<<";
    } else if (byte >= 32 && byte < 127) {
      out.push_back(static_cast<char>(byte));
    } else if (auto found = NameByBytes().find(std::string(1, static_cast<char>(byte)));
               found != NameByBytes().end()) {
      out += "<" + found->second + ">";
    } else {
      // Reached by a 0 that starts no named pair and by bytes from 128 up; the other bytes are
      // printable or have a name.
      out += Hex(byte);
    }
  }
  return out;
}

}  // namespace pellomar
