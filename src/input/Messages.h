// The coded message texts and the error box.
#pragma once

#include <string>

#include "input/Input.h"

namespace pellomar {

// The message's text followed by one blank; " Message N" for a code that has
// no text.
std::string MessageText(int code);
// The error box: the message, "-" and " Press <Esc> to continue" on the prompt
// line, then a wait for Esc. Drops the keys typed ahead, before and after.
void ReportError(Input& in, int code);

// The message of a refusal of the text store.
int RefusalMessage(Refusal refusal);
// The error box for the store's last refusal, which is taken; false (and no
// box) when there is none.
bool ReportRefusal(Input& in, TextStore& store);

}  // namespace pellomar
