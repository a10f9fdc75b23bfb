// The file services the editor reaches files and directories through.
//
// `FileServices` is the interface (tests wrap or replace it to inject
// failures); `PosixFileServices` is the implementation on the real file
// system. No operation throws, ends the program or asks the user anything:
// each one records a result code that the caller takes afterwards through
// IoStatus (files/IoStatus.h).
//
// Result codes (the low byte of the status word): 0 success, 2 file not
// found, 3 path not found, 4 too many open files, 5 access denied, 100 read
// error, 101 write error, 240 disk full. A device-level failure (an I/O
// error of the medium, a read-only file system, a device that is not there)
// is recorded apart, as a critical error with its own code, which IoStatus
// puts in the high byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pellomar {

using FileHandle = int;
inline constexpr FileHandle NoFile = -1;

// Result codes.
inline constexpr uint8_t IoOk = 0;
inline constexpr uint8_t IoFileNotFound = 2;
inline constexpr uint8_t IoPathNotFound = 3;
inline constexpr uint8_t IoTooManyFiles = 4;
inline constexpr uint8_t IoAccessDenied = 5;
inline constexpr uint8_t IoInvalidHandle = 6;
inline constexpr uint8_t IoNoMemory = 8;
inline constexpr uint8_t IoNotSameDevice = 17;
inline constexpr uint8_t IoReadError = 100;
inline constexpr uint8_t IoWriteError = 101;
// The disk (or the user's quota) is full: a write error that the writer
// reports with its own message, the code of which this is.
inline constexpr uint8_t IoDiskFull = 240;

// Critical-error codes (the high byte of the status word; 0 is reported as 13
// so that the high byte is never 0 after a critical error).
inline constexpr uint8_t CriticalWriteProtected = 0;   // read-only file system
inline constexpr uint8_t CriticalUnknownUnit = 1;      // no such device
inline constexpr uint8_t CriticalNotReady = 2;         // device or medium not there
inline constexpr uint8_t CriticalWriteFault = 10;      // I/O error while writing
inline constexpr uint8_t CriticalReadFault = 11;       // I/O error while reading
inline constexpr uint8_t CriticalGeneralFailure = 12;  // any other I/O error

// What an operation was doing when it failed; decides the code of errors that
// have no better meaning of their own (an I/O error while reading is a read
// fault, while writing a write fault).
enum class IoKind { Query, Open, Read, Write, Change };

// The meaning of one errno value.
struct IoFailure {
  uint8_t code = IoOk;       // result code
  bool critical = false;     // a device-level failure
  uint8_t criticalCode = 0;  // its critical-error code
};

// errno to result code. parentMissing tells an ENOENT on the named file
// itself (file not found) from one on a directory on the way (path not
// found).
IoFailure ClassifyErrno(int err, IoKind kind, bool parentMissing);

// Whether the directory a name lies in is missing or is no directory.
bool ParentMissing(const std::string& name);

// What a text remembers of the file it was read from or saved to, so that a
// change made by another program since can be told: the file's device and
// inode, its size and its modification time.
struct FileIdentity {
  bool exists = false;  // false: there was no such file
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modifiedNs = 0;  // nanoseconds since the epoch
  bool operator==(const FileIdentity&) const = default;
};

// What the file system says of a file, following symbolic links.
struct FileFacts {
  FileIdentity identity;  // identity.exists false: there is no such file
  bool device = false;    // a character device or a FIFO
  uint32_t links = 0;     // names (hard links) the file has
  uint32_t owner = 0;     // user and group ids
  uint32_t group = 0;
  int mode = -1;  // permission bits (07777)
};

// Whether this process may write the file the facts are of, by its
// permission bits: the owner's, the group's (the process's group or one of
// its supplementary groups) or the others' write bit, whichever applies. A
// privileged process may write anything, but a file with no write bit at
// all is taken as one that is not to be written.
bool UserMayWrite(const FileFacts& facts);

// The temporary file of a save lies beside the file saved and is named
// .NAME.pellomar-HOST-PID-XXXXXX, NAME the file's own name (its first 160
// characters), HOST this machine's name (HostName), PID the process that
// saves and XXXXXX six characters that make it unique. The name's part up
// to the process id, directory included:
std::string TemporaryStem(const std::string& beside);
// The process id in entry, a name in the directory of beside, when it is
// the name of a temporary file of a save of beside made on this machine; 0
// when it is not (a temporary of another machine sharing the folder too).
int TemporaryOwner(const std::string& beside, const std::string& entry);
// The name of this machine as names of files carry it: at most 64
// characters, each but letters, digits, "." and "_" made "_" ("host" when
// the machine has no name).
std::string HostName();

