/*
 * Locates the installation areas inside the bytes of a program file. The markers to search for are
 * taken from the areas this program carries, so they are not spelled out here a second time.
 * FindAreas has FindArea search for and check one area after another, then compares the places
 * found and the size stored in the keyboard area. The accessors of ProgramImage build on these
 * places, so FindAreas must succeed before they are used.
 */
#include "installer/ProgramImage.h"

#include <algorithm>
#include <array>
#include <functional>

namespace pellomar {

namespace {

// One area: what it is called in messages, its size, and its first bytes as
// this program carries them (the marker's length byte, then the marker).
struct AreaKind {
  const char* what;
  std::size_t size;
  std::span<const uint8_t> shipped;
  // The offset in ProgramImage that this area fills, which lets one FindArea serve all three.
  std::size_t ProgramImage::*place;
};

std::string Marker(const AreaKind& kind) {
  return std::string(reinterpret_cast<const char*>(kind.shipped.data() + 1), kind.shipped[0]);
}

// Offsets of every occurrence of text in bytes.
std::vector<std::size_t> Occurrences(const std::vector<uint8_t>& bytes, const std::string& text) {
  std::vector<std::size_t> found;
  std::boyer_moore_horspool_searcher searcher(text.begin(), text.end());
  auto from = bytes.begin();
  for (;;) {
    auto [at, end] = searcher(from, bytes.end());
    if (at == bytes.end()) return found;
    found.push_back(static_cast<std::size_t>(at - bytes.begin()));
    // Going on one byte later, not a whole marker later, counts overlapping occurrences too: "aa"
    // stands in "aaa" at 0 and at 1.
    from = at + 1;
  }
}

bool FindArea(ProgramImage& image, const AreaKind& kind, std::string& error) {
  const std::string marker = Marker(kind);
  std::vector<std::size_t> found = Occurrences(image.bytes, marker);
  const std::string named = std::string("the ") + kind.what + " (marker \"" + marker + "\")";
  if (found.empty()) {
    error = "no " + std::string(kind.what) + ": the marker \"" + marker +
            "\" is not in the file (not a pellomar program?)";
    return false;
  }
  if (found.size() > 1) {
    error = "the marker \"" + marker + "\" stands in the file " + std::to_string(found.size()) +
            " times: which one is the " + kind.what + " is not clear";
    return false;
  }
  std::size_t text = found.front();
  // Position 0 is tested first because no byte stands before it; the message then shows the length
  // as -1.
  if (text == 0 || image.bytes[text - 1] != marker.size()) {
    int length = text == 0 ? -1 : image.bytes[text - 1];
    error = named + " has the length byte " + std::to_string(length) + ", not " +
            std::to_string(marker.size());
    return false;
  }
  std::size_t begin = text - 1;
  // begin lies inside the file, so the subtraction cannot wrap, as begin + kind.size might.
  if (image.bytes.size() - begin < kind.size) {
    error = "the file ends inside " + named + ": it has " +
            std::to_string(image.bytes.size() - begin) + " of its " + std::to_string(kind.size) +
            " bytes (a truncated file?)";
    return false;
  }
  image.*kind.place = begin;
  return true;
}

}  // namespace

bool FindAreas(ProgramImage& image, std::string& error) {
  // The spans in kinds point into these arrays, which must therefore outlive them.
  static const std::array<uint8_t, KeyboardAreaSize> keyboard = ImageKeyboardArea();
  static const std::array<uint8_t, MainAreaSize> main = ImageMainArea();
  static const std::array<uint8_t, ScreenAreaSize> screen = ImageScreenArea();
  const AreaKind kinds[] = {
      {"keyboard installation area", KeyboardAreaSize, keyboard, &ProgramImage::keyboard},
      {"main installation area", MainAreaSize, main, &ProgramImage::main},
      {"screen installation area", ScreenAreaSize, screen, &ProgramImage::screen},
  };
  for (const AreaKind& kind : kinds) {
    if (!FindArea(image, kind, error)) return false;
  }
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    for (std::size_t j = i + 1; j < std::size(kinds); ++j) {
      std::size_t a = image.*kinds[i].place, b = image.*kinds[j].place;
      // Areas that only touch pass: with 50 bytes at 100 and another area at 150, 150 < 100 + 50
      // is false.
      if (a < b + kinds[j].size && b < a + kinds[i].size) {
        error = std::string("the ") + kinds[i].what + " and the " + kinds[j].what + " overlap";
        return false;
      }
    }
  }
  std::span<const uint8_t> area = image.Keyboard();
  // Stored low byte first: the bytes 0x34 0x01 would give 0x34 + 0x100 = 308.
  unsigned entryArea = area[KeyEntriesSizeOffset] | area[KeyEntriesSizeOffset + 1] << 8;
  // WriteTable works with the fixed KeyEntriesSize, so a program with another size must be refused
  // before its table is written.
  if (entryArea != KeyEntriesSize) {
    error = "the keyboard installation area gives its entry area as " + std::to_string(entryArea) +
            " bytes, not " + std::to_string(KeyEntriesSize);
    return false;
  }
  return true;
}

}  // namespace pellomar
