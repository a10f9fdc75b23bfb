// The status check every file operation takes after calling the file
// services, and its report.
#pragma once

#include <cstdint>

#include "input/Messages.h"

namespace pellomar {

struct EditorState;

// Takes the status of the most recent file operation and resets it: the low
// byte is its result code (platform/FileServices.h), the high byte 0, or after a
// device-level failure since the last check its critical-error code (13 in
// place of 0, so that the high byte is never 0 then). 0 without file services.
uint16_t IoStatus(EditorState& ed);

// The message a status word is reported with: 0 for success, 128 for a
// device-level failure, else the result code itself.
MessageCode IoStatusMessage(uint16_t status);

// Takes the status and shows the error box for it when it is not 0; true when
// a box was shown.
bool ReportIoStatus(EditorState& ed);

}  // namespace pellomar