// Calls that a handler of a fatal signal may make (they neither allocate nor
// take a lock). Failures answer -1 or false and leave errno.
namespace signal_safe {
// A new file for writing with exactly the permission bits mode; fails when
// anything is there by that name, a symbolic link too, and when the folder
// it is to be in is a symbolic link.
int CreateExclusive(const char* path, int mode);
bool WriteAll(int fd, const void* data, std::size_t n);
bool Sync(int fd);
void Close(int fd);
void Erase(const char* path);
// Gives the file from the name to as well and takes the name from away, when
// nothing is by the name to yet: 0 when done, EEXIST when the name is taken,
// else the errno of the failure.
int NameAnew(const char* from, const char* to);
// Makes the directory path and every missing one above it, each 0700 (less
// the umask); true when path is then a directory of this user's own that is
// no symbolic link (errno ELOOP or ENOTDIR for a link, EPERM for a directory
// of another user), which is made 0700 when others could enter it. The
// bytes of path are changed while it works and are as before when it
// returns.
bool MakePrivateDirectory(char* path);
// Seconds since the epoch, and the id of this process.
int64_t SecondsNow();
int ProcessId();
}  // namespace signal_safe

// The seconds local time is ahead of universal time now (not for a signal
// handler).
int64_t LocalTimeOffset();

class FileServices {
 public:
  virtual ~FileServices() = default;

  // The I/O state of the editor that owns these services: the result code of
  // the most recent operation (each operation overwrites it) and the record
  // of the last critical error, kept until IoStatus takes it.
  uint8_t lastResult = IoOk;
  bool criticalErrorSeen = false;
  uint8_t criticalErrorCode = 0;

  // Records the failure errno err of an operation of the given kind on name
  // (name may be empty when no file is involved). Wrappers use it to inject
  // failures with exactly the codes a real failure would give.
  void RecordErrno(int err, IoKind kind, const std::string& name = "");
  // Takes over the I/O state of another services object (a wrapped one) and
  // clears it there.
  void AdoptStatus(FileServices& inner);

  // Opens an existing file for reading and writing; a file that may not be
  // written (read-only, a directory) fails with access denied. Never waits
  // for the other end of a FIFO or for a device.
  virtual FileHandle Open(const std::string& name) = 0;
  // Opens an existing file for reading only; a directory fails with access
  // denied. Never waits for the other end of a FIFO or for a device.
  virtual FileHandle OpenForReading(const std::string& name) = 0;
  // Creates a new empty file, or truncates an existing one, for writing. A
  // new file gets the usual permission bits (0666 less the umask). A FIFO
  // without a reader fails as a device that is not ready.
  virtual FileHandle Create(const std::string& name) = 0;
  // Creates a new file of a unique name in the directory of beside, for
  // writing, with the permission bits mode exactly (mode < 0: the bits a
  // new file would get from Create). Its name (see TemporaryStem) goes to
  // tempName.
  virtual FileHandle CreateTemporary(const std::string& beside, int mode,
                                     std::string& tempName) = 0;
  // Creates a new file for writing with the permission bits mode exactly;
  // fails with access denied when anything is there by that name, a
  // symbolic link too.
  virtual FileHandle CreateExclusive(const std::string& name, int mode) = 0;
  // Reads up to n bytes; the count read, 0 at the end of the file (and when a
  // device has nothing to give right now).
  virtual std::size_t Read(FileHandle file, void* buffer, std::size_t n) = 0;
  // Writes n bytes; the count written. A count short of n with result 0, or
  // the result IoDiskFull, means the disk is full.
  virtual std::size_t Write(FileHandle file, const void* data, std::size_t n) = 0;
  // Closes the file; the handle is gone whatever the result.
  virtual void Close(FileHandle file) = 0;
  // Flushes the file's data to the disk. Succeeds at once for a device.
  virtual void Sync(FileHandle file) = 0;
  // Cuts the file (open for writing) to size bytes.
  virtual void Truncate(FileHandle file, uint64_t size) = 0;
  // Flushes the directory entry changes of a directory (after a rename).
  virtual void SyncDirectory(const std::string& directory) = 0;
  // Removes a file (not a directory).
  virtual void Erase(const std::string& name) = 0;
  // Gives a file a new name, replacing a file that has that name.
  virtual void Rename(const std::string& oldName, const std::string& newName) = 0;
  // Gives an existing file a second name (a hard link); fails with access
  // denied when anything has that name, or when the file system keeps no
  // second names.
  virtual void Link(const std::string& existing, const std::string& newName) = 0;
  // Makes room on the disk for the file (open for writing) to hold size
  // bytes, its contents and size as they are: a full disk fails now, before
  // anything is written. No failure where the file system cannot tell.
  virtual void Reserve(FileHandle file, uint64_t size) = 0;

