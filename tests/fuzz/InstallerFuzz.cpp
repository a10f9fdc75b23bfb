// The installation tool on mutated program files and key files: every run
// ends in a clear refusal (a message of plain text, every file as it was but
// for a backup that holds the old program) or in a valid result (a whole
// program file of the old size whose bytes differ only inside the three
// installation areas, which are found again). No temporary file is ever left.
//
// The input: a byte choosing the command and how it runs, a byte giving the
// size of the text that follows (the key file, the keys or the settings,
// one a line), that text, and then patches to the program file, three bytes
// each: where (two bytes) and what to put there.
//
// A first byte of low half Fh instead lays the user's own settings file
// (that text) and, with bit 10h, key file (the rest of the input) over the
// program's tables, as the editor does at its start (a settings folder in
// their place with bit 20h): a line that cannot be taken is named in the
// start notice, what is taken gives areas that hold only what the settings
// can say, and the editor starts on them and runs the keys of its start.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/PersonalConfig.h"
#include "app/SettingsFile.h"
#include "app/Startup.h"
#include "fuzz/Check.h"
#include "fuzz/MemoryFiles.h"
#include "installer/Installer.h"
#include "installer/ProgramImage.h"
#include "platform/MemoryConsole.h"
#include "text/Invariants.h"

namespace {

using pellomar::fuzz::Check;

using namespace pellomar;

// A program file: filler, the three areas as shipped with filler between
// them, then filler.
std::string Program() {
  std::string bytes(64, '\xAA');
  auto add = [&](auto area) {
    bytes.append(area.begin(), area.end());
    bytes.append(32, '\x55');
  };
  add(ImageKeyboardArea());
  add(ImageMainArea());
  add(ImageScreenArea());
  return bytes;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether the bytes differ from the old ones only inside the areas found in
// the old ones.
bool OnlyAreasChanged(const std::string& old, const std::string& now) {
  ProgramImage image;
  image.bytes.assign(old.begin(), old.end());
  std::string error;
  if (!FindAreas(image, error) || now.size() != old.size()) return false;
  auto inside = [&](std::size_t at) {
    return (at >= image.keyboard && at < image.keyboard + KeyboardAreaSize) ||
           (at >= image.main && at < image.main + MainAreaSize) ||
           (at >= image.screen && at < image.screen + ScreenAreaSize);
  };
  for (std::size_t at = 0; at < old.size(); ++at) {
    if (old[at] != now[at] && !inside(at)) return false;
  }
  return true;
}

template <std::size_t N>
std::vector<uint8_t> AreaOr(const std::vector<uint8_t>& given, std::array<uint8_t, N> (*image)()) {
  if (!given.empty()) return given;
  std::array<uint8_t, N> area = image();
  return {area.begin(), area.end()};
}

// The personal files laid over the program's tables, and the editor started
// on what they give.
void LayPersonal(fuzz::MemoryFiles& files, uint8_t how, const std::string& settings,
                 const std::string& keys) {
  const std::string folder = std::string(fuzz::MemoryFiles::kHome) + "/.config/pellomar";
  files.MakeDirectories(std::string(fuzz::MemoryFiles::kHome) + "/.config");
  files.MakeDirectories(folder);
  if ((how & 0x20) != 0) {
    files.MakeDirectories(folder + "/" + SettingsFileName);
  } else {
    files.Put(folder + "/" + SettingsFileName, settings);
  }
  if ((how & 0x10) != 0) files.Put(folder + "/" + KeyFileName, keys);
  EditorOptions options;
  options.heapBudget = 1 << 20;
  LayPersonalFiles(files, folder, options);
  Check(files.OpenCount() == 0, "a file was left open");

  // A notice names the file and the line (one of the file's) it could not
  // take, and why.
  const std::string& notice = options.startNotice;
  if (!notice.empty()) {
    const bool ofSettings = notice.starts_with(" ~/.config/pellomar/settings");
    Check(ofSettings || notice.starts_with(" ~/.config/pellomar/keys"),
          "a notice that names no personal file", notice);
    const std::size_t colon = notice.find(": ");
    Check(colon != std::string::npos && colon + 2 < notice.size(), "a notice that says no why",
          notice);
    const std::size_t at = notice.find(" line ");
    if (at != std::string::npos && at < colon) {
      const long line = std::strtol(notice.c_str() + at + 6, nullptr, 10);
      const std::string& text = ofSettings ? settings : keys;
      Check(line >= 1 && line <= 1 + std::count(text.begin(), text.end(), '\n'),
            "a notice names a line the file has not", notice);
    }
  }

  // The areas hold what their settings, as listed, give the program's own
  // areas: nothing changed but what a setting names, and each to a value a
  // setting can have.
  const std::vector<uint8_t> main = AreaOr(options.mainArea, &ImageMainArea);
  const std::vector<uint8_t> screen = AreaOr(options.screenArea, &ImageScreenArea);
  Check(main.size() == MainAreaSize && screen.size() == ScreenAreaSize, "an area changed size");
  std::vector<uint8_t> mainAgain = AreaOr({}, &ImageMainArea);
  std::vector<uint8_t> screenAgain = AreaOr({}, &ImageScreenArea);
  PortSettings portAgain;
  const SettingTargets again{mainAgain, screenAgain, &portAgain};
  const std::vector<std::string> lines = SettingLines(main, screen, &options.port);
  for (const std::string& line : lines) {
    std::string error;
    Check(SetSetting(again, line, error), "a setting that cannot be set again",
          line + ": " + error);
  }
  Check(mainAgain == main && screenAgain == screen, "a change the settings cannot say");
  Check(SettingLines(mainAgain, screenAgain, &portAgain) == lines, "the port settings differ");

  // The editor starts on them, and runs the keys of its start.
  MemoryConsole console;
  EditorState ed(console, &files, options);
  Check(StartUp(ed, {}), "the editor did not start");
  try {
    for (int step = 0; step < 100 && !ed.QuitRequested && MainLoopStep(ed); ++step) {
    }
  } catch (const InputExhausted&) {
  }
  const std::string broken = CheckTextStore(ed.text);
  Check(broken.empty(), "the text store is broken after the start", broken);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static fuzz::MemoryFiles files;
  static const std::string shipped = Program();
  if (size < 2) return 0;
  files.Clear();
  const uint8_t how = data[0];
  const std::size_t textSize = std::min<std::size_t>(data[1], size - 2);
  const std::string text(reinterpret_cast<const char*>(data + 2), textSize);
  if ((how & 0x0F) == 0x0F) {
    LayPersonal(
        files, how, text,
        std::string(reinterpret_cast<const char*>(data + 2 + textSize), size - 2 - textSize));
    return 0;
  }
  std::string program = shipped;
  for (std::size_t at = 2 + textSize; at + 3 <= size && !program.empty(); at += 3) {
    std::size_t where = (std::size_t(data[at]) << 8 | data[at + 1]) % (program.size() + 1);
    if (where == program.size()) {
      program.resize(data[at + 2] % program.size());  // a cut file
    } else {
      program[where] = static_cast<char>(data[at + 2]);
    }
  }
  files.Put("exe", program, (how & 0x40) != 0 ? 0444 : 0755);
  const bool toCopy = (how & 0x08) != 0;
  if (toCopy && (how & 0x80) != 0) files.Put("copy", "old", (how & 0x40) != 0 ? 0644 : 0444);

  std::vector<std::string> args;
  std::string input;
  const std::vector<std::string> lines = Lines(text);
  switch (how % 8) {
    case 0:
      args = {"import", "/m/exe", "-"};
      input = text;
      break;
    case 1:
      files.Put("keys", text);
      args = {"import", "/m/exe", "keys"};
      break;
    case 2:
      args = {"bind", "/m/exe"};
      args.insert(args.end(), lines.begin(), lines.end());
      break;
    case 3:
      args = {"unbind", "/m/exe"};
      args.insert(args.end(), lines.begin(), lines.end());
      break;
    case 4:
      args = {"set", "/m/exe"};
      args.insert(args.end(), lines.begin(), lines.end());
      break;
    case 5:
      args = {"preset", "/m/exe", (how & 0x10) != 0 ? "full" : "shipped"};
      break;
    case 6:
      args = {"list", "/m/exe"};
      break;
    default:
      args = {"settings", "/m/exe"};
      break;
  }
  const bool changes = how % 8 < 6;
  if (toCopy && changes) {
    args.push_back("-o");
    args.push_back("copy");
  }
  if ((how & 0x20) != 0) files.DiskFullAfter(textSize * 8);

  const auto before = files.Files();
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunInstaller(args, in, out, err, files);
  Check(status >= 0 && status <= 2, "an exit status of no meaning");
  Check(files.OpenCount() == 0, "a file was left open");
  for (char c : err.str() + out.str()) {
    const auto byte = static_cast<unsigned char>(c);
    Check(byte >= 0x20 || c == '\n' || c == '\t', "a control byte reached the terminal", err.str());
  }
  std::string now, copy, backup;
  Check(files.Get("exe", now), "the program file is gone");
  for (const auto& [name, file] : files.Files()) {
    Check(name.find(".pellomar-") == std::string::npos, "a temporary file was left", name);
  }
  if (status != 0 || !changes) {
    Check(!err.str().empty() || status == 0, "a refusal without a message");
    Check(now == program, "a refusal changed the program file");
    const bool copyWas = before.count("/m/copy") != 0;
    Check(files.Get("copy", copy) == copyWas, "a refusal made or removed the output file");
    Check(!copyWas || copy == "old", "a refusal changed the output file", copy);
    Check(!files.Get("exe.BAK", backup) || backup == program, "a backup of something else");
    return 0;
  }
  Check(err.str().find("warning") != std::string::npos || err.str().empty(),
        "a change that worked gave an error", err.str());
  const std::string& result = toCopy ? (files.Get("copy", copy), copy) : now;
  if (toCopy) {
    Check(now == program, "a change to a copy changed the program file");
  } else {
    Check(files.Get("exe.BAK", backup) && backup == program, "the backup is not the old program");
  }
  Check(OnlyAreasChanged(program, result), "a change outside the installation areas");
  return 0;
}
