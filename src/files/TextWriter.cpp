#include "files/TextWriter.h"

#include <algorithm>
#include <cstring>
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
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {

namespace {

// Bytes on their way to an open file, gathered in a buffer and written a
// chunk at a time. The first failure (an error box, a full disk, the abort
// key) stops it for good.
class Output {
 public:
  Output(EditorState& ed, FileHandle file, bool poll)
      : ed_(ed), file_(file), poll_(poll), buffer_(FileChunkSize) {
    Poll();
  }

  bool ok() const { return ok_; }

  void Append(const uint8_t* bytes, std::size_t count) {
    while (ok_ && count > 0) {
      std::size_t take = std::min(count, buffer_.size() - fill_);
      std::memcpy(buffer_.data() + fill_, bytes, take);
      fill_ += take;
      bytes += take;
      count -= take;
      if (fill_ == buffer_.size()) {
        Flush();
        Poll();
      }
    }
  }

  // Writes what is left; true when everything was written.
  bool Finish() {
    if (ok_ && fill_ > 0) Flush();
    return ok_;
  }

 private:
  void Flush() {
    std::size_t written = ed_.files->Write(file_, buffer_.data(), fill_);
    if (ReportIoStatus(ed_)) {
      ok_ = false;
    } else if (written < fill_) {
      ReportError(ed_.input, MessageCode::DiskWriteErrorOccurred);
      ok_ = false;
    }
    fill_ = 0;
  }

  void Poll() {
    if (!poll_ || !ok_) return;
    PollKeyboard(ed_.input);
    if (ed_.input.AbortRequested) ok_ = false;
  }

  EditorState& ed_;
  FileHandle file_;
  bool poll_;
  std::vector<uint8_t> buffer_;
  std::size_t fill_ = 0;
  bool ok_ = true;
};

const uint8_t kCrLf[] = {CarriageReturn, LineFeed};
const uint8_t kEndMark[] = {EndOfFileMark};

void AppendLineEnd(Output& out, bool lfText) {
  if (lfText) {
    out.Append(kCrLf + 1, 1);
  } else {
    out.Append(kCrLf, 2);
  }
}

// What goes into a file: called with the output and whether the file is a
// device; true when all of it went out.
using Producer = std::function<bool(Output&, bool device)>;

enum class WriteResult { Failed, ToDevice, ToFile };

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

// Writes straight into the named file (a device, or a file in a directory
// where no new file can be made).
WriteResult WriteInPlace(EditorState& ed, const std::string& path, bool device, bool poll,
                         const Producer& produce) {
  FileServices& files = *ed.files;
  FileHandle file = files.Create(path);
  if (ReportIoStatus(ed)) return WriteResult::Failed;
  Output out(ed, file, poll);
  bool complete = produce(out, device) && out.Finish();
  if (complete && !device) {
    files.Sync(file);
    complete = !ReportIoStatus(ed);
  }
  files.Close(file);
  if (ReportIoStatus(ed) || !complete) return WriteResult::Failed;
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
  int mode = -1;
  if (exists) {
    // A file that may not be written (read-only, a directory) is not
    // replaced either.
    FileHandle probe = files.Open(path);
    if (ReportIoStatus(ed)) return WriteResult::Failed;
    files.Close(probe);
    IoStatus(ed);
    mode = files.PermissionBits(path);
    if (ReportIoStatus(ed)) return WriteResult::Failed;
  }
  bool makeBackup = backup && exists && !HasBackupExtension(path);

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
  Output out(ed, file, poll);
  bool complete = produce(out, false) && out.Finish();
  if (complete) {
    files.Sync(file);
    complete = !ReportIoStatus(ed);
  }
  files.Close(file);
  if (ReportIoStatus(ed)) complete = false;
  if (!complete) {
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

// The block: its first line from the column of begin, its last line up to
// the column before end (cells beyond a line's buffer count as blanks).
bool ProduceBlock(Output& out, const BlockMarks& block, bool lfText, bool device) {
  std::vector<uint8_t> cells;
  for (TextLine* line = block.begin.line; line != nullptr && out.ok();) {
    int first = line == block.begin.line ? block.begin.col : 1;
    int last = line == block.end.line ? block.end.col - 1 : LineLength(line);
    if (last >= first) {
      int stored = std::min<int>(last, line->capacity);
      if (stored >= first) {
        out.Append(line->text() + first, static_cast<std::size_t>(stored - first + 1));
      }
      if (last > std::max(stored, first - 1)) {
        cells.assign(static_cast<std::size_t>(last - std::max(stored, first - 1)), BlankChar);
        out.Append(cells.data(), cells.size());
      }
    }
    if (line == block.end.line) break;
    line = line->next();
    if (line != nullptr) AppendLineEnd(out, lfText);
  }
  if (!lfText && !device) out.Append(kEndMark, 1);
  return out.ok();
}

}  // namespace

void WriteText(EditorState& ed, const std::string& name, bool noAbortPoll) {
  if (ed.files == nullptr) return;
  EditWindow* w = ed.text.CurrentWindow;
  ed.input.AbortArmed = true;
  ShowWorking(ed.input);
  TextLine* first = FirstLineOf(w->curLine);
  bool lfText = w->lfLineEnds;
  WriteResult result = WriteFile(ed, name, true, !noAbortPoll, [&](Output& out, bool device) {
    return ProduceTextBytes(out, first, lfText, device);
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
}

void WriteBlock(EditorState& ed, const std::string& name) {
  if (ed.files == nullptr) return;
  ShowWorking(ed.input);
  BlockMarks block = ed.text.Block;
  EditWindow* holder = FindWindowShowing(ed.text, block.begin.line);
  bool lfText = (holder != nullptr ? holder : ed.text.CurrentWindow)->lfLineEnds;
  WriteFile(ed, name, false, true,
            [&](Output& out, bool device) { return ProduceBlock(out, block, lfText, device); });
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
