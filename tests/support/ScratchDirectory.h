// A fresh directory under /tmp for one test, removed with everything in it
// when the test is over.
#pragma once

#include <string>
#include <vector>

namespace pellomar {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The absolute path of the directory, without a final "/".
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes a file of the given bytes (relative names are taken inside the
  // directory); reads one back ("" when it cannot be read).
  void Put(const std::string& name, const std::string& bytes) const;
  std::string Get(const std::string& name) const;
  // The names of the files in the directory, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string Full(const std::string& name) const;
  std::string path_;
};

}  // namespace pellomar
