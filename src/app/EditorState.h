// The editor's whole run-time state, in one context object.
//
// Every operation of the editor is a plain function of an EditorState&; a test
// makes a fresh editor by constructing one on an in-memory console. The fields
// keep the names of the design's global variables.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/InstallAreas.h"
#include "platform/Console.h"
#include "text/LineHeap.h"
#include "text/TextTypes.h"

namespace pellomar {

class FileServices;

// The ring buffer between the keyboard and every consumer of keys.
struct TypeaheadBuffer {
  std::array<uint8_t, 256> slots{};
  int writeIndex = 0;  // slot that receives the next key from the keyboard
  int readIndex = 0;   // slot of the next key to be read
  bool Empty() const { return writeIndex == readIndex; }
  bool Full() const { return (writeIndex + 1) % 256 == readIndex; }
  int Count() const { return (writeIndex - readIndex + 256) % 256; }
};

// The deleted lines kept for undelete, newest first.
struct UndoStack {
  int count = 0;
  int limit = 20;
  TextLine* head = nullptr;  // most recently deleted line
  TextLine* tail = nullptr;  // oldest line kept
};

// The video memory and the state of the (modelled) display adapter.
struct VideoState {
  int ScreenColumns = 80;
  int ScreenRows = 25;
  int PromptRow = 2;
  int WindowAreaTop = 2;
  int WindowAreaHeight = 21;  // ScreenRows - 4
  bool ColourDisplay = true;
  bool RetraceWait = false;  // kept, but there is no retrace to wait for
  uint16_t NormalCursorShape = 0x0607;
  uint16_t InsertCursorShape = 0x0307;
  std::array<uint8_t, 16> Attributes{};
  uint8_t ControlCharAttr = 0x07;
  std::array<uint8_t, 80> RowChars{};
  std::array<uint8_t, 80> RowAttrs{};
  std::vector<Cell> cells;  // ScreenRows * ScreenColumns, row-major
  int cursorRow = 1;        // hardware cursor, 1-based
  int cursorCol = 1;
  uint16_t cursorShape = 0x0607;
  bool keyboardInsertBit = false;  // the keyboard's Insert state bit (kept, shown nowhere)
  bool dirty = true;               // cells or cursor changed since the last Present
};

// Attribute indices.
inline constexpr int AttrText = 0;
inline constexpr int AttrBlock = 1;
inline constexpr int AttrStatus = 2;
inline constexpr int AttrPrompt = 3;
inline constexpr int AttrLabels = 10;
inline constexpr int AttrTitle = 11;

struct EditorOptions {
  std::size_t heapBudget = 0;  // bytes for line storage; 0 = the default budget
  // The installation areas to run with; empty = the ones in the program image.
  std::vector<uint8_t> keyboardArea, mainArea, screenArea;
};

struct EditorState {
  EditorState(Console& console, FileServices* files, const EditorOptions& options = {});
  ~EditorState();
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  // Platform.
  Console& console;
  FileServices* files;  // may be null in tests that touch no file

  // Installation areas, copied from the program image at start-up; commands
  // change only these copies.
  KeyboardInstallArea keyboardArea;
  MainSettings settings;
  ScreenSettings screenSettings;

  // Screen.
  VideoState video;
  bool RedrawNeeded = true;
  bool CursorPending = true;
  int ScrollPending = 0;
  int ScrollStep = 0;
  bool RedisplayInterruptible = true;

  // Keyboard, prompts, messages.
  TypeaheadBuffer typeahead;
  int StuffedKeyCount = 0;
  bool AbortRequested = false;
  bool AbortBoxBusy = false;
  bool AbortArmed = false;
  bool ErrorShown = false;
  std::array<uint8_t, 80> PromptText{};  // blanks when cleared
  int PromptColumn = 1;
  bool LineInsertMode = true;

  // Key decoding.
  std::array<uint8_t, 4> KeySequence{};
  int KeySequenceLength = 0;
  uint8_t AbortKey = 21;

  // Command loop.
  bool QuitRequested = false;
  bool SnapshotPending = false;

  // Text store.
  LineHeap heap;
  int MemoryReserve = 4000;
  bool ExactLineBuffers = false;
  UndoStack undo;
  TextLine* SavedLine = nullptr;
  int SavedLineCol = 1;
  BlockMarks SavedBlockMarks;
  BlockMarks Block;  // BlockMarks of the design
  bool BlockHidden = true;
  std::array<TextPosition, 10> MarkerTable{};
  bool MarkersHidden = false;
  TextPosition PreviousPosition;
  int NextTextId = 0;

  // Windows.
  std::array<EditWindow, 7> windowRecords;  // the records, allocated once
  EditWindow* WindowPool = nullptr;         // free list through next
  EditWindow* CurrentWindow = nullptr;
  EditWindow* FirstWindow = nullptr;
  int WindowCount = 0;

  // Files.
  std::string LastOpenName, LastReadName, LastBlockName;

  // Search and replace.
  std::string SearchText, ReplaceText, SearchOptions;
  int LastSearchKind = 3;
  bool RepeatMode = false;

  // Called after every dispatched command when set (tests check invariants).
  std::function<void(EditorState&)> afterCommand;
};

}  // namespace pellomar
