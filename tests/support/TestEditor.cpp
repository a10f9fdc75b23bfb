/*
 * Runs a complete editor against an in-memory console and turns broken text-store invariants and
 * stuck commands into test failures. Type, TypeBytes, SetText, Settle and Start end in
 * RunUntilIdle, which steps the main loop until the keys are used up and then calls CheckStore.
 * After a command the afterCommand hook records the first violation; CheckStore reports and clears
 * it. Start must succeed before a run does anything, and once the editor is left waiting inside a
 * command further runs are refused. The console side supplies late or automatic answers and keeps
 * copies of the prompt row.
 */
#include "support/TestEditor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "app/Startup.h"
#include "platform/FileServices.h"
#include "support/KeyNotation.h"
#include "support/TextNotation.h"
#include "text/Invariants.h"

namespace pellomar {

namespace {

constexpr std::size_t TestHeapBudget = 8u << 20;

EditorOptions ForTest(const TestEditorSetup& setup) {
  EditorOptions options = setup.options;
  if (options.heapBudget == 0) options.heapBudget = TestHeapBudget;
  if (!setup.portNewTextEnds) options.port.newTextLf = false;
  return options;
}

// The editor keeps the returned raw pointer, so own must already be constructed when the
// initializer list calls this and must outlive the editor; ownFiles_ being declared ahead of ed
// gives both.
FileServices* FilesFor(const TestEditorSetup& setup, std::shared_ptr<FileServices>& own) {
  if (setup.files != nullptr) return setup.files;
  own = std::make_shared<PosixFileServices>();
  return own.get();
}

}  // namespace

void TestConsole::FeedWhen(std::function<bool()> condition, const std::string& bytes) {
  arrivesWhen_ = std::move(condition);
  arriving_ = bytes;
}

bool TestConsole::KeyPressed() {
  if (arrivesWhen_ && arrivesWhen_()) {
    // Cleared before feeding so the keys arrive once; later looks at the keyboard skip the
    // condition until FeedWhen sets a new one.
    arrivesWhen_ = nullptr;
    Feed(arriving_);
  }
  KeepPromptRow();
  return MemoryConsole::KeyPressed();
}

void TestConsole::WaitForKey() {
  if (screen_ != nullptr) {
    const auto columns = static_cast<std::size_t>(ShownFrame().columns);
    std::string row;
    // Row 2 of the shown frame: with 80 columns these are cells 80 to 159. The second bound ends
    // the copy early when fewer cells have been shown.
    for (std::size_t c = columns; c < 2 * columns && c < ShownCells().size(); ++c)
      row.push_back(static_cast<char>(ShownCells()[c].ch));
    promptsAtWaits_.push_back(row);
  }
  // Scripted keys come first: an answer is fed only when no key is pending and none is held back
  // for a wait. A negative answersLeft_ never reaches 0 and so sets no limit; with atMost 2, two
  // waits are answered and the third goes to the base class without keys.
  if (PendingKeys() == 0 && !KeysForAWait() && !otherwise_.empty() && answersLeft_ != 0) {
    Feed(otherwise_);
    ++answered_;
    if (answersLeft_ > 0) --answersLeft_;
  }
  MemoryConsole::WaitForKey();
}

void TestConsole::Present(const Frame& frame) {
  MemoryConsole::Present(frame);
  KeepPromptRow();
}

void TestConsole::KeepPromptRow() {
  if (screen_ == nullptr) return;
  const auto columns = static_cast<std::size_t>(screen_->ScreenColumns);
  const auto first = static_cast<std::size_t>(screen_->PromptRow - 1) * columns;
  const std::size_t end = std::min(first + columns, screen_->cells.size());
  if (!promptsShown_.empty()) {
    // Mostly the row is as kept last: compared where it stands, not copied.
    const std::string& last = promptsShown_.back();
    std::size_t c = first;
    while (c < end && c - first < last.size() &&
           static_cast<char>(screen_->cells[c].ch) == last[c - first]) {
      ++c;
    }
    if (c == end && last.size() == end - first) return;
  }
  std::string row;
  for (std::size_t c = first; c < end; ++c) row.push_back(static_cast<char>(screen_->cells[c].ch));
  promptsShown_.push_back(row);
}

void TestEditor::Otherwise(const std::string& notation) {
  console.Otherwise(KeyBytes(notation));
}

TestEditor::TestEditor(const TestEditorSetup& setup)
    : console(setup.rows, setup.colour, setup.columns),
      ed(console, FilesFor(setup, ownFiles_), ForTest(setup)) {
  if (!setup.workDir.empty()) {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) != nullptr) oldDir_ = here;
    if (chdir(setup.workDir.c_str()) != 0) {
      ADD_FAILURE() << "cannot enter the working directory " << setup.workDir << ": "
                    << std::strerror(errno);
    }
  }
  ed.afterCommand = [this](EditorState& state) {
    ++commands_;
    // While a violation is held, later commands are counted but not checked, so the reported
    // number names the command that first broke the store.
    if (!violation_.empty()) return;
    std::string broken = CheckTextStore(state.text);
    // Every refusal of the store reaches the user as a box.
    if (state.text.refusal != Refusal::None)
      broken += "a refusal of the text store was not reported\n";
    if (!broken.empty()) violation_ = broken + " (after command " + std::to_string(commands_) + ")";
  };
  console.SetUtf8Locale(setup.utf8Locale);
  if (setup.recordPrompts) console.RecordPrompts(ed.screen.video);
  // The answers and the prompt recording are set up before Start, so they also apply to waits and
  // prompts during start-up.
  Otherwise(setup.otherwise);
  if (!setup.startLater) Start(setup.args);
}

