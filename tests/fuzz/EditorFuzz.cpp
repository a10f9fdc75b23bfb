// The whole editor on the in-memory console, started on three files (a CR LF
// text, an LF text and a new one) with every command on a key: the input is
// typed as keys, with pastes and resizes among them, and the text store must
// hold every invariant after every command (every column, of the cursors,
// the block and the markers, within those a line can have). Files live in memory
// (fuzz/MemoryFiles.h).
//
// The input is PC keys (a 0 before a scan code for a key without a
// character), each run of them arriving when the editor waits for a key;
// 0 F0h L then L bytes is a paste, 0 F1h R C a resize to 6 + R % 50 rows and
// 40 + C % 160 columns, 0 F2h L then L bytes a character typed beyond ASCII
// (as the terminal gives one with no PC character). An input that begins
// with FEh runs on a UTF-8 locale, on a UTF-8 text, a PC text and a new
// (UTF-8) one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

constexpr uint8_t kPaste = 0xF0, kResize = 0xF1, kTyped = 0xF2, kUtf8Locale = 0xFE;

std::string WideRun(int count) {
  std::string run;
  for (int i = 0; i < count; ++i) run += "\xE6\x97\xA5";
  return run;
}

bool GroupStartsAt(const uint8_t* data, std::size_t size, std::size_t at) {
  return at + 1 < size && data[at] == 0 &&
         (data[at + 1] == kPaste || data[at + 1] == kResize || data[at + 1] == kTyped);
}

std::vector<uint8_t> FullKeyboardArea() {
  auto area = ImageKeyboardArea();
  std::string error;
  Check(WriteTable(FullLayout(), area, error), "the full layout does not fit", error);
  return {area.begin(), area.end()};
}

void CheckStore(EditorState& ed, const char* when) {
  const std::string broken = CheckTextStore(ed.text);
  Check(broken.empty(), when, broken);
  // Every refusal of the store reaches the user as a box.
  Check(ed.text.refusal == Refusal::None, "a refusal of the text store was not reported");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static fuzz::MemoryFiles files;
  static const std::vector<uint8_t> keyboard = FullKeyboardArea();
  files.Clear();
  files.Put("a", "first line\r\n\tsecond  line\r\n\r\nlast\r\n\x1a");
  files.Put("b", "one\ntwo three\n" + std::string(990, 'x') + "\n");
  files.Put("u",
            "Caf\xC3\xA9 cre\xCC\x80me \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n"
            "\t\xF0\x9F\x98\x80 \xCE\xB1\xCE\xB2 \xD0\xB6 \xFF x\n" +
                std::string(400, 'y') + WideRun(150) + "\n");
  files.Put("p", "\x82t\x82 \x90\xB3\xB3\xDB\r\n\xC3\r\n");
  const bool utf8 = size > 0 && data[0] == kUtf8Locale;

  MemoryConsole console(25, true, 80);
  console.SetUtf8Locale(utf8);
  for (std::size_t at = utf8 ? 1 : 0; at < size;) {
    if (GroupStartsAt(data, size, at)) {
      const uint8_t kind = data[at + 1];
      at += 2;
      if (kind != kResize) {
        std::size_t length = at < size ? data[at++] : 0;
        if (length > size - at) length = size - at;
        const std::string bytes(reinterpret_cast<const char*>(data + at), length);
        if (kind == kPaste) {
          console.FeedPasteWhenWaiting(bytes);
        } else if (!bytes.empty()) {
          console.FeedTypedWhenWaiting(bytes);
        }
        at += length;
      } else if (at + 2 <= size) {
        console.ResizeWhenWaiting(6 + data[at] % 50, 40 + data[at + 1] % 160);
        at += 2;
      }
      continue;
    }
    std::size_t end = at + 1;
    while (end < size && !GroupStartsAt(data, size, end)) ++end;
    console.FeedWhenWaiting(std::string(reinterpret_cast<const char*>(data + at), end - at));
    at = end;
  }

  EditorOptions options;
  options.heapBudget = 1 << 20;
  options.keyboardArea = keyboard;
  EditorState ed(console, &files, options);
  ed.afterCommand = [](EditorState& state) { CheckStore(state, "the text store is broken"); };
  Check(StartUp(ed, utf8 ? std::vector<std::string>{"u", "p", "c"}
                         : std::vector<std::string>{"a", "b", "c"}),
        "the editor did not start");
  // Far more steps than the keys need: an editor that never settles is a
  // fault too.
  const long limit = 100000 + 1000 * static_cast<long>(size);
  long step = 0;
  bool idle = false;  // the keys ran out while the editor waited between commands
  try {
    for (; !ed.QuitRequested && step < limit; ++step) {
      // As the program's main loop: a wait whenever a step finds nothing to
      // do (with keys at hand it ends at once).
      if (!MainLoopStep(ed)) {
        idle = true;
        console.WaitForKey();
        idle = false;
      }
    }
  } catch (const InputExhausted&) {
    // Inside a command, the keys ran out while it waited for one: the run
    // ends there, in the middle of the command.
  }
  Check(step < limit, "the editor never settled");
  if (idle && !ed.QuitRequested) CheckStore(ed, "the text store is broken when idle");
  return 0;
}
