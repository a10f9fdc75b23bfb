#include "files/Rescue.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

#include "files/FileNames.h"
#include "files/IoStatus.h"
#include "files/Places.h"
#include "files/RescueIndex.h"
#include "files/TextBytes.h"
#include "files/UnfinishedSave.h"
#include "files/WorkBuffer.h"
#include "input/Messages.h"
#include "platform/FileServices.h"
#include "platform/Signals.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

constexpr char kRescueMark[] = ".unannounced";
// A rescue file is written under this name (then ".PID") and takes its own
// name only once it is whole.
constexpr char kPartialStem[] = ".partial.";
// The end of the name of a text rescued while a key or a paste was being
// carried out: the text may be caught half-way through that change.
constexpr char kMidEditMark[] = ".mid-edit";
constexpr std::size_t kMaxNameLength = 100;  // of the text's file name in a rescue file's name
constexpr int kMaxAttempts = 99;
// One entry for each window record, so the arrays suffice even when every window shows a text of
// its own.
constexpr std::size_t kMaxTexts = std::tuple_size_v<decltype(TextStore::windowRecords)>;
constexpr std::size_t kPathRoom = 4096;

// The modified texts, each by the first window of the ring that shows it. A
// text counts as modified when any of its windows says so (the marks of a
// shared text are made equal only between keystrokes). Calls nothing, so
// that a crash handler may use it.
std::size_t ModifiedTexts(const TextStore& store, std::array<const EditWindow*, kMaxTexts>& out) {
  std::array<int, kMaxTexts> ids{};
  std::array<bool, kMaxTexts> modified{};
  std::size_t count = 0;
  const EditWindow* w = store.FirstWindow;
  // The bound ends the walk even if the ring never comes back to its first window, and keeps count
  // within the arrays.
  for (std::size_t walked = 0; w != nullptr && walked < kMaxTexts; ++walked) {
    std::size_t i = 0;
    while (i < count && ids[i] != w->textId) ++i;
    if (i == count) {
      ids[count] = w->textId;
      out[count] = w;
      ++count;
    }
    // The mark is gathered per text, not per window: with windows on texts 4, 7, 4 and only the
    // third marked, text 4 is kept, by its first window.
    modified[i] = modified[i] || w->modified;
    w = w->next;
    if (w == store.FirstWindow) break;
  }
  // Packs the kept entries to the front in place; kept never passes i, so no entry is overwritten
  // before it is read.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (modified[i]) out[kept++] = out[i];
  }
  return kept;
}

// A name built into a fixed buffer, without allocating.
class NameBuilder {
 public:
  NameBuilder(char* out, std::size_t room) : out_(out), room_(room) {}
  void Add(const char* text, std::size_t length) {
    // The >= keeps one byte free for the NUL that Finish writes. A piece that does not fit is
    // dropped whole, and fits_ stays false from then on, so a name with a gap in it is never
    // handed out.
    if (at_ + length >= room_) {
      fits_ = false;
      return;
    }
    std::memcpy(out_ + at_, text, length);
    at_ += length;
  }
  // Digits come out lowest first and are added in reverse, padded with zeros to at least the given
  // count: 7 with 2 digits gives "07". The do loop makes 0 with 1 digit "0". A 64-bit value has at
  // most 20 digits, so 24 characters are enough.
  void AddNumber(uint64_t value, int digits) {
    char text[24];
    int n = 0;
    do {
      text[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0 || n < digits);
    while (n > 0) Add(&text[--n], 1);
  }
  // The name, NUL-terminated; its length, 0 when it did not fit.
  std::size_t Finish() {
    if (!fits_) return 0;
    out_[at_] = '\0';
    return at_;
  }

 private:
  char* out_;
  std::size_t room_;
  std::size_t at_ = 0;
  bool fits_ = true;
};

// DIR/NAME.YYYYMMDD-HHMMSS.PID (-ATTEMPT from the second attempt on, and
// ".mid-edit" after it when midEdit): NAME the part of the text's file name
// after its last "/", at most kMaxNameLength characters of it. The date of localSeconds (seconds
// since the epoch, local time) is worked out by hand: a crash handler may not ask the C library.
std::size_t RescueFileName(char* out, std::size_t room, const char* directory,
                           std::size_t directoryLength, const std::string& fileName,
                           int64_t localSeconds, int pid, int attempt, bool midEdit) {
  const char* name = fileName.data();
  std::size_t length = fileName.size();
  for (std::size_t i = length; i > 0; --i) {
    if (name[i - 1] == '/') {
      name += i;
      length -= i;
      break;
    }
  }
  if (length == 0) {
    name = "text";
    length = 4;
  }
  if (length > kMaxNameLength) length = kMaxNameLength;

  int64_t days = localSeconds / 86400;
  int64_t second = localSeconds % 86400;
  if (second < 0) {
    second += 86400;
    --days;
  }
  // Days since 1970-01-01 to a civil date (proleptic Gregorian).
  const int64_t z = days + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);

