/*
 * Carries out one pellomar-install command, from checking the arguments to the exit status.
 * Run::Main puts the arguments in a fixed order and loads the bytes to work on into image_: the
 * program EXE, or with --user the built-in areas with the personal files laid over them. The
 * commands read or edit that image in memory, and Write, WriteKeys or WriteSettings put the result
 * on disk once the checks have passed. Helpers return false with a message in error_, which Fail
 * prints. TakeArguments must run first, since later code indexes the arguments without testing
 * their count.
 */
#include "installer/Installer.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <string_view>

#include "app/PersonalConfig.h"
#include "app/SettingsFile.h"
#include "files/WholeFile.h"
#include "installer/KeyTableEdit.h"
#include "installer/Layouts.h"
#include "installer/ProgramImage.h"
#include "installer/Settings.h"

namespace pellomar {

namespace {

// Separate statuses let a script tell a mistyped command line (2) from a command that was
// understood but refused or failed (1).
constexpr int kDone = 0, kFailed = 1, kWrongArguments = 2;

constexpr const char* kUsage =
    "Usage: pellomar-install COMMAND EXE [ARGUMENT]... [-o FILE]\n"
    "  or:  pellomar-install --user COMMAND [ARGUMENT]...\n"
    "Read or change the key table and the settings of the pellomar program EXE\n"
    "(an EXE named without a slash is looked up on PATH), or with --user the\n"
    "personal key file and settings file in ~/.config/pellomar, which the editor\n"
    "lays over its own tables.\n"
    "\n"
    "  list EXE                  the key table, one entry a line: KEYS<TAB>CODE<TAB>NAME\n"
    "  export EXE                the same, as a key file for import\n"
    "  bind EXE CODE KEY...      bind the keys to the command (its code or its name)\n"
    "  unbind EXE KEY...         remove the entries with these keys\n"
    "  preset EXE shipped|full   the table as shipped, or every command on a key\n"
    "  import EXE KEYFILE        the whole table from a key file (\"-\": standard input)\n"
    "  settings EXE              the main and screen settings, NAME=VALUE a line\n"
    "  set EXE NAME=VALUE...     change settings\n"
    "  --help                    show this help and exit\n"
    "  --version                 show the version and exit\n"
    "\n"
    "A command that changes the program writes FILE when -o FILE is given (making\n"
    "the folders it lies in as needed), and otherwise patches EXE in place after\n"
    "copying the old file to EXE.BAK. With --user the commands take no EXE and\n"
    "write the key file or the settings file, making the folder as needed; the\n"
    "settings there also hold newTextLineEnds=LF|CRLF, backupNames=REPLACE|APPEND\n"
    "and rememberPlaces=1|0.\n"
    "\n"
    "Keys are written by name, one entry's keys in order: Ctrl-A .. Ctrl-Z, a\n"
    "character as itself, Space Enter Tab Esc Backspace Ctrl-Backspace, F1 .. F10\n"
    "and Shift-F1 .. Ctrl-F1 .. Alt-F1 .., Alt-A .. Alt-Z, Alt-0 .. Alt-9, Left Right\n"
    "Up Down Home End PgUp PgDn Ins Del, Ctrl-Left Ctrl-Right Ctrl-Home Ctrl-End\n"
    "Ctrl-PgUp Ctrl-PgDn, Byte-N and Scan-N. See pellomar-install(1).\n";

// The largest key file read: far more than the lines of any table the
// keyboard area can hold, comments included.
constexpr std::size_t kLargestKeyFile = 1 << 20;

// A text for the terminal: control bytes, and bytes that are no part of a
// UTF-8 character or that encode a C1 control, as \xHH, so that a name
// taken from a file or an argument cannot act on the terminal.
std::string Shown(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  // The high half of the byte picks the first digit and the low half the second: 0x1B gives
  // "\x1B".
  auto escape = [&](unsigned char byte) {
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 0xF];
  };
  // Each branch moves i itself, by one byte or by a whole character, so the loop header has no
  // step.
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte < 0x20 || byte == 0x7F) {
        escape(byte);
      } else {
        shown += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    // The length of a well-formed UTF-8 sequence starting here, 0 if none.
    std::size_t length = byte >= 0xC2 && byte <= 0xDF   ? 2
                         : byte >= 0xE0 && byte <= 0xEF ? 3
                         : byte >= 0xF0 && byte <= 0xF4 ? 4
                                                        : 0;
    // A character cut off by the end of the text counts as malformed. This also keeps the reads of
    // text[i + k] below inside the text.
    if (length > text.size() - i) length = 0;
    for (std::size_t k = 1; k < length; ++k) {
      // Setting length to 0 ends the loop as well, because k < length no longer holds.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) length = 0;
    }
    // Lead and continuation bytes can look right and still encode a forbidden value; the second
    // byte settles it. E0 80 80 is an overlong form of U+0000, and ED A0 80 is the surrogate
    // U+D800.
    if (length >= 3) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if ((byte == 0xE0 && second < 0xA0) || (byte == 0xED && second >= 0xA0) ||
          (byte == 0xF0 && second < 0x90) || (byte == 0xF4 && second >= 0x90)) {
        length = 0;  // overlong, a surrogate or beyond U+10FFFF
      }
    }
    if (length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      length = 0;  // U+0080 .. U+009F, the C1 controls
    }
    if (length == 0) {
      // Only the lead byte is escaped, and the next byte is judged afresh. E2 followed by "A"
      // shows as \xE2A, so a broken sequence does not swallow the readable character after it.
      escape(byte);
      ++i;
    } else {
      shown.append(text.substr(i, length));
      i += length;
    }
  }
  return shown;
}

