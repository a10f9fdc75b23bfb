// Going to a place named by a number or by a stored position: go to line and
// go to column, the ten markers, the previous position and the two ends of the
// block. Also the operations on the marker table: setting a marker, showing and
// hiding the markers.
#pragma once

#include "editor/EditorState.h"
#include "text/TextTypes.h"

namespace pellomar {

void GoToLineCommand(EditorState& ed);    // 18
void GoToColumnCommand(EditorState& ed);  // 19
void ReturnToPrevious(EditorState& ed);   // 21
void JumpToBlockBegin(EditorState& ed);   // 54
void JumpToBlockEnd(EditorState& ed);     // 55
void ToggleMarkers(EditorState& ed);      // 61

// Sets marker n (0 to 9) at the cursor, or clears it when it stands there
// already; the markers become visible.
void SetMarker(EditorState& ed, int n);     // 62 to 71
void JumpToMarker(EditorState& ed, int n);  // 72 to 81

}  // namespace pellomar
