#include "files/TextWriter.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "files/FileNames.h"
#include "files/IoStatus.h"
#include "files/Rescue.h"
#include "files/TextBytes.h"
#include "files/WorkBuffer.h"
#include "input/Keyboard.h"
#include "input/Messages.h"
#include "input/Prompt.h"
#include "platform/FileServices.h"
#include "screen/PromptRow.h"
#include "text/History.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

// Bytes on their way to an open file, gathered in a buffer and written a
// chunk at a time, the keyboard polled after each but the last. The first
// failure (an error box, a full disk, the abort key) stops it for good.
class Output {
 public:
  Output(EditorState& ed, FileHandle file, bool poll)
      : ed_(ed),
        file_(file),
        poll_(poll),
        buffer_(FileChunkSize),
        bytes_(buffer_.data(), buffer_.size(), Writer{this}) {
    Poll();
  }

  bool ok() const { return bytes_.ok(); }
  // Bytes written to the file so far.
  uint64_t written() const { return written_; }
  void Append(const uint8_t* bytes, std::size_t count) { bytes_.Append(bytes, count); }
  // Writes what is left; true when everything was written.
  bool Finish() { return bytes_.Finish(); }

 private:
  struct Writer {
    Output* out;
    bool operator()(const uint8_t* bytes, std::size_t count, bool final) const {
      return out->Write(bytes, count, final);
    }
  };

  bool Write(const uint8_t* bytes, std::size_t count, bool final) {
    std::size_t written = ed_.files->Write(file_, bytes, count);
    written_ += written;
    if (ReportIoStatus(ed_)) return false;
    if (written < count) {
      ReportError(ed_.input, MessageCode::DiskWriteErrorOccurred);
      return false;
    }
    if (!final && poll_) {
      PollKeyboard(ed_.input);
      if (ed_.input.AbortRequested) return false;
    }
    return true;
  }

  void Poll() {
    if (!poll_) return;
    PollKeyboard(ed_.input);
    if (ed_.input.AbortRequested) bytes_.Stop();
  }

  EditorState& ed_;
  FileHandle file_;
  bool poll_;
  std::vector<uint8_t> buffer_;
  BufferedBytes<Writer> bytes_;
  uint64_t written_ = 0;
};

// What goes into a file: called with the output and whether the file is a
// device; true when all of it went out.
using Producer = std::function<bool(Output&, bool device)>;

enum class WriteResult { Failed, ToDevice, ToFile };

// Writes the output of produce into the open file, cuts the file to it
// (truncate), flushes it to the disk (but a device) and closes the file. True
// when all of it went out; false after an error box or the abort key.
bool FillAndClose(EditorState& ed, FileHandle file, bool device, bool poll, bool truncate,
                  const Producer& produce) {
  FileServices& files = *ed.files;
  Output out(ed, file, poll);
  bool complete = produce(out, device) && out.Finish();
  if (complete && truncate) {
    files.Truncate(file, out.written());
    complete = !ReportIoStatus(ed);
  }
  if (complete && !device) {
    files.Sync(file);
    complete = !ReportIoStatus(ed);
  }
  files.Close(file);
  if (ReportIoStatus(ed)) complete = false;
  return complete;
}

// The directory a path lies in, "/" for the root.
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

void DropTemporary(EditorState& ed, const std::string& temp) {
  ed.files->Erase(temp);
  IoStatus(ed);
  ForgetTemporary();
}

// The temporary files that saves of path left beside it in processes that
// have ended (killed before they could remove them) go.
void RemoveStaleTemporaries(EditorState& ed, const std::string& path) {
  FileServices& files = *ed.files;
  const std::string directory = DirectoryOf(path);
  for (const std::string& entry : files.ListDirectory(directory)) {
    int pid = TemporaryOwner(path, entry);
    if (pid != 0 && !files.ProcessExists(pid)) {
      files.Erase(directory + "/" + entry);
      IoStatus(ed);
    }
  }
  IoStatus(ed);
}

// The new file of a save takes the old one's owner and group where the
// process may give them (a change it may not make is no failure), and its
// permission bits again, which a change of owner may have cut.
void KeepOwner(EditorState& ed, FileHandle file, const FileFacts& old) {
  if (!old.identity.exists) return;
  ed.files->SetOwner(file, old.owner, old.group);
  IoStatus(ed);
  if ((old.mode & 07000) != 0) {
    ed.files->SetPermissionBits(file, old.mode);
    IoStatus(ed);
  }
}

