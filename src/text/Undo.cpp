#include "text/Undo.h"

#include "text/History.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

// Frees the oldest lines until one more fits under the limit.
void Trim(TextStore& store) {
  UndoStack& stack = store.undo;
  if (stack.limit == 0) return;
  while (stack.count >= stack.limit) {
    TextLine* oldest = stack.tail;
    if (oldest == nullptr) {  // the count ran ahead of the chain
      stack.count = 0;
      stack.head = nullptr;
      break;
    }
    --stack.count;
    stack.tail = oldest->prev();
    FreeLine(store, oldest);
    if (stack.tail == nullptr) {
      stack.count = 0;
      stack.head = nullptr;
    } else {
      stack.tail->setNext(nullptr);
    }
  }
}

}  // namespace

void PushDeletedLine(TextStore& store, TextLine* line) {
  Trim(store);
  // A marker must never outlive its line's place in a text. The flag is only
  // a hint (it is off while markers are hidden), so every marker is looked at.
  for (TextPosition& marker : store.MarkerTable) {
    if (marker.line == line) marker.line = nullptr;
  }
  UndoStack& stack = store.undo;
  if (stack.limit == 0) {
    FreeLine(store, line);
    return;
  }
  line->setPrev(nullptr);
  if (stack.head == nullptr) {
    line->setNext(nullptr);
    stack.head = line;
    stack.tail = line;
    stack.count = 1;
    return;
  }
  line->setNext(stack.head);
  stack.head->setPrev(line);
  stack.head = line;
  ++stack.count;
}

void PushDeletedCopies(TextStore& store, TextLine* last, int count) {
  const int limit = store.undo.limit;
  if (limit == 0 || count <= 0) return;
  const int copies = count < limit ? count : limit;
  TextLine* first = last;
  for (int i = 1; i < copies && first->prev() != nullptr; ++i) first = first->prev();
  for (TextLine* p = first;; p = p->next()) {
    const int len = LineLength(p);
    TextLine* copy = NewLineHolding(store, len, p->text() + 1, len);
    if (copy != nullptr) {
      copy->SetReadLength(p->ReadLength());
      PushDeletedLine(store, copy);
    } else {
      TakeRefusal(store);  // the stack goes without it; the history has the line
    }
    if (p == last) break;
  }
}

void RoomForCopies(TextStore& store, TextLine* last, int count) {
  const int limit = store.undo.limit;
  if (!store.recordingChanges || limit == 0 || count <= 0) return;
  std::size_t bytes = 0;
  TextLine* p = last;
  for (int i = 0; i < count && i < limit && p != nullptr; ++i, p = p->prev()) {
    bytes +=
        sizeof(TextLine) + HeapBlockFor(static_cast<std::size_t>(BufferSize(store, LineLength(p))));
  }
  if (!MemoryCheck(store, bytes, static_cast<std::size_t>(store.MemoryReserve))) {
    GiveUpChange(store);
  }
}

TextLine* PopDeletedLine(TextStore& store) {
  UndoStack& stack = store.undo;
  if (stack.count == 0 || stack.limit == 0 || stack.head == nullptr) return nullptr;
  --stack.count;
  TextLine* line = stack.head;
  stack.head = line->next();
  if (stack.head == nullptr) {
    stack.tail = nullptr;
    stack.count = 0;
  } else {
    stack.head->setPrev(nullptr);
  }
  // The line comes back as it was deleted, but for its display bits.
  line->ClearFlags(MarkerFlag | BlockFlag);
  line->setNext(nullptr);
  line->setPrev(nullptr);
  return line;
}

}  // namespace pellomar
