/*
 * Turns the argument list into a CommandLine in one pass from left to right. ParseCommandLine
 * gathers what precedes a file, such as a position, in a pending StartFile and pushes it onto the
 * list when a name or "-" arrives; ReadPosition and ReadNumber decode the position. A misuse is
 * neither printed nor thrown but returned as text in the error field, and the files read before it
 * stay in the list, so a caller has to look at error first.
 */
#include "app/CommandLine.h"

#include <cstdint>
#include <optional>

namespace pellomar {

namespace {

// The text repeats the option names that ParseCommandLine compares against and the number of
// CommandCode::ShowKeyList, 200, so a change to either has to be made here too.
constexpr const char* kUsage =
    "Usage: pellomar [OPTION]... [[+LINE[:COLUMN]] FILE]...\n"
    "Edit up to three text files, each in a window of its own; without a file,\n"
    "start on an empty text. A FILE of - is standard input, read to its end into\n"
    "a text of no name (the keys then come from the terminal).\n"
    "\n"
    "  +LINE[:COLUMN]  open the next file at that line (and column)\n"
    "  --no-config     start without the personal key file and settings file\n"
    "  --pc, --utf8    the files named after it are PC or UTF-8 texts, whatever\n"
    "                  their bytes (otherwise UTF-8 where the locale and the bytes are)\n"
    "  --              every argument after it is a file name\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "  --rescued       list the texts rescued when a signal ended the editor\n"
    "                  (original name, time, size, rescue file) and exit\n"
    "\n"
    "The keys and the settings are those of this program file, with the personal\n"
    "key file and settings file in ~/.config/pellomar laid over them. Every command\n"
    "on a key:\n"
    "  pellomar-install --user preset full\n"
    "With those keys F1 opens the key list, a window that lists every key and its\n"
    "command (code 200 of the key table).\n"
    "See pellomar(1) for the keys and pellomar-install(1) for the tool.\n";

// Digits from s[at] on as a number, at least 1 and at most the largest int32;
// at moves past them. False when there is no digit.
bool ReadNumber(const std::string& s, std::size_t& at, int32_t& value) {
  const std::size_t start = at;
  int64_t n = 0;
  while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
    // Once n has passed INT32_MAX it stops growing while at still moves over the remaining digits,
    // so no length of number overflows the int64: n reaches at most 2147483647 * 10 + 9.
    if (n <= INT32_MAX) n = n * 10 + (s[at] - '0');
    ++at;
  }
  if (at == start) return false;
  value = static_cast<int32_t>(n > INT32_MAX ? INT32_MAX : (n < 1 ? 1 : n));
  return true;
}

// +LINE or +LINE:COLUMN.
bool ReadPosition(const std::string& arg, StartFile& position) {
  std::size_t at = 1;
  int32_t line = 0;
  if (!ReadNumber(arg, at, line)) return false;
  // Column 0 means none was given, since ReadNumber yields at least 1: "+12" gives 12 and 0,
  // "+12:5" gives 12 and 5, while "+12:" and "+12:5x" fail.
  int32_t col = 0;
  if (at < arg.size()) {
    if (arg[at] != ':') return false;
    ++at;
    if (!ReadNumber(arg, at, col) || at != arg.size()) return false;
  }
  // Stored only once the whole argument has parsed, so a failure leaves position unchanged.
  position.line = line;
  position.col = col;
  return true;
}

}  // namespace

const char* UsageText() {
  return kUsage;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine result;
  bool options = true;
  bool positioned = false;
  StartFile next;
  std::optional<CharSet> charSet;
  for (const std::string& arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--pc" || arg == "--utf8")) {
      charSet = arg == "--pc" ? CharSet::Pc : CharSet::Utf8;
      // Set on the pending file directly, which keeps a position read earlier: in "+5 --pc a" the
      // file a gets both.
      next.charSet = charSet;
    } else if (options && arg == "--help") {
      result.help = true;
      return result;
    } else if (options && arg == "--version") {
      result.version = true;
      return result;
    } else if (options && arg == "--no-config") {
      result.noConfig = true;
    } else if (options && arg == "--rescued") {
      result.rescued = true;
      return result;
    } else if (options && arg == "-") {
      // The exact "-" has to be tested before the "-" prefix below, which would report it as an
      // unknown option.
      if (result.standardInput) {
        result.error = "'-' (standard input) is given twice";
        return result;
      }
      result.standardInput = true;
      next.standardInput = true;
      result.files.push_back(next);
      next = StartFile{};
      positioned = false;
    } else if (options && arg.starts_with("-")) {
      result.error = "unknown option '" + arg + "'";
      return result;
    } else if (options && arg.starts_with("+")) {
      if (!ReadPosition(arg, next)) {
        result.error = "'" + arg + "' is not +LINE or +LINE:COLUMN";
        return result;
      }
      positioned = true;
    } else {
      next.name = arg;
      result.files.push_back(next);
      next = StartFile{};
      next.charSet = charSet;
      positioned = false;
    }
  }
  // A position still pending here had no file after it, as in "a +5". The early returns skip this
  // check, so "+5 --help" still gives the help.
  if (positioned) result.error = "no file follows the position";
  return result;
}

}  // namespace pellomar