void TestEditor::Start(const std::vector<std::string>& args, const std::string& keys) {
  if (startTried_) {
    ADD_FAILURE() << "the editor was started twice";
    return;
  }
  // Set before StartUp runs, so a failed start still counts as tried: later runs return quietly
  // instead of also reporting that the editor was never started.
  startTried_ = true;
  Feed(keys);
  started_ = StartUp(ed, args);
  if (!started_) {
    ADD_FAILURE() << "the editor did not start";
    return;
  }
  RunUntilIdle("start-up");
}

TestEditor::~TestEditor() {
  ed.afterCommand = nullptr;
  // A command the test dispatched itself broke the store after the last run.
  if (!violation_.empty()) ADD_FAILURE() << "the text store was broken: " << violation_;
  if (!oldDir_.empty() && chdir(oldDir_.c_str()) != 0) {
    ADD_FAILURE() << "cannot return to " << oldDir_;
  }
}

void TestEditor::Type(const std::string& notation) {
  Feed(notation);
  RunUntilIdle("the keys \"" + notation + "\"");
}

void TestEditor::Feed(const std::string& notation) {
  // "<Wait>" parts the keys into groups: each group after the first is typed
  // once the editor has taken the keys before it and waits for more.
  std::vector<std::string> groups{""};
  for (std::size_t at = 0; at < notation.size();) {
    if (notation.compare(at, 6, "<Wait>") == 0) {
      groups.emplace_back();
      at += 6;
    } else {
      groups.back() += notation[at++];
    }
  }
  console.Feed(KeyBytes(groups[0]));
  for (std::size_t i = 1; i < groups.size(); ++i) console.FeedWhenWaiting(KeyBytes(groups[i]));
}

void TestEditor::TypeBytes(const std::string& bytes) {
  console.Feed(bytes);
  RunUntilIdle("the keys \"" + KeyNotation(bytes) + "\"");
}

void TestEditor::Settle() {
  RunUntilIdle("settling");
}

