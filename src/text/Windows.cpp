#include "text/Windows.h"

#include "text/Cells.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"

namespace pellomar {

namespace {

// Ids run from 0 to 32766; the one after 32766 is 0 again.
constexpr int kTextIdCycle = 32767;
constexpr int kMaxWindows = 6;

// The count stops at 8 even if the chain never leads back to FirstWindow, so a damaged ring cannot
// hang the caller.
int RingSize(const TextStore& store) {
  if (store.FirstWindow == nullptr) return 0;
  int n = 0;
  const EditWindow* w = store.FirstWindow;
  do {
    ++n;
    w = w->next;
  } while (w != store.FirstWindow && w != nullptr && n <= kMaxWindows + 1);
  return n;
}

// Whether a window other than window shows a text of that id.
bool TextIdInUse(const TextStore& store, const EditWindow* window, int id) {
  const EditWindow* w = store.FirstWindow;
  // The window being given a text may not be linked yet, so the walk starts at FirstWindow and
  // visits at most seven records.
  for (int n = 0; w != nullptr && n <= kMaxWindows; ++n) {
    if (w != window && w->textId == id) return true;
    w = w->next;
    if (w == store.FirstWindow) break;
  }
  return false;
}

// The ring holds at most seven windows, far fewer than there are ids: a free
// one is always found.
static_assert(std::tuple_size_v<decltype(TextStore::windowRecords)> <
              static_cast<std::size_t>(kTextIdCycle));

}  // namespace

bool DistanceTo(const TextLine* start, const TextLine* line, int32_t& distance) {
  // Both ways at once, a step each in turn: a line near the start is found
  // soon, however long the text is either way.
  const TextLine* down = start;
  const TextLine* up = start;
  for (int32_t steps = 0; down != nullptr || up != nullptr; ++steps) {
    if (down != nullptr) {
      if (down == line) {
        distance = steps;
        return true;
      }
      down = down->next();
    }
    if (up != nullptr) {
      if (up == line) {
        distance = -steps;
        return true;
      }
      up = up->prev();
    }
  }
  return false;
}

bool TextHolds(TextLine* start, const TextLine* line) {
  int32_t distance = 0;
  return start != nullptr && DistanceTo(start, line, distance);
}

bool NewText(TextStore& store, EditWindow* window) {
  TextLine* line = NewLine(store, 1);
  if (line == nullptr) return false;
  line->setNext(nullptr);
  line->setPrev(nullptr);
  window->topLine = line;
  window->curLine = line;
  window->cursorRow = 1;
  window->cursorCol = 1;
  window->lineNumber = 1;
  // Ids are handed out in turn, skipping those still in use, so that two
  // texts never share one however many were opened before.
  int id = store.NextTextId;
  while (TextIdInUse(store, window, id)) id = (id + 1) % kTextIdCycle;
  window->textId = id;
  store.NextTextId = (id + 1) % kTextIdCycle;
  RecordNewText(store, window->textId, line);
  return true;
}

EditWindow* OpenWindow(TextStore& store, int top, int height, int row, int col,
                       const std::string& name) {
  EditWindow* w = store.WindowPool;
  if (w == nullptr) {
    store.refusal = Refusal::NoMoreWindows;
    return nullptr;
  }
  if (!NewText(store, w)) return nullptr;
  store.WindowPool = w->next;
  w->insertMode = store.windowDefaults.insertMode;
  w->autoIndent = store.windowDefaults.autoIndent;
  w->modified = false;
  w->lineNumber = 1;
  w->charOffset = 0;
  w->firstCol = 1;
  w->lfLineEnds = false;
  w->charSet = store.NewTextCharSet;
  w->lfFinalLineEnd = true;
  w->fileIdentity = FileIdentity{};
  w->partialText = false;
  w->next = nullptr;
  w->prev = nullptr;
  w->fileName = name;
  w->topRow = top;
  w->bottomRow = top + height - 1;
  w->cursorRow = row;
  w->cursorCol = col;
  w->firstTextRow = top + 1;
  return w;
}

bool SplitWindow(TextStore& store, int n) {
  EditWindow* w = WindowAt(store, n);
  // The division rounds down, so an odd row stays with the upper window: 7 rows split into 4 and
  // 3. Six rows are the fewest that pass, giving 3 and 3; five give a half of 2 and are refused.
  int half = (w->bottomRow - w->topRow + 1) / 2;
  if (half <= 2) {
    store.refusal = Refusal::WindowTooSmall;
    return false;
  }
  // The pool holds one record more than the screen has room for.
  if (RingSize(store) >= kMaxWindows) {
    store.refusal = Refusal::NoMoreWindows;
    return false;
  }
  // With rows 2 to 23 the half is 11: the new window gets 13 to 23 and the old one ends at 12.
  // Opening comes before shrinking so that a refusal leaves window n as it was.
  EditWindow* added = OpenWindow(store, w->bottomRow - half + 1, half, 1, 1, "NONAME");
  if (added == nullptr) return false;
  w->bottomRow -= half;
  ClampCursorRow(w);
  // The old w->next must be read and its prev set before w->next is overwritten. With a single
  // window w->next is w itself, and the same four steps make a ring of two.
  added->prev = w;
  added->next = w->next;
  w->next->prev = added;
  w->next = added;
  return true;
}

void CloseWindow(TextStore& store, int n) {
  EditWindow* w = WindowAt(store, n);
  if (w == nullptr || w->next == w) return;  // the last window stays
  if (w == store.FirstWindow) {
    // The first window has none above it, so the one below takes its rows and becomes the new
    // start of the ring; otherwise the window above grows downwards.
    store.FirstWindow = w->next;
    if (store.CurrentWindow == w) store.CurrentWindow = store.FirstWindow;
    store.FirstWindow->topRow = w->topRow;
    SetFirstTextRow(store.FirstWindow);
  } else {
    if (store.CurrentWindow == w) store.CurrentWindow = w->prev;
    w->prev->bottomRow = w->bottomRow;
  }
  // TextShared walks the ring from w, so it has to run before ReleaseWindow turns w->next into a
  // pool link.
  if (!TextShared(store, w)) FreeText(store, w);
  ReleaseWindow(store, w);
}

void ReleaseWindow(TextStore& store, EditWindow* window) {
  if (window->next != nullptr) window->next->prev = window->prev;
  if (window->prev != nullptr) window->prev->next = window->next;
  window->prev = nullptr;
  window->next = store.WindowPool;
  store.WindowPool = window;
}

// Counting goes on round the ring: with three windows, 4 gives the first again. Any n below 2
// gives the first window.
EditWindow* WindowAt(TextStore& store, int n) {
  EditWindow* w = store.FirstWindow;
  for (int i = 1; i < n && w != nullptr; ++i) w = w->next;
  return w;
}

int WindowNumber(TextStore& store) {
  int n = 1;
  for (EditWindow* w = store.FirstWindow; w != nullptr && w != store.CurrentWindow; w = w->next) {
    if (++n > kMaxWindows + 1) return 1;  // not in the ring: count as the first
  }
  return n;
}

int WindowToSplit(TextStore& store) {
  EditWindow* current = store.CurrentWindow;
  // A difference of 5 means 6 rows, the least SplitWindow accepts. If no window is that tall, the
  // current one's number is returned and SplitWindow does the refusing.
  if (current->bottomRow - current->topRow >= 5) return WindowNumber(store);
  EditWindow* w = store.FirstWindow;
  int n = 1;
  do {
    if (w->bottomRow - w->topRow > 4) return n;
    w = w->next;
    ++n;
  } while (w != store.FirstWindow && n <= kMaxWindows + 1);
  return WindowNumber(store);
}

void MakeCurrent(TextStore& store, int n) {
  if (EditWindow* w = WindowAt(store, n); w != nullptr) store.CurrentWindow = w;
}

void NextWindow(TextStore& store) {
  store.CurrentWindow = store.CurrentWindow->next;
}

void PreviousWindow(TextStore& store) {
  store.CurrentWindow = store.CurrentWindow->prev;
}

bool TextShared(TextStore& store, EditWindow* window) {
  (void)store;
  // A window outside the ring, with next null, counts as not shared.
  for (EditWindow* w = window->next; w != nullptr && w != window; w = w->next) {
    if (w->textId == window->textId) return true;
  }
  return false;
}

EditWindow* FindWindowShowing(TextStore& store, TextLine* line) {
  int32_t distance = 0;
  return FindWindowShowing(store, line, distance);
}

EditWindow* FindWindowShowing(TextStore& store, TextLine* line, int32_t& distance) {
  EditWindow* start = store.CurrentWindow;
  if (start == nullptr || line == nullptr) return nullptr;
  EditWindow* w = start;
  do {
    if (w->topLine != nullptr && DistanceTo(w->topLine, line, distance)) return w;
    w = w->next;
  } while (w != start && w != nullptr);
  return nullptr;
}

void RenameText(TextStore& store, const std::string& name) {
  EditWindow* start = store.CurrentWindow;
  EditWindow* w = start;
  do {
    if (w->textId == start->textId) w->fileName = name;
    w = w->next;
  } while (w != start && w != nullptr);
}

int AreaHeightNeeded(const TextStore& store) {
  return RingSize(store) * MinimumWindowHeight;
}

bool FitWindowsToArea(TextStore& store, int height) {
  const int count = RingSize(store);
  if (count == 0 || count * MinimumWindowHeight > height) return false;
  std::vector<EditWindow*> windows;
  std::vector<int> heights;
  EditWindow* w = store.FirstWindow;
  for (int i = 0; i < count; ++i, w = w->next) {
    windows.push_back(w);
    heights.push_back(w->bottomRow - w->topRow + 1);
  }
  // At least 1, because the shares are divided by it.
  const int64_t old = std::max(store.WindowAreaHeight, 1);
  // Each window's share of the new height, whole rows first; the rows left
  // over go to the largest remainders, the upper window first among equals.
  std::vector<int> shares(heights.size());
  std::vector<int64_t> remainders(heights.size());
  int given = 0;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    // Two windows of 11 rows in an area of 22, refitted to 15: 165 / 22 gives 7 each with
    // remainder 11, and the one row left over goes to the upper window, making 8 and 7.
    const int64_t scaled = static_cast<int64_t>(heights[i]) * height;
    shares[i] = static_cast<int>(scaled / old);
    remainders[i] = scaled % old;
    given += shares[i];
  }
  for (; given < height; ++given) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < shares.size(); ++i) {
      if (remainders[i] > remainders[best]) best = i;
    }
    ++shares[best];
    // Below any real remainder, so a window gets a second extra row only after the others have had
    // one.
    remainders[best] = -1;
  }
  for (; given > height; --given) {  // only when the old heights did not fill the old area
    std::size_t largest = 0;
    for (std::size_t i = 1; i < shares.size(); ++i) {
      if (shares[i] > shares[largest]) largest = i;
    }
    --shares[largest];
  }
  // A window below its minimum takes rows from the largest, the lower one
  // first among equals.
  for (std::size_t i = 0; i < shares.size(); ++i) {
    // The shares now add up to height, which covers every minimum, so while one is too small the
    // largest is above the minimum and can spare a row. Shares of 8, 2 and 1 become 5, 3 and 3.
    while (shares[i] < MinimumWindowHeight) {
      std::size_t largest = shares.size() - 1;
      for (std::size_t j = shares.size() - 1; j-- > 0;) {
        if (shares[j] > shares[largest]) largest = j;
      }
      --shares[largest];
      ++shares[i];
    }
  }
  int top = store.WindowAreaTop;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    EditWindow* window = windows[i];
    window->topRow = top;
    window->bottomRow = top + shares[i] - 1;
    SetFirstTextRow(window);
    ClampCursorRow(window);
    top += shares[i];
  }
  store.WindowAreaHeight = height;
  return true;
}

