// What the benchmarks over a big text share: a deterministic generator, an
// editor with one window, the text built line by line through the line
// storage into exact-sized buffers, as a file read leaves them, and a file
// opened as the editor opens the files it is started on.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "app/Startup.h"
#include "editor/EditorState.h"
#include "platform/MemoryConsole.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/TextRecords.h"
#include "text/Windows.h"

namespace pellomar::bench {

// A small deterministic generator, so that every run works on the same text.
struct Random {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 16);
  }
};

// The words the generated lines are made of.
inline const char* const kWords[] = {"lorem", "ipsum", "dolor",  "sit",  "amet",    "consectetur",
                                     "adip",  "elit",  "sed",    "do",   "eiusmod", "tempor",
                                     "inc",   "ut",    "labore", "et",   "magna",   "aliqua",
                                     "enim",  "ad",    "minim",  "veni", "quis",    "nostrud"};

// One of the words.
inline const char* AnyWord(Random& random) {
  return kWords[random.Next() % std::size(kWords)];
}

// A line of exactly `length` characters of words, each pick(random), without
// a blank at its end.
inline std::string WordLine(Random& random, std::size_t length,
                            const char* (*pick)(Random&) = AnyWord) {
  std::string line;
  while (line.size() < length) {
    line += pick(random);
    line += ' ';
  }
  line.resize(length);
  if (!line.empty() && line.back() == ' ') line.back() = 'x';
  return line;
}

// Line i (from 0) of `lines` of the file the terminal benchmark opens, and
// the search benchmark too: 0 to maxLength characters of words, the last one
// alone holding kNeedle.
inline const char* const kLastWordLine = "the last line holds the needle";
inline const char* const kNeedle = "needle";
inline std::string NeedleFileLine(Random& random, long i, long lines, int maxLength) {
  return i + 1 < lines ? WordLine(random, random.Next() % (static_cast<unsigned>(maxLength) + 1u))
                       : std::string(kLastWordLine);
}

// Writes `lines` lines to path, line i (from 0) being makeLine(i), each
// ended by CR LF, through the stream's own buffer, so that no large block of
// memory stays with the process (its copies measure their peak memory); the
// bytes written go to bytes. False when the file could not be written.
template <typename MakeLine>
bool WriteCrLfFile(const std::string& path, long lines, MakeLine makeLine, std::size_t& bytes) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  bytes = 0;
  for (long i = 0; i < lines; ++i) {
    const std::string line = makeLine(i);
    bytes += std::fwrite(line.data(), 1, line.size(), out);
    bytes += std::fwrite("\r\n", 1, 2, out);
  }
  return std::fclose(out) == 0;
}

// Room for a text of about 100 MB.
inline EditorOptions BigTextOptions() {
  EditorOptions options;
  options.heapBudget = std::size_t{1} << 30;
  return options;
}

// Opens the start-up window over the window area, named BIG.TXT, as the only
// window.
inline EditWindow* OpenBigTextWindow(EditorState& ed) {
  EditWindow* w =
      OpenWindow(ed.text, ed.text.WindowAreaTop, ed.text.WindowAreaHeight, 1, 1, "BIG.TXT");
  w->next = w;
  w->prev = w;
  ed.text.CurrentWindow = w;
  ed.text.FirstWindow = w;
  ed.text.WindowCount = 1;
  return w;
}

// Gives the window a text of `lines` lines, line i (from 0) being
// makeLine(i), in exact-sized buffers; the window's top line and cursor line
// become the first line and its own text is freed. Adds the characters
// stored to `characters`. False when memory runs out.
template <typename MakeLine>
bool BuildBigText(EditorState& ed, EditWindow* w, int lines, MakeLine makeLine,
                  std::size_t& characters) {
  ed.text.ExactLineBuffers = true;
  TextLine* old = w->topLine;
  TextLine* last = nullptr;
  for (int i = 0; i < lines; ++i) {
    std::string text = makeLine(i);
    TextLine* line = NewLine(ed.text, static_cast<int>(text.size()));
    if (line == nullptr) return false;
    std::memcpy(line->text() + 1, text.data(), text.size());
    characters += text.size();
    if (last == nullptr) {
      w->topLine = line;
      w->curLine = line;
    } else {
      InsertLineAfter(ed.text, last, line);
    }
    last = line;
  }
  ed.text.ExactLineBuffers = false;
  FreeLine(ed.text, old);
  // Known as a file read leaves it: its ends, its size, the cursor's line.
  TextRecord& record = TextRecordOf(ed.text, w->textId);
  record.first = w->topLine;
  record.last = last;
  record.lineCount = lines;
  w->lineNumber = 1;
  return true;
}

// Opens the file as the editor does when it is started on it: the start-up,
// then the main loop until it has taken the keys the start-up typed. False
// when the file did not open into the one window.
inline bool OpenAtStartUp(EditorState& ed, const std::string& path) {
  StartUp(ed, {path});
  try {
    while (ed.input.StuffedKeyCount > 0 && !ed.QuitRequested) MainLoopStep(ed);
  } catch (const InputExhausted&) {
  }
  return ed.text.WindowCount == 1;
}

}  // namespace pellomar::bench
