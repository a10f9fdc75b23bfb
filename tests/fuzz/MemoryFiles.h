// File services in memory for the fuzz targets: fast, and no input can reach
// a real file. Files live under the directory /m (the current and the home
// directory); a file of no write bits opens for reading only. Writes can be
// made to fail after a number of bytes, as on a full disk.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/FileServices.h"

namespace pellomar::fuzz {

// Keeps a small file system in two maps: full path to shared file object, and handle to an open
// file with its own position. Calls by name go through Full and Find; the opening calls end in
// Handle, whose number Read, Write and Truncate look up again. Operations report their outcome in
// lastResult, so a caller reads it before the next call replaces it. Clear brings back the
// starting state, which lets one static object serve every fuzz input.
class MemoryFiles : public FileServices {
 public:
  struct File {
    std::vector<uint8_t> bytes;
    int mode = 0644;
    bool directory = false;
  };
  static constexpr const char* kHome = "/m";

  // Clear also makes the entry for /m, without which ParentThere would refuse every Create there.
  MemoryFiles() { Clear(); }

  // Every file gone, the counters back to the start.
  void Clear() {
    files_.clear();
    open_.clear();
    files_[kHome] = std::make_shared<File>(File{{}, 0700, true});
    cwd_ = kHome;
    // Handles restart at the same number, so a given input sees the same handles on every run.
    next_ = 3;
    temporaries_ = 0;
    writeLimit_ = SIZE_MAX;
  }
  // Writes from now on take limit bytes in all; the rest finds the disk full.
  void DiskFullAfter(std::size_t limit) { writeLimit_ = limit; }

  // A relative name is joined to cwd_ as it stands; "." and ".." are not resolved. With cwd_ at
  // /m, "exe" and "/m/exe" reach the same entry.
  std::string Full(const std::string& name) const {
    return !name.empty() && name[0] == '/' ? name : cwd_ + "/" + name;
  }
  // Puts a new File under the name without looking at the parent or the old mode. A handle open on
  // the earlier File keeps the earlier bytes.
  void Put(const std::string& name, const std::string& bytes, int mode = 0644) {
    files_[Full(name)] = std::make_shared<File>(File{{bytes.begin(), bytes.end()}, mode, false});
  }
  // The file's bytes; false when there is none.
  bool Get(const std::string& name, std::string& bytes) const {
    // On a false return the caller's string is left as it was.
    auto it = files_.find(Full(name));
    if (it == files_.end() || it->second->directory) return false;
    bytes.assign(it->second->bytes.begin(), it->second->bytes.end());
    return true;
  }
  // Whether the file is there and holds the bytes; no copy is made.
  bool Holds(const std::string& name, const std::string& bytes) const {
    auto it = files_.find(Full(name));
    if (it == files_.end() || it->second->directory) return false;
    const std::vector<uint8_t>& held = it->second->bytes;
    // The empty case is settled before memcmp, since data() of an empty vector may be null.
    return held.size() == bytes.size() &&
           (held.empty() || std::memcmp(held.data(), bytes.data(), held.size()) == 0);
  }
  // The file's bytes, or nothing when there is none (for a report).
  std::string Text(const std::string& name) const {
    std::string bytes;
    Get(name, bytes);
    return bytes;
  }
  // Copying this map copies names and pointers, not contents: a later write into a file shows
  // through the copy too.
  const std::map<std::string, std::shared_ptr<File>>& Files() const { return files_; }
  std::size_t OpenCount() const { return open_.size(); }

