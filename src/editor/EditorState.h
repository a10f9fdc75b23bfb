// The editor's whole run-time state, in one context object.
//
// Every command of the editor is a plain function of an EditorState&; a test
// makes a fresh editor by constructing one on an in-memory console. It holds
// the state of each subsystem (the text store, the screen, the keyboard and
// its dialogue), which the lower layers take one by one, and what belongs to
// the commands and the command loop themselves.
#pragma once

#include <array>
#include <csignal>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/InstallAreas.h"
#include "input/Input.h"
#include "platform/Clipboard.h"
#include "platform/Console.h"
#include "platform/FileServices.h"
#include "screen/Screen.h"
#include "text/TextStore.h"

namespace pellomar {

// The settings of this port, which only the settings file sets (the
// installation areas have no room for them).
struct PortSettings {
  // A text that did not come from a file with line ends (a new file,
  // NONAME, a short file with no LF and no 1Ah, an empty one) is an LF text
  // that ends with a line end; false: a CR LF text with the end mark.
  bool newTextLf = true;
  // The backup of NAME.EXT is NAME.EXT.BAK; false: NAME.BAK.
  bool backupAppend = false;
  // A file's place (cursor, first line shown, markers) is kept when it is
  // saved or closed and taken up again when it is opened (files/Places.h).
  bool rememberPlaces = true;
};

struct EditorOptions {
  std::size_t heapBudget = 0;  // bytes for line storage; 0 = the default budget
  // The installation areas to run with; empty = the ones in the program image.
  std::vector<uint8_t> keyboardArea = {}, mainArea = {}, screenArea = {};
  // Where modified texts are rescued when a signal ends the editor, and where
  // the notice of the next start looks ("" = nowhere; files/Rescue.h).
  std::string rescueDirectory = {};
  PortSettings port = {};
  // Where the key table came from, for the key list ("" = this program).
  std::string keySource = {};
  // A notice for the prompt line once the editor has started ("" = none).
  std::string startNotice = {};
};

// A file named on the command line, and where it is to open: line (and
// column) 0 when not given. standardInput: "-", the text read from standard
// input (EditorState::StandardInputText), in a window of no file.
struct StartFile {
  std::string name;
  int32_t line = 0;
  int col = 0;
  bool standardInput = false;
  // --pc or --utf8 came before it: the text is of that kind, whatever its bytes.
  std::optional<CharSet> charSet;
};

struct EditorState {
  EditorState(Console& console, FileServices* files, const EditorOptions& options = {});
  ~EditorState();
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  // Platform.
  Console& console;
  FileServices* files;             // may be null in tests that touch no file
  Clipboard* clipboard = nullptr;  // where the block is copied out to; null for nowhere

  // Installation areas, copied from the program image at start-up; commands
  // change only these copies.
  KeyboardInstallArea keyboardArea;
  MainSettings settings;
  ScreenSettings screenSettings;
  PortSettings port;
  std::string KeySource;  // where the key table came from ("" = this program)

  // The subsystems.
  TextStore text;
  Screen screen;
  Input input;

  // Key decoding.
  std::array<uint8_t, 4> KeySequence{};
  int KeySequenceLength = 0;

  // Command loop.
  bool QuitRequested = false;
  int ExitStatus = 0;  // non-zero when the editor ends because a start-up file did not open
  bool SnapshotPending = false;
  int ScrollStep = 0;  // the scroll of the last cursor-up or cursor-down step

  // Files.
  std::string LastOpenName, LastReadName, LastBlockName;
  // The command line's files still to open, in order: each open command the
  // start-up stuffed takes the first.
  std::deque<StartFile> StartFiles;
  bool UnopenedFilesNotice = false;  // more files were named than can be opened
  // What standard input gave for "-" on the command line, until its window
  // takes it, and whether reading it failed before its end.
  std::string StandardInputText;
  bool StandardInputCut = false;
  // A notice for the prompt line, shown once the command that left it is
  // over (the dispatcher clears the prompt line after every command) and
  // until the next command.
  std::string Notice;
  // While a file of the command line is opened after --pc or --utf8: the
  // kind its text takes.
  std::optional<CharSet> ForcedCharSet;
  // A notice of the start-up (a wrong line of a personal file), shown the
  // first time the editor is idle with nothing on the prompt line.
  std::string StartNotice;
  // The files whose folders were looked at for leftover temporary files of
  // ended saves in this run (files/TextWriter.h): once for each file.
  std::vector<std::string> SweptTemporaries;
  // The saves of this run whose copy over their file did not end: the file,
  // the temporary file that holds the whole text, and its record
  // (files/UnfinishedSave.h). A later save of the file that ends removes
  // both.
  struct KeptSave {
    std::string path, temp, record;
  };
  std::vector<KeptSave> KeptSaves;

  // Ending on a signal (files/Rescue.h): the rescue directory, the signal
  // that ended the editor (0 = none), how many modified texts were rescued
  // and how many could not be, and whether the next start's notice of
  // earlier rescues was looked for yet.
  std::string RescueDirectory;
  int TerminationSignal = 0;
  int RescuedTexts = 0;
  int UnrescuedTexts = 0;
  bool RescueDirectoryRefused = false;  // a link, or a directory of another user
  bool RescueNoticeTaken = false;
  // Set while a key or a paste is being carried out, which may leave a text
  // half-way through a change: a crash rescue taken then says so.
  volatile std::sig_atomic_t CommandUnderway = 0;

  // Search and replace.
  std::string SearchText, ReplaceText, SearchOptions;
  // The kind of characters the search and replace texts hold: that of the
  // text they were last typed (or last used) in.
  CharSet SearchTextSet = CharSet::Pc, ReplaceTextSet = CharSet::Pc;
  int LastSearchKind = 3;
  bool RepeatMode = false;

  // Called after every dispatched command when set (tests check invariants).
  std::function<void(EditorState&)> afterCommand;
};

// After text went from one kind of text to the other (a paste, a block, a
// file read into a text): the notice of how many characters became "?",
// when any did.
void NoteReplacedCharacters(EditorState& ed, int64_t replaced);

}  // namespace pellomar
