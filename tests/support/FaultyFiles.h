// File services that fail on request, for tests of the callers' failure
// handling.
//
// FaultyFiles passes every operation to a PosixFileServices it owns, except
// those it has been told to fail: the n-th call of a kind of operation (and
// optionally the calls after it) fails with a given errno, recorded exactly as
// a real failure of that errno would be. Writes can also be cut off after a
// number of bytes, as on a full disk.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "platform/FileServices.h"

namespace pellomar {

class FaultyFiles : public FileServices {
 public:
  enum class Op {
    Open,
    OpenForReading,
    Create,
    CreateTemporary,
    Read,
    Write,
    Close,
    Sync,
    SyncDirectory,
    Erase,
    Rename,
    IsDevice,
    HandleIsDevice,
    Exists,
    IsDirectory,
    PermissionBits,
    SetPermissionBits,
    ResolveLinks,
    CurrentDirectory,
    SetCurrentDirectory,
    CreateExclusive,
    Truncate,
    SetOwner,
    Facts,
    MakePrivateDirectory,
    ListDirectory,
    Link,
    Reserve,
    Count
  };

  // The services the calls go to (to look at or set up files directly).
  PosixFileServices& real() { return real_; }

  // The nth call of op from now on (1 = the next one) fails with err, and so
  // do the times - 1 calls after it; times < 0: every call from the nth on.
  void Fail(Op op, int err, int nth = 1, int times = 1);
  // Stops every failure planned for op.
  void Heal(Op op);
  // Runs action just before the nth call of op from now on (1 = the next
  // one), as a fault between two steps would strike: a check of the files at
  // that moment, or a crash.
  void Before(Op op, int nth, std::function<void()> action);

  // How a full disk shows.
  enum class FullDisk {
    ShortCount,  // the write gives a short count and no error
    NoSpace,     // the write gives the count that fitted and fails with ENOSPC
  };
  // Writes from now on take only limit bytes in all; the rest does not fit.
  void DiskFullAfter(std::size_t limit, FullDisk how = FullDisk::NoSpace);
  // Bytes written through these services, all files together.
  std::size_t bytesWritten() const { return written_; }
  // Calls of op so far (failed ones too).
  int Calls(Op op) const { return calls_[Index(op)]; }

  FileHandle Open(const std::string& name) override;
  FileHandle OpenForReading(const std::string& name) override;
  FileHandle Create(const std::string& name) override;
  FileHandle CreateTemporary(const std::string& beside, int mode, std::string& tempName) override;
  std::size_t Read(FileHandle file, void* buffer, std::size_t n) override;
  std::size_t Write(FileHandle file, const void* data, std::size_t n) override;
  void Close(FileHandle file) override;
  void Sync(FileHandle file) override;
  void SyncDirectory(const std::string& directory) override;
  void Erase(const std::string& name) override;
  void Rename(const std::string& oldName, const std::string& newName) override;
  void Link(const std::string& existing, const std::string& newName) override;
  void Reserve(FileHandle file, uint64_t size) override;
  bool IsDevice(const std::string& name) override;
  bool HandleIsDevice(FileHandle file) override;
  bool Exists(const std::string& name) override;
  bool IsDirectory(const std::string& name) override;
  int PermissionBits(const std::string& name) override;
  void SetPermissionBits(FileHandle file, int mode) override;
  std::string ResolveLinks(const std::string& name) override;
  std::string CurrentDirectory() override;
  void SetCurrentDirectory(const std::string& name) override;
  std::string HomeDirectory() override { return real_.HomeDirectory(); }
  FileHandle CreateExclusive(const std::string& name, int mode) override;
  void Truncate(FileHandle file, uint64_t size) override;
  bool SetOwner(FileHandle file, uint32_t owner, uint32_t group) override;
  FileFacts Facts(const std::string& name) override;
  void MakePrivateDirectory(const std::string& name) override;
  void MakeDirectories(const std::string& name) override {
    real_.MakeDirectories(name);
    AdoptStatus(real_);
  }
  std::vector<std::string> ListDirectory(const std::string& name) override;
  bool ProcessExists(int pid) override { return real_.ProcessExists(pid); }

 private:
  struct Plan {
    int err = 0;
    int first = 0;     // call number of the first failure; 0: none planned
    int last = 0;      // call number of the last failure; < 0: no end
    int actionAt = 0;  // call number before which action runs; 0: none
    std::function<void()> action;
  };
  static std::size_t Index(Op op) { return static_cast<std::size_t>(op); }
  // Counts a call of op; true (with the failure recorded) when it is to fail.
  bool Fails(Op op, IoKind kind, const std::string& name = "");

  PosixFileServices real_;
  std::array<Plan, static_cast<std::size_t>(Op::Count)> plans_{};
  std::array<int, static_cast<std::size_t>(Op::Count)> calls_{};
  bool limited_ = false;
  std::size_t limit_ = 0;
  FullDisk how_ = FullDisk::NoSpace;
  std::size_t written_ = 0;
};

}  // namespace pellomar
