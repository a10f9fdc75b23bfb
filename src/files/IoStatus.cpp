/*
 * Folds the result and critical-error fields of the file services into one status word and clears
 * them, so that a check sees only what happened since the last one. ReportIoStatus takes the word
 * just once, since taking it resets it.
 */
#include "files/IoStatus.h"

#include "editor/EditorState.h"
#include "input/Messages.h"
#include "platform/FileServices.h"

namespace pellomar {

namespace {
constexpr uint8_t CriticalShownAsZero = 13;
}  // namespace

uint16_t IoStatus(EditorState& ed) {
  if (ed.files == nullptr) return 0;
  FileServices& files = *ed.files;
  uint16_t status = files.lastResult;
  files.lastResult = IoOk;
  if (files.criticalErrorSeen) {
    uint8_t code = files.criticalErrorCode == 0 ? CriticalShownAsZero : files.criticalErrorCode;
    // Critical code 2 with result code 5 gives 0205h.
    status = static_cast<uint16_t>(status | (code << 8));
    files.criticalErrorSeen = false;
    files.criticalErrorCode = 0;
  }
  return status;
}

MessageCode IoStatusMessage(uint16_t status) {
  if ((status >> 8) != 0) return MessageCode::DeviceNotReady;
  // The result code of a file operation is the code of its message.
  return static_cast<MessageCode>(status);
}

bool ReportIoStatus(EditorState& ed) {
  uint16_t status = IoStatus(ed);
  MessageCode message = IoStatusMessage(status);
  if (message != MessageCode::None) ReportError(ed.input, message);
  return status != 0;
}

}  // namespace pellomar
