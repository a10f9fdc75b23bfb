#include "platform/FileServices.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace pellomar {

namespace {

// The directory part of a name, with its final "/" ("" for a bare name).
std::string DirectoryPart(const std::string& name) {
  // Keeping the slash lets directory and base be joined again by plain concatenation: "docs/a.txt"
  // gives "docs/", and "/a" gives "/".
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// The bits a newly created file gets: 0666 less the umask.
int NewFileBits() {
  // The umask can be read only by setting it, so it is set to 0 and put back at once. A mask of
  // 022 makes 0644 of 0666.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~static_cast<int>(mask);
}

// Errors of a lookup that simply mean "there is nothing by that name".
bool NothingThere(int err) {
  return err == ENOENT || err == ENOTDIR || err == ENAMETOOLONG || err == ELOOP;
}

bool StatName(const std::string& name, struct stat& st) {
  return ::stat(name.c_str(), &st) == 0;
}

// The longest part of a file's name that a temporary file's name takes, so
// that the name with its prefix and suffix fits NAME_MAX.
constexpr std::size_t kTemporaryBaseLength = 160;
constexpr std::size_t kHostNameLength = 64;
// TemporaryOwner recognises names by this tag. The longest name is 1 (the dot) + 200 + 10 (this
// tag) + 10 digits + 7 (dash and six characters) = 228 bytes, below the usual NAME_MAX of 255.
constexpr const char kTemporaryTag[] = ".pellomar-";

}  // namespace

std::string TemporaryStem(const std::string& beside) {
  std::string directory = DirectoryPart(beside);
  std::string base = beside.substr(directory.size());
  if (base.empty()) base = "file";
  if (base.size() > kTemporaryBaseLength) base.resize(kTemporaryBaseLength);
  return directory + "." + base + kTemporaryTag + HostName() + "-";
}

std::string HostName() {
  // Asked once: a save's leftovers are looked for name by name.
  static const std::string kName = [] {
    char buffer[256] = {};
    if (::gethostname(buffer, sizeof buffer - 1) != 0 || buffer[0] == '\0') {
      return std::string("host");
    }
    std::string name(buffer, ::strnlen(buffer, kHostNameLength));
    for (char& c : name) {
      bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                   c == '.' || c == '_';
      if (!plain) c = '_';
    }
    return name;
  }();
  return kName;
}

// The inverse of the naming in CreateTemporary: for beside "docs/a.txt", the entry
// ".a.txt.pellomar-412-Ab3xYz" gives 412. Entries are bare names, so the directory is cut off the
// stem before comparing.
int TemporaryOwner(const std::string& beside, const std::string& entry) {
  std::string stem = TemporaryStem(beside).substr(DirectoryPart(beside).size());
  if (entry.compare(0, stem.size(), stem) != 0) return 0;
  std::size_t at = stem.size();
  long pid = 0;
  std::size_t digits = 0;
  // The limit of ten digits bounds the number before it is compared with INT_MAX; an eleventh
  // digit is left standing and fails the test for the dash.
  while (at < entry.size() && entry[at] >= '0' && entry[at] <= '9' && digits < 10) {
    pid = pid * 10 + (entry[at] - '0');
    ++at;
    ++digits;
  }
  // The digits, then "-" and the six characters of mkstemp.
  if (digits == 0 || pid <= 0 || pid > INT_MAX) return 0;
  // The length is compared first, so entry[at] is read only when seven characters are known to
  // remain.
  if (at + 7 != entry.size() || entry[at] != '-') return 0;
  return static_cast<int>(pid);
}

namespace signal_safe {

int CreateExclusive(const char* path, int mode) {
  // The folder is opened without following a symbolic link at it, and the
  // file made in that folder: a link put in the folder's place cannot lead
  // the file elsewhere.
  int folder = AT_FDCWD;
  const char* name = path;
  if (const char* slash = std::strrchr(path, '/'); slash != nullptr) {
    char folderName[PATH_MAX];
    std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    if (length >= sizeof folderName) {
      errno = ENAMETOOLONG;
      return -1;
    }
    std::memcpy(folderName, path, length);
    folderName[length] = '\0';
    do {
      folder = ::open(folderName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (folder < 0 && errno == EINTR);
    if (folder < 0) return -1;
    name = slash + 1;
  }
  int fd;
  do {
    fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                  static_cast<mode_t>(mode & 07777));
  } while (fd < 0 && errno == EINTR);
  // The bits exactly, whatever the umask took away.
  if (fd >= 0 && ::fchmod(fd, static_cast<mode_t>(mode & 07777)) != 0) {
    int err = errno;
    ::close(fd);
    ::unlinkat(folder, name, 0);
    errno = err;
    fd = -1;
  }
  if (folder != AT_FDCWD) {
    int err = errno;
    ::close(folder);
    errno = err;
  }
  return fd;
}

// A single write may take fewer bytes than asked, so the rest is offered again until nothing is
// left. With n of 0 it succeeds without touching the descriptor.
bool WriteAll(int fd, const void* data, std::size_t n) {
  const char* bytes = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t put = ::write(fd, bytes, n);
    if (put < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as failure, as the loop could otherwise spin forever;
    // errno is not set by such a write.
    if (put <= 0) return false;
    bytes += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool Sync(int fd) {
  // fsync answers EINVAL for a descriptor that cannot be flushed, such as a FIFO, which is no loss
  // of data.
  return ::fsync(fd) == 0 || errno == EINVAL;
}

void Close(int fd) {
  ::close(fd);
}

void Erase(const char* path) {
  ::unlink(path);
}

namespace {
// Every missing directory of path made with the bits mode (less the umask);
// true when path is then a directory.
bool MakeDirectories(char* path, mode_t mode) {
  for (char* p = path + 1; *p != '\0'; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    ::mkdir(path, mode);  // one that is there already is kept
    *p = '/';
  }
  ::mkdir(path, mode);
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

int NameAnew(const char* from, const char* to) {
  // A second name fails where one is there already, so nothing is replaced.
  if (::link(from, to) == 0) {
    ::unlink(from);
    return 0;
  }
  if (errno == EEXIST) return EEXIST;
  // A file system without links: renamed, once nothing is seen by the name.
  struct stat st;
  if (::fstatat(AT_FDCWD, to, &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::rename(from, to) == 0 ? 0 : errno;
}

bool MakePrivateDirectory(char* path) {
  for (char* p = path + 1; *p != '\0'; ++p) {
    if (*p != '/') continue;
    *p = '\0';
    ::mkdir(path, 0700);  // one that is there already is kept
    *p = '/';
  }
  ::mkdir(path, 0700);
  // The directory itself is never a symbolic link, and it is the user's own;
  // one that others may enter is made private.
  int fd;
  do {
    fd = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  struct stat st;
  if (fd < 0) {
    if (::lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) errno = ELOOP;
    return false;
  }
  bool own = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
  if (!own) errno = EPERM;
  if (own && (st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0) own = false;
  int err = errno;
  ::close(fd);
  errno = err;
  return own;
}

int64_t SecondsNow() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec);
}

int ProcessId() {
  return static_cast<int>(::getpid());
}

}  // namespace signal_safe

int64_t LocalTimeOffset() {
  time_t now = ::time(nullptr);
  struct tm local {};
  // tm_gmtoff includes daylight saving time in force now; one hour ahead is 3600. A failed
  // conversion counts as universal time.
  if (::localtime_r(&now, &local) == nullptr) return 0;
  return static_cast<int64_t>(local.tm_gmtoff);
}

IoFailure ClassifyErrno(int err, IoKind kind, bool parentMissing) {
  IoFailure f;
  bool reading = kind == IoKind::Query || kind == IoKind::Open || kind == IoKind::Read;
  // A device-level failure also gets an ordinary code, chosen by direction. Opening a file for
  // writing on a read-only file system through Open has kind Open, so it gives 100 with critical
  // code 0. As 0 is a real critical code, the flag critical has to be tested, not the code.
  auto critical = [&](uint8_t criticalCode) {
    f.code = reading ? IoReadError : IoWriteError;
    f.critical = true;
    f.criticalCode = criticalCode;
  };
  switch (err) {
    case 0:
      break;
    case ENOENT:
      f.code = parentMissing ? IoPathNotFound : IoFileNotFound;
      break;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      f.code = IoPathNotFound;
      break;
    case EMFILE:
    case ENFILE:
      f.code = IoTooManyFiles;
      break;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ETXTBSY:
    case EEXIST:
    case ENOTEMPTY:
    case EBUSY:
      f.code = IoAccessDenied;
      break;
    case EBADF:
      f.code = IoInvalidHandle;
      break;
    case ENOMEM:
      f.code = IoNoMemory;
      break;
    case EXDEV:
      f.code = IoNotSameDevice;
      break;
    case EFBIG:
      // Beyond the file-size limit of the process (whose signal is ignored).
      f.code = IoWriteError;
      break;
    case ENOSPC:
    case EDQUOT:
      f.code = IoDiskFull;
      break;
    case EROFS:
      critical(CriticalWriteProtected);
      break;
    case EIO:
      critical(kind == IoKind::Read    ? CriticalReadFault
               : kind == IoKind::Write ? CriticalWriteFault
                                       : CriticalGeneralFailure);
      break;
    // A non-blocking, write-only open of a FIFO without a reader fails with ENXIO, so Create on
    // one ends here with code 101 and critical code 2.
    case ENXIO:
    case ENOMEDIUM:
      critical(CriticalNotReady);
      break;
    case ENODEV:
      critical(CriticalUnknownUnit);
      break;
    // EPIPE lands here too: with SIGPIPE ignored, writing to a FIFO whose reader has gone gives
    // 101.
    default:
      f.code = kind == IoKind::Read    ? IoReadError
               : kind == IoKind::Write ? IoWriteError
                                       : IoAccessDenied;
      break;
  }
  return f;
}

// Trailing slashes are dropped first, so that "a/b/" is judged by "a/" and not by itself. A bare
// name is judged by the current directory.
bool ParentMissing(const std::string& name) {
  std::string path = name;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::string parent = DirectoryPart(path);
  if (parent.empty()) parent = ".";
  struct stat st;
  return !StatName(parent, st) || !S_ISDIR(st.st_mode);
}

void FileServices::RecordErrno(int err, IoKind kind, const std::string& name) {
  // The directory is looked up only for ENOENT, the one error whose meaning depends on it. That
  // lookup may change errno, which is why err comes in as a value.
  IoFailure f = ClassifyErrno(err, kind, err == ENOENT && !name.empty() && ParentMissing(name));
  lastResult = f.code;
  if (f.critical) {
    criticalErrorSeen = true;
    criticalErrorCode = f.criticalCode;
  }
}

void FileServices::AdoptStatus(FileServices& inner) {
  lastResult = inner.lastResult;
  // The critical record is copied only when inner has one, so an earlier one here is not lost.
  // Clearing inner keeps the same error from being taken over twice. inner must be another object,
  // or the state would simply be wiped.
  if (inner.criticalErrorSeen) {
    criticalErrorSeen = true;
    criticalErrorCode = inner.criticalErrorCode;
  }
  inner.lastResult = IoOk;
  inner.criticalErrorSeen = false;
  inner.criticalErrorCode = 0;
}

PosixFileServices::PosixFileServices() {
  // The dispositions hold for the whole process. With the signals ignored, write fails with EPIPE
  // or EFBIG, which Write records like other errors.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

// Every open is non-blocking, so that neither a FIFO without its other end nor
// a device that waits for a carrier can hang the editor. Handles that write
// (and all handles on ordinary files) go back to blocking I/O at once; handles
// that read a device stay non-blocking, so that a read gives what the device
// has and never waits.
FileHandle PosixFileServices::OpenWith(const std::string& name, int flags, IoKind kind) {
  int fd;
  do {
    fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    RecordErrno(errno, kind, name);
    return NoFile;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    RecordErrno(err, kind, name);
    return NoFile;
  }
  if (S_ISDIR(st.st_mode)) {  // only a read-only open gets this far
    ::close(fd);
    RecordErrno(EISDIR, kind, name);
    return NoFile;
  }
  bool device = S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
  // O_RDWR is not O_WRONLY, so a device opened by Open stays non-blocking as well; Read relies on
  // this to get EAGAIN instead of waiting.
  if (!device || (flags & O_ACCMODE) == O_WRONLY) {
    int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  }
  lastResult = IoOk;
  return fd;
}

FileHandle PosixFileServices::Open(const std::string& name) {
  return OpenWith(name, O_RDWR, IoKind::Open);
}

FileHandle PosixFileServices::OpenForReading(const std::string& name) {
  return OpenWith(name, O_RDONLY, IoKind::Open);
}

FileHandle PosixFileServices::Create(const std::string& name) {
  // The kind is Write although this is an open, so an I/O error is recorded as a write fault and
  // an errno without a case of its own as 101. O_TRUNC empties an existing file at once, before
  // the first Write.
  return OpenWith(name, O_WRONLY | O_CREAT | O_TRUNC, IoKind::Write);
}

FileHandle PosixFileServices::CreateTemporary(const std::string& beside, int mode,
                                              std::string& tempName) {
  // Process 412 saving "docs/a.txt" asks for "docs/.a.txt.pellomar-412-XXXXXX". mkostemp
  // overwrites the six X in place, hence the writable copy with its own terminator.
  std::string pattern =
      TemporaryStem(beside) + std::to_string(signal_safe::ProcessId()) + "-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (fd < 0) {
    RecordErrno(errno, IoKind::Write, beside);
    return NoFile;
  }
  // mkostemp creates the file with 0600, so the wanted bits are set afterwards. A mode of 0 is
  // taken literally; only a negative one asks for the default.
  int bits = mode < 0 ? NewFileBits() : (mode & 07777);
  if (::fchmod(fd, static_cast<mode_t>(bits)) != 0) {
    int err = errno;
    ::close(fd);
    ::unlink(buffer.data());
    RecordErrno(err, IoKind::Write, beside);
    return NoFile;
  }
  // Set on success only; after a failure tempName is as the caller left it.
  tempName = buffer.data();
  lastResult = IoOk;
  return fd;
}

FileHandle PosixFileServices::CreateExclusive(const std::string& name, int mode) {
  lastResult = IoOk;
  int fd = signal_safe::CreateExclusive(name.c_str(), mode);
  if (fd < 0) RecordErrno(errno, IoKind::Write, name);
  return fd < 0 ? NoFile : fd;
}

std::size_t PosixFileServices::Read(FileHandle file, void* buffer, std::size_t n) {
  // One successful read ends the call, so fewer than n bytes is normal. A failure returns 0 just
  // as the end of the file does, and lastResult tells them apart.
  lastResult = IoOk;
  if (n == 0) return 0;
  for (;;) {
    ssize_t got = ::read(file, buffer, n);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;  // a device with nothing to give
    RecordErrno(errno, IoKind::Read);
    return 0;
  }
}

std::size_t PosixFileServices::Write(FileHandle file, const void* data, std::size_t n) {
  lastResult = IoOk;
  const char* bytes = static_cast<const char*>(data);
  // On failure the count so far is still returned. If 4096 of 10000 bytes fit, the first write
  // gives 4096, the next fails with ENOSPC, and the caller gets 4096 with lastResult 240.
  std::size_t done = 0;
  while (done < n) {
    ssize_t put = ::write(file, bytes + done, n - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      RecordErrno(errno, IoKind::Write);
      break;
    }
    if (put == 0) break;  // nothing more fits: the short count tells
    done += static_cast<std::size_t>(put);
  }
  return done;
}

void PosixFileServices::Close(FileHandle file) {
  lastResult = IoOk;
  if (file < 0) {
    lastResult = IoInvalidHandle;
    return;
  }
  // The handle is released even when close reports an error (and after
  // EINTR), so it is never closed twice.
  if (::close(file) != 0 && errno != EINTR) RecordErrno(errno, IoKind::Write);
}

void PosixFileServices::Sync(FileHandle file) {
  lastResult = IoOk;
  if (::fsync(file) == 0) return;
  // A FIFO or a character device has nothing to flush.
  if (errno == EINVAL || errno == EROFS) return;
  RecordErrno(errno, IoKind::Write);
}

void PosixFileServices::Truncate(FileHandle file, uint64_t size) {
  // A size beyond the present end lengthens the file with zero bytes.
  lastResult = IoOk;
  int result;
  do {
    result = ::ftruncate(file, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result != 0) RecordErrno(errno, IoKind::Write);
}

void PosixFileServices::SyncDirectory(const std::string& directory) {
  lastResult = IoOk;
  // An empty directory means the current one, matching what DirectoryPart gives for a bare name.
  int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    RecordErrno(errno, IoKind::Query, directory);
    return;
  }
  // The error is recorded before the descriptor is closed, as close may change errno. EINVAL comes
  // from file systems that cannot flush a directory.
  if (::fsync(fd) != 0 && errno != EINVAL) RecordErrno(errno, IoKind::Write);
  ::close(fd);
}

void PosixFileServices::Erase(const std::string& name) {
  lastResult = IoOk;
  // unlink removes a symbolic link itself, not the file it leads to. For a directory it fails with
  // EISDIR or EPERM, both recorded as access denied.
  if (::unlink(name.c_str()) != 0) RecordErrno(errno, IoKind::Change, name);
}

void PosixFileServices::Rename(const std::string& oldName, const std::string& newName) {
  lastResult = IoOk;
  if (::rename(oldName.c_str(), newName.c_str()) == 0) return;
  int err = errno;
  if (err == ENOENT) {
    // Either the file is missing or the directory it is to go to.
    struct stat st;
    // lstat, because rename moves a link itself, so a link to nothing still counts as there. With
    // the old name present, the missing part is the new name's directory, and ParentMissing turns
    // that into code 3.
    bool oldThere = ::lstat(oldName.c_str(), &st) == 0;
    RecordErrno(err, IoKind::Change, oldThere ? newName : oldName);
    return;
  }
  RecordErrno(err, IoKind::Change, oldName);
}

void PosixFileServices::Link(const std::string& existing, const std::string& newName) {
  lastResult = IoOk;
  if (::link(existing.c_str(), newName.c_str()) == 0) return;
  int err = errno;
  // A file system without second names, or a file with as many as it takes.
  if (err == EPERM || err == EMLINK || err == EOPNOTSUPP || err == EXDEV) err = EPERM;
  RecordErrno(err, IoKind::Change, err == ENOENT ? existing : newName);
}

void PosixFileServices::Reserve(FileHandle file, uint64_t size) {
  lastResult = IoOk;
  if (size == 0) return;
  int result;
  do {
    result = ::fallocate(file, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
  } while (result != 0 && errno == EINTR);
  if (result == 0 || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return;
  RecordErrno(errno, IoKind::Write);
}

bool PosixFileServices::IsDevice(const std::string& name) {
  lastResult = IoOk;
  struct stat st;
  if (!StatName(name, st)) {
    if (!NothingThere(errno)) RecordErrno(errno, IoKind::Query, name);
    return false;
  }
  return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
}

bool PosixFileServices::HandleIsDevice(FileHandle file) {
  lastResult = IoOk;
  struct stat st;
  if (::fstat(file, &st) != 0) {
    RecordErrno(errno, IoKind::Query);
    return false;
  }
  return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
}

bool PosixFileServices::Exists(const std::string& name) {
  lastResult = IoOk;
  struct stat st;
  if (StatName(name, st)) return true;
  // False with lastResult 0 means nothing is there; false with another code, such as 5 for a
  // directory that may not be searched, means it could not be found out. IsDevice, IsDirectory,
  // PermissionBits and Facts follow the same rule.
  if (!NothingThere(errno)) RecordErrno(errno, IoKind::Query, name);
  return false;
}

bool PosixFileServices::IsDirectory(const std::string& name) {
  lastResult = IoOk;
  struct stat st;
  if (StatName(name, st)) return S_ISDIR(st.st_mode);
  if (!NothingThere(errno)) RecordErrno(errno, IoKind::Query, name);
  return false;
}

int PosixFileServices::PermissionBits(const std::string& name) {
  lastResult = IoOk;
  struct stat st;
  if (StatName(name, st)) return static_cast<int>(st.st_mode & 07777);
  if (!NothingThere(errno)) RecordErrno(errno, IoKind::Query, name);
  return -1;
}

void PosixFileServices::SetPermissionBits(FileHandle file, int mode) {
  lastResult = IoOk;
  if (::fchmod(file, static_cast<mode_t>(mode & 07777)) != 0) RecordErrno(errno, IoKind::Change);
}

bool PosixFileServices::SetOwner(FileHandle file, uint32_t owner, uint32_t group) {
  lastResult = IoOk;
  struct stat st;
  if (::fstat(file, &st) != 0) {
    RecordErrno(errno, IoKind::Query);
    return false;
  }
  // Each with its own call: a user may give a file a group of their own but
  // not another owner. Only a privileged process may give a file away, and
  // a group the user is not in is refused the same way (EPERM).
  bool kept = true;
  if (st.st_uid != static_cast<uid_t>(owner) &&
      ::fchown(file, static_cast<uid_t>(owner), static_cast<gid_t>(-1)) != 0) {
    if (errno != EPERM) {
      RecordErrno(errno, IoKind::Change);
      return false;
    }
    kept = false;
  }
  if (st.st_gid != static_cast<gid_t>(group) &&
      ::fchown(file, static_cast<uid_t>(-1), static_cast<gid_t>(group)) != 0) {
    if (errno != EPERM) {
      RecordErrno(errno, IoKind::Change);
      return false;
    }
    kept = false;
  }
  return kept;
}

bool UserMayWrite(const FileFacts& facts) {
  if (!facts.identity.exists || facts.mode < 0) return false;
  const uid_t user = ::geteuid();
  if (user == 0) return (facts.mode & 0222) != 0;
  if (facts.owner == user) return (facts.mode & 0200) != 0;
  bool member = facts.group == ::getegid();
  if (!member) {
    int count = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(count > 0 ? static_cast<std::size_t>(count) : 0);
    count = groups.empty() ? 0 : ::getgroups(count, groups.data());
    for (int i = 0; i < count && !member; ++i) member = groups[std::size_t(i)] == facts.group;
  }
  return (facts.mode & (member ? 0020 : 0002)) != 0;
}

FileFacts PosixFileServices::Facts(const std::string& name) {
  lastResult = IoOk;
  FileFacts facts;
  struct stat st;
  if (!StatName(name, st)) {
    if (!NothingThere(errno)) RecordErrno(errno, IoKind::Query, name);
    return facts;
  }
  facts.identity.exists = true;
  facts.identity.device = static_cast<uint64_t>(st.st_dev);
  facts.identity.inode = static_cast<uint64_t>(st.st_ino);
  facts.identity.size = static_cast<uint64_t>(st.st_size);
  // The seconds are widened before the multiplication so that it is done in 64 bits: 2 s and 5 ns
  // give 2000000005.
  facts.identity.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                              static_cast<int64_t>(st.st_mtim.tv_nsec);
  facts.device = S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode);
  facts.links = static_cast<uint32_t>(st.st_nlink);
  facts.owner = static_cast<uint32_t>(st.st_uid);
  facts.group = static_cast<uint32_t>(st.st_gid);
  facts.mode = static_cast<int>(st.st_mode & 07777);
  return facts;
}

std::string PosixFileServices::ResolveLinks(const std::string& name) {
  lastResult = IoOk;
  std::string current = name;
  std::vector<char> buffer(PATH_MAX + 1);
  // The limit ends a circle of links, which is then recorded as ELOOP (code 3). The name returned
  // in that case is merely where the walk stopped.
  for (int hops = 0; hops < 40; ++hops) {
    ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
      // Not a link (EINVAL) or nothing there: this is where the data goes.
      if (errno != EINVAL && !NothingThere(errno)) RecordErrno(errno, IoKind::Query, current);
      return current;
    }
    // readlink cuts a long target without an error and adds no terminator, so a completely filled
    // buffer may hold only part of the name.
    if (static_cast<std::size_t>(length) >= buffer.size()) {
      RecordErrno(ENAMETOOLONG, IoKind::Query, current);
      return current;
    }
    std::string target(buffer.data(), static_cast<std::size_t>(length));
    // A relative target counts from the link's own directory: "/etc/a" pointing to "../b" gives
    // "/etc/../b". The ".." is left for the system to resolve.
    current = target.starts_with('/') ? target : DirectoryPart(current) + target;
  }
  RecordErrno(ELOOP, IoKind::Query, name);
  return current;
}

void PosixFileServices::MakePrivateDirectory(const std::string& name) {
  MakeDirectoriesWith(name, true);
}

void PosixFileServices::MakeDirectories(const std::string& name) {
  MakeDirectoriesWith(name, false);
}

void PosixFileServices::MakeDirectoriesWith(const std::string& name, bool owned) {
  lastResult = IoOk;
  std::vector<char> path(name.begin(), name.end());
  path.push_back('\0');
  const bool made = owned ? signal_safe::MakePrivateDirectory(path.data())
                          : signal_safe::MakeDirectories(path.data(), 0777);
  if (!made) {
    int err = errno;
    struct stat st;
    // A symbolic link or a directory of another user (access denied), or
    // something that is no directory in the way.
    if (err == ELOOP || err == EPERM) {
      RecordErrno(EPERM, IoKind::Change, name);
    } else {
      RecordErrno(StatName(name, st) ? ENOTDIR : err, IoKind::Change, name);
    }
  }
}

std::vector<std::string> PosixFileServices::ListDirectory(const std::string& name) {
  lastResult = IoOk;
  // An empty list stands for an empty directory or one that could not be opened; lastResult tells
  // which.
  std::vector<std::string> names;
  DIR* dir = ::opendir(name.c_str());
  if (dir == nullptr) {
    RecordErrno(errno, IoKind::Query, name);
    return names;
  }
  while (const struct dirent* entry = ::readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

bool PosixFileServices::ProcessExists(int pid) {
  // A process of another user answers EPERM: it is there all the same.
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

std::string PosixFileServices::CurrentDirectory() {
  lastResult = IoOk;
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
    // ERANGE means the path is longer than the buffer, so it is doubled and tried again; another
    // error ends the search.
    if (errno != ERANGE) break;
    buffer.resize(buffer.size() * 2);
  }
  RecordErrno(errno, IoKind::Query);
  return std::string();
}

void PosixFileServices::SetCurrentDirectory(const std::string& name) {
  lastResult = IoOk;
  if (::chdir(name.c_str()) != 0) RecordErrno(errno, IoKind::Change, name);
}

std::string PosixFileServices::HomeDirectory() {
  const char* home = ::getenv("HOME");
  // An empty HOME counts as unset, and the user database is asked instead.
  if (home != nullptr && home[0] != '\0') return home;
  const struct passwd* user = ::getpwuid(::getuid());
  if (user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
  return std::string();
}

}  // namespace pellomar
