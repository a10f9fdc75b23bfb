// The undo stack: deleted lines kept, newest first, for undelete.
#pragma once

#include "text/TextStore.h"

namespace pellomar {

// Puts a line that has already left its text on the stack. The oldest lines
// beyond the limit are freed first; every marker on the line is cleared; with
// a limit of 0 the line is freed at once and the stack is left alone.
void PushDeletedLine(TextStore& store, TextLine* line);

// The most recently deleted line with its flags cleared, for the caller to
// link back into a text; nullptr when the stack is empty or the limit is 0.
TextLine* PopDeletedLine(TextStore& store);

// The same as pushing each of the count lines from last back (in text order),
// but with copies: the lines themselves stay with the change history. Only
// as many as the stack keeps are copied; a copy that finds no room is left
// out.
void PushDeletedCopies(TextStore& store, TextLine* last, int count);
// Before lines the change history would keep leave their text: when the
// heap has no room for the copies the stack takes, the change is given up
// (it cannot be undone) and the lines go to the stack themselves.
void RoomForCopies(TextStore& store, TextLine* last, int count);

}  // namespace pellomar
