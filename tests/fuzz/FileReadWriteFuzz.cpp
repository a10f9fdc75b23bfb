// The file reader and writer on any file: the bytes opened into a text and
// saved again must give what the file format's rules say (CR LF or LF told
// from the first 4096 bytes, a CR LF text ending at its first 1Ah and saved
// with one and losing its trailing blanks, lines cut at 998 characters), the read must
// say whether it left part of the file out, and the saved bytes opened and
// saved once more come back unchanged (unless a cut line brought a CR LF into
// the first 4096 bytes of an LF text).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Startup.h"
#include "files/TextReader.h"
#include "files/TextWriter.h"
#include "fuzz/Check.h"
#include "fuzz/MemoryFiles.h"
#include "platform/MemoryConsole.h"
#include "support/SavedBytes.h"
#include "text/Invariants.h"

namespace {

using pellomar::fuzz::Check;

using namespace pellomar;

// Opens the file in into a new editor and saves it as out; whether the read
// took the whole file.
bool OpenAndSave(fuzz::MemoryFiles& files, const std::string& in, const std::string& out) {
  MemoryConsole console;
  EditorOptions options;
  options.heapBudget = 1 << 20;
  // An empty file has no line ends of its own: it is a CR LF text here, as
  // the rules of Saved() have it (newTextLineEnds=CRLF).
  options.port.newTextLf = false;
  EditorState ed(console, &files, options);
  Check(StartUp(ed, {}), "the editor did not start");
  const bool whole = ReadFileIntoText(ed, in, false);
  Check(!ed.input.ErrorShown, "the read failed");
  Check(ed.text.CurrentWindow->partialText == !whole, "the text's cut-read flag is wrong");
  Check(!ed.text.CurrentWindow->modified, "a text just read is modified");
  std::string broken = CheckTextStore(ed.text);
  Check(broken.empty(), "the text store is broken after the read", broken);
  WriteText(ed, out, true);
  Check(!ed.input.ErrorShown, "the save failed");
  Check(files.OpenCount() == 0, "a file was left open");
  return whole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static fuzz::MemoryFiles files;
  files.Clear();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  files.Put("in", bytes);
  const bool whole = OpenAndSave(files, "/m/in", "/m/out");
  std::string saved;
  Check(files.Get("out", saved), "nothing was saved");
  Check(saved == Saved(bytes), "the saved bytes break the format's rules", saved);
  Check(whole == !OpensCut(bytes), "the read says it took the whole file wrongly");
  std::string backup;
  Check(!files.Get("out.BAK", backup), "a backup of no file");

  // Saved bytes are a fixed point: read again, they are saved unchanged, the
  // file they replace kept as its backup.
  if (OpensAsLfText(saved) != OpensAsLfText(bytes)) return 0;
  Check(OpenAndSave(files, "/m/out", "/m/out"), "saved bytes did not read whole");
  std::string again;
  Check(files.Get("out", again) && again == saved, "saved bytes changed when saved again", again);
  Check(files.Get("out.BAK", backup) && backup == saved, "the backup is not the file replaced");
  return 0;
}
