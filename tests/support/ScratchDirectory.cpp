/*
 * Makes a uniquely named directory with mkdtemp on construction and deletes the whole tree on
 * destruction. Files in between are written and read as raw bytes, and a name that starts with "/"
 * is used as it stands instead of inside the directory.
 */
#include "support/ScratchDirectory.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "support/FolderNames.h"

namespace pellomar {

ScratchDirectory::ScratchDirectory() {
  std::string pattern = "/tmp/pellomar-test-XXXXXX";
  // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated buffer.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
}

ScratchDirectory::~ScratchDirectory() {
  // This overload of remove_all reports through the error code instead of throwing out of a
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::Full(const std::string& name) const {
  return name.starts_with('/') ? name : *this / name;
}

void ScratchDirectory::Put(const std::string& name, const std::string& bytes) const {
  std::ofstream out(Full(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDirectory::Get(const std::string& name) const {
  std::ifstream in(Full(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ScratchDirectory::Names() const {
  return test::SortedNames(path_);
}

}  // namespace pellomar