void SetFirstTextRow(EditWindow* window) {
  window->firstTextRow = window->topRow + 1;
}

void FitCursorRows(TextStore& store) {
  EditWindow* first = store.FirstWindow;
  if (first == nullptr) return;
  EditWindow* w = first;
  do {
    int rows = std::max(1, w->bottomRow - w->firstTextRow + 1);
    w->cursorRow = 1;
    TextLine* p = w->topLine;
    while (p != nullptr && p != w->curLine) {
      // Once the cursor row reaches the last text row, topLine advances along with p instead. With
      // 3 rows and curLine 4 lines below the top, the row stops at 3 and the view moves down 2
      // lines.
      if (w->cursorRow == rows) {
        w->topLine = w->topLine->next();
      } else {
        ++w->cursorRow;
      }
      p = p->next();
    }
    if (p == nullptr) {
      // The cursor line was not below the view's top: show it at the top.
      w->topLine = w->curLine;
      w->cursorRow = 1;
    }
    w = w->next;
  } while (w != first && w != nullptr);
}

void ClampCursorRow(EditWindow* window) {
  // Both move by one each time, so curLine keeps its place in the text while its row on the screen
  // falls.
  while (window->cursorRow > window->TextRows() && window->topLine->next() != nullptr) {
    window->topLine = window->topLine->next();
    --window->cursorRow;
  }
}