  FileHandle Open(const std::string& name) override { return OpenFile(name, true); }
  FileHandle OpenForReading(const std::string& name) override { return OpenFile(name, false); }
  FileHandle Create(const std::string& name) override {
    lastResult = IoOk;
    std::shared_ptr<File> f = Find(name);
    if (f && (f->directory || (f->mode & 0200) == 0)) return Fail(IoAccessDenied);
    if (!ParentThere(name)) return Fail(IoPathNotFound);
    if (!f) {
      f = std::make_shared<File>();
      files_[Full(name)] = f;
    }
    // An existing file is emptied in place, so it keeps its mode, and its other names and open
    // handles see it empty as well.
    f->bytes.clear();
    return Handle(f, true);
  }
  FileHandle CreateTemporary(const std::string& beside, int mode, std::string& tempName) override {
    lastResult = IoOk;
    // The name is made full first, so it stays good if the current directory changes. The counter
    // goes back only in Clear, which keeps names for the same file from repeating within a run.
    tempName = TemporaryStem(Full(beside)) + "1-" + std::to_string(++temporaries_);
    return CreateExclusive(tempName, mode < 0 ? 0644 : mode);
  }
  FileHandle CreateExclusive(const std::string& name, int mode) override {
    lastResult = IoOk;
    if (Find(name)) return Fail(IoAccessDenied);
    if (!ParentThere(name)) return Fail(IoPathNotFound);
    auto f = std::make_shared<File>(File{{}, mode & 07777, false});
    files_[Full(name)] = f;
    return Handle(f, true);
  }
  std::size_t Read(FileHandle file, void* buffer, std::size_t n) override {
    lastResult = IoOk;
    auto it = open_.find(file);
    // The comma sets lastResult through Fail, drops the handle it returns and gives 0 as the byte
    // count.
    if (it == open_.end()) return Fail(IoInvalidHandle), 0;
    Opened& o = it->second;
    const std::vector<uint8_t>& bytes = o.file->bytes;
    // The position can lie past the end after a Truncate; without the comparison the unsigned
    // subtraction would wrap. At the end the result is 0 with IoOk.
    std::size_t got = o.at < bytes.size() ? std::min(n, bytes.size() - o.at) : 0;
    if (got > 0) std::memcpy(buffer, bytes.data() + o.at, got);
    o.at += got;
    return got;
  }
  std::size_t Write(FileHandle file, const void* data, std::size_t n) override {
    lastResult = IoOk;
    auto it = open_.find(file);
    if (it == open_.end() || !it->second.writable) return Fail(IoInvalidHandle), 0;
    Opened& o = it->second;
    std::size_t put = std::min(n, writeLimit_);
    // SIZE_MAX means no limit and is never counted down. With a limit of 10, a write of 8 leaves
    // 2; a next write of 5 stores 2, returns 2 and reports IoDiskFull.
    writeLimit_ -= writeLimit_ == SIZE_MAX ? 0 : put;
    std::vector<uint8_t>& bytes = o.file->bytes;
    // Grows the file only when the write passes its end; a gap left by an earlier Truncate is
    // filled with zeros.
    if (bytes.size() < o.at + put) bytes.resize(o.at + put);
    if (put > 0) std::memcpy(bytes.data() + o.at, data, put);
    o.at += put;
    if (put < n) lastResult = IoDiskFull;
    return put;
  }
  void Close(FileHandle file) override {
    lastResult = open_.erase(file) == 1 ? IoOk : IoInvalidHandle;
  }
  void Sync(FileHandle file) override { lastResult = open_.count(file) ? IoOk : IoInvalidHandle; }
  void Truncate(FileHandle file, uint64_t size) override {
    lastResult = IoOk;
    auto it = open_.find(file);
    if (it == open_.end()) return (void)Fail(IoInvalidHandle);
    // Open positions stay where they are, and growing adds zeros without using up writeLimit_.
    it->second.file->bytes.resize(static_cast<std::size_t>(size));
  }
  void SyncDirectory(const std::string&) override { lastResult = IoOk; }
  void Erase(const std::string& name) override {
    lastResult = IoOk;
    std::shared_ptr<File> f = Find(name);
    if (!f) return (void)Fail(IoFileNotFound);
    if (f->directory) return (void)Fail(IoAccessDenied);
    // Only the name goes. The bytes live on while a handle or another linked name shares the File.
    files_.erase(Full(name));
  }
  void Rename(const std::string& oldName, const std::string& newName) override {
    lastResult = IoOk;
    std::shared_ptr<File> f = Find(oldName);
    if (!f) return (void)Fail(IoFileNotFound);
    std::shared_ptr<File> there = Find(newName);
    if ((there && there->directory) || f->directory) return (void)Fail(IoAccessDenied);
    if (!ParentThere(newName)) return (void)Fail(IoPathNotFound);
    // All refusals come before this step, so a failed rename changes nothing. As f holds the File,
    // renaming a name to itself also keeps it.
    files_.erase(Full(oldName));
    files_[Full(newName)] = f;
  }
  bool IsDevice(const std::string&) override { return (lastResult = IoOk), false; }
  bool HandleIsDevice(FileHandle) override { return (lastResult = IoOk), false; }
  bool Exists(const std::string& name) override {
    return (lastResult = IoOk), Find(name) != nullptr;
  }
  bool IsDirectory(const std::string& name) override {
    lastResult = IoOk;
    std::shared_ptr<File> f = Find(name);
    return f && f->directory;
  }
  int PermissionBits(const std::string& name) override {
    lastResult = IoOk;
    std::shared_ptr<File> f = Find(name);
    return f ? f->mode : -1;
  }
  void SetPermissionBits(FileHandle file, int mode) override {
    lastResult = IoOk;
    auto it = open_.find(file);
    if (it == open_.end()) return (void)Fail(IoInvalidHandle);
    it->second.file->mode = mode & 07777;
  }
  bool SetOwner(FileHandle, uint32_t, uint32_t) override { return (lastResult = IoOk), true; }
  void Link(const std::string& existing, const std::string& newName) override {
    lastResult = IoOk;
    std::shared_ptr<File> f = Find(existing);
    if (!f) return (void)Fail(IoFileNotFound);
    if (f->directory || Find(newName)) return (void)Fail(IoAccessDenied);
    if (!ParentThere(newName)) return (void)Fail(IoPathNotFound);
    // Both names now share one File, so bytes and mode changed through either show in both.
    files_[Full(newName)] = f;
  }
  void Reserve(FileHandle file, uint64_t) override {
    lastResult = open_.count(file) ? IoOk : IoInvalidHandle;
  }
  FileFacts Facts(const std::string& name) override {
    lastResult = IoOk;
    FileFacts facts;
    std::shared_ptr<File> f = Find(name);
    // A missing file gives default facts with IoOk, not an error.
    if (!f) return facts;
    facts.identity.exists = true;
    // The object's address serves as inode: linked names compare equal, and two files alive
    // together differ.
    facts.identity.inode = reinterpret_cast<uintptr_t>(f.get());
    facts.identity.size = f->bytes.size();
    facts.links = 1;
    facts.mode = f->mode;
    return facts;
  }
  std::string ResolveLinks(const std::string& name) override {
    lastResult = IoOk;
    return name;
  }
  void MakePrivateDirectory(const std::string& name) override {
    lastResult = IoOk;
    if (!Find(name)) files_[Full(name)] = std::make_shared<File>(File{{}, 0700, true});
  }
  // Makes the one entry named, not its parents, and leaves an existing entry of any kind alone.
  void MakeDirectories(const std::string& name) override {
    lastResult = IoOk;
    if (!Find(name)) files_[Full(name)] = std::make_shared<File>(File{{}, 0755, true});
  }
  std::vector<std::string> ListDirectory(const std::string& name) override {
    lastResult = IoOk;
    std::vector<std::string> names;
    // The closing slash keeps /m2 out of a listing of /m. Entries with a further slash are left
    // out: /m/a is listed as "a", /m/.config/pellomar is not.
    const std::string prefix = Full(name) + "/";
    for (const auto& [full, file] : files_) {
      if (full.compare(0, prefix.size(), prefix) == 0 &&
          full.find('/', prefix.size()) == std::string::npos) {
        names.push_back(full.substr(prefix.size()));
      }
    }
    return names;
  }
  bool ProcessExists(int) override { return true; }
  std::string CurrentDirectory() override { return (lastResult = IoOk), cwd_; }
  void SetCurrentDirectory(const std::string& name) override {
    lastResult = IoOk;
    std::shared_ptr<File> f = Find(name);
    if (!f || !f->directory) return (void)Fail(IoPathNotFound);
    cwd_ = Full(name);
  }
  std::string HomeDirectory() override { return kHome; }

