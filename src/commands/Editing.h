// The character and line editing commands of the current window: undelete and
// restore, undo and redo of changes, Tab, the literal key, Enter and line split, and the deletions.
#pragma once

#include "editor/EditorState.h"

namespace pellomar {

// Puts the most recently deleted line back above the cursor line (or into an
// empty one-line text).
void UndeleteLine(EditorState& ed);
// Gives the cursor line back its text, block marks and cursor column as they
// were when the cursor arrived on it.
void RestoreLine(EditorState& ed);
// Takes back the last change of the current window's text (makes again the
// last one taken back), with the cursor, the window's first line, the block
// and the markers as they were before (after) it; says so when there is none.
void UndoChange(EditorState& ed);
void RedoChange(EditorState& ed);
// Moves to the next tab stop taken from the words of the neighbouring lines.
void Tab(EditorState& ed);
// Types the next key whatever it is, control characters and the abort key
// included.
void InsertLiteral(EditorState& ed);
// Enter: splits the line in insert mode (or on the last line), else moves to
// column 1 of the next line.
void NewLine(EditorState& ed);
// Breaks the line at the cursor, the cursor staying at the end of the first
// part.
void SplitLineCursorStays(EditorState& ed);
// Removes the character at the cursor; never joins lines.
void DeleteCharacter(EditorState& ed);
// Backspace: removes the character before the cursor, or joins the line to
// the one above at column 1.
void DeleteCharacterLeft(EditorState& ed);
// Removes the word (or run of other characters) at the cursor and the blanks
// after it; beyond the end of the line, joins the next line.
void DeleteWord(EditorState& ed);
// Blanks the line from the cursor to its end.
void DeleteToEndOfLine(EditorState& ed);
// Removes the cursor line onto the undo stack; a text never loses its last
// line.
void DeleteLine(EditorState& ed);

}  // namespace pellomar
