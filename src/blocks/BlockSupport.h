// Helpers shared by the block operations (not used outside src/blocks).
#pragma once

#include <cstdint>

#include "editor/EditorState.h"
#include "text/TextTypes.h"

namespace pellomar {

// The normal reserve, and the ones held while a block is moved, while its
// lines are copied and while a block of several lines is deleted.
inline constexpr int NormalReserve = 4000;
inline constexpr int MoveReserve = 4;
inline constexpr int CopyReserve = 5998;
inline constexpr int DeleteReserve = 2002;

// A block is shown and its marks are in order in one text: the only state in
// which copy, move and delete may touch lines.
bool BlockDefined(EditorState& ed);

// Column col of the line; a column beyond the buffer reads as a blank.
uint8_t CellOf(const TextLine* line, int col);

// Joins the following line at column a (as JoinNext, in a text of the kind
// set) and, when the join is made, moves the block marks that stood on the
// joined line along with its characters. False when the lines stay apart (a
// message was shown).
bool JoinKeepingBlock(EditorState& ed, TextLine* line, int a, CharSet set);

// Puts back the text that a split at column a + 1 moved to the following
// line, in the line's own buffer: taking back what was just split off never
// needs memory, so it cannot fail when memory has run short. False when the
// following line was not such a tail after all and could not be joined.
bool UndoSplit(EditorState& ed, TextLine* line, int a, CharSet set);

// The kind of the text that holds the block.
CharSet BlockCharSet(EditorState& ed);

// Whether each of the block's pieces (its part of each line) still fits in a
// line once converted from the kind `from` to `to`; when one would not, the
// refusal (too long a line) is reported and nothing is to change.
bool BlockFitsConverted(EditorState& ed, CharSet from, CharSet to);

// Clears MarkerFlag on the line when no marker stands on it any more.
void DropMarkerFlagIfUnmarked(EditorState& ed, TextLine* line);

}  // namespace pellomar
