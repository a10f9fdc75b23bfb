#include "files/TextWriter.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "files/FileNames.h"
#include "files/IoStatus.h"
#include "files/Rescue.h"
#include "files/TextBytes.h"
#include "files/UnfinishedSave.h"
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
};

// What goes into a file: called with the output and whether the file is a
// device; true when all of it went out.
using Producer = std::function<bool(Output&, bool device)>;

enum class WriteResult { Failed, ToDevice, ToFile };

// Writes the output of produce into the open file, flushes it to the disk
// (but a device) and closes the file. True when all of it went out; false
// after an error box or the abort key.
bool FillAndClose(EditorState& ed, FileHandle file, bool device, bool poll,
                  const Producer& produce) {
  FileServices& files = *ed.files;
  Output out(ed, file, poll);
  bool complete = produce(out, device) && out.Finish();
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

// The temporary files that saves of path on this machine left beside it in
// processes that have ended (killed before they could remove them) go. The
// folder is listed the first time path is saved in a run, not on every save.
void RemoveStaleTemporaries(EditorState& ed, const std::string& path) {
  std::vector<std::string>& swept = ed.SweptTemporaries;
  if (std::find(swept.begin(), swept.end(), path) != swept.end()) return;
  swept.push_back(path);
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
// permission bits again, which a change of owner may have cut. True when
// the new file has the old one's owner and group.
bool KeepOwner(EditorState& ed, FileHandle file, const FileFacts& old) {
  if (!old.identity.exists) return true;
  bool kept = ed.files->SetOwner(file, old.owner, old.group);
  if (IoStatus(ed) != 0) kept = false;
  if ((old.mode & 07000) != 0) {
    ed.files->SetPermissionBits(file, old.mode);
    IoStatus(ed);
  }
  return kept;
}

// Copies what is left to read of from into to. False after an error box.
bool CopyBytes(EditorState& ed, FileHandle from, FileHandle to) {
  FileServices& files = *ed.files;
  std::vector<uint8_t> chunk(FileChunkSize);
  for (;;) {
    std::size_t got = files.Read(from, chunk.data(), chunk.size());
    if (ReportIoStatus(ed)) return false;
    if (got == 0) return true;
    std::size_t put = files.Write(to, chunk.data(), got);
    if (ReportIoStatus(ed)) return false;
    if (put < got) {
      ReportError(ed.input, MessageCode::DiskWriteErrorOccurred);
      return false;
    }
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
  KeepOwner(ed, to, facts);
  bool copied = CopyBytes(ed, from, to);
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
    files.Erase(temp);
    IoStatus(ed);
  }
  return copied;
}

// The old file at path becomes its backup while it keeps its name, so that
// path names a whole file all the time: a second name of it (a hard link)
// takes the backup's name, or, where the file system keeps no second names,
// a copy does. False after an error box; the old backup is then as it was.
bool MakeBackup(EditorState& ed, const std::string& path, const FileFacts& facts) {
  FileServices& files = *ed.files;
  const std::string backupName = BackupName(path, ed.port.backupAppend);
  // The second name is made apart and then replaces the old backup at once.
  const std::string link =
      TemporaryStem(path) + std::to_string(signal_safe::ProcessId()) + "-backup";
  files.Erase(link);  // the leftover of an ended process of the same id
  IoStatus(ed);
  files.Link(path, link);
  if (IoStatus(ed) != 0) return CopyToBackup(ed, path, backupName, facts);
  files.Rename(link, backupName);
  if (IoStatus(ed) == 0) return true;
  files.Erase(link);
  IoStatus(ed);
  ReportError(ed.input, MessageCode::CannotCreateBackup);
  return false;
}

// A temporary file for the new contents of path where none can be made
// beside it: in the rescue directory, where only the user may look.
FileHandle CreateTemporaryAside(EditorState& ed, const std::string& path, int mode,
                                std::string& temp) {
  if (ed.RescueDirectory.empty()) return NoFile;
  FileServices& files = *ed.files;
  files.MakePrivateDirectory(ed.RescueDirectory);
  if (IoStatus(ed) != 0) return NoFile;
  FileHandle file =
      files.CreateTemporary(ed.RescueDirectory + "/" + FileNamePart(path), mode & 0700, temp);
  return IoStatus(ed) == 0 ? file : NoFile;
}

// Writes the new contents, whole in the temporary file temp, over the file
// at path where it is, so that every name of the file, its owner and its
// group stay: the backup is made as a copy, the file is given room for the
// new contents, which are then copied over the old ones, flushed to the disk,
// and the file is cut to their size. Until they are, a record in the rescue
// directory names temp: a copy that does not end (a crash, a kill, a power
// cut, a failure half-way) leaves the whole text in temp, and the next
// start names it. The keyboard is not looked at while the file is written
// over: a stop half-way would leave neither the old contents nor the new.
WriteResult CopyOver(EditorState& ed, const std::string& temp, const std::string& path,
                     const FileFacts& facts, bool backup) {
  FileServices& files = *ed.files;
  if (backup && !CopyToBackup(ed, path, BackupName(path, ed.port.backupAppend), facts)) {
    DropTemporary(ed, temp);
    return WriteResult::Failed;
  }
  const uint64_t size = files.Facts(temp).identity.size;
  if (ReportIoStatus(ed)) {
    DropTemporary(ed, temp);
    return WriteResult::Failed;
  }
  FileHandle from = files.OpenForReading(temp);
  if (ReportIoStatus(ed)) {
    DropTemporary(ed, temp);
    return WriteResult::Failed;
  }
  FileHandle to = files.Open(path);
  bool copied = !ReportIoStatus(ed);
  if (copied) {
    files.Reserve(to, size);
    copied = !ReportIoStatus(ed);
    if (!copied) {
      files.Close(to);
      IoStatus(ed);
    }
  }
  if (!copied) {
    files.Close(from);
    IoStatus(ed);
    DropTemporary(ed, temp);
    return WriteResult::Failed;
  }
  // From here on the temporary file is kept should the copy not end.
  ForgetTemporary();
  const std::string record = NoteUnfinishedSave(ed, temp);
  copied = CopyBytes(ed, from, to);
  files.Close(from);
  IoStatus(ed);
  if (copied) {
    files.Truncate(to, size);
    copied = !ReportIoStatus(ed);
  }
  if (copied) {
    files.Sync(to);
    copied = !ReportIoStatus(ed);
  }
  files.Close(to);
  if (ReportIoStatus(ed)) copied = false;
  if (!copied) {
    ed.KeptSaves.push_back({path, temp, record});
    return WriteResult::Failed;
  }
  files.Erase(temp);
  IoStatus(ed);
  EndUnfinishedSave(ed, record);
  return WriteResult::ToFile;
}

// Writes straight into a device.
WriteResult WriteToDevice(EditorState& ed, const std::string& path, bool poll,
                          const Producer& produce) {
  FileServices& files = *ed.files;
  FileHandle file = files.Create(path);
  if (ReportIoStatus(ed)) return WriteResult::Failed;
  if (!FillAndClose(ed, file, /*device=*/true, poll, produce)) return WriteResult::Failed;
  return WriteResult::ToDevice;
}

// A save of path has ended: the whole texts that earlier copies over it
// that did not end left behind go, with their records.
void DropKeptSaves(EditorState& ed, const std::string& path) {
  std::erase_if(ed.KeptSaves, [&](const EditorState::KeptSave& kept) {
    if (kept.path != path) return false;
    ed.files->Erase(kept.temp);
    IoStatus(ed);
    EndUnfinishedSave(ed, kept.record);
    return true;
  });
}

// Writes the output of produce to path, a name with its links followed (see
// WriteFile).
WriteResult WriteResolvedFile(EditorState& ed, const std::string& path, bool backup, bool poll,
                              const Producer& produce) {
  FileServices& files = *ed.files;
  bool device = files.IsDevice(path);
  if (ReportIoStatus(ed)) return WriteResult::Failed;
  if (device) return WriteToDevice(ed, path, poll, produce);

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
  // A file with other names (hard links) is written over where it is, so
  // that every name keeps it; so is one whose owner or group the new file
  // cannot take.
  bool inPlace = exists && facts.links > 1;

  RemoveStaleTemporaries(ed, path);
  std::string temp;
  FileHandle file = files.CreateTemporary(path, mode, temp);
  uint16_t status = IoStatus(ed);
  if (status != 0 && exists && status == IoAccessDenied) {
    // No new file can be made beside it: a file due a backup cannot get one
    // there; any other is written over where it is, from a temporary file
    // made elsewhere.
    if (makeBackup) {
      ReportError(ed.input, MessageCode::CannotCreateBackup);
      return WriteResult::Failed;
    }
    file = CreateTemporaryAside(ed, path, mode, temp);
    inPlace = true;
  }
  if (file == NoFile) {
    ReportError(ed.input, status != 0 ? IoStatusMessage(status) : MessageCode::FileAccessDenied);
    return WriteResult::Failed;
  }

  NoteTemporary(temp);
  if (!KeepOwner(ed, file, facts)) inPlace = true;
  if (!FillAndClose(ed, file, /*device=*/false, poll, produce)) {
    DropTemporary(ed, temp);
    return WriteResult::Failed;
  }
  if (inPlace) return CopyOver(ed, temp, path, facts, makeBackup);

  if (makeBackup && !MakeBackup(ed, path, facts)) {
    DropTemporary(ed, temp);
    return WriteResult::Failed;
  }
  // A crash from here on leaves the new file whole under its temporary name.
  ForgetTemporary();
  files.Rename(temp, path);
  if (ReportIoStatus(ed)) {
    files.Erase(temp);
    IoStatus(ed);
    return WriteResult::Failed;
  }
  files.SyncDirectory(DirectoryOf(path));
  IoStatus(ed);
  return WriteResult::ToFile;
}

// Writes the output of produce to name, safely (see the header). backup: an
// existing file is kept as its backup.
WriteResult WriteFile(EditorState& ed, const std::string& name, bool backup, bool poll,
                      const Producer& produce) {
  std::string path = ed.files->ResolveLinks(name);
  if (ReportIoStatus(ed)) return WriteResult::Failed;
  WriteResult result = WriteResolvedFile(ed, path, backup, poll, produce);
  if (result == WriteResult::ToFile) DropKeptSaves(ed, path);
  return result;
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
