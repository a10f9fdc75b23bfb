/*
 * Converts key tables between three forms: the text of a key file, a list of entries, and the
 * bytes of a keyboard area. ReadKeyFile takes a line only when ParseKeyNames, ParseCode and
 * CheckEntry accept it in turn, and reports the others by number. WriteTable measures a table with
 * TableBytes before it lays it into the area. The functions share no state and hand problems back
 * as text.
 */
#include "app/KeyFile.h"

#include <algorithm>
#include <charconv>

#include "app/CommandTable.h"

namespace pellomar {

KeyTable ReadTable(std::span<const uint8_t> keyboardArea) {
  // Only a pointer is passed on, so the span must reach the end of the entry area.
  return ReadKeyEntries(keyboardArea.data() + KeyEntriesOffset);
}

std::size_t TableBytes(const KeyTable& table) {
  // An entry takes a length byte, its keys and a code byte: one entry of two keys makes 1 + 4 = 5
  // bytes.
  std::size_t bytes = 1;
  for (const KeyTableEntry& entry : table) bytes += entry.keys.size() + 2;
  return bytes;
}

bool WriteTable(const KeyTable& table, std::span<uint8_t> keyboardArea, std::string& error) {
  std::size_t bytes = TableBytes(table);
  if (bytes > KeyEntriesSize) {
    error = "the key table would take " + std::to_string(bytes) + " bytes; the entry area holds " +
            std::to_string(KeyEntriesSize);
    return false;
  }
  std::span<uint8_t> area = keyboardArea.subspan(KeyEntriesOffset, KeyEntriesSize);
  // The zeros also supply the closing 0 after the last entry, for which TableBytes has kept room.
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
  // The entry is checked as a table of its own, so no other entry can hide it.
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
  // Digits must fill the whole text: "12x" is looked up as a name, while "300" goes straight to
  // the error.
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

std::vector<WrongLine> ReadKeyFile(std::string_view text, KeyTable& table) {
  table.clear();
  std::vector<WrongLine> wrong;
  ForEachFileLine(text, [&](int number, std::string_view line) {
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      wrong.push_back({number, "no tab between the keys and the code"});
      return;
    }
    std::string_view codeText = line.substr(tab + 1);
    // Without a second tab, find gives npos and the rest of the line is the code.
    codeText = codeText.substr(0, codeText.find('\t'));
    KeyTableEntry entry;
    std::string problem;
    if (!ParseKeyNames(line.substr(0, tab), entry.keys, problem) ||
        !ParseCode(codeText, entry.code, problem) || !CheckEntry(entry, problem)) {
      wrong.push_back({number, problem});
      return;
    }
    table.push_back(entry);
  });
  return wrong;
}

bool ParseKeyList(std::string_view text, KeyTable& table, std::string& error) {
  std::vector<WrongLine> wrong = ReadKeyFile(text, table);
  if (wrong.empty()) return true;
  error = "line " + std::to_string(wrong.front().line) + ": " + wrong.front().problem;
  table.clear();
  return false;
}

}  // namespace pellomar