// Puts single spaces between the words from index from on; an index at or past the end gives an
// empty text. {"bind", EXE, CODE, "Ctrl-K", "W"} from 3 gives "Ctrl-K W".
std::string Join(const std::vector<std::string>& words, std::size_t from) {
  std::string joined;
  for (std::size_t i = from; i < words.size(); ++i) {
    if (i > from) joined += ' ';
    joined += words[i];
  }
  return joined;
}

// The state of one command. The streams and file services are held by reference and must outlive
// the object; output_, user_ and image_ are filled in as the command proceeds, so a Run serves for
// one call of Main.
class Run {
 public:
  Run(std::istream& in, std::ostream& out, std::ostream& err, FileServices& files)
      : in_(in), out_(out), err_(err), files_(files) {}

  // The arguments come by value because TakeArguments rewrites them in place.
  int Main(std::vector<std::string> args) {
    if (args.size() == 1 && args[0] == "--help") {
      out_ << kUsage;
      return kDone;
    }
    if (args.size() == 1 && args[0] == "--version") {
      out_ << "pellomar-install 4.00A\n";
      return kDone;
    }
    // From here on args[0] is the command, args[1] is EXE (empty with --user), and the command's
    // own arguments start at args[2].
    if (std::string problem = TakeArguments(args); !problem.empty()) return Usage(problem);
    const std::string& command = args[0];
    const bool reads = command == "list" || command == "export" || command == "settings";
    if (user_) {
      // preset and import get false because they replace the whole table, so a key file that no
      // longer parses cannot keep the user from replacing it.
      if (!ReadPersonalFiles(command != "preset" && command != "import")) return Fail(error_);
    } else {
      exe_ = FindProgram(args[1]);
      if (!ReadWholeFile(files_, exe_, image_.bytes, mode_, error_)) return Fail(error_);
      // Kept before any edit: Write makes EXE.BAK from these bytes rather than reading the file
      // again.
      original_ = image_.bytes;
      // The area offsets in image_ hold nothing useful until this succeeds, so no span of the
      // image may be taken before it.
      if (!FindAreas(image_, error_)) {
        return Fail(exe_ + ": " + error_ + (reads ? "" : "; nothing written"));
      }
    }
    if (command == "list" || command == "export") {
      for (const std::string& line : KeyListLines(ReadTable(image_.Keyboard()))) {
        out_ << line << '\n';
      }
      return kDone;
    }
    if (command == "settings") {
      for (const std::string& line :
           SettingLines(image_.Main(), image_.Screen(), user_ ? &port_ : nullptr)) {
        out_ << Shown(line) << '\n';
      }
      return kDone;
    }
    if (command == "set") {
      // The targets refer to the image and to port_, so each assignment takes effect in memory at
      // once. One refused assignment ends the command before anything reaches the disk, even if
      // the ones before it were accepted.
      const SettingTargets targets{image_.Main(), image_.Screen(), user_ ? &port_ : nullptr};
      for (std::size_t i = 2; i < args.size(); ++i) {
        if (!SetSetting(targets, args[i], error_)) return Fail(error_ + "; nothing written");
      }
      // With --user the values set above serve as a check only; the file is built from the
      // assignments as they were typed.
      return user_ ? WriteSettings({args.begin() + 2, args.end()}) : Write();
    }
    return ChangeKeyTable(args);
  }