void TestEditor::RunUntilIdle(const std::string& what) {
  if (waiting_) {
    ADD_FAILURE() << "the editor was left waiting for a key inside a command; type the keys "
                     "that answer it in the same Type() as the command (before "
                  << what << ")";
    return;
  }
  if (!startTried_) ADD_FAILURE() << "the editor was never started (before " << what << ")";
  if (!started_) return;
  // Far more steps than any case needs: a loop that never settles is a fault.
  const long limit = 200000 + 2000 * static_cast<long>(console.PendingKeys());
  for (long step = 0; !ed.QuitRequested; ++step) {
    bool busy = false;
    try {
      busy = MainLoopStep(ed);
    } catch (const InputExhausted&) {
      // A command asked for a key and none was left, so it was abandoned halfway and the store may
      // be in mid-change. CheckStore skips its own check while this flag is set, and nothing here
      // resets it.
      waiting_ = true;
      break;
    }
    // A step without work is not enough to be idle: keys may still sit in the console or in the
    // editor's own typeahead buffer.
    if (!busy && console.PendingKeys() == 0 && ed.input.typeahead.Empty()) {
      if (!console.KeysForAWait()) break;
      console.WaitForKey();  // idle: the next group is typed now
    }
    if (step > limit) {
      ADD_FAILURE() << "the editor never became idle after " << what;
      break;
    }
  }
  CheckStore(what);
}

void TestEditor::CheckStore(const std::string& when) {
  // The hook sees only commands, so changes made in other ways, for example by SetText, are
  // checked here once the editor is at rest.
  if (violation_.empty() && !waiting_ && !ed.QuitRequested) {
    std::string broken = CheckTextStore(ed.text);
    if (!broken.empty()) violation_ = broken + " (with the editor idle)";
  }
  if (!violation_.empty()) {
    ADD_FAILURE() << "the text store is broken after " << when << ": " << violation_;
    // Cleared so that a break is reported by one run and not again by the destructor.
    violation_.clear();
  }
}

EditWindow* TestEditor::Window(int window) const {
  if (window == 0) return ed.text.CurrentWindow;
  EditWindow* w = ed.text.FirstWindow;
  // The windows form a ring, so coming back to the first means the number is too high: with two
  // windows, asking for 3 moves to the second, then to the first, and returns null.
  for (int n = 1; w != nullptr && n < window; ++n) {
    w = w->next;
    if (w == ed.text.FirstWindow) return nullptr;
  }
  return w;
}

std::string TestEditor::Text(int window) const {
  EditWindow* w = Window(window);
  if (w == nullptr) throw NotationError("there is no window " + std::to_string(window));
  return FormatText(TakeText(ed, w));
}

void TestEditor::SetText(const std::string& notation, int cursorRow) {
  if (waiting_) {
    ADD_FAILURE() << "SetText while the editor waits for a key inside a command";
    return;
  }
  PutText(ed, ed.text.CurrentWindow, ParseText(notation), cursorRow);
  RunUntilIdle("setting the text \"" + notation + "\"");
}

std::string TestEditor::Row(int row) const {
  const VideoState& v = ed.screen.video;
  if (row < 1 || row > v.ScreenRows) {
    ADD_FAILURE() << "there is no screen row " << row;
    return "";
  }
  std::string text;
  for (int c = 0; c < v.ScreenColumns; ++c) {
    text.push_back(
        static_cast<char>(v.cells[static_cast<std::size_t>((row - 1) * v.ScreenColumns + c)].ch));
  }
  return text;
}

uint8_t TestEditor::Attr(int row, int col) const {
  const VideoState& v = ed.screen.video;
  if (row < 1 || row > v.ScreenRows || col < 1 || col > v.ScreenColumns) {
    ADD_FAILURE() << "there is no screen cell " << row << "," << col;
    return 0;
  }
  return v.cells[static_cast<std::size_t>((row - 1) * v.ScreenColumns + col - 1)].attr;
}

std::string TestEditor::PromptRow() const {
  return Row(ed.screen.video.PromptRow);
}

bool TestEditor::Showed(const std::string& text) const {
  for (const std::string& row : console.PromptsShown()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

std::string TestEditor::Status(int window) const {
  EditWindow* w = Window(window);
  if (w == nullptr) {
    ADD_FAILURE() << "there is no window " << window;
    return "";
  }
  return Row(w->bottomRow + 1);
}

}  // namespace pellomar