  // Queries. A missing file is an answer (false, -1 or the name itself) with
  // result 0; a failure to find out records its code.
  // A character device or a FIFO (following symbolic links).
  virtual bool IsDevice(const std::string& name) = 0;
  virtual bool HandleIsDevice(FileHandle file) = 0;
  // Anything by that name (following symbolic links).
  virtual bool Exists(const std::string& name) = 0;
  virtual bool IsDirectory(const std::string& name) = 0;
  // The permission bits (07777) of a file, -1 when there is no such file.
  virtual int PermissionBits(const std::string& name) = 0;
  virtual void SetPermissionBits(FileHandle file, int mode) = 0;
  // Gives the file that owner and then, with a call of its own, that group,
  // as far as the process may: a change it may not make is left undone
  // without a failure. True when the file has both then.
  virtual bool SetOwner(FileHandle file, uint32_t owner, uint32_t group) = 0;
  // What the file system says of name (a missing file is an answer).
  virtual FileFacts Facts(const std::string& name) = 0;
  // The name a write to name ends up in: while name is a symbolic link, the
  // name it points to (relative to the link's directory). A link to nothing
  // gives the name it points to, so that writing creates that file.
  virtual std::string ResolveLinks(const std::string& name) = 0;

  // Makes the directory and every missing one above it, each readable by
  // its owner only (0700); a directory already there is kept, but the
  // directory itself must be the user's own and no symbolic link (access
  // denied), and is made 0700 when others could enter it.
  virtual void MakePrivateDirectory(const std::string& name) = 0;
  // The same with the usual permission bits (0777 less the umask).
  virtual void MakeDirectories(const std::string& name) = 0;
  // The names in a directory (without "." and ".."), in no order.
  virtual std::vector<std::string> ListDirectory(const std::string& name) = 0;
  // Whether a process of that id is running (records nothing).
  virtual bool ProcessExists(int pid) = 0;

  // The current directory as an absolute path, "" when it cannot be found.
  virtual std::string CurrentDirectory() = 0;
  virtual void SetCurrentDirectory(const std::string& name) = 0;
  // The user's home directory, "" when unknown (records nothing).
  virtual std::string HomeDirectory() = 0;
};

class PosixFileServices : public FileServices {
 public:
  // Makes a write to a FIFO without a reader, and one beyond the file-size
  // limit of the process, a failure instead of a signal that would end the
  // program.
  PosixFileServices();

  FileHandle Open(const std::string& name) override;
  FileHandle OpenForReading(const std::string& name) override;
  FileHandle Create(const std::string& name) override;
  FileHandle CreateTemporary(const std::string& beside, int mode, std::string& tempName) override;
  FileHandle CreateExclusive(const std::string& name, int mode) override;
  std::size_t Read(FileHandle file, void* buffer, std::size_t n) override;
  std::size_t Write(FileHandle file, const void* data, std::size_t n) override;
  void Close(FileHandle file) override;
  void Sync(FileHandle file) override;
  void Truncate(FileHandle file, uint64_t size) override;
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
  bool SetOwner(FileHandle file, uint32_t owner, uint32_t group) override;
  FileFacts Facts(const std::string& name) override;
  std::string ResolveLinks(const std::string& name) override;
  void MakePrivateDirectory(const std::string& name) override;
  void MakeDirectories(const std::string& name) override;
  std::vector<std::string> ListDirectory(const std::string& name) override;
  bool ProcessExists(int pid) override;
  std::string CurrentDirectory() override;
  void SetCurrentDirectory(const std::string& name) override;
  std::string HomeDirectory() override;

 private:
  FileHandle OpenWith(const std::string& name, int flags, IoKind kind);
  // The directory made private (0700, the user's own, no symbolic link) or
  // with the usual bits.
  void MakeDirectoriesWith(const std::string& name, bool owned);
};

}  // namespace pellomar
