/*
 * Keeps a list of where each file was last left and puts a window back there when the file is
 * opened again. RememberPlace numbers the lines of a window's text to find its cursor, top line
 * and markers, then loads the stored list, moves this file's entry to the front and replaces the
 * whole list on disk. RestorePlace loads the same list, looks the file up by absolute path and
 * uses the entry only if size and modification time still match. PlacesText and ReadPlaces are the
 * two halves of the format and must change together. Both ways start with PlacesFile, whose empty
 * answer turns everything off.
 */
#include "files/Places.h"

#include <algorithm>
#include <charconv>

#include "files/FileNames.h"
#include "files/WholeFile.h"
#include "platform/FileServices.h"
#include "text/Cells.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

constexpr int kPlacesMode = 0600;

// Reads a whole number at the front of text and the one blank after it.
template <typename Number>
bool TakeNumber(std::string_view& text, Number& value, char after = ' ') {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end of the text is tested before *end is read, so a number with nothing after it is
  // refused. On failure text is left as it was; on success "12 34" gives 12 and leaves "34".
  if (ec != std::errc() || end == text.data() || end == text.data() + text.size() ||
      *end != after) {
    return false;
  }
  text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
  return true;
}

// On false, place may be half filled, so the caller must drop it.
bool ReadPlaceLine(std::string_view line, Place& place) {
  if (!TakeNumber(line, place.size) || !TakeNumber(line, place.modifiedNs) ||
      !TakeNumber(line, place.line) || !TakeNumber(line, place.col) ||
      !TakeNumber(line, place.topLine)) {
    return false;
  }
  for (std::size_t i = 0; i < place.markers.size(); ++i) {
    // Nine markers end with a blank and the tenth with the tab before the path, so a path may
    // itself contain blanks.
    const char after = i + 1 < place.markers.size() ? ' ' : '\t';
    Place::Marker& marker = place.markers[i];
    // A "-" must be followed directly by the separator, so a negative line number such as "-5:1"
    // is refused here.
    if (line.starts_with('-')) {
      if (line.size() < 2 || line[1] != after) return false;
      line.remove_prefix(2);
      marker = Place::Marker{};
    } else if (!TakeNumber(line, marker.line, ':') || !TakeNumber(line, marker.col, after) ||
               marker.line < 1) {
      return false;
    }
  }
  if (!line.starts_with('/') || place.line < 1 || place.col < 1 || place.topLine < 1) return false;
  place.path = std::string(line);
  return true;
}

// The state folder's places file, "" when there is none to use.
std::string PlacesFile(const EditorState& ed) {
  if (ed.files == nullptr || ed.RescueDirectory.empty() || !ed.port.rememberPlaces) return "";
  return ed.RescueDirectory + "/" + PlacesFileName;
}

