// Reading files into texts: how bytes become lines, in both line-end kinds,
// opened from the command line and read into a text at the cursor.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "FileFixture.h"
#include "files/TextReader.h"
#include "text/LineStorage.h"
#include "text/Primitives.h"

namespace pellomar::test {
namespace {

using Lines = std::vector<std::string>;

// Builds the long inputs of the case tables out of whole pieces, so sizes can be worked out as
// length times count. Zero times gives an empty string.
std::string Repeat(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}
// The parentheses choose the constructor of count and character; braces could take the two values
// as a list of characters instead.
std::string Chars(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

// One file and the text it must become. Each list of lines ends with an empty one, since the text
// has an empty line after its last line end and gets one even when the file lacks that line end.
// AmidManyLines counts on this and drops the last entry, so a new case has to keep to it.
struct ReadCase {
  const char* name;
  std::string bytes;
  Lines lines;
  bool lfText;
};

// A CR as byte 4096 and its LF as byte 4097.
std::string CrLfAcross4096() {
  // Forty lines of 98 characters and two line-end bytes are 4000 bytes; 95 more make 4095, which
  // puts the CR at byte 4096, counted from one. Changing a length here moves the pair off the
  // boundary the case is about.
  return Repeat(Chars('y', 98) + "\r\n", 40) + Chars('z', 95) + "\r\nend";
}
Lines CrLfAcross4096Lines() {
  Lines lines(40, Chars('y', 98));
  lines.insert(lines.end(), {Chars('z', 95), "end", ""});
  return lines;
}

// In a CR LF text only the pair ends a line: a lone CR or LF stays a character, and byte 1A ends
// the reading. In an LF text CR and 1A are both kept as characters. Runs are cut every 998
// characters, so 2500 become 998, 998 and 504. A file without a line feed counts as CR LF text.
const ReadCase kReadCases[] = {
    {"NoFinalLineEnd", "abc\r\ndef", {"abc", "def", ""}, false},
    {"FinalLineEnd", "abc\r\n", {"abc", ""}, false},
    {"LoneLfInCrLfText", "a\nb\r\n", {"a\nb", ""}, false},
    {"LoneCrInCrLfText", "a\rb\r\nc\n\r\n", {"a\rb", "c\n", ""}, false},
    {"EndMarkStopsReading",
     "abcde\x1a"
     "fgh\r\nij",
     {"abcde", ""},
     false},
    {"EndMarkFirst",
     "\x1a"
     "abc\r\n",
     {""},
     false},
    {"EndMarkBeyondFirstBlock", Repeat(Chars('a', 50) + "\r\n", 100) + "\x1a" + "tail\r\nmore\r\n",
     [] {
       // A hundred lines of 52 bytes put the end mark after byte 5200, so it is met only once the
       // first 4096 bytes are used up. The lines after it must not appear.
       Lines l(100, Chars('a', 50));
       l.push_back("");
       return l;
     }(),
     false},
    {"EmptyFile", "", {""}, false},
    {"Run2500",
     Chars('x', 2500) + "\r\n",
     {Chars('x', 998), Chars('x', 998), Chars('x', 504), ""},
     false},
    {"Run998", Chars('x', 998) + "\r\n", {Chars('x', 998), ""}, false},
    {"Run999", Chars('x', 999) + "\r\n", {Chars('x', 998), "x", ""}, false},
    {"Run998CrThenLf", Chars('x', 998) + "\r" + "\r\n", {Chars('x', 998), "\r", ""}, false},
    {"LongRunWithoutLineEnd", Chars('q', 1500), {Chars('q', 998), Chars('q', 502), ""}, false},
    {"CrLfAcrossByte4096", CrLfAcross4096(), CrLfAcross4096Lines(), false},
    {"BinaryBytes",
     std::string("\0\x80\xff\x01\r\n\t", 7),
     {std::string("\0\x80\xff\x01", 4), "\t", ""},
     false},
    {"NoLineFeedAtAll", "abc", {"abc", ""}, false},
    {"LfText", "a\nb\n", {"a", "b", ""}, true},
    {"LfTextKeepsCr", "a\rb\nc", {"a\rb", "c", ""}, true},
    {"LfTextKeepsEndMark",
     "a\x1a"
     "b\n",
     {"a\x1a"
      "b",
      ""},
     true},
    {"LfTextEmptyLines", "\n\n", {"", "", ""}, true},
    {"LfTextLongLine",
     Chars('x', 999) + "\n" + Chars('y', 998) + "\n",
     {Chars('x', 998), "x", Chars('y', 998), ""},
     true},
    {"CrLfOnlyAfterFirst4096Bytes", "a\n" + Repeat(Chars('c', 99) + "\n", 45) + "d\r\n",
     [] {
       // The first CR LF comes after 2 + 45 * 100 + 1 = 4503 bytes, too late to change the kind,
       // so the text stays an LF text and the CR remains at the end of "d".
       Lines l{"a"};
       l.insert(l.end(), 45, Chars('c', 99));
       l.insert(l.end(), {"d\r", ""});
       return l;
     }(),
     true},
};

// Joins the editor fixture to the table, so both tests below run once for each case, with a new
// directory and editor each time.
class ReadCases : public FileEditorTest, public ::testing::WithParamInterface<ReadCase> {};

// The file is named relative to the scratch directory, but the window must hold its full path.
// Opening must also leave the cursor at the first column of the first line and the text
// unmodified.
TEST_P(ReadCases, OpenedFromTheCommandLine) {
  const ReadCase& c = GetParam();
  dir.Put("f.txt", c.bytes);
  t.Start({"f.txt"});
  ASSERT_FALSE(ed.QuitRequested);
  EXPECT_EQ(ed.text.WindowCount, 1);
  EditWindow* w = ed.text.CurrentWindow;
  EXPECT_EQ(w->fileName, dir / "f.txt");
  EXPECT_EQ(Text(), c.lines);
  EXPECT_EQ(w->lfLineEnds, c.lfText);
  EXPECT_FALSE(w->modified);
  EXPECT_EQ(w->curLine, FirstLineOf(w->curLine));
  EXPECT_EQ(w->cursorCol, 1);
  EXPECT_EQ(dir.Get("f.txt"), c.bytes);  // reading changes nothing on disk
}

// The same bytes after ordinary lines, and before more of them where the
// bytes end a line and hold no end mark, so that more than a longest line
// follows them wherever they are cut.
TEST_P(ReadCases, AmidManyLines) {
  const ReadCase& c = GetParam();
  std::string end = c.lfText ? "\n" : "\r\n";
  // The size is compared first because the subtraction is unsigned: for an empty file 0 - 2 would
  // wrap round to a huge position, and compare would throw.
  bool endsLine = c.bytes.size() >= end.size() &&
                  c.bytes.compare(c.bytes.size() - end.size(), end.size(), end) == 0;
  // Without a closing line end the first filler line would run on from the last line of the bytes,
  // and after an end mark in a CR LF text the filler would not be read; either way the expected
  // lines below would not fit.
  bool amid = endsLine && c.bytes.find('\x1a') == std::string::npos;
  // In a CR LF text this is 150 * 15 = 2250 bytes, in an LF text 150 * 14 = 2100. The filler has
  // the line ends of the case, so it doesn't change the kind expected.
  std::string filler = Repeat("ordinary line" + end, 150);
  dir.Put("f.txt", filler + c.bytes + (amid ? filler : ""));
  t.Start({"f.txt"});
  Lines expected(150, "ordinary line");
  // Leaves out the empty last line of the case, because the text either goes on with more filler
  // or gets its one closing empty line below.
  expected.insert(expected.end(), c.lines.begin(), c.lines.end() - 1);
  if (amid) expected.insert(expected.end(), 150, "ordinary line");
  expected.push_back("");
  EXPECT_EQ(Text(), expected);
  EXPECT_EQ(ed.text.CurrentWindow->lfLineEnds, c.lfText);
}

// The case name becomes part of the test name, so it has to be unique in its table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Bytes, ReadCases, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The kind a file opened on a UTF-8 locale is read as, told from its bytes
// as they come, wherever the work buffer parts them (the tiny buffer of the
// buffer tests parts most characters of these files), with the lines when
// they are given.
struct KindCase {
  const char* name;
  std::string bytes;
  CharSet kind;
  // Left empty, only the kind is checked.
  Lines lines;
};

// With invalid bytes present, the file is UTF-8 only where its valid characters outnumber them: "é
// ü" against one FF is, a single "é" against a broken sequence is not. Wide characters take two
// columns, so 499 of them fill 998. A marked letter here is one column but seven bytes: 570 of
// them are 3990 bytes and the line is cut there, while 569 and "abcd" are 3987 bytes and the next
// letter, reaching 3994, moves to a new line whole.
const KindCase kKindCases[] = {
    {"ACharacterAcrossTheBuffer",
     Chars('a', 15) + "é\n",
     CharSet::Utf8,
     {Chars('a', 15) + "é", ""}},
    {"FourBytesAcrossTheBuffer", Chars('a', 14) + "\xF0\x9F\x98\x80\n", CharSet::Utf8, {}},
    {"WideCharactersAcrossBuffers", Repeat("日本", 20) + "\n", CharSet::Utf8, {}},
    {"AnInvalidByteAfterALongAsciiRun",
     Repeat(Chars('x', 99) + "\n", 60) + "\xFF\n",
     CharSet::Pc,
     {}},
    {"MoreCharactersThanInvalidBytesAfterALongRun",
     Repeat(Chars('x', 99) + "\n", 60) + "é ü \xFF\n",
     CharSet::Utf8,
     {}},
    {"AnUnfinishedCharacterAtTheEndIsInvalid", Chars('a', 13) + "é\xE6\x97", CharSet::Pc, {}},
    {"AnOverlongFormIsInvalid", Chars('a', 30) + "\xE0\x80\xAF é\n", CharSet::Pc, {}},
    {"ASurrogateIsInvalid", Chars('a', 30) + "\xED\xA0\x80 é\n", CharSet::Pc, {}},
    {"BeyondTheLastCodePointIsInvalid", Chars('a', 30) + "\xF4\x90\x80\x80 é\n", CharSet::Pc, {}},
    {"A998ColumnLineOfWideCharacters",
     Repeat("日", 600) + "\n",
     CharSet::Utf8,
     {Repeat("日", 499), Repeat("日", 101), ""}},
    // Runs longer than the bytes a line is first read with: cut at 998
    // columns, never inside a character.
    {"ALongRunOfThreeByteCharacters",
     Repeat("€", 1400) + "\r\n",
     CharSet::Utf8,
     {Repeat("€", 998), Repeat("€", 402), ""}},
    {"ALongRunOfWideCharacters",
     Repeat("日", 1400) + "\r\n",
     CharSet::Utf8,
     {Repeat("日", 499), Repeat("日", 499), Repeat("日", 402), ""}},
    {"ALongRunOfAsciiAndOneCharacter",
     Chars('a', 3991) + "€\r\n",
     CharSet::Utf8,
     {Chars('a', 998), Chars('a', 998), Chars('a', 998), Chars('a', 997) + "€", ""}},
    // A run cut for its bytes before 998 columns: cut before the last
    // character, whose marks may go on.
    {"ALongRunOfMarkedLettersCutInAMark",
     Repeat("e\xCC\x81\xCC\x82\xCC\x83", 584) + "\r\n",
     CharSet::Utf8,
     {Repeat("e\xCC\x81\xCC\x82\xCC\x83", 570), Repeat("e\xCC\x81\xCC\x82\xCC\x83", 14), ""}},
    {"ALongRunOfMarkedLettersCutAfterAMark",
     Repeat("e\xCC\x81\xCC\x82\xCC\x83", 569) + "abcd" + "e\xCC\x81\xCC\x82\xCC\x83" + "\r\n",
     CharSet::Utf8,
     {Repeat("e\xCC\x81\xCC\x82\xCC\x83", 569) + "abcd", "e\xCC\x81\xCC\x82\xCC\x83", ""}},
    {"ALongRunInAPcText",
     Chars('a', 3991) + "\xFF\xFE\r\n",
     CharSet::Pc,
     {Chars('a', 998), Chars('a', 998), Chars('a', 998), Chars('a', 997) + "\xFF", "\xFE", ""}},
};

class KindCases : public FileEditorTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(KindCases, AreToldFromTheBytesRead) {
  const KindCase& c = GetParam();
  dir.Put("f.txt", c.bytes);
  // Has to come before Start, which reads the file and settles its kind.
  console.SetUtf8Locale(true);
  t.Start({"f.txt"});
  EXPECT_EQ(ed.text.CurrentWindow->charSet, c.kind);
  if (!c.lines.empty()) {
    EXPECT_EQ(Text(), c.lines);
  }
}

INSTANTIATE_TEST_SUITE_P(Bytes, KindCases, ::testing::ValuesIn(kKindCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ReadTest : public FileEditorTest {};

// Trailing blanks count as characters: "second" and two blanks need eight cells and the blank one
// makes nine, and "x" needs two. The last two checks see that reading leaves no setting of its own
// behind, as these are shared by whatever is done to the text next.
TEST_F(ReadTest, LinesReadGetBuffersOfExactlyTheirSize) {
  dir.Put("f.txt", "first\r\nsecond  \r\nx\r\n");
  t.Start({"f.txt"});
  TextLine* second = ed.text.CurrentWindow->curLine->next();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->capacity, 9);  // eight characters and one blank cell
  EXPECT_EQ(second->flags, 0);
  EXPECT_EQ(second->next()->capacity, 2);
  EXPECT_FALSE(ed.text.ExactLineBuffers);
  EXPECT_EQ(ed.text.MemoryReserve, 4000);
}

// A text, a cursor and a file read in there, with the text and block that must result. Lines and
// columns count from one, and the end column is the one after the last character read. The empty
// line that closes the opened text is left out of the lines after.
struct InsertCase {
  const char* name;
  Lines before;
  int line, col;  // the cursor
  std::string bytes;
  bool lfText;  // of the text read into
  Lines after;
  int beginLine, beginCol, endLine, endCol;
  bool autoIndent = false;
};

const InsertCase kInsertCases[] = {
    {"TwoLettersBeyondTheLineEnd", {"abcde"}, 1, 10, "xy", false, {"abcde    xy"}, 1, 10, 1, 12},
    {"LinesWithFinalLineEnd",
     {"abcdef", "z"},
     1,
     3,
     "12\r\n34\r\n",
     false,
     {"ab12", "34", "cdef", "z"},
     1,
     3,
     3,
     1},
    {"LinesWithoutFinalLineEnd",
     {"abcdef"},
     1,
     3,
     "12\r\n34",
     false,
     {"ab12", "34cdef"},
     1,
     3,
     2,
     3},
    {"LfFileIntoCrLfText", {"ab"}, 1, 2, "1\n2\n", false, {"a1", "2", "b"}, 1, 2, 3, 1},
    {"CrLfFileIntoLfText", {"ab"}, 1, 2, "1\r\n2", true, {"a1", "2b"}, 1, 2, 2, 2},
    // The split at the cursor indents the text it moves, and the indentation stays.
    {"AutoIndentWithFinalLineEnd",
     {"  abcdef"},
     1,
     5,
     "12\r\n",
     false,
     {"  ab12", "  cdef"},
     1,
     5,
     2,
     1,
     true},
    {"AutoIndentWithoutFinalLineEnd",
     {"  abcdef"},
     1,
     5,
     "12",
     false,
     {"  ab12  cdef"},
     1,
     5,
     1,
     7,
     true},
};

class InsertCases : public FileEditorTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertCases, BecomeTheBlock) {
  const InsertCase& c = GetParam();
  std::string content;
  // Line ends go only between the lines, so the last one has none; opening the file adds the empty
  // line expected below.
  for (std::size_t i = 0; i < c.before.size(); ++i) content += (i ? "\r\n" : "") + c.before[i];
  dir.Put("text.txt", content);
  dir.Put("in.txt", c.bytes);
  t.Start({"text.txt"});
  EditWindow* w = ed.text.CurrentWindow;
  // Set by hand, because the file just opened is not an LF text. The file read in is split by its
  // own line ends whatever this says, and the text keeps its kind.
  w->lfLineEnds = c.lfText;
  w->autoIndent = c.autoIndent;
  for (int i = 1; i < c.line; ++i) w->curLine = w->curLine->next();
  w->cursorCol = c.col;
  // Kept to show that the split leaves the first part in the same line object, with the cursor
  // still on it.
  TextLine* cursorLine = w->curLine;
  t.Type("<F7>in.txt<Enter>");
  Lines expected = c.after;
  expected.push_back("");  // the empty line the opened file ended with
  EXPECT_EQ(Text(), expected);
  EXPECT_TRUE(w->modified);
  EXPECT_EQ(w->lfLineEnds, c.lfText);
  EXPECT_EQ(w->curLine, cursorLine);
  EXPECT_EQ(w->cursorCol, c.col);
  TextLine* first = FirstLineOf(w->curLine);
  // Counts from the first line. A line that isn't in the text gives one more than the number of
  // lines, which matches no case, so a block left on a stray line fails the test.
  auto lineNumber = [&](const TextLine* l) {
    int n = 1;
    for (const TextLine* p = first; p != nullptr && p != l; p = p->next()) ++n;
    return n;
  };
  EXPECT_FALSE(ed.text.BlockHidden);
  EXPECT_EQ(lineNumber(ed.text.Block.begin.line), c.beginLine);
  EXPECT_EQ(ed.text.Block.begin.col, c.beginCol);
  EXPECT_EQ(lineNumber(ed.text.Block.end.line), c.endLine);
  EXPECT_EQ(ed.text.Block.end.col, c.endCol);
  EXPECT_EQ(ed.LastReadName, dir / "in.txt");
}

INSTANTIATE_TEST_SUITE_P(AtTheCursor, InsertCases, ::testing::ValuesIn(kInsertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 600 and 500 characters would make 1100, more than the 998 a line may hold. What was read stays
// as a line of its own, so the text counts as modified although an error is shown.
TEST_F(ReadTest, AJoinThatWouldBeTooLongLeavesTheLinesApart) {
  dir.Put("text.txt", Chars('a', 600) + "\r\n");
  dir.Put("in.txt", Chars('b', 500));
  t.Start({"text.txt"});
  ed.text.CurrentWindow->cursorCol = 601;
  t.Type("<F7>in.txt<Enter><Wait><Esc>");
  EXPECT_TRUE(t.Showed("  Line too long -"));
  EXPECT_EQ(Text(), (Lines{Chars('a', 600), Chars('b', 500), ""}));
  EXPECT_TRUE(ed.text.CurrentWindow->modified);
  EXPECT_EQ(ed.text.CurrentWindow->cursorCol, 601);
  EXPECT_EQ(ed.text.MemoryReserve, 4000);
  EXPECT_FALSE(ed.text.ExactLineBuffers);
}

// The cursor stands inside "abc", where a split would show as two lines. The block's begin and end
// fall together, which makes it one that can't be displayed.
TEST_F(ReadTest, ReadingAnEmptyFileChangesNothingAndDefinesNoBlock) {
  dir.Put("text.txt", "abc\r\n");
  dir.Put("empty.txt", "");
  t.Start({"text.txt"});
  ed.text.CurrentWindow->cursorCol = 2;
  t.Type("<F7>empty.txt<Enter>");
  EXPECT_EQ(Text(), (Lines{"abc", ""}));
  EXPECT_EQ(ed.text.CurrentWindow->cursorCol, 2);
  EXPECT_EQ(ed.text.Block.begin.line, ed.text.Block.end.line);
  EXPECT_EQ(ed.text.Block.begin.col, ed.text.Block.end.col);
  EXPECT_FALSE(BlockDisplayable(ed.text));
}

TEST_F(ReadTest, AFileThatDoesNotOpenLeavesTheTextAlone) {
  struct Case {
    const char* name;
    std::string typed;
    std::string message;
  };
  dir.Put("text.txt", "abc\r\n");
  ::mkdir((dir / "sub").c_str(), 0755);
  const Case cases[] = {
      {"missing", "nothere.txt", " File not found"},
      {"missing directory", "nodir/x.txt", " Path not found"},
      {"directory", "sub", " File access denied"},
  };
  t.Start({"text.txt"});
  // One editor takes the three refusals in turn, so each must also leave it fit for the next
  // command.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.Type("<F7>" + c.typed + "<Enter><Wait><Esc>");
    EXPECT_TRUE(t.Showed(c.message));
    EXPECT_EQ(Text(), (Lines{"abc", ""}));
    EXPECT_FALSE(ed.text.CurrentWindow->modified);
  }
}

// A file the editor may not open (for a user without the rights to it) is
// refused; the file services fail the open as the system does then.
TEST_F(ReadTest, AnUnreadableFileIsRefused) {
  dir.Put("text.txt", "abc\r\n");
  dir.Put("secret.txt", "hidden\r\n");
  t.Start({"text.txt"});
  // Asked for only after Start, so that the failure meets the file read in and not the opening of
  // text.txt.
  files.Fail(FaultyFiles::Op::OpenForReading, EACCES);
  t.Type("<F7>secret.txt<Enter><Wait><Esc>");
  EXPECT_TRUE(t.Showed(" File access denied"));
  EXPECT_EQ(Text(), (Lines{"abc", ""}));
  EXPECT_FALSE(ed.text.CurrentWindow->modified);
  EXPECT_EQ(dir.Get("secret.txt"), "hidden\r\n");
}

// The split at the cursor makes a new line and then indents it; when only
// the line finds room, the split is undone and the text is as it was.
TEST_F(ReadTest, ASplitWithoutRoomForItsIndentationLeavesTheText) {
  // The a is at column 901 and the b at 902. The split moves just "bc", but auto-indent then needs
  // 900 blanks before it, which is what makes the second step so much larger than the first.
  const std::string indented = Chars(' ', 900) + "abc";
  dir.Put("text.txt", indented + "\r\n");
  dir.Put("in.txt", "12\r\n");
  t.Start({"text.txt"});
  EditWindow* w = ed.text.CurrentWindow;
  w->autoIndent = true;
  w->cursorCol = 902;  // on the b
  TextLine* cursorLine = w->curLine;
  // Room for a short line while reading, not for 900 blanks more.
  std::vector<std::pair<void*, std::size_t>> holes;
  // Takes up each hole in the heap, so that neither the new line nor its indentation can find room
  // in one. The sizes are kept because Release needs them.
  for (std::size_t size; (size = ed.text.heap.LargestHole()) > 0;) {
    holes.emplace_back(ed.text.heap.Allocate(size), size);
  }
  // Long lines bring the free bytes down quickly to 8000, then short ones in small steps to just
  // about 6400, so the last step can't overshoot far.
  std::vector<TextLine*> filler;
  while (ed.text.heap.FreeBytes() > 8000) filler.push_back(NewLine(ed.text, 999));
  while (ed.text.heap.FreeBytes() > 6400) filler.push_back(NewLine(ed.text, 8));
  // The free bytes must lie between the two needs: above 5998 + 64 = 6062 for the short line and
  // below 5998 + 910 = 6908 for the indented one. If line sizes change, these checks fail before
  // the test proper misleads.
  ASSERT_TRUE(MemoryCheck(ed.text, 64, 5998));
  ASSERT_FALSE(MemoryCheck(ed.text, 910, 5998));
  t.Type("<F7>in.txt<Enter><Wait><Esc>");
  EXPECT_TRUE(t.Showed("  Insufficient memory -"));
  EXPECT_EQ(Text(), (Lines{indented, ""}));
  EXPECT_EQ(w->curLine, cursorLine);
  EXPECT_EQ(w->cursorCol, 902);
  EXPECT_FALSE(w->modified);
  EXPECT_EQ(ed.text.MemoryReserve, 4000);
  // The filler lines were never linked into the text and the holes are known only here, so the
  // test itself has to give both back.
  for (TextLine* line : filler) FreeLine(ed.text, line);
  for (auto [block, size] : holes) ed.text.heap.Release(block, size);
}

TEST_F(ReadTest, AFailedReadKeepsTheTextAndReportsTheError) {
  dir.Put("text.txt", "abc\r\n");
  dir.Put("in.txt", "one\r\ntwo\r\n");
  t.Start({"text.txt"});
  // After Start again, so that text.txt is read without error. Nothing of in.txt may be left in
  // the text.
  files.Fail(FaultyFiles::Op::Read, EIO);
  t.Type("<F7>in.txt<Enter><Wait><Esc>");
  EXPECT_TRUE(t.Showed("  DOS critical error - Device not ready -"));
  EXPECT_EQ(Text(), (Lines{"abc", ""}));
  EXPECT_EQ(ed.text.MemoryReserve, 4000);
  EXPECT_FALSE(ed.text.ExactLineBuffers);
}

TEST_F(ReadTest, TheAbortKeyStopsReadingAndTheTextStaysAsItWas) {
  dir.Put("text.txt", "abc\r\n");
  dir.Put("in.txt", "one\r\ntwo\r\n");
  t.Start({"text.txt"});
  ed.input.AbortArmed = true;  // as the name prompt leaves it
  // The abort key goes in before the keys that answer the message, as they are taken in order.
  console.Feed(std::string(1, static_cast<char>(ed.input.AbortKey)));
  t.Feed("<Wait><Esc>");
  // Called directly and not through F7, since the name prompt would take the waiting abort key
  // before any reading began.
  ReadFileIntoText(ed, dir / "in.txt", true);
  EXPECT_TRUE(t.Showed("  Command aborted -"));
  EXPECT_EQ(Text(), (Lines{"abc", ""}));
  EXPECT_EQ(ed.text.MemoryReserve, 4000);
  EXPECT_FALSE(ed.text.ExactLineBuffers);
  EXPECT_FALSE(BlockDisplayable(ed.text));
}

// File services on which the editor's abort key is pressed while the first
// piece of a file is read.
class AbortWhileReading : public FaultyFiles {
 public:
  // Null until the test sets it, because the editor is built with these services and can't exist
  // before them. While it is null, reads pass straight through.
  TestEditor* editor = nullptr;
  std::size_t Read(FileHandle file, void* buffer, std::size_t n) override {
    if (editor != nullptr) {
      editor->console.Feed(std::string(1, static_cast<char>(editor->ed.input.AbortKey)));
    }
    // Cleared at the first read, so the key is pressed once and later reads can't leave further
    // aborts in the input.
    editor = nullptr;
    return FaultyFiles::Read(file, buffer, n);
  }
};

TEST_F(ReadTest, TheAbortKeyWhileTheFirstFileIsReadKeepsWhatWasRead) {
  dir.Put("in.txt", "one\r\ntwo\r\n");
  // Declared before the editor that uses it, and so destroyed after it.
  AbortWhileReading aborting;
  TestEditorSetup setup = Setup(1 << 20);
  setup.files = &aborting;
  TestEditor editor(setup);
  aborting.editor = &editor;
  editor.Start({"in.txt"}, "<Wait><Esc>");
  EXPECT_TRUE(editor.Showed("  Command aborted -"));
  EXPECT_FALSE(editor.ed.QuitRequested);
  // Unlike a file read into a text, where an abort drops what was read, the first file's text
  // stays and is marked as partial.
  EXPECT_TRUE(editor.ed.text.CurrentWindow->partialText);
  EXPECT_EQ(dir.Get("in.txt"), "one\r\ntwo\r\n");
}

// The failure is set before Start, as here the first file is the one to fail. With no earlier text
// to go back to, the editor asks to quit, where a failed read at the cursor only shows its
// message.
TEST_F(ReadTest, AFailedReadOfTheFirstFileEndsTheEditor) {
  dir.Put("in.txt", "one\r\ntwo\r\n");
  files.Fail(FaultyFiles::Op::Read, EIO);
  t.Start({"in.txt"}, "<Wait><Esc>");
  EXPECT_TRUE(ed.QuitRequested);
}

class ShortOfMemoryTest : public FileEditorTest {
 protected:
  // A heap of 256 KB, small enough for one file to fill.
  ShortOfMemoryTest() : FileEditorTest(256u << 10) {}
};

TEST_F(ShortOfMemoryTest, TheLinesReadSoFarStayAndTheTextIsModified) {
  // 6000 lines of 70 characters are 420000 bytes of text alone, against a heap of 262144.
  std::string big = Repeat(Chars('m', 70) + "\r\n", 6000);  // far more than the heap holds
  dir.Put("big.txt", big);
  t.Start({"big.txt"}, "<Wait><Esc>");
  EXPECT_FALSE(ed.QuitRequested);
  EXPECT_EQ(ed.text.WindowCount, 1);
  Lines text = Text();
  EXPECT_GT(text.size(), 10u);
  EXPECT_LT(text.size(), 6000u);
  // The last line is left out, as it may be the empty one. Those before it must be whole: running
  // out of memory may not leave a line cut short.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) ASSERT_EQ(text[i], Chars('m', 70)) << i;
  EXPECT_TRUE(ed.text.CurrentWindow->modified);
  EXPECT_EQ(ed.text.MemoryReserve, 4000);
  EXPECT_FALSE(ed.text.ExactLineBuffers);
}

// One CR LF anywhere in the bytes makes it a CR LF text, even after lone line feeds, as in
// "a\nb\r\n". An LF text needs at least one line feed and no such pair, so bytes without a line
// feed, or no bytes, are not LF text.
TEST(LineEndKind, IsToldFromTheFirstBytes) {
  auto lf = [](const std::string& s) {
    return IsLfText(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  };
  EXPECT_TRUE(lf("a\nb"));
  EXPECT_TRUE(lf("\n"));
  EXPECT_FALSE(lf("a\r\nb\nc"));
  EXPECT_FALSE(lf("a\nb\r\n"));
  EXPECT_FALSE(lf("abc"));
  EXPECT_FALSE(lf(""));
  EXPECT_FALSE(lf("\r\n"));
}

}  // namespace
}  // namespace pellomar::test
