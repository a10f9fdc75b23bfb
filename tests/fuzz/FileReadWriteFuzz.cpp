// The file reader and writer on any file: the bytes opened into a text and
// saved over their file must give what the file format's rules say (CR LF or
// LF told from the first 4096 bytes, a CR LF text ending at its first 1Ah and
// saved with one and losing its trailing blanks, lines cut at 998
// characters), the read must say whether it left part of the file out, and
// the file replaced must be kept whole as the backup. Saved bytes are a fixed
// point: the rules give them back unchanged and they open whole (unless a cut
// line brought a CR LF into the first 4096 bytes of an LF text), so that
// opening and saving them, which is an input like any other, must give them
// again.
//
// One editor serves every input (making one costs more than reading most
// files); between two inputs it is brought back to the state of a new one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/Startup.h"
#include "files/TextReader.h"
#include "files/TextWriter.h"
#include "fuzz/Check.h"
#include "fuzz/MemoryFiles.h"
#include "platform/MemoryConsole.h"
#include "support/SavedBytes.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Windows.h"

namespace {

using pellomar::fuzz::Check;

using namespace pellomar;

// An editor as it stands after its start, on one window of one empty line,
// and brought back there after each file.
class Editor {
 public:
  static constexpr std::size_t kHeapBudget = 1 << 20;

  explicit Editor(fuzz::MemoryFiles& files) {
    EditorOptions options;
    options.heapBudget = kHeapBudget;
    // An empty file has no line ends of its own: it is a CR LF text here, as
    // the rules of Saved() have it (newTextLineEnds=CRLF).
    options.port.newTextLf = false;
    ed_ = std::make_unique<EditorState>(console_, &files, options);
    Check(StartUp(*ed_, {}), "the editor did not start");
    freeAtStart_ = ed_->text.heap.FreeBytes();
  }

  EditorState& State() { return *ed_; }

  // The window's text goes back to one empty line and the window to what a
  // new one is; the line heap is cleared, as the read leaves holes in it
  // that a new editor's has not, and the lines of the start are taken from
  // it in the same order.
  void Reset() {
    EditorState& ed = *ed_;
    EditWindow* w = ed.text.CurrentWindow;
    FreeText(ed.text, w);
    ReleaseWindow(ed.text, w);
    ed.text.heap.Clear();
    LineStorageStartUp(ed.text);
    ed.text.NextTextId = 0;
    w = OpenWindow(ed.text, ed.text.WindowAreaTop, ed.text.WindowAreaHeight, 1, 1, "NONAME");
    Check(w != nullptr, "no window for the next file");
    w->next = w;
    w->prev = w;
    ed.text.CurrentWindow = w;
    ed.text.FirstWindow = w;
    ed.text.PreviousPosition = TextPosition{w->topLine, 1};
    ed.input.ErrorShown = false;
    ed.input.AbortArmed = false;
    Check(ed.text.heap.FreeBytes() == freeAtStart_ && ed.text.heap.LargestHole() == 0,
          "the line heap is not as it was after the start");
  }

 private:
  MemoryConsole console_;
  std::unique_ptr<EditorState> ed_;
  std::size_t freeAtStart_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static fuzz::MemoryFiles files;
  static Editor editor(files);
  files.Clear();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  files.Put("in", bytes);

  EditorState& ed = editor.State();
  const bool whole = ReadFileIntoText(ed, "/m/in", false);
  Check(!ed.input.ErrorShown, "the read failed");
  Check(ed.text.CurrentWindow->partialText == !whole, "the text's cut-read flag is wrong");
  Check(!ed.text.CurrentWindow->modified, "a text just read is modified");
  Check(whole == !OpensCut(bytes), "the read says it took the whole file wrongly");
  const std::string broken = CheckTextStore(ed.text);
  Check(broken.empty(), "the text store is broken after the read", broken);
  WriteText(ed, "/m/in", true);
  Check(!ed.input.ErrorShown, "the save failed");
  Check(files.OpenCount() == 0, "a file was left open");

  const std::string saved = Saved(bytes);
  Check(files.Holds("in", saved), "the saved bytes break the format's rules", files.Text("in"));
  Check(files.Holds("in.BAK", bytes), "the backup is not the file replaced");
  editor.Reset();

  if (OpensAsLfText(saved) != OpensAsLfText(bytes)) return 0;
  Check(!OpensCut(saved), "saved bytes would not open whole", saved);
  Check(Saved(saved) == saved, "saved bytes would change when saved again", saved);
  return 0;
}