 private:
  // Takes -o FILE out of the arguments; a problem with them, or "".
  std::string TakeArguments(std::vector<std::string>& args) {
    // --user stands for EXE: the commands see an empty one.
    if (auto user = std::find(args.begin(), args.end(), "--user"); user != args.end()) {
      args.erase(user);
      user_ = true;
      if (args.empty() || args[0].starts_with("-")) return "--user goes before a COMMAND";
      // "--user bind CODE KEY" becomes "bind", "", CODE, KEY, so the argument positions are the
      // same in both modes.
      args.insert(args.begin() + 1, "");
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (args[i] != "-o") continue;
      // A second -o is refused, as is one with nothing after it.
      if (i + 1 >= args.size() || output_) return "-o takes one FILE";
      output_ = args[i + 1];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i + 2));
      // Steps back because the next argument has moved into this place. At i = 0 the unsigned
      // value wraps round and the loop's ++i brings it back to 0.
      --i;
    }
    if (args.empty()) return "no command";
    if (user_ && output_) return "-o does not go with --user";
    const std::string& command = args[0];
    // How many arguments after the command it takes.
    auto takes = [&](std::size_t least, std::size_t most) {
      // The command itself is in args, hence the + 1: bind with least 3 needs four elements, the
      // command, EXE, CODE and one key. Passing the total count as most leaves the upper end open.
      return args.size() >= least + 1 && args.size() <= most + 1;
    };
    const std::size_t any = args.size();
    if (command == "list" || command == "export" || command == "settings") {
      if (!takes(1, 1)) return command + " takes EXE";
      if (output_) return command + " changes nothing: -o does not go with it";
    } else if (command == "bind") {
      if (!takes(3, any)) return "bind takes EXE, CODE and the keys";
    } else if (command == "unbind") {
      if (!takes(2, any)) return "unbind takes EXE and the keys";
    } else if (command == "preset" || command == "import") {
      if (!takes(2, 2)) return command + " takes EXE and one argument";
    } else if (command == "set") {
      if (!takes(2, any)) return "set takes EXE and NAME=VALUE...";
    } else {
      return "unknown command \"" + command + "\"";
    }
    return "";
  }

  // bind, unbind, preset and import.
  int ChangeKeyTable(const std::vector<std::string>& args) {
    const std::string& command = args[0];
    KeyTable table = ReadTable(image_.Keyboard());
    if (command == "bind" || command == "unbind") {
      KeyTableEntry entry;
      // bind has CODE at args[2] and its keys after it; unbind has its keys there.
      std::size_t keysFrom = command == "bind" ? 3 : 2;
      if (command == "bind" && !ParseCode(args[2], entry.code, error_)) return Fail(error_);
      // The shell may have split the keys into several arguments. Joining them makes Ctrl-K W and
      // "Ctrl-K W" the same sequence, bound as one entry.
      if (!ParseKeyNames(Join(args, keysFrom), entry.keys, error_)) return Fail(error_);
      if (command == "unbind") {
        if (!Unbind(table, entry.keys)) {
          return Fail("no entry has the keys " + KeyNames(entry.keys) + "; nothing written");
        }
      } else {
        if (!CheckEntry(entry, error_)) return Fail(error_);
        Bind(table, entry);
      }
    } else if (command == "preset") {
      // A wrong layout name is treated as a wrong argument, with status 2, unlike the other
      // refusals here.
      if (!LayoutNamed(args[2], table)) {
        return Usage("no layout \"" + args[2] + "\": shipped or full");
      }
    } else {
      std::string text;
      if (!ReadKeyFile(args[2], text)) return Fail(error_ + "; nothing written");
      if (!ParseKeyList(text, table, error_)) return Fail(args[2] + ": " + error_);
    }
    // Done with --user too, although the key file is written from table: a table that does not fit
    // the keyboard area is refused there as well.
    if (!WriteTable(table, image_.Keyboard(), error_)) return Fail(error_ + "; nothing written");
    if (command != "unbind") {
      // Warnings go to err and do not stop the write or change the exit status.
      for (const std::string& warning : TableWarnings(table)) {
        err_ << "pellomar-install: warning: " << Shown(warning) << '\n';
      }
    }
    return user_ ? WriteKeys(table) : Write();
  }

  int Usage(const std::string& problem) {
    err_ << "pellomar-install: " << Shown(problem) << "\nTry 'pellomar-install --help'.\n";
    return kWrongArguments;
  }

  // Returns the status so that a caller can print the problem and leave in one statement. The text
  // goes through Shown because it may quote file names or arguments.
  int Fail(const std::string& problem) {
    err_ << "pellomar-install: " << Shown(problem) << '\n';
    return kFailed;
  }

  bool ReadKeyFile(const std::string& name, std::string& text) {
    if (name == "-") {
      text.clear();
      // Stream buffer iterators keep spaces and line ends, which >> would skip.
      std::istreambuf_iterator<char> at(in_), end;
      // Reads at most one byte past the limit: 1048577 bytes in text prove that the input is too
      // large without reading the rest of it.
      for (; at != end && text.size() <= kLargestKeyFile; ++at) text += *at;
      if (text.size() <= kLargestKeyFile) return true;
      error_ = "standard input: larger than " + std::to_string(kLargestKeyFile) + " bytes";
      return false;
    }
    std::vector<uint8_t> bytes;
    int mode = 0;
    if (!ReadWholeFile(files_, name, bytes, mode, error_, kLargestKeyFile)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
  }

  // A name without a slash names a program on PATH, as the shell finds it:
  // the first executable file of that name in the folders of PATH.
  std::string FindProgram(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    // An unset PATH is treated as an empty one, which holds a single empty folder and so means the
    // current one.
    std::string_view folders = path != nullptr ? path : "";
    while (true) {
      std::size_t colon = folders.find(':');
      std::string folder(folders.substr(0, colon));
      // An empty part of PATH stands for the current folder: "/usr/bin::/opt" tries /usr/bin, then
      // ".", then /opt.
      std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
      const FileFacts facts = files_.Facts(candidate);
      // Folders usually carry execute bits too, so the mode alone would not rule them out. 0111
      // accepts an execute bit for owner, group or others.
      if (facts.identity.exists && !facts.device && !files_.IsDirectory(candidate) &&
          (facts.mode & 0111) != 0) {
        files_.lastResult = IoOk;
        return candidate;
      }
      // A candidate that is not there is expected, so whatever result the probe left is cleared
      // before the next step.
      files_.lastResult = IoOk;
      if (colon == std::string_view::npos) break;
      folders.remove_prefix(colon + 1);
    }
    // Nothing on PATH matched: the name goes back as given, and the read in Main decides what
    // becomes of it.
    return name;
  }

  // The text of a personal file; "" when there is none. False with a message
  // when it is there but cannot be read.
  bool ReadPersonalFile(const std::string& name, std::string& text) {
    text.clear();
    bool there = files_.Exists(name);
    files_.lastResult = IoOk;
    if (!there) return true;
    std::vector<uint8_t> bytes;
    int mode = 0;
    if (!ReadWholeFile(files_, name, bytes, mode, error_)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
  }

  // --user: the program's own areas with the personal files laid over them,
  // as the editor lays them; a key file that does not read whole is refused
  // unless the command replaces it (keys false).
  bool ReadPersonalFiles(bool keys) {
    directory_ = PersonalConfigDirectory(files_);
    if (directory_.empty()) {
      error_ = "no home directory is known: set HOME or XDG_CONFIG_HOME";
      return false;
    }
    auto add = [&](auto area) {
      image_.bytes.insert(image_.bytes.end(), area.begin(), area.end());
    };
    // The keyboard area goes in first, at the offset 0 that image_.keyboard already has; the other
    // two offsets are taken just before their area is added. Spans are taken only after the last
    // add, since growing the vector can move its bytes.
    add(ImageKeyboardArea());
    image_.main = image_.bytes.size();
    add(ImageMainArea());
    image_.screen = image_.bytes.size();
    add(ImageScreenArea());
    std::string text;
    const std::string keyFile = directory_ + "/" + KeyFileName;
    if (keys) {
      if (!ReadPersonalFile(keyFile, text)) return false;
      KeyTable table;
      // An empty key file counts like a missing one and leaves the built-in table in place.
      if (!text.empty() &&
          (!ParseKeyList(text, table, error_) || !WriteTable(table, image_.Keyboard(), error_))) {
        error_ = keyFile + ": " + error_;
        return false;
      }
    }
    const std::string settingsFile = directory_ + "/" + SettingsFileName;
    if (!ReadPersonalFile(settingsFile, settingsText_)) return false;
    // Unlike a bad key file, a bad settings line only gives a warning. settingsText_ keeps the
    // text as read, so WriteSettings can carry the other lines over.
    for (const WrongLine& wrong :
         ReadSettingsFile(settingsText_, SettingTargets{image_.Main(), image_.Screen(), &port_})) {
      err_ << "pellomar-install: warning: " << settingsFile << " line " << wrong.line << ": "
           << wrong.problem << '\n';
    }
    return true;
  }

  // A personal file replaced by text, its folder made as needed.
  int WritePersonalFile(const char* name, const std::string& text) {
    files_.MakeDirectories(directory_);
    // The outcome of making the folder is not looked at here; if it is still missing, ReplaceFile
    // is what fails.
    files_.lastResult = IoOk;
    const std::string file = directory_ + "/" + name;
    if (!Writable(file)) return Fail(error_);
    const int mode = files_.PermissionBits(file);
    files_.lastResult = IoOk;
    // A negative mode must not be masked: -1 & 0777 would be 0777, permissions for everyone.
    if (!ReplaceFile(files_, file, std::vector<uint8_t>(text.begin(), text.end()),
                     mode < 0 ? -1 : mode & 0777, error_)) {
      return Fail(error_);
    }
    return kDone;
  }

  // Writes the same lines that export prints. The file is built from the table alone, so comments
  // in the old key file are not carried over.
  int WriteKeys(const KeyTable& table) {
    std::string text;
    for (const std::string& line : KeyListLines(table)) text += line + '\n';
    return WritePersonalFile(KeyFileName, text);
  }

  // The settings file with each assignment in the place of the line that
  // set the same name before (the other lines of that name taken out), or
  // added at its end.
  int WriteSettings(const std::vector<std::string>& assignments) {
    std::vector<std::string> lines;
    std::string_view rest = settingsText_;
    while (!rest.empty()) {
      std::size_t end = rest.find('\n');
      lines.emplace_back(rest.substr(0, end));
      // A last line without a line end takes all that remains, and a final line end adds no empty
      // line: "a\nb" and "a\nb\n" both give two lines.
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    // Assignments are applied in order, so when a name is given twice the later value stands.
    for (const std::string& assignment : assignments) {
      const std::string name = SettingName(assignment);
      bool placed = false;
      std::erase_if(lines, [&](std::string& line) {
        if (SettingName(line) != name) return false;
        if (placed) return true;
        line = assignment;
        placed = true;
        return false;
      });
      if (!placed) lines.push_back(assignment);
    }
    std::string text;
    for (const std::string& line : lines) text += line + '\n';
    return WritePersonalFile(SettingsFileName, text);
  }

  // An existing file that this user may not write is not replaced, as the
  // editor refuses to save over one.
  bool Writable(const std::string& name) {
    // The check is made on the file a link leads to, not on the link itself.
    std::string target = files_.ResolveLinks(name);
    if (!files_.Exists(target)) return true;
    FileFacts facts = files_.Facts(target);
    if (UserMayWrite(facts)) return true;
    error_ = target + ": a read-only file; nothing written";
    return false;
  }

  // The changed program to -o FILE, or over EXE after the old one went to
  // EXE.BAK. Only the permission bits are kept, never set-user-ID and the like.
  int Write() {
    const int mode = mode_ & 0777;
    // Tested before folders or a backup are made, so a refusal leaves nothing behind.
    if (!Writable(output_.value_or(exe_))) return Fail(error_);
    if (output_) {
      // The folders -o names are made as needed.
      if (std::size_t slash = output_->rfind('/'); slash != std::string::npos && slash > 0) {
        files_.MakeDirectories(output_->substr(0, slash));
        files_.lastResult = IoOk;
      }
    } else {
      // The backup must be complete before EXE is replaced; if it fails, the program is left as it
      // was. With -o there is no backup.
      if (!ReplaceFile(files_, exe_ + ".BAK", original_, mode, error_)) {
        return Fail(error_ + "; nothing written");
      }
    }
    if (!ReplaceFile(files_, output_.value_or(exe_), image_.bytes, mode, error_)) {
      // The message does not say "nothing written", because EXE.BAK may already be there.
      return Fail(error_);
    }
    return kDone;
  }

  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  FileServices& files_;
  // Empty unless -o was given; Write then falls back to exe_.
  std::optional<std::string> output_;
  bool user_ = false;
  std::string directory_;     // --user: the personal configuration folder
  std::string settingsText_;  // --user: the settings file as it was
  PortSettings port_;
  std::string exe_;
  // The bytes of EXE, or with --user the three built-in areas end to end.
  ProgramImage image_;
  std::vector<uint8_t> original_;
  int mode_ = 0;
  // Set by the helper that failed last; it has a meaning only after one returned false.
  std::string error_;
};

}  // namespace

// Each call builds a fresh Run, so nothing carries over from one command to the next.
int RunInstaller(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err, FileServices& files) {
  return Run(in, out, err, files).Main(args);
}

}  // namespace pellomar