  NameBuilder b(out, room);
  b.Add(directory, directoryLength);
  b.Add("/", 1);
  b.Add(name, length);
  b.Add(".", 1);
  b.AddNumber(static_cast<uint64_t>(year < 0 ? 0 : year), 4);
  b.AddNumber(static_cast<uint64_t>(month), 2);
  b.AddNumber(static_cast<uint64_t>(day), 2);
  b.Add("-", 1);
  b.AddNumber(static_cast<uint64_t>(second / 3600), 2);
  b.AddNumber(static_cast<uint64_t>(second / 60 % 60), 2);
  b.AddNumber(static_cast<uint64_t>(second % 60), 2);
  b.Add(".", 1);
  b.AddNumber(static_cast<uint64_t>(pid), 1);
  if (attempt > 1) {
    b.Add("-", 1);
    b.AddNumber(static_cast<uint64_t>(attempt), 1);
  }
  if (midEdit) b.Add(kMidEditMark, sizeof kMidEditMark - 1);
  return b.Finish();
}

// DIR/.partial.PID, where a rescue file is written before it is named.
std::size_t PartialFileName(char* out, std::size_t room, const char* directory,
                            std::size_t directoryLength, int pid) {
  NameBuilder b(out, room);
  b.Add(directory, directoryLength);
  b.Add("/", 1);
  b.Add(kPartialStem, sizeof kPartialStem - 1);
  b.AddNumber(static_cast<uint64_t>(pid), 1);
  return b.Finish();
}

// Where the rescue of a text starts and what the walk must come to, from
// what the store records of the text. Calls nothing, so that a crash handler
// may use it: the line the cursor was on may be gone (an edit under way),
// and a damaged line list must not be walked for ever.
struct TextWalk {
  const TextLine* first = nullptr;  // none: nothing to rescue from
  const TextLine* last = nullptr;   // none: not known
  std::size_t lines = 0;            // 0: not known
  std::size_t bound = 0;            // the most lines the walk takes
};

TextWalk PlanWalk(const TextStore& store, const EditWindow* w) {
  TextWalk walk;
  // No text holds more lines than the heap has room for records.
  const std::size_t most = store.heap.Used() / sizeof(TextLine) + 1;
  for (const TextRecord& record : store.textRecords) {
    if (record.textId != w->textId) continue;
    walk.first = record.first;
    walk.last = record.last;
    if (record.lineCount > 0) walk.lines = static_cast<std::size_t>(record.lineCount);
  }
  if (walk.first == nullptr) {
    // Not recorded: back from the window's top line to the text's first.
    const TextLine* line = w->topLine;
    for (std::size_t steps = 0; line != nullptr && line->prev() != nullptr; ++steps) {
      if (steps == most) return TextWalk{};
      line = line->prev();
    }
    walk.first = line;
  }
  walk.bound = walk.lines != 0 && walk.lines < most ? walk.lines : most;
  return walk;
}

