#include "files/FileNames.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "files/IoStatus.h"
#include "input/Messages.h"
#include "input/Prompt.h"
#include "platform/FileServices.h"
#include "platform/Glyphs.h"
#include "screen/Display.h"
#include "screen/PromptRow.h"

namespace pellomar {

namespace {
const std::string kBackupExtension = "BAK";

// Index of the first character of the name's last part.
std::size_t LastPartStart(const std::string& name) {
  std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}
}  // namespace

namespace {

bool HasControlByte(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

// The error box for a name that cannot be used; the command then stops as
// after Esc.
std::string Refuse(EditorState& ed, MessageCode message) {
  ReportError(ed.input, message);
  ed.input.AbortRequested = true;
  return std::string();
}

// The bytes of a name edited in the field: offered is the remembered name's
// bytes, each shown as the PC character of its value (a name that is no
// UTF-8 of PC characters), and edited what the field gave back. The
// characters before and after the edit keep the bytes they were; only the
// characters typed become UTF-8.
std::string KeepUneditedBytes(const std::string& offered, const std::string& edited) {
  std::size_t head = 0;
  while (head < offered.size() && head < edited.size() && offered[head] == edited[head]) ++head;
  std::size_t tail = 0;
  while (tail < offered.size() - head && tail < edited.size() - head &&
         offered[offered.size() - 1 - tail] == edited[edited.size() - 1 - tail]) {
    ++tail;
  }
  return offered.substr(0, head) +
         Utf8FromPcText(std::string_view(edited).substr(head, edited.size() - head - tail)) +
         offered.substr(offered.size() - tail);
}

// The name made absolute, with the default extension unless keepAsTyped; the
// remembered name becomes it.
std::string Complete(EditorState& ed, std::string name, const std::string& extension,
                     bool keepAsTyped, std::string& remembered) {
  NormaliseFileName(ed, name);
  if (name.empty()) return std::string();
  if (!keepAsTyped) AddDefaultExtension(extension, name);
  remembered = name;
  return name;
}

}  // namespace

std::string AskFileName(EditorState& ed, const std::string& prompt, const std::string& extension,
                        bool keepAsTyped, std::string& remembered) {
  ed.input.AbortRequested = false;
  // The field holds PC characters, as they are typed: the remembered name is
  // offered as it shows.
  const std::string offered = ShownFileName(ed.screen, remembered);
  std::string s = offered;
  // A remembered name that grew longer than an answer may be (the current
  // directory put in front) is offered whole, so that Enter gives it back.
  int maximum = std::max(MaxTypedFileName, static_cast<int>(offered.size()));
  FieldReport report;
  InputLongLine(ed.input, prompt, FileNameFieldWidth, maximum, s, &report);
  if (ed.input.AbortRequested || s.empty()) return std::string();
  if (report.overflowed) return Refuse(ed, MessageCode::FileNameTooLong);
  if (report.unshown) return Refuse(ed, MessageCode::FileNameNotShown);
  // The name in the file system's bytes: an offered name taken as it is
  // keeps its own, and so do the characters of it an edit left alone.
  std::string name = s;
  if (s == offered) {
    name = remembered;
  } else if (ed.console.Utf8Locale()) {
    name = offered == remembered ? KeepUneditedBytes(remembered, s) : Utf8FromPcText(s);
  }
  return Complete(ed, name, extension, keepAsTyped, remembered);
}

std::string GivenFileName(EditorState& ed, const std::string& name, const std::string& extension,
                          bool keepAsTyped, std::string& remembered) {
  ed.input.AbortRequested = false;
  ed.input.AbortArmed = true;  // as a prompt arms it: the abort key ends what follows
  if (HasControlByte(name)) return Refuse(ed, MessageCode::FileNameControl);
  bool shows = true;
  const std::string shown = ShownFileName(ed.screen, name, &shows);
  if (!shows) return Refuse(ed, MessageCode::FileNameNotShown);
  if (shown.size() > static_cast<std::size_t>(MaxTypedFileName)) {
    return Refuse(ed, MessageCode::FileNameTooLong);
  }
  return Complete(ed, name, extension, keepAsTyped, remembered);
}

void NormaliseFileName(EditorState& ed, std::string& name) {
  std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) {
    name.clear();
    return;
  }
  std::size_t last = name.find_last_not_of(' ');
  name = ExpandPath(ed, name.substr(first, last - first + 1));
}

std::string ExpandPath(EditorState& ed, const std::string& name) {
  if (name.empty() || name.front() == '/') return name;
  if (ed.files == nullptr) return name;
  std::string base;
  std::string rest = name;
  if (name == "~" || name.starts_with("~/")) {
    base = ed.files->HomeDirectory();
    rest = name.size() > 2 ? name.substr(2) : std::string();
  } else {
    base = ed.files->CurrentDirectory();
    IoStatus(ed);  // a directory that cannot be found leaves the name relative
  }
  if (base.empty()) return name;
  if (rest.empty()) return base;
  if (base.back() != '/') base += '/';
  return base + rest;
}

bool FindExtension(const std::string& name, std::size_t& dot) {
  std::size_t start = LastPartStart(name);
  std::size_t at = name.rfind('.');
  if (at == std::string::npos || at < start) return false;
  // Dots that begin the name part are not an extension's.
  if (name.find_first_not_of('.', start) > at) return false;
  dot = at;
  return true;
}

void AddDefaultExtension(const std::string& extension, std::string& name) {
  if (extension.empty()) return;
  // "." and ".." name directories and stay as typed.
  std::string part = name.substr(LastPartStart(name));
  if (part == "." || part == "..") return;
  std::size_t dot;
  if (!FindExtension(name, dot)) name += "." + extension;
}

std::string FileNamePart(const std::string& name) {
  if (name.size() < 2) return name;
  std::size_t slash = name.rfind('/', name.size() - 2);
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string BackupName(const std::string& name, bool append) {
  std::size_t dot;
  if (!append && FindExtension(name, dot)) return name.substr(0, dot + 1) + kBackupExtension;
  return name + "." + kBackupExtension;
}

bool HasBackupExtension(const std::string& name) {
  std::size_t dot;
  if (!FindExtension(name, dot) || name.size() - dot - 1 != kBackupExtension.size()) return false;
  for (std::size_t i = 0; i < kBackupExtension.size(); ++i) {
    char c = name[dot + 1 + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kBackupExtension[i]) return false;
  }
  return true;
}

void ChangeDirectory(EditorState& ed, const std::string& name) {
  if (ed.input.AbortRequested || name.empty() || ed.files == nullptr) return;
  std::string directory = name;
  if (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  ed.files->SetCurrentDirectory(directory);
  if (IoStatus(ed) != 0) ReportError(ed.input, MessageCode::InvalidDirectory);
}

namespace {
std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}
}  // namespace

std::string UserFolder(FileServices& files, const char* variable, const char* underHome) {
  const char* given = std::getenv(variable);
  if (given != nullptr && given[0] == '/') return WithoutFinalSlash(given) + "/pellomar";
  std::string home = files.HomeDirectory();
  if (home.empty()) return std::string();
  return WithoutFinalSlash(home) + "/" + underHome + "/pellomar";
}

std::string ShownFromHome(FileServices& files, const std::string& path) {
  const std::string home = WithoutFinalSlash(files.HomeDirectory());
  if (home.size() > 1 && path.compare(0, home.size(), home) == 0 && path.size() > home.size() &&
      path[home.size()] == '/') {
    return "~" + path.substr(home.size());
  }
  return path;
}

}  // namespace pellomar