 private:
  struct Opened {
    std::shared_ptr<File> file;
    std::size_t at = 0;
    bool writable = false;
  };

  FileHandle Fail(uint8_t code) {
    lastResult = code;
    return NoFile;
  }
  std::shared_ptr<File> Find(const std::string& name) const {
    auto it = files_.find(Full(name));
    return it == files_.end() ? nullptr : it->second;
  }
  bool ParentThere(const std::string& name) const {
    std::string full = Full(name);
    std::size_t slash = full.rfind('/');
    // For "/m/in" the parent is "/m". For "/x" it is "/", which Clear does not make.
    std::shared_ptr<File> parent = Find(slash == 0 ? "/" : full.substr(0, slash));
    return parent && parent->directory;
  }
  FileHandle OpenFile(const std::string& name, bool writing) {
    lastResult = IoOk;
    std::shared_ptr<File> f = Find(name);
    // A missing file in a known directory is told apart from a missing directory.
    if (!f) return Fail(ParentThere(name) ? IoFileNotFound : IoPathNotFound);
    if (f->directory || (writing && (f->mode & 0200) == 0)) return Fail(IoAccessDenied);
    return Handle(f, writing);
  }
  FileHandle Handle(std::shared_ptr<File> f, bool writable) {
    open_[next_] = Opened{std::move(f), 0, writable};
    // Numbers are not reused before Clear, so a closed handle is reported as invalid and cannot
    // reach a file opened later.
    return next_++;
  }

  std::map<std::string, std::shared_ptr<File>> files_;
  std::map<FileHandle, Opened> open_;
  std::string cwd_;
  FileHandle next_ = 3;
  int temporaries_ = 0;
  std::size_t writeLimit_ = SIZE_MAX;
};

}  // namespace pellomar::fuzz