// Hands the text to sink as a save would write it; true only when that was
// the whole text: the walk came to the text's end, at the last line and
// after as many lines as the store records.
template <typename Sink>
bool ProduceRescuedText(Sink& sink, const TextWalk& walk, bool lfText, bool finalLineEnd) {
  if (walk.first == nullptr) return false;
  std::size_t walked = 0;
  const TextLine* last = nullptr;
  if (!ProduceTextBytes(sink, walk.first, lfText, finalLineEnd, false, walk.bound, walked, last)) {
    return false;
  }
  if (walk.last != nullptr && last != walk.last) return false;
  if (walk.lines != 0 && walked != walk.lines) return false;
  return sink.Finish();
}

// Where the bytes of a rescued text go through the file services.
struct ServicesWriter {
  FileServices* files;
  FileHandle file;
  bool operator()(const uint8_t* bytes, std::size_t count, bool) const {
    // A short write counts as a failure even when the result is IoOk. The result is only looked at
    // here, not reset; RescueText takes it after the last write.
    std::size_t put = files->Write(file, bytes, count);
    return files->lastResult == IoOk && put == count;
  }
};

bool RescueText(EditorState& ed, const EditWindow* w, int64_t localSeconds, int pid) {
  FileServices& files = *ed.files;
  const TextWalk walk = PlanWalk(ed.text, w);
  if (walk.first == nullptr) return false;
  char partial[kPathRoom];
  if (PartialFileName(partial, sizeof partial, ed.RescueDirectory.data(), ed.RescueDirectory.size(),
                      pid) == 0) {
    return false;
  }
  // One left by an earlier process of this id is no one's any more.
  files.Erase(partial);
  IoStatus(ed);
  FileHandle file = files.CreateExclusive(partial, 0600);
  if (IoStatus(ed) != 0 || file == NoFile) return false;
  std::vector<uint8_t> buffer(FileChunkSize);
  BufferedBytes<ServicesWriter> sink(buffer.data(), buffer.size(), ServicesWriter{&files, file});
  bool whole = ProduceRescuedText(sink, walk, w->lfLineEnds, w->lfFinalLineEnd);
  IoStatus(ed);
  if (whole) {
    files.Sync(file);
    whole = IoStatus(ed) == 0;
  }
  files.Close(file);
  if (IoStatus(ed) != 0) whole = false;
  // Only a whole text takes a rescue file's name.
  char name[kPathRoom];
  bool named = false;
  for (int attempt = 1; whole && !named && attempt <= kMaxAttempts; ++attempt) {
    if (RescueFileName(name, sizeof name, ed.RescueDirectory.data(), ed.RescueDirectory.size(),
                       w->fileName, localSeconds, pid, attempt, false) == 0) {
      break;
    }
    const bool taken = files.Exists(name);
    IoStatus(ed);
    if (taken) continue;
    files.Rename(partial, name);
    named = IoStatus(ed) == 0;
    if (!named) break;
  }
  if (!named) {
    files.Erase(partial);
    IoStatus(ed);
  } else {
    WriteRescueIndex(files, name, w->fileName, signal_safe::SecondsNow());
  }
  return named;
}

// The state of the crash rescue: the one global of the files code (see the
// header). Everything the handler needs is made before a crash can come.
struct CrashState {
  const EditorState* ed = nullptr;
  char directory[kPathRoom] = {};
  std::size_t directoryLength = 0;
  int64_t timeOffset = 0;
  int pid = 0;
  char temporary[kPathRoom] = {};
  volatile std::sig_atomic_t temporarySet = 0;
  char path[kPathRoom] = {};
  char partial[kPathRoom] = {};
  // Longer texts go out in several writes: 40000 bytes as 16384, 16384 and 7232.
  uint8_t buffer[16384] = {};
};
CrashState g_crash;

// Where the bytes of a rescued text go in a crash: write(2), from a buffer of
// the crash state.
struct CrashWriter {
  int fd;
  bool operator()(const uint8_t* bytes, std::size_t count, bool) const {
    return signal_safe::WriteAll(fd, bytes, count);
  }
};

