/*
 * Keeps a small table of what is known about each text, and fills in missing facts by walking the
 * line links. A null end or a zero count or number means not known, so each lookup tests for that
 * first, and a walk stores what it finds. Editing code reports changes here, as line pointers for
 * the ends and as a starting number and delta for the counts, which keeps the stored facts true
 * without another walk.
 */
#include "text/TextRecords.h"

namespace pellomar {

namespace {

// Whether a window record (in the ring or in the pool) has the text id.
bool IdInUse(const TextStore& store, int textId) {
  for (const EditWindow& w : store.windowRecords) {
    if (w.textId == textId) return true;
  }
  return false;
}

template <typename Visit>
void ForEachWindowOn(TextStore& store, int textId, Visit visit) {
  // The ring is entered at FirstWindow and left on coming back to it, so the test stands after the
  // visit; tested first, it would end the loop at once.
  EditWindow* first = store.FirstWindow;
  if (first == nullptr) return;
  EditWindow* w = first;
  do {
    if (w->textId == textId) visit(w);
    w = w->next;
  } while (w != first && w != nullptr);
}

}  // namespace

TextRecord* FindTextRecord(TextStore& store, int textId) {
  for (TextRecord& record : store.textRecords) {
    if (record.textId == textId) return &record;
  }
  return nullptr;
}

TextRecord& TextRecordOf(TextStore& store, int textId) {
  if (TextRecord* known = FindTextRecord(store, textId); known != nullptr) return *known;
  TextRecord* free = nullptr;
  for (TextRecord& record : store.textRecords) {
    if (record.textId < 0) {
      free = &record;
      break;
    }
  }
  if (free == nullptr) {
    // A record of an id no window has any more: its text has gone. Seven
    // window records hold at most seven ids, so one of the eight is such.
    for (TextRecord& record : store.textRecords) {
      if (!IdInUse(store, record.textId)) {
        free = &record;
        break;
      }
    }
    if (free == nullptr) free = &store.textRecords.front();  // not reached
  }
  *free = TextRecord{};
  free->textId = textId;
  return *free;
}

void RecordNewText(TextStore& store, int textId, TextLine* line) {
  TextRecord& record = TextRecordOf(store, textId);
  record.first = line;
  record.last = line;
  record.lineCount = 1;
}

void ForgetText(TextStore& store, int textId) {
  if (TextRecord* record = FindTextRecord(store, textId); record != nullptr) *record = TextRecord{};
}

TextLine* FirstLineOfText(TextStore& store, EditWindow* w) {
  TextRecord& record = TextRecordOf(store, w->textId);
  if (record.first == nullptr) {
    TextLine* line = w->topLine;
    int32_t above = 0;
    while (line->prev() != nullptr) {
      line = line->prev();
      ++above;
    }
    // With 4 lines above the top line and the cursor on row 3, the cursor line is number 7. This
    // needs cursorRow to match the distance from topLine to curLine.
    record.first = line;
    // The top line's number is one more than the lines above it.
    if (w->lineNumber == 0) w->lineNumber = above + w->cursorRow;
  }
  return record.first;
}

TextLine* LastLineOfText(TextStore& store, EditWindow* w) {
  TextRecord& record = TextRecordOf(store, w->textId);
  if (record.last == nullptr) {
    TextLine* line = w->curLine;
    int32_t below = 0;
    while (line->next() != nullptr) {
      line = line->next();
      ++below;
    }
    record.last = line;
    if (record.lineCount == 0 && w->lineNumber != 0) record.lineCount = w->lineNumber + below;
  }
  return record.last;
}

int32_t KnownLineCount(TextStore& store, const EditWindow* w) {
  const TextRecord* record = FindTextRecord(store, w->textId);
  return record == nullptr ? 0 : record->lineCount;
}

// The text is found by the old line's address alone, so old must not be null: a null would match
// every record whose first line is not known.
void FirstLineBecomes(TextStore& store, const TextLine* old, TextLine* now) {
  for (TextRecord& record : store.textRecords) {
    if (record.textId >= 0 && record.first == old) record.first = now;
  }
}

void LastLineBecomes(TextStore& store, const TextLine* old, TextLine* now) {
  for (TextRecord& record : store.textRecords) {
    if (record.textId >= 0 && record.last == old) record.last = now;
  }
}

void LinesAdded(TextStore& store, int textId, int32_t from, int32_t n, const EditWindow* except) {
  if (n == 0) return;
  // A count of 0 stays 0, since adding n to it would pass for a known size.
  if (TextRecord* record = FindTextRecord(store, textId);
      record != nullptr && record->lineCount != 0) {
    record->lineCount += n;
  }
  ForEachWindowOn(store, textId, [&](EditWindow* w) {
    if (w == except) return;
    if (from == 0) {
      w->lineNumber = 0;
    } else if (w->lineNumber >= from) {
      w->lineNumber += n;
    }
  });
}

void ForgetLineNumbers(TextStore& store, int textId) {
  if (TextRecord* record = FindTextRecord(store, textId); record != nullptr) {
    record->lineCount = 0;
  }
  ForEachWindowOn(store, textId, [](EditWindow* w) { w->lineNumber = 0; });
}

}  // namespace pellomar