void ClampCursorColumn(TextStore& store) {
  EditWindow* w = store.CurrentWindow;
  // A line read with an exact buffer may have no cell at all.
  int limit = std::max(1, ColumnOfByte(w, w->curLine, w->curLine->capacity));
  if (w->cursorCol > limit) w->cursorCol = limit;
}

void SetCursorColumn(TextStore& store, int col) {
  // Only the lower bound is applied; the column may lie beyond the end of the line.
  store.CurrentWindow->cursorCol = std::max(1, col);
}

void GoToLine(TextStore& store, int32_t n) {
  EditWindow* w = store.CurrentWindow;
  const TextRecord& record = TextRecordOf(store, w->textId);
  int32_t target = std::max(n, int32_t{1});
  if (record.lineCount != 0) target = std::min(target, record.lineCount);
  // From whichever known line is nearest: the first, the cursor's or the last.
  TextLine* p = nullptr;
  int32_t i = 0;
  auto consider = [&](TextLine* line, int32_t number) {
    if (line != nullptr && number != 0 &&
        (p == nullptr || std::abs(target - number) < std::abs(target - i))) {
      p = line;
      i = number;
    }
  };
  consider(record.first, 1);
  consider(w->curLine, w->lineNumber);
  consider(record.last, record.lineCount);
  if (p == nullptr) {
    p = FirstLineOfText(store, w);
    i = 1;
  }
  for (; i > target; --i) p = p->prev();
  for (; i < target && p->next() != nullptr; ++i) p = p->next();
  w->topLine = p;
  w->curLine = p;
  w->cursorRow = 1;
  w->lineNumber = i;
}

