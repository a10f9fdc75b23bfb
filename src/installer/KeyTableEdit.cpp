/*
 * Converts between the packed entry area of a keyboard area and a list of entries, and edits that
 * list. Entries come from the area through ReadTable or from text through ParseKeyList, are
 * changed by Bind and Unbind, and go back through WriteTable, which holds the total to the size of
 * the area. Order in the list matters, because an earlier entry can hide a later one. Functions
 * that take an error string return false and set it when they refuse.
 */
#include "installer/KeyTableEdit.h"

#include <algorithm>
#include <charconv>

#include "app/CommandTable.h"

namespace pellomar {

KeyTable ReadTable(std::span<const uint8_t> keyboardArea) {
  return ReadKeyEntries(keyboardArea.data() + KeyEntriesOffset);
}

// An entry is stored as a length byte, its keys and a code byte, hence the + 2. A table with a
// two-key and a one-key entry takes 1 + 4 + 3 = 8 bytes.
std::size_t TableBytes(const KeyTable& table) {
  std::size_t bytes = 1;
  for (const KeyTableEntry& entry : table) bytes += entry.keys.size() + 2;
  return bytes;
}

bool WriteTable(const KeyTable& table, std::span<uint8_t> keyboardArea, std::string& error) {
  std::size_t bytes = TableBytes(table);
  // Checked before anything is written, so a refused table leaves the area alone and the loop
  // below stays inside it.
  if (bytes > KeyEntriesSize) {
    error = "the key table would take " + std::to_string(bytes) + " bytes; the entry area holds " +
            std::to_string(KeyEntriesSize);
    return false;
  }
  std::span<uint8_t> area = keyboardArea.subspan(KeyEntriesOffset, KeyEntriesSize);
  // The loop writes no closing 0 of its own: the zeros left behind the last entry serve as it, and
  // they also clear the remains of a longer table.
  std::fill(area.begin(), area.end(), 0);
  std::size_t at = 0;
  for (const KeyTableEntry& entry : table) {
    area[at++] = static_cast<uint8_t>(entry.keys.size());
    for (char key : entry.keys) area[at++] = static_cast<uint8_t>(key);
    area[at++] = entry.code;
  }
  return true;
}

bool CheckEntry(const KeyTableEntry& entry, std::string& error) {
  if (entry.keys.empty()) {
    error = "an entry needs a key";
    return false;
  }
  // The entry is tested as a table of one, so no other entry can hide it and only its own keys
  // decide.
  std::string never = FindUnreached({entry}).front().never;
  if (!never.empty()) {
    error = KeyNames(entry.keys) + ": never matched: " + never;
    return false;
  }
  return true;
}

bool ParseCode(std::string_view text, uint8_t& code, std::string& error) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "12x" goes on to the name lookup, while 300 is a number
  // and gets the error without a lookup.
  if (!text.empty() && ec == std::errc() && end == text.data() + text.size()) {
    if (value <= 255) {
      code = static_cast<uint8_t>(value);
      return true;
    }
  } else {
    for (const CommandEntry& command : CommandEntries()) {
      if (command.name == text) {
        code = CodeByte(command.code);
        return true;
      }
    }
  }
  error =
      "\"" + std::string(text) + "\" is neither a command code from 0 to 255 nor a command name";
  return false;
}

void Bind(KeyTable& table, const KeyTableEntry& entry) {
  auto same = std::find_if(table.begin(), table.end(),
                           [&](const KeyTableEntry& e) { return e.keys == entry.keys; });
  // Changing the code in place keeps the entry's position, and with it which entries it hides or
  // is hidden by.
  if (same != table.end()) {
    same->code = entry.code;
  } else {
    table.push_back(entry);
  }
}

bool Unbind(KeyTable& table, const std::string& keys) {
  return std::erase_if(table, [&](const KeyTableEntry& e) { return e.keys == keys; }) > 0;
}

bool ParseKeyList(std::string_view text, KeyTable& table, std::string& error) {
  // On failure the table keeps the entries read before the bad line. Repeated keys are not merged
  // as in Bind; both entries stay, in list order.
  table.clear();
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line break gives npos; removing all the remaining text then ends the
    // loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos || line.starts_with('#')) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      error = where + "no tab between the keys and the code";
      return false;
    }
    std::string_view codeText = line.substr(tab + 1);
    codeText = codeText.substr(0, codeText.find('\t'));
    KeyTableEntry entry;
    std::string problem;
    // The order matters: CheckEntry needs the keys that ParseKeyNames fills in, and the first step
    // to fail leaves its message in problem.
    if (!ParseKeyNames(line.substr(0, tab), entry.keys, problem) ||
        !ParseCode(codeText, entry.code, problem) || !CheckEntry(entry, problem)) {
      error = where + problem;
      return false;
    }
    table.push_back(entry);
  }
  return true;
}

std::vector<std::string> TableWarnings(const KeyTable& table) {
  std::vector<std::string> warnings;
  std::vector<EntryReach> reach = FindUnreached(table);
  // A command counts as having a key if at least one entry with its code can be matched; hidden
  // entries do not count.
  auto reached = [&](CommandCode code) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i].code == CodeByte(code) && reach[i].Reached()) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (reach[i].hiddenBy < 0) continue;
    warnings.push_back(DescribeEntry(table[i]) + " is hidden by " +
                       DescribeEntry(table[static_cast<std::size_t>(reach[i].hiddenBy)]) +
                       ", which comes first");
  }
  if (!reached(CommandCode::Close) && !reached(CommandCode::SaveAndClose)) {
    warnings.push_back("no key closes a window: the editor cannot be left");
  }
  // The editor opens the files named when it starts by typing the keys of
  // the first entry for open file.
  auto open = std::find_if(table.begin(), table.end(), [](const KeyTableEntry& e) {
    return e.code == CodeByte(CommandCode::Open);
  });
  // A later reachable entry for open file does not help, since the keys of the first are the ones
  // typed. The test against end() comes first to keep the index valid.
  if (open == table.end() || !reach[static_cast<std::size_t>(open - table.begin())].Reached()) {
    warnings.push_back(
        "the first entry for open file is missing or never matched: files named when the editor "
        "starts are not opened");
  }
  return warnings;
}

}  // namespace pellomar