std::vector<Place> LoadPlaces(FileServices& files, const std::string& file) {
  std::vector<uint8_t> bytes;
  int mode = 0;
  std::string error;
  if (!ReadWholeFile(files, file, bytes, mode, error)) return {};
  return ReadPlaces(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The absolute path of a window's file, "" when it has none to remember.
std::string PlacePath(EditorState& ed, const EditWindow* w) {
  if (w->fileName == NoFileName || w->fileName.empty()) return "";
  std::string path = ExpandPath(ed, w->fileName);
  // A line feed in the path would break its entry into two lines of the file.
  if (path.empty() || path[0] != '/' || path.find('\n') != std::string::npos) return "";
  return path;
}

// The line n (from 1) of the text that begins with first, or its last line.
TextLine* LineNumbered(TextLine* first, int32_t n) {
  TextLine* line = first;
  for (int32_t i = 1; i < n && line->next() != nullptr; ++i) line = line->next();
  return line;
}

}  // namespace

std::string PlacesText(const std::vector<Place>& places) {
  std::string text;
  for (const Place& place : places) {
    text += std::to_string(place.size) + ' ' + std::to_string(place.modifiedNs) + ' ' +
            std::to_string(place.line) + ' ' + std::to_string(place.col) + ' ' +
            std::to_string(place.topLine);
    for (const Place::Marker& marker : place.markers) {
      text += ' ';
      text += marker.line < 1 ? std::string("-")
                              : std::to_string(marker.line) + ':' + std::to_string(marker.col);
    }
    text += '\t' + place.path + '\n';
  }
  return text;
}

std::vector<Place> ReadPlaces(std::string_view text) {
  std::vector<Place> places;
  // The newest entries come first, so stopping at MaxPlaces loses the oldest.
  while (!text.empty() && places.size() < MaxPlaces) {
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;  // a line without its end is not whole
    Place place;
    if (ReadPlaceLine(text.substr(0, end), place)) places.push_back(place);
    text.remove_prefix(end + 1);
  }
  return places;
}

void PutFirst(std::vector<Place>& places, const Place& place) {
  // place must not refer to an element of places, since erasing moves the elements.
  std::erase_if(places, [&](const Place& p) { return p.path == place.path; });
  places.insert(places.begin(), place);
  if (places.size() > MaxPlaces) places.resize(MaxPlaces);
}

bool IsPlacesFile(const std::string& entry) {
  return entry == PlacesFileName || TemporaryOwner(PlacesFileName, entry) != 0;
}

void RememberPlace(EditorState& ed, const EditWindow* w) {
  const std::string file = PlacesFile(ed);
  if (file.empty() || !w->fileIdentity.exists || w->partialText) return;
  Place place;
  place.path = PlacePath(ed, w);
  if (place.path.empty()) return;
  place.size = w->fileIdentity.size;
  place.modifiedNs = w->fileIdentity.modifiedNs;
  place.col = w->cursorCol;
  int32_t number = 1;
  for (TextLine* line = FirstLineOf(w->curLine); line != nullptr; line = line->next(), ++number) {
    if (line == w->curLine) place.line = number;
    if (line == w->topLine) place.topLine = number;
    for (std::size_t i = 0; i < place.markers.size(); ++i) {
      if (ed.text.MarkerTable[i].line == line) {
        place.markers[i] = Place::Marker{number, ed.text.MarkerTable[i].col};
      }
    }
  }
  FileServices& files = *ed.files;
  files.MakePrivateDirectory(ed.RescueDirectory);
  std::vector<Place> places = LoadPlaces(files, file);
  PutFirst(places, place);
  const std::string text = PlacesText(places);
  std::string error;
  ReplaceFile(files, file, std::vector<uint8_t>(text.begin(), text.end()), kPlacesMode, error);
  files.lastResult = IoOk;  // a place not kept is no error of the editor's
  files.criticalErrorSeen = false;
}

void RestorePlace(EditorState& ed) {
  EditWindow* w = ed.text.CurrentWindow;
  const std::string file = PlacesFile(ed);
  if (file.empty() || !w->fileIdentity.exists || w->partialText) return;
  const std::string path = PlacePath(ed, w);
  if (path.empty()) return;
  FileServices& files = *ed.files;
  if (!files.Exists(file)) {
    files.lastResult = IoOk;
    return;
  }
  for (const Place& place : LoadPlaces(files, file)) {
    if (place.path != path) continue;
    if (place.size != w->fileIdentity.size || place.modifiedNs != w->fileIdentity.modifiedNs) {
      return;
    }
    TextLine* first = FirstLineOf(w->curLine);
    GoToLine(ed.text, place.topLine);
    // The cursor line, below the top line (or the last line of the text).
    TextLine* target = w->topLine;
    int32_t below = 0;
    for (; w->lineNumber + below < place.line && target->next() != nullptr; ++below) {
      target = target->next();
    }
    if (below > 0) {
      const int32_t top = w->lineNumber;
      PlaceCursorBelow(w, target, below);
      w->lineNumber = top + below;
    }
    // The column comes from the file, where only its lower bound was checked, so it is capped
    // here.
    SetCursorColumn(ed.text, std::min(place.col, MaxLineCells));
    for (std::size_t i = 0; i < place.markers.size(); ++i) {
      TextPosition& marker = ed.text.MarkerTable[i];
      // The marker table is shared by the texts in the store, so a marker already set keeps its
      // position.
      if (place.markers[i].line < 1 || marker.line != nullptr) continue;
      marker.line = LineNumbered(first, place.markers[i].line);
      marker.col = PositionOnLine(w, marker.line, place.markers[i].col);
      if (!ed.text.MarkersHidden) marker.line->SetFlags(MarkerFlag);
    }
    return;
  }
}

}  // namespace pellomar