void ResetPosition(EditWindow* window) {
  window->curLine = window->topLine;
  window->lineNumber = 1;
  window->cursorRow = 1;
  window->cursorCol = 1;
  window->firstCol = 1;
}

int StepCursorUp(EditWindow* w) {
  if (w->curLine->prev() == nullptr) return 0;
  MoveLineNumber(w, -1);
  w->curLine = w->curLine->prev();
  if (w->cursorRow <= 1) {
    w->topLine = w->topLine->prev();
    return 1;
  }
  --w->cursorRow;
  return 0;
}

int StepCursorDown(EditWindow* w) {
  if (w->curLine->next() == nullptr) return 0;
  MoveLineNumber(w, 1);
  w->curLine = w->curLine->next();
  if (w->cursorRow >= w->TextRows()) {
    w->topLine = w->topLine->next();
    return -1;
  }
  ++w->cursorRow;
  return 0;
}

void PlaceCursorBelow(EditWindow* w, TextLine* line, int32_t below) {
  const int rows = w->TextRows();
  if (below >= 0 && below <= rows - w->cursorRow) {
    w->cursorRow += static_cast<int>(below);
  } else if (below >= 0 && below < rows) {
    // The window scrolls by a few lines: its top line steps down.
    for (int32_t n = w->cursorRow + below - rows; n > 0; --n) w->topLine = w->topLine->next();
    w->cursorRow = rows;
  } else {
    TextLine* top = line;
    for (int row = rows; row > 1; --row) top = top->prev();
    w->topLine = top;
    w->cursorRow = rows;
  }
  w->curLine = line;
}

bool JumpToPosition(TextStore& store, TextPosition target) {
  if (target.line == nullptr) {
    store.refusal = Refusal::PositionNotSet;
    return false;
  }
  int32_t below = 0;  // lines from the window's top line to the target
  EditWindow* holder = FindWindowShowing(store, target.line, below);
  if (holder == nullptr) {
    store.refusal = Refusal::PositionNotShown;
    return false;
  }
  store.CurrentWindow = holder;
  EditWindow* w = holder;
  // Where stepping the cursor up to the target, or else up to the top line
  // and down to the target, would leave it: a target inside the window is
  // reached without scrolling, one below scrolls it just far enough, one
  // above is shown on the first text row.
  const int32_t topNumber = w->lineNumber == 0 ? 0 : w->lineNumber - (w->cursorRow - 1);
  if (below < 0) {
    w->topLine = target.line;
    w->curLine = target.line;
    w->cursorRow = 1;
  } else {
    w->curLine = w->topLine;
    w->cursorRow = 1;
    PlaceCursorBelow(w, target.line, below);
  }
  w->lineNumber = topNumber == 0 ? 0 : topNumber + below;
  w->cursorCol = CursorColumnOfByte(w, target.line, target.col);
  return true;
}

}  // namespace pellomar
