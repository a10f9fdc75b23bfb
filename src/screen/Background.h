// Background redisplay: the work done between keystrokes. Commands change the
// text store and set flags; here the windows' horizontal scroll, the cursor,
// the screen, the block highlighting, the modified marks of shared texts and
// the line numbers are brought up to date, cheapest and most visible first,
// giving way as soon as a key is waiting. Nothing is kept between steps: work
// left undone is simply done again by the next one.
#pragma once

#include "screen/Screen.h"

namespace pellomar {

// One pass of idle work. True when it ran to its end and left nothing to do
// (no redraw or cursor placement pending), so the caller may block for input;
// false when it stopped for a key or a later pass has more to show.
bool BackgroundStep(Screen& screen);

// firstCol moves so that the cursor column falls on one of the screen's
// columns; a change asks for a redraw and a new cursor place.
void FitColumns(Screen& screen, EditWindow* w);
// BlockFlag on every line of a displayable block (lines only gain the bit
// here); a line that gained it asks for a redraw.
void UpdateBlockFlags(Screen& screen);
// A modified current window marks every window on its text modified.
void SpreadModified(Screen& screen);
// lineNumber and charOffset of the window recomputed by walking its text from
// the cursor line to the top; nothing is stored when a key stops the walk.
// The background step counts only a window whose line number is not known
// (0): the commands keep the others up to date as the cursor moves and lines
// come and go.
void CountLines(Screen& screen, EditWindow* w);

}  // namespace pellomar
