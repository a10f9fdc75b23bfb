/*
 * Passes file operations on to the real services in real_, while a test can make chosen calls
 * fail, run an action just before one, or cap the bytes written. Fail, Before and DiskFullAfter
 * set this up beforehand; each operation then asks Fails first, which counts the call and consults
 * that operation's plan. A planned failure records its errno here and returns without reaching
 * real_, except in Close. Otherwise the real call runs and AdoptStatus takes over its outcome.
 */
#include "support/FaultyFiles.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace pellomar {

// Counts nth from the calls already made, so 1 means the next one. After two calls, nth 1 and
// times 2 give first 3 and last 4, so the third and fourth calls fail. A negative times sets last
// to -1, which has no end. An action set by Before stays in the plan.
void FaultyFiles::Fail(Op op, int err, int nth, int times) {
  Plan& plan = plans_[Index(op)];
  plan.err = err;
  plan.first = calls_[Index(op)] + nth;
  plan.last = times < 0 ? -1 : plan.first + times - 1;
}

// Clears a waiting action along with the failure. The call count runs on and a disk limit stays in
// force.
void FaultyFiles::Heal(Op op) {
  plans_[Index(op)] = Plan{};
}

// Holds one action per operation; a second call replaces the first.
void FaultyFiles::Before(Op op, int nth, std::function<void()> action) {
  Plan& plan = plans_[Index(op)];
  plan.actionAt = calls_[Index(op)] + nth;
  plan.action = std::move(action);
}

// The limit counts from the bytes written so far, over all files together. Erasing or truncating a
// file gives no room back, since written_ only grows.
void FaultyFiles::DiskFullAfter(std::size_t limit, FullDisk how) {
  limited_ = true;
  limit_ = written_ + limit;
  how_ = how;
}

// Calls that fail are counted too, so nth refers to calls made, not to calls that succeeded.
bool FaultyFiles::Fails(Op op, IoKind kind, const std::string& name) {
  int call = ++calls_[Index(op)];
  Plan& plan = plans_[Index(op)];
  if (plan.actionAt == call && plan.action) {
    // Moved out and cleared before it runs, so the action fires once and may itself use these
    // services or plan another action for the same operation. A failure it plans is seen by the
    // test below, and can hit this very call.
    std::function<void()> action = std::move(plan.action);
    plan.action = nullptr;
    action();
  }
  if (plan.first == 0 || call < plan.first || (plan.last >= 0 && call > plan.last)) return false;
  RecordErrno(plan.err, kind, name);
  return true;
}

FileHandle FaultyFiles::Open(const std::string& name) {
  if (Fails(Op::Open, IoKind::Open, name)) return NoFile;
  FileHandle file = real_.Open(name);
  AdoptStatus(real_);
  return file;
}

FileHandle FaultyFiles::OpenForReading(const std::string& name) {
  if (Fails(Op::OpenForReading, IoKind::Open, name)) return NoFile;
  FileHandle file = real_.OpenForReading(name);
  AdoptStatus(real_);
  return file;
}

FileHandle FaultyFiles::Create(const std::string& name) {
  if (Fails(Op::Create, IoKind::Write, name)) return NoFile;
  FileHandle file = real_.Create(name);
  AdoptStatus(real_);
  return file;
}

// On a planned failure tempName is left as the caller had it, and the error names the file beside.
FileHandle FaultyFiles::CreateTemporary(const std::string& beside, int mode,
                                        std::string& tempName) {
  if (Fails(Op::CreateTemporary, IoKind::Write, beside)) return NoFile;
  FileHandle file = real_.CreateTemporary(beside, mode, tempName);
  AdoptStatus(real_);
  return file;
}

std::size_t FaultyFiles::Read(FileHandle file, void* buffer, std::size_t n) {
  if (Fails(Op::Read, IoKind::Read)) return 0;
  std::size_t got = real_.Read(file, buffer, n);
  AdoptStatus(real_);
  return got;
}

std::size_t FaultyFiles::Write(FileHandle file, const void* data, std::size_t n) {
  if (Fails(Op::Write, IoKind::Write)) return 0;
  std::size_t room = n;
  // With limit_ 10, written_ 8 and n 5, two bytes go out. Once the limit is reached, real_ is not
  // called at all.
  if (limited_) room = written_ >= limit_ ? 0 : std::min(n, limit_ - written_);
  std::size_t put = room > 0 ? real_.Write(file, data, room) : 0;
  AdoptStatus(real_);
  written_ += put;
  // Only a write cut by the limit gets ENOSPC; if the real write fell short of room, its own
  // status stands. Any other FullDisk choice shows just as a short count.
  if (put == room && room < n && how_ == FullDisk::NoSpace) RecordErrno(ENOSPC, IoKind::Write);
  return put;
}

void FaultyFiles::Close(FileHandle file) {
  // A failing close still releases the handle, as a real one does.
  bool fails = Fails(Op::Close, IoKind::Write);
  real_.Close(file);
  if (fails) {
    // Clears what the real close left behind, so that a later AdoptStatus without a real call, as
    // in a Write with no room, does not pick it up.
    real_.lastResult = IoOk;
    real_.criticalErrorSeen = false;
    real_.criticalErrorCode = 0;
    return;
  }
  AdoptStatus(real_);
}