void WriteMessage(const char* text) {
  signal_safe::WriteAll(2, text, std::strlen(text));
}

// The crash handler's rescue: async-signal-safe calls only.
void RescueOnCrash() {
  if (g_crash.temporarySet) signal_safe::Erase(g_crash.temporary);
  const EditorState* ed = g_crash.ed;
  if (ed == nullptr) return;
  std::array<const EditWindow*, kMaxTexts> texts{};
  const std::size_t count = ModifiedTexts(ed->text, texts);
  if (count == 0) return;
  std::memcpy(g_crash.path, g_crash.directory, g_crash.directoryLength + 1);
  if (!signal_safe::MakePrivateDirectory(g_crash.path)) {
    if (errno == EPERM || errno == ELOOP || errno == ENOTDIR) {
      WriteMessage("pellomar: ");
      signal_safe::WriteAll(2, g_crash.directory, g_crash.directoryLength);
      WriteMessage(" is no directory of the user's own\n");
    }
    WriteMessage("pellomar: the modified texts could not be rescued\n");
    return;
  }
  const int64_t now = signal_safe::SecondsNow() + g_crash.timeOffset;
  const bool midEdit = ed->CommandUnderway != 0;
  int rescued = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const EditWindow* w = texts[i];
    const TextWalk walk = PlanWalk(ed->text, w);
    if (walk.first == nullptr) continue;
    signal_safe::Erase(g_crash.partial);
    int fd = signal_safe::CreateExclusive(g_crash.partial, 0600);
    if (fd < 0) continue;
    BufferedBytes<CrashWriter> sink(g_crash.buffer, sizeof g_crash.buffer, CrashWriter{fd});
    bool whole = ProduceRescuedText(sink, walk, w->lfLineEnds, w->lfFinalLineEnd);
    whole = whole && signal_safe::Sync(fd);
    signal_safe::Close(fd);
    // Only a whole text takes a rescue file's name.
    bool named = false;
    std::size_t length = 0;
    for (int attempt = 1; whole && !named && attempt <= kMaxAttempts; ++attempt) {
      length =
          RescueFileName(g_crash.path, sizeof g_crash.path, g_crash.directory,
                         g_crash.directoryLength, w->fileName, now, g_crash.pid, attempt, midEdit);
      if (length == 0) break;
      const int result = signal_safe::NameAnew(g_crash.partial, g_crash.path);
      named = result == 0;
      if (!named && result != EEXIST) break;
    }
    if (named) {
      ++rescued;
      WriteRescueIndexOnCrash(g_crash.path, sizeof g_crash.path, length, w->fileName,
                              now - g_crash.timeOffset);
    } else {
      signal_safe::Erase(g_crash.partial);
    }
  }
  if (rescued > 0) {
    NameBuilder mark(g_crash.path, sizeof g_crash.path);
    mark.Add(g_crash.directory, g_crash.directoryLength);
    mark.Add("/", 1);
    mark.Add(kRescueMark, sizeof kRescueMark - 1);
    if (mark.Finish() != 0) {
      int fd = signal_safe::CreateExclusive(g_crash.path, 0600);
      if (fd >= 0) signal_safe::Close(fd);
    }
  }
  char line[kPathRoom + 80];
  NameBuilder message(line, sizeof line);
  message.Add("pellomar: ", 10);
  message.AddNumber(static_cast<uint64_t>(rescued), 1);
  message.Add(" of ", 4);
  message.AddNumber(count, 1);
  message.Add(" modified texts rescued in ", 27);
  message.Add(g_crash.directory, g_crash.directoryLength);
  message.Add("\n", 1);
  if (message.Finish() != 0) WriteMessage(line);
}

}  // namespace

std::string DefaultRescueDirectory(FileServices& files) {
  return UserFolder(files, "XDG_STATE_HOME", ".local/state");
}

