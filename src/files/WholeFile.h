// Reading a file whole, and writing one so that the old file stays
// whole until the new one is complete: the bytes go to a new temporary file
// beside the target, are flushed to the disk, and the temporary file then
// takes the target's name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileServices.h"

namespace pellomar {

// The bytes of a regular file and its permission bits. False with a message,
// also for a file of more than limit bytes (of which no more is read).
bool ReadWholeFile(FileServices& files, const std::string& name, std::vector<uint8_t>& bytes,
                   int& mode, std::string& error, std::size_t limit = SIZE_MAX);

// Replaces the file name (or the file a symbolic link of that name leads to)
// with the bytes, with the permission bits mode. False with a message; the
// file is then as it was.
bool ReplaceFile(FileServices& files, const std::string& name, const std::vector<uint8_t>& bytes,
                 int mode, std::string& error);

}  // namespace pellomar
