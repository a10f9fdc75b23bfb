// The record of a save that writes a file over where it is (TextWriter.h):
// while the new contents, whole in a temporary file, are copied over the
// file, a record in the rescue directory names that temporary file. A copy
// that never ends (a crash, a kill, a power cut, a failure half-way) leaves
// the record, and the next start of the editor says on the prompt line
// where the whole text is.
#pragma once

#include <string>

#include "editor/EditorState.h"

namespace pellomar {

// Records that temp holds the whole text of a save; the record's name, ""
// when none could be made (no rescue directory). Asks nothing, shows nothing.
std::string NoteUnfinishedSave(EditorState& ed, const std::string& temp);
// The save of the record ended: the record goes.
void EndUnfinishedSave(EditorState& ed, const std::string& record);

// The notice of one save that did not end, " Save cut short, whole text in
// NAME", and its record taken away; "" when no record names a file that is
// still there (records of files that are gone go too).
std::string TakeUnfinishedSaveNotice(EditorState& ed);

// Whether a name in the rescue directory is such a record (and no rescued
// text).
bool IsUnfinishedSaveRecord(const std::string& entry);

}  // namespace pellomar