// Copies the file at path to backupName through a temporary file, so that
// the backup is whole or the old one stays. False after an error box.
bool CopyToBackup(EditorState& ed, const std::string& path, const std::string& backupName,
                  const FileFacts& facts) {
  FileServices& files = *ed.files;
  FileHandle from = files.OpenForReading(path);
  if (ReportIoStatus(ed)) return false;
  std::string temp;
  FileHandle to = files.CreateTemporary(backupName, facts.mode, temp);
  if (IoStatus(ed) != 0) {
    files.Close(from);
    IoStatus(ed);
    ReportError(ed.input, MessageCode::CannotCreateBackup);
    return false;
  }
  NoteTemporary(temp);
  KeepOwner(ed, to, facts);
  std::vector<uint8_t> chunk(FileChunkSize);
  bool copied = true;
  for (;;) {
    std::size_t got = files.Read(from, chunk.data(), chunk.size());
    if (ReportIoStatus(ed)) {
      copied = false;
      break;
    }
    if (got == 0) break;
    std::size_t put = files.Write(to, chunk.data(), got);
    if (ReportIoStatus(ed)) {
      copied = false;
      break;
    }
    if (put < got) {
      ReportError(ed.input, MessageCode::DiskWriteErrorOccurred);
      copied = false;
      break;
    }
  }
  files.Close(from);
  IoStatus(ed);
  if (copied) {
    files.Sync(to);
    copied = !ReportIoStatus(ed);
  }
  files.Close(to);
  if (ReportIoStatus(ed)) copied = false;
  if (copied) {
    files.Rename(temp, backupName);
    if (IoStatus(ed) != 0) {
      ReportError(ed.input, MessageCode::CannotCreateBackup);
      copied = false;
    }
  }
  if (!copied) {
    DropTemporary(ed, temp);
    return false;
  }
  ForgetTemporary();
  return true;
}

// Writes a file that has other names (hard links) where it is, so that every
// name keeps it: the backup is made as a copy, then the new contents go over
// the old ones, are flushed to the disk, and the file is cut to their size.
// The keyboard is not looked at once the file is being written over: a stop
// half-way would leave neither the old contents nor the new.
WriteResult RewriteLinkedFile(EditorState& ed, const std::string& path, const FileFacts& facts,
                              bool backup, const Producer& produce) {
  FileServices& files = *ed.files;
  if (backup && !CopyToBackup(ed, path, BackupName(path), facts)) return WriteResult::Failed;
  FileHandle file = files.Open(path);
  if (ReportIoStatus(ed)) return WriteResult::Failed;
  if (!FillAndClose(ed, file, /*device=*/false, /*poll=*/false, /*truncate=*/true, produce)) {
    return WriteResult::Failed;
  }
  return WriteResult::ToFile;
}

// Writes straight into the named file (a device, or a file in a directory
// where no new file can be made).
WriteResult WriteInPlace(EditorState& ed, const std::string& path, bool device, bool poll,
                         const Producer& produce) {
  FileServices& files = *ed.files;
  FileHandle file = files.Create(path);
  if (ReportIoStatus(ed)) return WriteResult::Failed;
  if (!FillAndClose(ed, file, device, poll, /*truncate=*/false, produce)) {
    return WriteResult::Failed;
  }
  return device ? WriteResult::ToDevice : WriteResult::ToFile;
}

