// The index of the rescue files: beside each rescue file NAME an index file
// NAME.index (0600) that holds the time of the rescue (seconds since the
// epoch, a line of its own) and then the full name of the text's file as the
// editor knew it ("NONAME" for a text of no file), byte for byte to the end.
// `pellomar --rescued` lists the rescues with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileServices.h"

namespace pellomar {

inline constexpr char RescueIndexSuffix[] = ".index";

// Whether a name in the rescue directory is an index file.
bool IsRescueIndexName(const std::string& entry);

// Writes the index of the rescue file through the file services; false when
// it could not be written whole (nothing is left then).
bool WriteRescueIndex(FileServices& files, const std::string& rescueName,
                      const std::string& fileName, int64_t seconds);

// The same from a handler of a crash, with async-signal-safe calls alone:
// path is a buffer of room bytes that holds the rescue file's name, of
// length bytes, and holds it again on return.
bool WriteRescueIndexOnCrash(char* path, std::size_t room, std::size_t length,
                             const std::string& fileName, int64_t seconds);

// One rescued text, as the directory and its index tell of it.
struct RescuedText {
  std::string rescueFile;    // the rescue file's full name
  std::string originalName;  // "" when it has no index
  int64_t seconds = 0;       // of the rescue; 0 when it has no index
  uint64_t size = 0;         // bytes of the rescue file
};

// The rescue files of the directory, in name order.
std::vector<RescuedText> ListRescuedTexts(FileServices& files, const std::string& directory);

// The list `pellomar --rescued` prints: a line a text, its original name,
// the local time of the rescue, its size and the rescue file's name, tab
// between them; or a line saying there are none.
std::string RescuedTextsReport(const std::vector<RescuedText>& texts, const std::string& directory);

}  // namespace pellomar
