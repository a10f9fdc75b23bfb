// The test editor for the tests of the block commands: up to six windows,
// each on a text written in the text notation (support/TextNotation.h), with
// the commands run by the dispatcher and the text store checked after each
// one. Every error box is answered with Esc and counted (console.Answered()).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/CommandTable.h"
#include "app/Dispatch.h"
#include "editor/EditorState.h"
#include "support/TestEditor.h"
#include "support/TextFixture.h"
#include "support/TextNotation.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {

struct BlockFixture : ::testing::Test {
  explicit BlockFixture(std::size_t heapBudget = 1 << 22)
      : t({.options = test::HeapOptions(heapBudget), .otherwise = "<Esc>"}) {}

  TestEditor t;
  TestConsole& console = t.console;  // answers every wait for a key with Esc
  EditorState& ed = t.ed;

  EditWindow* W() { return ed.text.CurrentWindow; }

  // Splits window n (the last when 0); the new window below it shows a text
  // of its own.
  EditWindow* AddWindow(int n = 0) {
    if (n == 0) n = ed.text.WindowCount;
    EditWindow* split = WindowAt(ed.text, n);
    EditWindow* below = split->next;
    SplitWindow(ed.text, n);
    EditWindow* added = split->next;
    EXPECT_NE(added, below) << "window " << n << " did not split";
    ++ed.text.WindowCount;
    return added;
  }

  // The window shows the text of source from its first line (its own text
  // is freed).
  void Share(EditWindow* window, EditWindow* source) {
    test::ShareText(ed, window, source);
    window->topLine = FirstLineOf(source->topLine);
    window->curLine = window->topLine;
    FitCursorRows(ed.text);
  }

  // Puts the text into the window (and every window sharing it), the
  // window's cursor where {|} stands, the block and markers as marked.
  void Put(EditWindow* window, const std::string& notation, bool exactBuffers = false) {
    ed.text.ExactLineBuffers = exactBuffers;
    PutText(ed, window, ParseText(notation));
    ed.text.ExactLineBuffers = false;
  }
  void Put(const std::string& notation, bool exactBuffers = false) {
    Put(W(), notation, exactBuffers);
  }

  std::string Text(EditWindow* window) { return FormatText(TakeText(ed, window)); }
  std::string Text() { return Text(W()); }

  // Runs a command through the dispatcher and checks the store and the
  // memory reserve afterwards.
  void Run(CommandCode command) {
    DispatchCommand(ed, CodeByte(command));
    EXPECT_EQ(ed.text.MemoryReserve, 4000);
    std::string problem = CheckTextStore(ed.text);
    EXPECT_EQ(problem, "");
  }

  // Takes every hole and then all of the heap above its pointer but the
  // given number of bytes (give or take a few: blocks are whole granules).
  void LeaveFree(std::size_t bytes) {
    LineHeap& heap = ed.text.heap;
    while (heap.LargestHole() > 0) {
      ASSERT_NE(heap.Allocate(heap.LargestHole()), nullptr);
    }
    while (heap.FreeBytes() >= bytes + LineHeap::MaxBlock) {
      ASSERT_NE(heap.Allocate(LineHeap::MaxBlock), nullptr);
    }
    std::size_t rest = (heap.FreeBytes() - bytes) / LineHeap::Granule * LineHeap::Granule;
    if (rest > 0) {
      ASSERT_NE(heap.Allocate(rest), nullptr);
    }
    ASSERT_LT(heap.FreeBytes() - bytes, LineHeap::Granule);
  }
};

}  // namespace pellomar
