/*
 * Keeps a small record file in the rescue directory for a save in progress, holding the path of
 * its temporary file and a line feed. NoteUnfinishedSave makes the record and returns its name,
 * which goes to EndUnfinishedSave when the save is over. TakeUnfinishedSaveNotice goes through the
 * records left behind and reports the first whose temporary file still exists. The closing line
 * feed marks a record as written whole; ReadRecord gives an empty name for one without it.
 */
#include "files/UnfinishedSave.h"

#include <vector>

#include "files/FileNames.h"
#include "files/IoStatus.h"
#include "input/Messages.h"
#include "platform/FileServices.h"

namespace pellomar {

namespace {

constexpr char kRecordPrefix[] = ".unfinished-save-";
// The longest name a record holds.
constexpr std::size_t kMaxRecorded = 4096;

// The name the record holds, "" when it cannot be read.
std::string ReadRecord(EditorState& ed, const std::string& record) {
  FileServices& files = *ed.files;
  FileHandle file = files.OpenForReading(record);
  if (IoStatus(ed) != 0) return std::string();
  // One byte more than a record may have, so that a longer file shows as 4097 bytes and is refused
  // instead of being cut to a wrong name.
  std::vector<char> bytes(kMaxRecorded + 1);
  std::size_t length = 0;
  for (;;) {
    std::size_t got = files.Read(file, bytes.data() + length, bytes.size() - length);
    if (IoStatus(ed) != 0 || got == 0) break;
    length += got;
    if (length == bytes.size()) break;
  }
  files.Close(file);
  IoStatus(ed);
  if (length == 0 || length > kMaxRecorded || bytes[length - 1] != '\n') return std::string();
  return std::string(bytes.data(), length - 1);
}

}  // namespace

bool IsUnfinishedSaveRecord(const std::string& entry) {
  return entry.starts_with(kRecordPrefix);
}

std::string NoteUnfinishedSave(EditorState& ed, const std::string& temp) {
  // The line feed takes a byte too: a path of 4095 bytes makes a record of 4096, the longest
  // ReadRecord accepts.
  if (ed.files == nullptr || ed.RescueDirectory.empty() || temp.size() >= kMaxRecorded) {
    return std::string();
  }
  FileServices& files = *ed.files;
  files.MakePrivateDirectory(ed.RescueDirectory);
  if (IoStatus(ed) != 0) return std::string();
  // The temporary file's name is unique, and so is the record's after it.
  const std::string record = ed.RescueDirectory + "/" + kRecordPrefix + FileNamePart(temp);
  FileHandle file = files.CreateExclusive(record, 0600);
  if (IoStatus(ed) != 0) return std::string();
  const std::string line = temp + "\n";
  bool whole = files.Write(file, line.data(), line.size()) == line.size();
  if (IoStatus(ed) != 0) whole = false;
  if (whole) {
    // The record has to be on the disk before the caller starts to write over the file, or a power
    // cut could lose the path just when it is needed.
    files.Sync(file);
    whole = IoStatus(ed) == 0;
  }
  files.Close(file);
  if (IoStatus(ed) != 0) whole = false;
  if (!whole) {
    EndUnfinishedSave(ed, record);
    return std::string();
  }
  return record;
}

void EndUnfinishedSave(EditorState& ed, const std::string& record) {
  if (ed.files == nullptr || record.empty()) return;
  ed.files->Erase(record);
  IoStatus(ed);
}

std::string TakeUnfinishedSaveNotice(EditorState& ed) {
  if (ed.files == nullptr || ed.RescueDirectory.empty()) return std::string();
  FileServices& files = *ed.files;
  std::vector<std::string> entries = files.ListDirectory(ed.RescueDirectory);
  IoStatus(ed);
  for (const std::string& entry : entries) {
    if (!IsUnfinishedSaveRecord(entry)) continue;
    const std::string record = ed.RescueDirectory + "/" + entry;
    const std::string temp = ReadRecord(ed, record);
    // The record goes whatever it held, so an unreadable one is not met again at the next start.
    // Records after the one reported stay for a later call.
    EndUnfinishedSave(ed, record);
    if (temp.empty()) continue;
    bool kept = files.Exists(temp);
    IoStatus(ed);
    if (kept) return MessageText(MessageCode::SaveCutShortIn) + temp;
  }
  return std::string();
}

}  // namespace pellomar
