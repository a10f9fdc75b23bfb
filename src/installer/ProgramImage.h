// An editor program as bytes, with the places of its three installation
// areas: each found by its marker text, which must stand in the file once,
// behind its length byte, with the whole area inside the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "editor/InstallAreas.h"

namespace pellomar {

struct ProgramImage {
  std::vector<uint8_t> bytes;
  // Where each area begins (its marker's length byte).
  std::size_t keyboard = 0, main = 0, screen = 0;

  std::span<uint8_t> Keyboard() { return {bytes.data() + keyboard, KeyboardAreaSize}; }
  std::span<uint8_t> Main() { return {bytes.data() + main, MainAreaSize}; }
  std::span<uint8_t> Screen() { return {bytes.data() + screen, ScreenAreaSize}; }
  std::span<const uint8_t> Keyboard() const { return {bytes.data() + keyboard, KeyboardAreaSize}; }
  std::span<const uint8_t> Main() const { return {bytes.data() + main, MainAreaSize}; }
  std::span<const uint8_t> Screen() const { return {bytes.data() + screen, ScreenAreaSize}; }
};

// Finds the three areas in image.bytes. False, with what is wrong in error,
// when a marker text is missing or stands there more than once, when a
// length disagrees with the area's layout, when the file ends inside an
// area, or when two areas overlap.
bool FindAreas(ProgramImage& image, std::string& error);

}  // namespace pellomar