void FaultyFiles::Sync(FileHandle file) {
  if (Fails(Op::Sync, IoKind::Write)) return;
  real_.Sync(file);
  AdoptStatus(real_);
}

void FaultyFiles::SyncDirectory(const std::string& directory) {
  if (Fails(Op::SyncDirectory, IoKind::Write, directory)) return;
  real_.SyncDirectory(directory);
  AdoptStatus(real_);
}

void FaultyFiles::Erase(const std::string& name) {
  if (Fails(Op::Erase, IoKind::Change, name)) return;
  real_.Erase(name);
  AdoptStatus(real_);
}

void FaultyFiles::Rename(const std::string& oldName, const std::string& newName) {
  if (Fails(Op::Rename, IoKind::Change, oldName)) return;
  real_.Rename(oldName, newName);
  AdoptStatus(real_);
}

void FaultyFiles::Link(const std::string& existing, const std::string& newName) {
  if (Fails(Op::Link, IoKind::Change, newName)) return;
  real_.Link(existing, newName);
  AdoptStatus(real_);
}

// Reserved space does not count towards the disk limit.
void FaultyFiles::Reserve(FileHandle file, uint64_t size) {
  if (Fails(Op::Reserve, IoKind::Write)) return;
  real_.Reserve(file, size);
  AdoptStatus(real_);
}

bool FaultyFiles::IsDevice(const std::string& name) {
  if (Fails(Op::IsDevice, IoKind::Query, name)) return false;
  bool answer = real_.IsDevice(name);
  AdoptStatus(real_);
  return answer;
}

bool FaultyFiles::HandleIsDevice(FileHandle file) {
  if (Fails(Op::HandleIsDevice, IoKind::Query)) return false;
  bool answer = real_.HandleIsDevice(file);
  AdoptStatus(real_);
  return answer;
}

// A planned failure answers like a missing file; only the recorded error tells them apart.
bool FaultyFiles::Exists(const std::string& name) {
  if (Fails(Op::Exists, IoKind::Query, name)) return false;
  bool answer = real_.Exists(name);
  AdoptStatus(real_);
  return answer;
}

bool FaultyFiles::IsDirectory(const std::string& name) {
  if (Fails(Op::IsDirectory, IoKind::Query, name)) return false;
  bool answer = real_.IsDirectory(name);
  AdoptStatus(real_);
  return answer;
}

int FaultyFiles::PermissionBits(const std::string& name) {
  if (Fails(Op::PermissionBits, IoKind::Query, name)) return -1;
  int bits = real_.PermissionBits(name);
  AdoptStatus(real_);
  return bits;
}

void FaultyFiles::SetPermissionBits(FileHandle file, int mode) {
  if (Fails(Op::SetPermissionBits, IoKind::Change)) return;
  real_.SetPermissionBits(file, mode);
  AdoptStatus(real_);
}

// A planned failure hands back the name unresolved, not an empty string.
std::string FaultyFiles::ResolveLinks(const std::string& name) {
  if (Fails(Op::ResolveLinks, IoKind::Query, name)) return name;
  std::string target = real_.ResolveLinks(name);
  AdoptStatus(real_);
  return target;
}

std::string FaultyFiles::CurrentDirectory() {
  if (Fails(Op::CurrentDirectory, IoKind::Query)) return std::string();
  std::string directory = real_.CurrentDirectory();
  AdoptStatus(real_);
  return directory;
}

void FaultyFiles::SetCurrentDirectory(const std::string& name) {
  if (Fails(Op::SetCurrentDirectory, IoKind::Change, name)) return;
  real_.SetCurrentDirectory(name);
  AdoptStatus(real_);
}

FileHandle FaultyFiles::CreateExclusive(const std::string& name, int mode) {
  if (Fails(Op::CreateExclusive, IoKind::Write, name)) return NoFile;
  FileHandle file = real_.CreateExclusive(name, mode);
  AdoptStatus(real_);
  return file;
}

void FaultyFiles::Truncate(FileHandle file, uint64_t size) {
  if (Fails(Op::Truncate, IoKind::Write)) return;
  real_.Truncate(file, size);
  AdoptStatus(real_);
}

bool FaultyFiles::SetOwner(FileHandle file, uint32_t owner, uint32_t group) {
  if (Fails(Op::SetOwner, IoKind::Change)) return false;
  bool kept = real_.SetOwner(file, owner, group);
  AdoptStatus(real_);
  return kept;
}

FileFacts FaultyFiles::Facts(const std::string& name) {
  if (Fails(Op::Facts, IoKind::Query, name)) return FileFacts{};
  FileFacts facts = real_.Facts(name);
  AdoptStatus(real_);
  return facts;
}

void FaultyFiles::MakePrivateDirectory(const std::string& name) {
  if (Fails(Op::MakePrivateDirectory, IoKind::Change, name)) return;
  real_.MakePrivateDirectory(name);
  AdoptStatus(real_);
}

std::vector<std::string> FaultyFiles::ListDirectory(const std::string& name) {
  if (Fails(Op::ListDirectory, IoKind::Query, name)) return {};
  std::vector<std::string> names = real_.ListDirectory(name);
  AdoptStatus(real_);
  return names;
}

}  // namespace pellomar
