// The invariant checker accepts the states the store allows and names each
// kind of breakage.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "support/TextFixture.h"
#include "text/Invariants.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"
#include "text/Undo.h"
#include "text/Windows.h"

namespace pellomar {
namespace {

using test::LineAt;

// Two windows: the upper on "a".."e" (cursor on c, row 3), the lower sharing
// it, and a third on a text of its own; a block b..d shown; two markers.
struct Sample : test::TextStoreEditor {
  Sample() {
    upper = Start({"a", "b", "c", "d", "e"});
    lower = Split(1);
    test::ShareText(ed, lower, upper);
    own = Split(2);
    test::ShowText(ed, own, {"own"});
    upper->curLine = Line(3);
    upper->cursorRow = 3;
    upper->lineNumber = 3;
    ed.text.Block = {{Line(2), 1}, {Line(4), 1}};
    ed.text.BlockHidden = false;
    for (int n = 2; n <= 4; ++n) Line(n)->SetFlags(BlockFlag);
    ed.text.MarkerTable[1] = {Line(5), 1};
    // The two markers stand in different texts, so the checker has to look beyond the first
    // window's text to place both.
    ed.text.MarkerTable[2] = {own->topLine, 2};
    Line(5)->SetFlags(MarkerFlag);
    own->topLine->SetFlags(MarkerFlag);
    // The limit is set before the push so that there is room for the line. That line is linked
    // into no text; the undo cases and MarkerOnAFreedLine rely on it being undo.head.
    ed.text.undo.limit = 5;
    PushDeletedLine(ed.text, NewLine(ed.text, 3));
  }
  // Lines count from 1 at upper->topLine, which is the first line as long as the window is not
  // scrolled. The lower window shares these lines, so a change to one of them touches both
  // windows.
  TextLine* Line(int n) { return LineAt(upper->topLine, n); }
  EditWindow* upper;
  EditWindow* lower;
  EditWindow* own;
};

// Every breakage case depends on this one: if the sample itself were reported, a match there would
// prove nothing.
TEST(TextStoreInvariants, TheSampleHolds) {
  Sample s;
  EXPECT_EQ(CheckTextStore(s.ed.text, {.exactMarkerFlags = true}), "");
}

TEST(TextStoreInvariants, AnEditorWithoutWindowsHolds) {
  test::TextStoreEditor editor;
  EXPECT_EQ(CheckTextStore(editor.ed.text), "");
}

// The report is searched for the expected part, not compared whole, because one breakage can upset
// several rules at once.
struct Breakage {
  const char* name;
  std::function<void(Sample&)> apply;
  std::string expected;  // part of the report
};

class BreakageTest : public ::testing::TestWithParam<Breakage> {};

// Each case gets a Sample of its own, so no damage carries over. The check runs without
// exactMarkerFlags: these kinds must be found by the default check.
TEST_P(BreakageTest, IsReported) {
  Sample s;
  GetParam().apply(s);
  std::string report = CheckTextStore(s.ed.text);
  EXPECT_NE(report.find(GetParam().expected), std::string::npos) << report;
}

const Breakage kKindsCases[] = {
    Breakage{"CursorRowOff", [](Sample& s) { s.upper->cursorRow = 2; }, "curLine is not"},
    Breakage{"CursorRowBeyondTheWindow",
             [](Sample& s) { s.own->cursorRow = s.own->TextRows() + 1; }, "cursorRow"},
    Breakage{"CursorInAnotherText", [](Sample& s) { s.own->curLine = s.Line(1); },
             "curLine is not"},
    Breakage{"RowsGap", [](Sample& s) { s.lower->topRow += 1; }, "topRow"},
    Breakage{"FirstTextRow", [](Sample& s) { s.lower->firstTextRow += 1; }, "firstTextRow"},
    Breakage{"AreaNotFilled", [](Sample& s) { s.own->bottomRow -= 1; }, "last window ends"},
    Breakage{"RingLink", [](Sample& s) { s.lower->prev = s.own; }, "next->prev"},
    Breakage{"RecordLost", [](Sample& s) { s.ed.text.WindowPool = s.ed.text.WindowPool->next; },
             "pool"},
    Breakage{"CurrentOutsideTheRing",
             [](Sample& s) { s.ed.text.CurrentWindow = s.ed.text.WindowPool; }, "not in the ring"},
    Breakage{"SameIdTwoTexts", [](Sample& s) { s.own->textId = s.upper->textId; }, "textId"},
    Breakage{"OneTextTwoIds", [](Sample& s) { s.lower->textId = s.own->textId + 100; },
             "another textId"},
    Breakage{"BrokenPrev", [](Sample& s) { s.Line(3)->setPrev(s.Line(1)); },
             "prev does not lead back"},
    Breakage{"Capacity", [](Sample& s) { s.Line(2)->capacity = 0; }, "capacity"},
    Breakage{"MarkerOnAFreedLine",
             [](Sample& s) {
               // The undo list still holds this line, so it is allocated and readable; what is
               // wrong is only that no window's text contains it.
               s.ed.text.MarkerTable[3] = {s.ed.text.undo.head, 1};
             },
             "refers to a line of no text"},
    Breakage{"BlockEndOnSavedLine",
             [](Sample& s) { s.ed.text.Block.end.line = s.ed.text.SavedLine; },
             "the block end refers"},
    Breakage{"MarkerColumn", [](Sample& s) { s.ed.text.MarkerTable[1].col = 0; }, "column 0"},
    Breakage{"MarkerWithoutFlag", [](Sample& s) { s.Line(5)->ClearFlags(MarkerFlag); },
             "no MarkerFlag"},
    Breakage{"BlockFlagOutside", [](Sample& s) { s.Line(5)->SetFlags(BlockFlag); },
             "BlockFlag outside"},
    Breakage{"BlockFlagWhileHidden",
             [](Sample& s) {
               s.ed.text.BlockHidden = true;
               s.Line(3)->SetFlags(BlockFlag);
             },
             "BlockFlag outside"},
    Breakage{"BlockOutOfOrder",
             [](Sample& s) {
               s.ed.text.Block = {{s.Line(4), 1}, {s.Line(2), 1}};
             },
             "does not follow"},
    Breakage{"PcLineOfMoreThan999Bytes",
             [](Sample& s) {
               // The raised limit lets GrowLine accept 1000, which it otherwise refuses. If it
               // fails, ASSERT_TRUE leaves only this lambda, which still keeps memset from writing
               // past the old buffer. The bytes fill columns 1 to 1000; column 0 stays blank.
               s.ed.text.LineLimit = MaxLineBytes;
               ASSERT_TRUE(GrowLine(s.ed.text, s.Line(2), 1000));
               std::memset(s.Line(2)->text() + 1, 'x', 1000);
             },
             "PC text of window 1 holds 1000 bytes"},
    Breakage{"UndoCount", [](Sample& s) { s.ed.text.undo.count = 2; }, "counts"},
    Breakage{"UndoTail", [](Sample& s) { s.ed.text.undo.tail = nullptr; }, "head and tail"},
    Breakage{"UndoLineInAText", [](Sample& s) { s.ed.text.undo.head = s.Line(5); },
             "also in a text"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, BreakageTest, ::testing::ValuesIn(kKindsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextStoreInvariants, StrayMarkerFlagsOnlyWhenAskedFor) {
  Sample s;
  s.Line(1)->SetFlags(MarkerFlag);
  EXPECT_EQ(CheckTextStore(s.ed.text), "");
  EXPECT_NE(CheckTextStore(s.ed.text, {.exactMarkerFlags = true}), "");
  s.Line(1)->ClearFlags(MarkerFlag);
  s.ed.text.MarkersHidden = true;  // the flags of the markers' lines are now stray
  EXPECT_EQ(CheckTextStore(s.ed.text), "");
  EXPECT_NE(CheckTextStore(s.ed.text, {.exactMarkerFlags = true}).find("hidden"),
            std::string::npos);
}

TEST(TextStoreInvariants, AnEmptiedBlockMayKeepItsEndLinesFlagged) {
  Sample s;
  // Deleting the end line can leave both marks on one line, at one column.
  s.ed.text.Block = {{s.Line(2), 1}, {s.Line(2), 1}};
  s.Line(3)->ClearFlags(BlockFlag);
  s.Line(4)->ClearFlags(BlockFlag);
  EXPECT_EQ(CheckTextStore(s.ed.text), "");
}

}  // namespace
}  // namespace pellomar
