// File names: the prompt every file name is typed at, the operations on names
// (extension, default extension, the name part) and changing the current
// directory.
//
// Names are POSIX paths: "/" separates directories, there are no drive
// letters (":" is an ordinary character), case and length are kept, and a
// name stored in a window is absolute.
#pragma once

#include <cstddef>
#include <string>

#include "editor/EditorState.h"

namespace pellomar {

// The name of a text that has no file.
inline const std::string NoFileName = "NONAME";
// The longest answer a file-name prompt takes.
inline constexpr int MaxTypedFileName = 255;
// The width the file-name prompts ask for (the field is 2 columns narrower).
inline constexpr int FileNameFieldWidth = 66;

// Asks for a file name on the prompt line, the field starting with
// remembered (as it shows: ShownFileName). The answer is trimmed and made
// absolute, and unless keepAsTyped gets "." and extension when it has no
// extension of its own; remembered then becomes it. "" (remembered
// unchanged) when the prompt was left with Esc or the answer was empty. The
// field takes 255 characters, or the whole of a longer remembered name.
//
// A name is the file system's bytes: under a UTF-8 locale the PC characters
// typed are turned into UTF-8 (each one of the upper half into its glyph;
// control codes typed with Ctrl-P stay the bytes they are), while the
// characters of an offered name that an edit left alone keep their own bytes
// (a name that is not UTF-8 shows each byte as a PC character). A name that
// cannot be used as it was typed is never cut or changed: a character refused
// by the full field ("  File name too long") or one the PC set lacks ("  File
// name has a character that cannot be shown") gives the error box and "",
// with AbortRequested set as after Esc.
std::string AskFileName(EditorState& ed, const std::string& prompt, const std::string& extension,
                        bool keepAsTyped, std::string& remembered);
// A name given in the file system's bytes (from the command line) taken as
// AskFileName takes a typed one, with the same refusals (a character that
// does not show as a PC character, more characters than the field holds) and
// one more: a control byte, which could not have been typed as part of a name
// without Ctrl-P ("  File name contains a control character").
std::string GivenFileName(EditorState& ed, const std::string& name, const std::string& extension,
                          bool keepAsTyped, std::string& remembered);

// Removes blanks at both ends (blanks inside stay) and makes the name
// absolute. A name of blanks only becomes "".
void NormaliseFileName(EditorState& ed, std::string& name);
// The name as an absolute path: a relative name is taken from the current
// directory, one beginning with "~/" (or "~" alone) from the home directory.
// "." and ".." stay as typed.
std::string ExpandPath(EditorState& ed, const std::string& name);
// Whether the last part of the name has an extension; dot gets the index of
// its ".". A part beginning with dots (".profile") has no extension because
// of them; a final "." is an empty extension.
bool FindExtension(const std::string& name, std::size_t& dot);
// Appends "." and extension to a name without extension; an empty extension
// appends nothing, and so does a name whose last part is "." or "..".
void AddDefaultExtension(const std::string& extension, std::string& name);
// The part of the name after its last "/" (a final "/" is not looked at).
std::string FileNamePart(const std::string& name);
// The name of the backup of a file: its extension replaced by "BAK", or
// ".BAK" appended when it has none; with append, ".BAK" appended always
// (main.c.BAK), so that files sharing a stem keep their own backups.
std::string BackupName(const std::string& name, bool append = false);
// Whether the name's own extension is "BAK" (in any case): such a file is its
// own backup name and gets no backup.
bool HasBackupExtension(const std::string& name);

// Makes name the current directory; a final "/" is dropped (but for "/").
// Nothing when AbortRequested or the name is empty; a failure shows
// "  Invalid directory path".
void ChangeDirectory(EditorState& ed, const std::string& name);

// A folder of the editor's own under a folder of the user's: $variable/pellomar
// when that variable holds an absolute path, else HOME/underHome/pellomar; ""
// when no home directory is known.
std::string UserFolder(FileServices& files, const char* variable, const char* underHome);
// The path as a user reads it: from "~" when it lies in the home directory.
std::string ShownFromHome(FileServices& files, const std::string& path);

}  // namespace pellomar
