// The whole editor on the in-memory console, started on three files (a CR LF
// text, an LF text and a new one) with every command on a key: the input is
// typed as keys, with pastes and resizes among them, and the text store must
// hold every invariant after every command, every cursor within the columns
// a line can have. Files live in memory (fuzz/MemoryFiles.h).
//
// The input is PC keys (a 0 before a scan code for a key without a
// character), each run of them arriving when the editor waits for a key;
// 0 F0h L then L bytes is a paste, 0 F1h R C a resize to 6 + R % 50 rows and
// 40 + C % 160 columns.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Startup.h"
#include "fuzz/Check.h"
#include "fuzz/MemoryFiles.h"
#include "installer/KeyTableEdit.h"
#include "installer/Layouts.h"
#include "platform/MemoryConsole.h"
#include "text/Invariants.h"

namespace {

using pellomar::fuzz::Check;

using namespace pellomar;

constexpr uint8_t kPaste = 0xF0, kResize = 0xF1;

std::vector<uint8_t> FullKeyboardArea() {
  auto area = ImageKeyboardArea();
  std::string error;
  Check(WriteTable(FullLayout(), area, error), "the full layout does not fit", error);
  return {area.begin(), area.end()};
}

void CheckStore(EditorState& ed, const char* when) {
  std::string broken = CheckTextStore(ed.text);
  EditWindow* w = ed.text.FirstWindow;
  for (int n = 0; w != nullptr && n < ed.text.WindowCount; ++n, w = w->next) {
    if (w->cursorCol < 1 || w->cursorCol > MaxLineCells || w->firstCol < 1 ||
        w->firstCol > w->cursorCol) {
      broken += "window " + std::to_string(n + 1) + ": cursor column " +
                std::to_string(w->cursorCol) + ", first column " + std::to_string(w->firstCol) +
                "\n";
    }
  }
  Check(broken.empty(), when, broken);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static fuzz::MemoryFiles files;
  static const std::vector<uint8_t> keyboard = FullKeyboardArea();
  files.Clear();
  files.Put("a", "first line\r\n\tsecond  line\r\n\r\nlast\r\n\x1a");
  files.Put("b", "one\ntwo three\n" + std::string(990, 'x') + "\n");

  MemoryConsole console(25, true, 80);
  for (std::size_t at = 0; at < size;) {
    if (at + 1 < size && data[at] == 0 && (data[at + 1] == kPaste || data[at + 1] == kResize)) {
      const bool paste = data[at + 1] == kPaste;
      at += 2;
      if (paste) {
        std::size_t length = at < size ? data[at++] : 0;
        if (length > size - at) length = size - at;
        console.FeedPasteWhenWaiting(std::string(reinterpret_cast<const char*>(data + at), length));
        at += length;
      } else if (at + 2 <= size) {
        console.ResizeWhenWaiting(6 + data[at] % 50, 40 + data[at + 1] % 160);
        at += 2;
      }
      continue;
    }
    std::size_t end = at + 1;
    while (end < size && !(end + 1 < size && data[end] == 0 &&
                           (data[end + 1] == kPaste || data[end + 1] == kResize))) {
      ++end;
    }
    console.FeedWhenWaiting(std::string(reinterpret_cast<const char*>(data + at), end - at));
    at = end;
  }

  EditorOptions options;
  options.heapBudget = 1 << 20;
  options.keyboardArea = keyboard;
  EditorState ed(console, &files, options);
  ed.afterCommand = [](EditorState& state) { CheckStore(state, "the text store is broken"); };
  Check(StartUp(ed, {"a", "b", "c"}), "the editor did not start");
  // Far more steps than the keys need: an editor that never settles is a
  // fault too.
  const long limit = 100000 + 1000 * static_cast<long>(size);
  long step = 0;
  // The input may end inside a command (a key list or a prompt waiting for
  // its key): the store is not between commands then.
  bool inCommand = false;
  try {
    for (; !ed.QuitRequested && step < limit; ++step) {
      inCommand = true;
      const bool busy = MainLoopStep(ed);
      inCommand = false;
      if (!busy && console.PendingKeys() == 0 && console.PendingPastes() == 0 &&
          ed.input.typeahead.Empty()) {
        console.WaitForKey();
      }
    }
  } catch (const InputExhausted&) {
  }
  Check(step < limit, "the editor never settled");
  if (!ed.QuitRequested && !inCommand) CheckStore(ed, "the text store is broken when idle");
  return 0;
}
