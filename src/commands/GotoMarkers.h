// Going to a place named by a number or by a stored position: go to line and
// go to column, the ten markers, the previous position and the two ends of the
// block. Also the operations on the marker table: setting a marker, showing and
// hiding the markers.
#pragma once

#include "app/EditorState.h"
#include "text/TextTypes.h"

namespace pellomar {

// Makes the position the cursor position. When the current window's text does
// not hold its line, the first window around the ring whose text does becomes
// current. A target inside the window is reached without scrolling, one below
// scrolls the window just far enough, one above is shown on the first text
// row. Reports an unset position and one in no window's text.
void JumpToPosition(EditorState& ed, TextPosition target);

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
