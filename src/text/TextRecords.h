// What the store knows of each text as a whole, and of where each window's
// cursor line stands in its text.
//
// A text's record (TextRecord) holds, where they are known, its first and
// last line and how many lines it holds; a window's lineNumber is the number
// of its cursor line, or 0 while that is not known. The operations that move
// cursors and add or remove lines keep these up to date as they go (or
// forget them where working them out would take a walk over the text), so
// that neither going to an end of a text nor showing a line number has to
// walk it. What is not known is found again by a walk when it is wanted.
#pragma once

#include <cstdint>

#include "text/TextStore.h"

namespace pellomar {

// The record of the text with this id; nullptr when none is kept.
TextRecord* FindTextRecord(TextStore& store, int textId);
// The same, made (knowing nothing yet) when there is none.
TextRecord& TextRecordOf(TextStore& store, int textId);
// The text with this id is new and holds one line.
void RecordNewText(TextStore& store, int textId, TextLine* line);
// Nothing is known of the text with this id any more (it was freed).
void ForgetText(TextStore& store, int textId);

// The first and the last line of the window's text. Each walks the text only
// when the record does not know the line yet, and remembers what the walk
// found (also the window's line number, or the text's size, when the walk
// tells them).
TextLine* FirstLineOfText(TextStore& store, EditWindow* w);
TextLine* LastLineOfText(TextStore& store, EditWindow* w);
// The number of lines of the window's text; 0 when it is not known (no walk).
int32_t KnownLineCount(TextStore& store, const EditWindow* w);

// A line takes the place of another as the first (or the last) line of the
// text that held the other one.
void FirstLineBecomes(TextStore& store, const TextLine* old, TextLine* now);
void LastLineBecomes(TextStore& store, const TextLine* old, TextLine* now);

// n lines were added to the text (n < 0: removed) so that every line that
// was numbered `from` or more now has its number plus n; `from` 0 when where
// is not known. The windows on the text, all but `except`, follow, and so
// does the text's size. No window may stand on a removed line.
void LinesAdded(TextStore& store, int textId, int32_t from, int32_t n, const EditWindow* except);
// Lines came and went in the text in ways not worked out: no window on it
// knows its line number any more, nor the record the text's size. Its ends
// stay known.
void ForgetLineNumbers(TextStore& store, int textId);

// The cursor moved delta lines down (up, when negative); a number not known
// stays so.
inline void MoveLineNumber(EditWindow* w, int32_t delta) {
  if (w->lineNumber != 0) w->lineNumber += delta;
}

}  // namespace pellomar