// Writes the output of produce to name, safely (see the header). backup: an
// existing file is kept as its backup.
WriteResult WriteFile(EditorState& ed, const std::string& name, bool backup, bool poll,
                      const Producer& produce) {
  FileServices& files = *ed.files;
  std::string path = files.ResolveLinks(name);
  if (ReportIoStatus(ed)) return WriteResult::Failed;
  bool device = files.IsDevice(path);
  if (ReportIoStatus(ed)) return WriteResult::Failed;
  if (device) return WriteInPlace(ed, path, true, poll, produce);

  bool exists = files.Exists(path);
  if (ReportIoStatus(ed)) return WriteResult::Failed;
  FileFacts facts;  // of the file written over
  if (exists) {
    // A file that may not be written (read-only, a directory) is not
    // replaced either.
    FileHandle probe = files.Open(path);
    if (ReportIoStatus(ed)) return WriteResult::Failed;
    files.Close(probe);
    IoStatus(ed);
    facts = files.Facts(path);
    if (ReportIoStatus(ed)) return WriteResult::Failed;
  }
  const int mode = exists ? facts.mode : -1;
  bool makeBackup = backup && exists && !HasBackupExtension(path);
  if (exists && facts.links > 1) return RewriteLinkedFile(ed, path, facts, makeBackup, produce);

  RemoveStaleTemporaries(ed, path);
  std::string temp;
  FileHandle file = files.CreateTemporary(path, mode, temp);
  uint16_t status = IoStatus(ed);
  if (status != 0) {
    if (exists && status == IoAccessDenied) {
      // No new file can be made beside it: the file is written over where
      // it is, which needs no backup, since none could be made there.
      if (makeBackup) {
        ReportError(ed.input, MessageCode::CannotCreateBackup);
        return WriteResult::Failed;
      }
      return WriteInPlace(ed, path, false, poll, produce);
    }
    ReportError(ed.input, IoStatusMessage(status));
    return WriteResult::Failed;
  }

  NoteTemporary(temp);
  KeepOwner(ed, file, facts);
  if (!FillAndClose(ed, file, /*device=*/false, poll, /*truncate=*/false, produce)) {
    DropTemporary(ed, temp);
    return WriteResult::Failed;
  }

  std::string backupName;
  if (makeBackup) {
    backupName = BackupName(path);
    files.Rename(path, backupName);
    if (IoStatus(ed) != 0) {
      DropTemporary(ed, temp);
      ReportError(ed.input, MessageCode::CannotCreateBackup);
      return WriteResult::Failed;
    }
  }
  files.Rename(temp, path);
  if (ReportIoStatus(ed)) {
    // The old file goes back to its name; the new one is given up.
    if (makeBackup) {
      files.Rename(backupName, path);
      IoStatus(ed);
    }
    DropTemporary(ed, temp);
    return WriteResult::Failed;
  }
  ForgetTemporary();
  files.SyncDirectory(DirectoryOf(path));
  IoStatus(ed);
  return WriteResult::ToFile;
}

}  // namespace

void WriteText(EditorState& ed, const std::string& name, bool noAbortPoll) {
  if (ed.files == nullptr) return;
  EditWindow* w = ed.text.CurrentWindow;
  ed.input.AbortArmed = true;
  ShowWorking(ed.input);
  TextLine* first = FirstLineOf(w->curLine);
  const bool lfText = w->lfLineEnds;
  const bool finalLineEnd = w->lfFinalLineEnd;
  WriteResult result = WriteFile(ed, name, true, !noAbortPoll, [&](Output& out, bool device) {
    return ProduceTextBytes(out, first, lfText, finalLineEnd, device);
  });
  if (result != WriteResult::ToFile || ed.input.ErrorShown) return;
  // The file now holds the whole text: the text remembers the file as it is.
  FileIdentity identity = ed.files->Facts(name).identity;
  IoStatus(ed);
  EditWindow* other = w;
  do {
    if (other->textId == w->textId) {
      other->modified = false;
      other->fileIdentity = identity;
      other->partialText = false;
    }
    other = other->next;
  } while (other != nullptr && other != w);
  ChangesSaved(ed.text, w->textId);
}

void WriteBlock(EditorState& ed, const std::string& name) {
  if (ed.files == nullptr) return;
  ShowWorking(ed.input);
  BlockMarks block = ed.text.Block;
  EditWindow* holder = FindWindowShowing(ed.text, block.begin.line);
  bool lfText = (holder != nullptr ? holder : ed.text.CurrentWindow)->lfLineEnds;
  WriteFile(ed, name, false, true, [&](Output& out, bool device) {
    return ProduceBlockBytes(out, block, lfText, device);
  });
}

bool IsDevice(EditorState& ed, const std::string& name) {
  if (ed.files == nullptr) return false;
  bool device = ed.files->IsDevice(name);
  IoStatus(ed);
  return device;
}

bool FileExists(EditorState& ed, const std::string& name) {
  if (ed.files == nullptr || IsDevice(ed, name)) return false;
  FileHandle file = ed.files->Open(name);
  bool exists = IoStatus(ed) == 0;
  if (exists) {
    ed.files->Close(file);
    IoStatus(ed);
  }
  return exists;
}

}  // namespace pellomar
