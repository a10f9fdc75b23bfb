// The places of files remembered between runs of the editor.
//
// For each file saved or closed, its cursor line and column, the first line
// its window showed and the markers in its text are kept in the file
// "places" of the editor's state folder (the rescue directory,
// $XDG_STATE_HOME/pellomar), with the file's size and modification time,
// the most recently kept first and at most MaxPlaces files. The file is made
// 0600 and always written whole: a new one beside it takes its name. Opening
// the file again puts the window there, unless the file changed since (its
// size or modification time differs). Nothing here ever shows an error: a
// place that cannot be kept is simply not kept.
//
// A line of the file: SIZE MTIME LINE COLUMN TOP M0 .. M9 <tab> PATH, each
// marker LINE:COLUMN or "-", PATH absolute (a name with a line feed is not
// kept).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/EditorState.h"

namespace pellomar {

inline constexpr std::size_t MaxPlaces = 1000;
inline constexpr const char* PlacesFileName = "places";

struct Place {
  std::string path;
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  int32_t line = 1;
  int col = 1;
  int32_t topLine = 1;
  struct Marker {
    int32_t line = 0;  // 0: not set in this text
    int col = 1;
    bool operator==(const Marker&) const = default;
  };
  std::array<Marker, 10> markers{};
  bool operator==(const Place&) const = default;
};

// The places file's text and back; a line that does not read is left out.
std::string PlacesText(const std::vector<Place>& places);
std::vector<Place> ReadPlaces(std::string_view text);

// The place put first in places, any older one of its file taken out, and
// the list cut to MaxPlaces.
void PutFirst(std::vector<Place>& places, const Place& place);

// Whether a name in the state folder is the places file or one of its
// temporary files (the rescue's count leaves them out).
bool IsPlacesFile(const std::string& entry);

// Keeps the place of the window's text when places are remembered and the
// text has a file on disk.
void RememberPlace(EditorState& ed, const EditWindow* w);

// Puts the current window, whose text was just read from its file, at the
// place remembered for that file, unless the file changed since. Markers go
// back only where they are not set in another text.
void RestorePlace(EditorState& ed);

}  // namespace pellomar
