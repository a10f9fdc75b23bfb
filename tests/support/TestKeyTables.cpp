/*
 * Builds keyboard areas by taking the shipped one apart into entries, changing the list and
 * packing it again. Both public table builders go through ShippedEntries and Area, so the bytes in
 * front of the entries stay as shipped and the result has the full area size. KeyTableOptions
 * hands such an area to an editor.
 */
#include "support/TestKeyTables.h"

#include <algorithm>
#include <stdexcept>

#include "editor/InstallAreas.h"

namespace pellomar {

namespace {

// The shipped entries, each as n, keys and code.
std::vector<std::vector<uint8_t>> ShippedEntries() {
  std::array<uint8_t, KeyboardAreaSize> area = ImageKeyboardArea();
  std::vector<std::vector<uint8_t>> entries;
  std::size_t at = KeyEntriesOffset;
  // An entry is a key count, that many keys and a code, so one with 2 keys takes 4 bytes. A count
  // of 0 ends the table.
  while (at < area.size() && area[at] != 0) {
    std::size_t n = area[at];
    entries.emplace_back(area.begin() + static_cast<std::ptrdiff_t>(at),
                         area.begin() + static_cast<std::ptrdiff_t>(at + n + 2));
    at += n + 2;
  }
  return entries;
}

std::vector<uint8_t> Area(const std::vector<std::vector<uint8_t>>& entries) {
  std::array<uint8_t, KeyboardAreaSize> image = ImageKeyboardArea();
  std::vector<uint8_t> area(image.begin(), image.begin() + KeyEntriesOffset);
  for (const std::vector<uint8_t>& entry : entries)
    area.insert(area.end(), entry.begin(), entry.end());
  // The closing 0 must fit the entry area too.
  if (area.size() >= KeyboardAreaSize) throw std::length_error("the test key table is too long");
  // The zero fill also supplies the closing 0 count right after the last entry.
  area.resize(KeyboardAreaSize, 0);
  return area;
}

}  // namespace

std::vector<uint8_t> KeyTableWithFirst(const std::vector<KeyEntry>& entries) {
  std::vector<std::vector<uint8_t>> all;
  for (const KeyEntry& entry : entries) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(entry.keys.size())};
    bytes.insert(bytes.end(), entry.keys.begin(), entry.keys.end());
    bytes.push_back(entry.code);
    all.push_back(bytes);
  }
  // Shipped entries go last because the earlier of two matching entries wins.
  for (std::vector<uint8_t>& entry : ShippedEntries()) all.push_back(entry);
  return Area(all);
}

std::vector<uint8_t> KeyTableWithout(uint8_t code) {
  std::vector<std::vector<uint8_t>> entries = ShippedEntries();
  // The code is the last byte of an entry; every entry carrying it is dropped, not just the first.
  std::erase_if(entries,
                [code](const std::vector<uint8_t>& entry) { return entry.back() == code; });
  return Area(entries);
}

EditorOptions KeyTableOptions(std::vector<uint8_t> area) {
  EditorOptions options;
  options.keyboardArea = std::move(area);
  return options;
}

}  // namespace pellomar
