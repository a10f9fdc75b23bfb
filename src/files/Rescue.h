// Rescuing the modified texts when a signal ends the editor.
//
// Every modified text is written to a file of its own in the rescue
// directory ($XDG_STATE_HOME/pellomar, or ~/.local/state/pellomar), never
// beside its file, where web roots, shared folders and globs would find it.
// The directory is made 0700 (one that others could enter is made so), and
// one that is a symbolic link or another user's takes no text (the editor
// says so on its way out); each file is made 0600 only where nothing is
// by its name (nor a symbolic link), named after the text's file name, the
// local time and the process id (NAME.YYYYMMDD-HHMMSS.PID, with -2, -3 and
// so on after it when that name is taken), and holds exactly the bytes a
// save would write; beside it NAME.index records the text's full file name
// and the time (files/RescueIndex.h), for `pellomar --rescued` to list. A
// text is walked from the first line its record knows, no further than the
// number of lines it records (or the heap could hold), and counts as
// rescued only when the walk came to its last line: a text that cannot be
// written whole leaves no file. Each file is written as .partial.PID in the
// directory and takes its name only once it is whole and synced, so that a
// rescue cut short (a second crash, kill -9) never leaves a part of a text
// under a rescue file's name. A crash that comes while a key or a paste is
// being carried out (EditorState::CommandUnderway) may find a text half-way
// through a change: its files' names end with ".mid-edit". A rescue also
// leaves a mark in the directory; the next start of the editor that finds it
// says on the prompt line how many rescued texts the directory holds and
// where, and that `pellomar --rescued` lists them, and takes the mark away,
// so that the notice is given once after each rescue (names beginning with
// "." are not counted).
//
// A termination signal is rescued by the main loop between two commands
// (RescueModifiedTexts). A crash cannot wait: the crash handler writes the
// texts with async-signal-safe calls alone, through the one global the
// files code has (CrashRescue): a signal handler has no other way to the
// editor's state, so the state is registered there once it is built.
#pragma once

#include <string>

#include "editor/EditorState.h"

namespace pellomar {

// $XDG_STATE_HOME/pellomar when that is an absolute path, else
// HOME/.local/state/pellomar; "" when no home directory is known.
std::string DefaultRescueDirectory(FileServices& files);

// Writes every modified text to a rescue file in ed.RescueDirectory and
// counts them in ed.RescuedTexts and ed.UnrescuedTexts (a text whose file
// could not be written whole leaves no file). Asks nothing, shows nothing.
void RescueModifiedTexts(EditorState& ed);

// The notice of the first start after a rescue, " N rescued texts in DIR"
// (DIR shown from ~ when it lies in the home directory), and the mark of the
// rescue taken away; "" when there is no rescue to tell of.
std::string TakeRescueNotice(EditorState& ed);

// While one lives, a crash rescues the modified texts of ed. At most one
// lives at a time.
class CrashRescue {
 public:
  explicit CrashRescue(const EditorState& ed);
  ~CrashRescue();
  CrashRescue(const CrashRescue&) = delete;
  CrashRescue& operator=(const CrashRescue&) = delete;
};

// The temporary file a save is writing, which a crash removes, and the end
// of it (renamed or removed).
void NoteTemporary(const std::string& name);
void ForgetTemporary();

}  // namespace pellomar
