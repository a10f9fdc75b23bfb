/*
 * Edits a key table in memory and reports what its user would run into. Entries are matched on
 * their whole key sequence, so "Ctrl-K" and "Ctrl-K W" are different entries to Bind and Unbind.
 * Order counts: an earlier entry can hide a later one, which TableWarnings learns from
 * FindUnreached.
 */
#include "installer/KeyTableEdit.h"

#include <algorithm>

#include "app/CommandTable.h"

namespace pellomar {

void Bind(KeyTable& table, const KeyTableEntry& entry) {
  auto same = std::find_if(table.begin(), table.end(),
                           [&](const KeyTableEntry& e) { return e.keys == entry.keys; });
  if (same != table.end()) {
    same->code = entry.code;
  } else {
    table.push_back(entry);
  }
}

bool Unbind(KeyTable& table, const std::string& keys) {
  return std::erase_if(table, [&](const KeyTableEntry& e) { return e.keys == keys; }) > 0;
}

std::vector<std::string> TableWarnings(const KeyTable& table) {
  std::vector<std::string> warnings;
  std::vector<EntryReach> reach = FindUnreached(table);
  // One matching entry is enough for a command to count as reached, even if its others are hidden.
  auto reached = [&](CommandCode code) {
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i].code == CodeByte(code) && reach[i].Reached()) return true;
    }
    return false;
  };
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Negative means that no entry hides this one; it must be ruled out before the value serves as
    // an index.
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
  // Only the first such entry counts, so a later one that works does not silence the warning. The
  // end test comes first, as reach has no element there.
  if (open == table.end() || !reach[static_cast<std::size_t>(open - table.begin())].Reached()) {
    warnings.push_back(
        "the first entry for open file is missing or never matched: files named when the editor "
        "starts are not opened");
  }
  return warnings;
}

}  // namespace pellomar
