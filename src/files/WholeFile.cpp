/*
 * Reads a regular file into memory with its permission bits, and replaces a file by renaming a
 * finished temporary file over it. FileServices keeps the outcome of an operation in its own
 * fields; Problem turns that into words and clears it, so it has to run after an operation and
 * before the next one whose outcome matters. A failure that counts ends the work, closes an open
 * file and returns false, with the name and the reason in error.
 */
#include "files/WholeFile.h"

namespace pellomar {

namespace {

constexpr std::size_t kChunk = 1 << 16;

// What the last operation of files ran into, in words; "" if nothing. The
// state is cleared for the next operation.
std::string Problem(FileServices& files) {
  std::string problem;
  // A critical error is looked at first and hides lastResult, which is cleared below all the same.
  if (files.criticalErrorSeen) {
    switch (files.criticalErrorCode) {
      case CriticalWriteProtected:
        problem = "read-only file system";
        break;
      case CriticalUnknownUnit:
      case CriticalNotReady:
        problem = "no such device";
        break;
      default:
        problem = "input/output error";
        break;
    }
  } else {
    switch (files.lastResult) {
      case IoOk:
        break;
      case IoFileNotFound:
        problem = "no such file";
        break;
      case IoPathNotFound:
        problem = "no such directory";
        break;
      case IoTooManyFiles:
        problem = "too many open files";
        break;
      case IoAccessDenied:
        problem = "permission denied";
        break;
      case IoNoMemory:
        problem = "out of memory";
        break;
      case IoReadError:
        problem = "read error";
        break;
      case IoDiskFull:
        problem = "disk full";
        break;
      default:
        problem = "write error";
        break;
    }
  }
  files.lastResult = IoOk;
  files.criticalErrorSeen = false;
  files.criticalErrorCode = 0;
  return problem;
}

}  // namespace

bool ReadWholeFile(FileServices& files, const std::string& name, std::vector<uint8_t>& bytes,
                   int& mode, std::string& error, std::size_t limit) {
  auto fail = [&](const std::string& problem) {
    error = name + ": " + problem;
    return false;
  };
  if (files.IsDevice(name)) return fail("not a regular file");
  if (std::string p = Problem(files); !p.empty()) return fail(p);
  if (files.IsDirectory(name)) return fail("a directory");
  FileHandle file = files.OpenForReading(name);
  if (file == NoFile) return fail(Problem(files));
  // A failure before this line leaves the caller's bytes alone; a later one leaves in them what
  // was read so far.
  bytes.clear();
  for (;;) {
    std::size_t at = bytes.size();
    // Read needs room for a full chunk, and the vector is then cut back to what came. With full
    // reads, 70,000 bytes grow it to 65,536, then to 131,072, cut to 70,000; a third read of 0
    // bytes ends the loop.
    bytes.resize(at + kChunk);
    std::size_t got = files.Read(file, bytes.data() + at, kChunk);
    bytes.resize(at + got);
    if (std::string p = Problem(files); !p.empty()) {
      files.Close(file);
      return fail(p);
    }
    if (got == 0) break;
    // A file of exactly limit bytes passes. The check follows the read, so bytes may be up to one
    // chunk over the limit when the call fails.
    if (bytes.size() > limit) {
      files.Close(file);
      Problem(files);
      return fail("larger than " + std::to_string(limit) + " bytes");
    }
  }
  files.Close(file);
  Problem(files);  // a close after reading loses nothing
  mode = files.PermissionBits(name);
  if (std::string p = Problem(files); !p.empty() || mode < 0) return fail(p);
  return true;
}

bool ReplaceFile(FileServices& files, const std::string& name, const std::vector<uint8_t>& bytes,
                 int mode, std::string& error) {
  // A rename onto a symbolic link would replace the link itself, so the work is done on the file
  // it leads to.
  std::string target = files.ResolveLinks(name);
  auto fail = [&](const std::string& problem) {
    error = target + ": " + problem;
    return false;
  };
  if (std::string p = Problem(files); !p.empty()) return fail(p);
  if (files.IsDevice(target) || files.IsDirectory(target)) return fail("not a regular file");
  std::string temporary;
  FileHandle file = files.CreateTemporary(target, mode, temporary);
  if (file == NoFile) return fail("cannot make a file beside it: " + Problem(files));
  // The reason is already in words when this runs, so trouble in closing or erasing cannot take
  // its place.
  auto discard = [&](std::string problem) {
    files.Close(file);
    files.Erase(temporary);
    Problem(files);
    return fail(problem);
  };
  std::size_t written = files.Write(file, bytes.data(), bytes.size());
  std::string p = Problem(files);
  // A short write that reports no problem counts as a full disk.
  if (!p.empty() || written != bytes.size()) return discard(p.empty() ? "disk full" : p);
  // Flushed before the rename: otherwise a power cut could leave the target's name on a file whose
  // contents never reached the disk.
  files.Sync(file);
  if (std::string q = Problem(files); !q.empty()) return discard(q);
  // From here on the file is closed, so discard, which closes it, must not be used; the failures
  // below erase the temporary file themselves.
  files.Close(file);
  if (std::string q = Problem(files); !q.empty()) {
    files.Erase(temporary);
    Problem(files);
    return fail(q);
  }
  files.Rename(temporary, target);
  if (std::string q = Problem(files); !q.empty()) {
    files.Erase(temporary);
    Problem(files);
    return fail(q);
  }
  // The slash is kept, so "/a/b" gives "/a/" and "/b" gives "/" instead of an empty name.
  std::size_t slash = target.rfind('/');
  files.SyncDirectory(slash == std::string::npos ? "." : target.substr(0, slash + 1));
  Problem(files);  // the file is there; only its directory entry may not be on the disk yet
  return true;
}

}  // namespace pellomar
