// The three installation areas: blocks of bytes in the program image, each
// behind a length-prefixed marker text, that an installation tool finds and
// patches. The editor copies them at start-up; the copies are what it uses.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "screen/Screen.h"

namespace pellomar {

inline constexpr std::size_t KeyboardAreaSize = 541;
inline constexpr std::size_t MainAreaSize = 31;
inline constexpr std::size_t ScreenAreaSize = 58;
inline constexpr std::size_t KeyEntriesOffset = 29;  // entries start here in the keyboard area
inline constexpr std::size_t KeyEntriesSize = 512;
inline constexpr std::size_t KeyEntriesSizeOffset = 27;  // where the keyboard area gives that size

// Where the settings lie in the main area and the screen area.
inline constexpr std::size_t UndoLimitOffset = 23;         // 2 bytes, little-endian
inline constexpr std::size_t DefaultExtensionOffset = 25;  // length byte, then 3 characters
inline constexpr std::size_t InsertDefaultOffset = 29;
inline constexpr std::size_t AutoIndentDefaultOffset = 30;
inline constexpr std::size_t MonoAttributesOffset = 25;    // 16 bytes
inline constexpr std::size_t ColourAttributesOffset = 41;  // 16 bytes
inline constexpr std::size_t NoRetraceWaitOffset = 57;

// The keyboard area as bytes: marker, entry-area size, then the key table.
struct KeyboardInstallArea {
  std::array<uint8_t, KeyboardAreaSize> bytes{};
  // The entry area: entries of n keys and a command code, ended by n = 0.
  const uint8_t* Entries() const { return bytes.data() + KeyEntriesOffset; }
};

// The main installation area, read into fields.
struct MainSettings {
  int undoLimit = 20;            // 16-bit signed in the image
  std::string defaultExtension;  // at most 3 characters; empty as shipped
  bool insertDefault = true;
  bool autoIndentDefault = true;
};

// The areas as they stand in the program image (read so that the compiler
// cannot fold them into constants: a patched binary changes the editor).
std::array<uint8_t, KeyboardAreaSize> ImageKeyboardArea();
std::array<uint8_t, MainAreaSize> ImageMainArea();
std::array<uint8_t, ScreenAreaSize> ImageScreenArea();

// Decoding of the byte layouts. Each takes a whole area, marker included.
KeyboardInstallArea ReadKeyboardArea(std::span<const uint8_t> area);
MainSettings ReadMainArea(std::span<const uint8_t> area);
ScreenSettings ReadScreenArea(std::span<const uint8_t> area);

}  // namespace pellomar
