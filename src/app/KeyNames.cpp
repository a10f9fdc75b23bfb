/*
 * Translates between the bytes a key table stores and readable key names, and works out which
 * table entries can't be matched. KeyNames and ParseKeyNames run in opposite directions over the
 * same names, so what one writes the other can read. Both look at the preceding byte to decide how
 * to treat the next one: after a 0 it is a scan code, after another byte it is a folded key.
 * FindUnreached applies the order and limits of the live key decoding to a whole table, and
 * KeyListLines joins its findings with the names.
 */
#include "app/KeyNames.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "app/CommandTable.h"
#include "app/KeyTable.h"
#include "input/Keyboard.h"
#include "platform/KeyDecoder.h"

namespace pellomar {

namespace {

// Counts stored bytes, not key presses: a key without a character takes two of the four, the 0 and
// its scan code. HandleKey gives up a sequence at the same length.
constexpr std::size_t kMostKeys = 4;

bool IsLetter(uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// A typed key that goes to typing instead of the key sequence when it comes
// first.
bool IsText(uint8_t b) {
  // Must stay the same test as the one in HandleKey. 127 is Ctrl-Backspace and can begin a
  // sequence, while bytes from 128 up count as text.
  return b >= 32 && b != 127;
}

// The names of the scan codes that have one.
const std::array<std::string, 256>& ScanNames() {
  // Built once, on the first call. Codes without a name keep an empty string, which ScanName and
  // LookUp both take to mean that there is none.
  static const std::array<std::string, 256> names = [] {
    std::array<std::string, 256> n;
    for (int i = 1; i <= 10; ++i) {
      std::string f = "F" + std::to_string(i);
      n[scan::F1 + i - 1] = f;
      n[scan::ShiftF1 + i - 1] = "Shift-" + f;
      n[scan::CtrlF1 + i - 1] = "Ctrl-" + f;
      n[scan::AltF1 + i - 1] = "Alt-" + f;
    }
    for (char c = 'A'; c <= 'Z'; ++c)
      n[AltScanCode(static_cast<uint8_t>(c))] = std::string("Alt-") + c;
    for (char c = '0'; c <= '9'; ++c)
      n[AltScanCode(static_cast<uint8_t>(c))] = std::string("Alt-") + c;
    n[scan::Left] = "Left";
    n[scan::Right] = "Right";
    n[scan::Up] = "Up";
    n[scan::Down] = "Down";
    n[scan::Home] = "Home";
    n[scan::End] = "End";
    n[scan::PgUp] = "PgUp";
    n[scan::PgDn] = "PgDn";
    n[scan::Ins] = "Ins";
    n[scan::Del] = "Del";
    n[scan::CtrlLeft] = "Ctrl-Left";
    n[scan::CtrlRight] = "Ctrl-Right";
    n[scan::CtrlHome] = "Ctrl-Home";
    n[scan::CtrlEnd] = "Ctrl-End";
    n[scan::CtrlPgUp] = "Ctrl-PgUp";
    n[scan::CtrlPgDn] = "Ctrl-PgDn";
    return n;
  }();
  return names;
}

std::string ScanName(uint8_t code) {
  const std::string& name = ScanNames()[code];
  return name.empty() ? "Scan-" + std::to_string(code) : name;
}

// The name of a byte where it is stored as typed.
std::string ByteName(uint8_t b) {
  switch (b) {
    case 8:
      return "Backspace";
    case 9:
      return "Tab";
    case 13:
      return "Enter";
    case 27:
      return "Esc";
    case 32:
      return "Space";
    case 127:
      return "Ctrl-Backspace";
    default:
      break;
  }
  // The switch comes first, so 8, 9 and 13 are written as Backspace, Tab and Enter, not as Ctrl-H,
  // Ctrl-I and Ctrl-M. Byte 11 gives 'A' + 10, so Ctrl-K.
  if (b >= 1 && b <= 26) return std::string("Ctrl-") + static_cast<char>('A' + b - 1);
  if (b > 32 && b < 127) return std::string(1, static_cast<char>(b));
  return "Byte-" + std::to_string(b);
}

// The name of a byte where the table stores keys folded: a letter, its Ctrl
// key and the key with that code are one key there.
std::string FoldedByteName(uint8_t b) {
  if (b >= 1 && b <= 26) return std::string(1, static_cast<char>('A' + b - 1));
  // Written as a number because ParseKeyNames would fold a plain letter in this place; Byte-87
  // brings the stored 87 back unchanged.
  if (IsLetter(b)) return "Byte-" + std::to_string(b);  // never stored so by folding
  return ByteName(b);
}

std::string Lower(std::string_view s) {
  std::string l(s);
  for (char& c : l) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return l;
}

// "Byte-12" or "Scan-12" (any case): the number, or -1.
int NumberAfter(std::string_view lowered, std::string_view prefix) {
  if (!lowered.starts_with(prefix)) return -1;
  std::string_view digits = lowered.substr(prefix.size());
  int value = -1;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The digits must fill the rest of the name: "byte-" and "byte-12x" give -1 here, and "byte-300"
  // fails the range test below.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return -1;
  return value >= 0 && value <= 255 ? value : -1;
}

// One named key: a byte (folded where the table folds, unless given as
// Byte-N) or a scan code.
struct NamedKey {
  enum Kind { Unknown, Byte, ExactByte, Scan } kind = Unknown;
  uint8_t value = 0;
};

NamedKey LookUp(std::string_view name) {
  // Handled before lowering, so "w" and "W" stay different bytes as a first key.
  if (name.size() == 1) {
    uint8_t b = static_cast<uint8_t>(name[0]);
    if (b > 32 && b < 127) return {NamedKey::Byte, b};
    return {};
  }
  std::string lowered = Lower(name);
  if (int n = NumberAfter(lowered, "byte-"); n >= 0) return {NamedKey::ExactByte, uint8_t(n)};
  if (int n = NumberAfter(lowered, "scan-"); n >= 0) return {NamedKey::Scan, uint8_t(n)};
  // "ctrl-k" gives 10 + 1, byte 11. The length test leaves longer names such as "ctrl-left" to the
  // scan codes below.
  if (lowered.size() == 6 && lowered.starts_with("ctrl-") && lowered[5] >= 'a' &&
      lowered[5] <= 'z') {
    return {NamedKey::Byte, static_cast<uint8_t>(lowered[5] - 'a' + 1)};
  }
  for (int b : {8, 9, 13, 27, 32, 127}) {
    if (Lower(ByteName(static_cast<uint8_t>(b))) == lowered) {
      return {NamedKey::Byte, static_cast<uint8_t>(b)};
    }
  }
  const std::array<std::string, 256>& scans = ScanNames();
  for (int code = 0; code < 256; ++code) {
    if (!scans[code].empty() && Lower(scans[code]) == lowered) {
      return {NamedKey::Scan, static_cast<uint8_t>(code)};
    }
  }
  return {};
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

std::vector<KeyTableEntry> ReadKeyEntries(const uint8_t* entries) {
  std::vector<KeyTableEntry> result;
  ForEachKeyEntry(entries, [&](const uint8_t* keys, int n, uint8_t code) {
    // The string is built from the length because the keys may contain 0 bytes, which would end a
    // C string early.
    result.push_back({std::string(reinterpret_cast<const char*>(keys), std::size_t(n)), code});
    return false;
  });
  return result;
}

std::string KeyNames(std::string_view keys) {
  std::string names;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!names.empty()) names += ' ';
    uint8_t b = static_cast<uint8_t>(keys[i]);
    bool folded = i > 0 && keys[i - 1] != 0;
    // A 0 takes the byte after it along as a scan code. A 0 at the very end has no partner and is
    // written as Byte-0.
    if (b == 0 && i + 1 < keys.size()) {
      names += ScanName(static_cast<uint8_t>(keys[++i]));
    } else {
      names += folded ? FoldedByteName(b) : ByteName(b);
    }
  }
  return names;
}

bool ParseKeyNames(std::string_view text, std::string& keys, std::string& error) {
  keys.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    std::string_view name = text.substr(at, end - at);
    at = end;
    NamedKey key = LookUp(name);
    // Looks at the last stored byte, as HandleKey does. A scan key leaves its code there, so the
    // key after it is folded again, while a Byte-0 makes the next byte a scan code, stored as
    // given.
    bool folded = !keys.empty() && keys.back() != 0;
    switch (key.kind) {
      case NamedKey::Unknown:
        error = "unknown key name \"" + std::string(name) + "\"";
        return false;
      case NamedKey::Byte:
        keys += static_cast<char>(folded ? FoldKey(key.value) : key.value);
        break;
      case NamedKey::ExactByte:
        keys += static_cast<char>(key.value);
        break;
      case NamedKey::Scan:
        keys += '\0';
        keys += static_cast<char>(key.value);
        break;
    }
  }
  if (keys.empty()) {
    error = "no key named";
    return false;
  }
  return true;
}

std::vector<EntryReach> FindUnreached(const std::vector<KeyTableEntry>& entries) {
  std::vector<EntryReach> reach(entries.size());
  for (std::size_t j = 0; j < entries.size(); ++j) {
    const std::string& keys = entries[j].keys;
    for (std::size_t i = 0; i < j; ++i) {
      const std::string& earlier = entries[i].keys;
      // Comparing the shared length catches both directions. An earlier Ctrl-K W hides a later
      // Ctrl-K, since MatchKeySequence stops at the first entry that agrees and reports it as
      // partial; an earlier Ctrl-K is dispatched before the W can arrive.
      std::size_t common = std::min(earlier.size(), keys.size());
      if (earlier.compare(0, common, keys, 0, common) == 0) {
        reach[j].hiddenBy = static_cast<int>(i);
        break;
      }
    }
    if (keys.size() > kMostKeys) {
      reach[j].never = "more than 4 keys";
    } else if (!keys.empty() && IsText(static_cast<uint8_t>(keys[0]))) {
      reach[j].never = "its first key is typed as text";
    } else {
      for (std::size_t k = 1; k < keys.size(); ++k) {
        // A byte after a 0 is a scan code and may have a letter's value, so it is left out of the
        // test.
        if (keys[k - 1] != 0 && IsLetter(static_cast<uint8_t>(keys[k]))) {
          reach[j].never = "a letter after the first key is always folded";
          break;
        }
      }
    }
  }
  return reach;
}

std::string CommandName(uint8_t code) {
  const CommandEntry* command = FindCommand(code);
  return command != nullptr ? std::string(command->name) : "no operation";
}

std::string DescribeEntry(const KeyTableEntry& entry) {
  return KeyNames(entry.keys) + " (" + CommandName(entry.code) + ")";
}

std::vector<std::string> KeyListLines(const std::vector<KeyTableEntry>& entries) {
  std::vector<EntryReach> reach = FindUnreached(entries);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const KeyTableEntry& entry = entries[i];
    // InColumns splits the line at its first two tabs. The keys can't add one, because KeyNames
    // writes byte 9 as a name or a letter.
    std::string line =
        KeyNames(entry.keys) + '\t' + std::to_string(entry.code) + '\t' + CommandName(entry.code);
    // An entry can have both reasons; the entry that hides it is the one reported.
    if (reach[i].hiddenBy >= 0) {
      const KeyTableEntry& by = entries[static_cast<std::size_t>(reach[i].hiddenBy)];
      line += " (hidden by " + KeyNames(by.keys) + ", " + CommandName(by.code) + ")";
    } else if (!reach[i].never.empty()) {
      line += " (never matched: " + reach[i].never + ")";
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace pellomar