void RescueModifiedTexts(EditorState& ed) {
  ed.RescuedTexts = 0;
  ed.UnrescuedTexts = 0;
  std::array<const EditWindow*, kMaxTexts> texts{};
  const std::size_t count = ModifiedTexts(ed.text, texts);
  if (count == 0) return;
  ed.UnrescuedTexts = static_cast<int>(count);
  if (ed.files == nullptr || ed.RescueDirectory.empty()) return;
  FileServices& files = *ed.files;
  files.MakePrivateDirectory(ed.RescueDirectory);
  const uint16_t status = IoStatus(ed);
  ed.RescueDirectoryRefused = status == IoAccessDenied;
  if (status != 0) return;
  const int64_t now = signal_safe::SecondsNow() + LocalTimeOffset();
  const int pid = signal_safe::ProcessId();
  for (std::size_t i = 0; i < count; ++i) {
    if (RescueText(ed, texts[i], now, pid)) {
      ++ed.RescuedTexts;
      --ed.UnrescuedTexts;
    }
  }
  if (ed.RescuedTexts > 0) {
    FileHandle mark = files.CreateExclusive(ed.RescueDirectory + "/" + kRescueMark, 0600);
    if (IoStatus(ed) == 0) {
      files.Close(mark);
      IoStatus(ed);
    }
  }
}

std::string TakeRescueNotice(EditorState& ed) {
  if (ed.files == nullptr || ed.RescueDirectory.empty()) return std::string();
  FileServices& files = *ed.files;
  const std::string mark = ed.RescueDirectory + "/" + kRescueMark;
  bool rescued = files.Exists(mark);
  IoStatus(ed);
  if (!rescued) return std::string();
  files.Erase(mark);
  IoStatus(ed);
  std::size_t count = 0;
  // The mark, a partial file left by a rescue cut short, the indexes and the
  // record of a save cut short are no rescued texts.
  for (const std::string& entry : files.ListDirectory(ed.RescueDirectory)) {
    if (!entry.starts_with(".") && !IsRescueIndexName(entry) && !IsUnfinishedSaveRecord(entry) &&
        !IsPlacesFile(entry)) {
      ++count;
    }
  }
  IoStatus(ed);
  if (count == 0) return std::string();
  const std::string shown = ShownFromHome(files, ed.RescueDirectory);
  return " " + std::to_string(count) +
         MessageText(count == 1 ? MessageCode::RescuedTextIn : MessageCode::RescuedTextsIn) +
         shown + MessageText(MessageCode::RescuedListedBy);
}

CrashRescue::CrashRescue(const EditorState& ed) {
  g_crash.ed = nullptr;
  g_crash.pid = signal_safe::ProcessId();
  g_crash.timeOffset = LocalTimeOffset();
  const std::string& directory = ed.RescueDirectory;
  // A directory too long for the buffers is left to the main loop's rescue.
  if (directory.empty() || directory.size() + kMaxNameLength + 64 >= kPathRoom) return;
  std::memcpy(g_crash.directory, directory.c_str(), directory.size() + 1);
  g_crash.directoryLength = directory.size();
  if (PartialFileName(g_crash.partial, sizeof g_crash.partial, g_crash.directory,
                      g_crash.directoryLength, g_crash.pid) == 0) {
    return;
  }
  g_crash.ed = &ed;
  SetCrashRescue(RescueOnCrash);
}

CrashRescue::~CrashRescue() {
  SetCrashRescue(nullptr);
  g_crash.ed = nullptr;
}

// The flag is lowered before the copy and raised after it, so that a half-copied name is not
// erased. A name too long for the buffer leaves it lowered, and a crash then leaves that file
// alone.
void NoteTemporary(const std::string& name) {
  g_crash.temporarySet = 0;
  if (name.size() >= sizeof g_crash.temporary) return;
  std::memcpy(g_crash.temporary, name.c_str(), name.size() + 1);
  g_crash.temporarySet = 1;
}

void ForgetTemporary() {
  g_crash.temporarySet = 0;
}

}  // namespace pellomar
