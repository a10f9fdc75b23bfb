// Writing a text or the block to a file, with the backup of the file written
// over.
//
// A CR LF text is written as its lines without trailing blanks, CR LF between
// them and 1Ah after the last; an LF text with LF between the lines and no
// 1Ah. A device gets no 1Ah.
//
// Saving is safe: the new contents go to a temporary file beside the file
// (the target of a symbolic link) and are flushed to the disk; only then does
// the old file get the backup's name as a second name (a hard link, or a copy
// where the file system keeps none), so that the file's name holds a whole
// file at every moment, and the new one takes the name, with the old file's
// permission bits, owner and group. A file with other names, or one whose
// owner or group the new file cannot take, is written over where it is once
// its new contents are whole beside it (UnfinishedSave.h tells of a copy that
// does not end); so is a file in a directory that takes no new files and is
// due no backup, from a temporary file in the rescue directory. A failure
// before the file is written over leaves the old contents in place and the
// text modified.
#pragma once

#include <string>

#include "editor/EditorState.h"

namespace pellomar {

// Writes the current window's text to name (an absolute path). A complete
// write to a file clears `modified` in every window of the text; a device
// gets the text and `modified` stays. A file that exists is kept as its
// backup unless its own extension is BAK. noAbortPoll: the keyboard is not
// looked at, so the abort key cannot stop the write. Failures show an error
// box (ErrorShown).
void WriteText(EditorState& ed, const std::string& name, bool noAbortPoll);

// Writes the block (the caller has made sure one is defined) to name, in the
// line ends of the text that holds it. No backup; `modified` is untouched.
void WriteBlock(EditorState& ed, const std::string& name);

// Whether name is a character device or a FIFO.
bool IsDevice(EditorState& ed, const std::string& name);
// Whether name is a file that can be opened for writing: not a device, not a
// directory, not read-only.
bool FileExists(EditorState& ed, const std::string& name);

}  // namespace pellomar
