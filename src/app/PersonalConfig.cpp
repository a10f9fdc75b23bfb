/*
 * Lays the user's key file and settings file over the installation areas in EditorOptions, from
 * which the editor is then constructed. Both files are optional, and a problem with the key file
 * does not keep the settings file from being read. At most one problem is kept, as the start
 * notice.
 */
#include "app/PersonalConfig.h"

#include "app/KeyFile.h"
#include "app/SettingsFile.h"
#include "files/FileNames.h"
#include "files/WholeFile.h"

namespace pellomar {

namespace {

// No key file or settings file of any use is near this size.
constexpr std::size_t kLargestPersonalFile = 1 << 20;

// Fills an area from the program image only when the caller has given none.
template <std::size_t N>
void TakeArea(std::vector<uint8_t>& given, std::array<uint8_t, N> (*image)()) {
  if (!given.empty()) return;
  std::array<uint8_t, N> area = image();
  given.assign(area.begin(), area.end());
}

// The file's text; false when there is no such file. A file that is there
// but cannot be read gives the problem.
bool ReadText(FileServices& files, const std::string& name, std::string& text,
              std::string& problem) {
  // A missing file is no error, so the result of the look-up is reset.
  bool there = files.Exists(name);
  files.lastResult = IoOk;
  if (!there) return false;
  std::vector<uint8_t> bytes;
  int mode = 0;
  if (!ReadWholeFile(files, name, bytes, mode, problem, kLargestPersonalFile)) {
    // The notice puts the file's name in front itself, so it is cut here to avoid showing it
    // twice.
    if (problem.starts_with(name + ": ")) problem.erase(0, name.size() + 2);
    return true;
  }
  text.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace

std::string PersonalConfigDirectory(FileServices& files) {
  return UserFolder(files, "XDG_CONFIG_HOME", ".config");
}

void LayPersonalFiles(FileServices& files, const std::string& directory, EditorOptions& options) {
  if (directory.empty()) return;
  std::string notice;
  // The first problem is the one told.
  auto tell = [&](const std::string& name, int line, const std::string& problem) {
    if (!notice.empty()) return;
    notice = " " + ShownFromHome(files, name);
    if (line > 0) notice += " line " + std::to_string(line);
    notice += ": " + problem;
  };
  const std::string keyFile = directory + "/" + KeyFileName;
  std::string text, problem;
  if (ReadText(files, keyFile, text, problem)) {
    KeyTable table;
    std::vector<WrongLine> wrong;
    if (problem.empty()) wrong = ReadKeyFile(text, table);
    TakeArea(options.keyboardArea, &ImageKeyboardArea);
    // The table is written into a copy, so one that does not fit leaves the options' area
    // unchanged.
    std::vector<uint8_t> area = options.keyboardArea;
    if (!problem.empty()) {
      tell(keyFile, 0, problem);
    } else if (!wrong.empty()) {
      tell(keyFile, wrong.front().line, wrong.front().problem);
    }
    // Wrong lines do not reject the file: the entries that could be read replace the whole table.
    // If none could, the notice still names the first wrong line, because it was told first.
    if (problem.empty() && table.empty()) {
      tell(keyFile, 0, "no key in it; the program's keys are used");
    } else if (problem.empty() && !WriteTable(table, area, problem)) {
      tell(keyFile, 0, problem);
    } else if (problem.empty()) {
      options.keyboardArea = area;
      options.keySource = ShownFromHome(files, keyFile);
    }
  }
  const std::string settingsFile = directory + "/" + SettingsFileName;
  // A problem left from the key file, such as a table too large, would otherwise pass for a
  // failure to read the settings.
  text.clear();
  problem.clear();
  if (ReadText(files, settingsFile, text, problem)) {
    if (!problem.empty()) {
      tell(settingsFile, 0, problem);
    } else {
      // The areas must be filled before they are handed over as the targets of the settings.
      TakeArea(options.mainArea, &ImageMainArea);
      TakeArea(options.screenArea, &ImageScreenArea);
      std::vector<WrongLine> wrong = ReadSettingsFile(
          text, SettingTargets{options.mainArea, options.screenArea, &options.port});
      if (!wrong.empty()) tell(settingsFile, wrong.front().line, wrong.front().problem);
    }
  }
  if (!notice.empty()) options.startNotice = notice;
}

}  // namespace pellomar
