// Places remembered: a file reopened comes back where it was left.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "commands/GotoMarkers.h"
#include "files/Places.h"
#include "support/FaultyFiles.h"
#include "support/ScratchDirectory.h"
#include "support/TestEditor.h"
#include "text/Primitives.h"
#include "text/Windows.h"

namespace pellomar {
namespace {

// Runs the editor in successive sessions over one scratch directory: one session leaves a.txt at a
// known place, and a later one on the same setup shows what came back. The sessions share nothing
// but that directory, where the state folder holds the places file, so the order of leaving,
// changing the disk and reopening matters. The list behind the file is also tested alone, from
// insertion through its text form and back. LineText gives "(none)" for a null line, so a failed
// comparison reports it instead of reading through null.
std::string LineText(const TextLine* line) {
  return line == nullptr ? "(none)"
                         : std::string(reinterpret_cast<const char*>(line->text() + 1),
                                       static_cast<std::size_t>(LineLength(line)));
}

// Line n of a.txt reads "line n", so the text under the cursor tells its number without counting.
struct PlacesTest : ::testing::Test {
  PlacesTest() {
    std::string text;
    for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
    dir.Put("a.txt", text);
  }

  // The tests look for the places file in the directory given here as rescueDirectory. Repeated
  // calls name the same directory, which lets one session find what an earlier one kept.
  TestEditorSetup Setup(std::vector<std::string> args = {"a.txt"}) {
    TestEditorSetup setup{.workDir = dir.path(), .args = args};
    setup.options.rescueDirectory = state;
    return setup;
  }

  // Leaves a.txt at line 42, column 7, line 40 shown first, marker 3 on line
  // 10 column 5, and closes it.
  void Leave(TestEditorSetup setup) {
    TestEditor t(setup);
    GoToLine(t.ed.text, 10);
    t.Type("<Right><Right><Right><Right>");
    SetMarker(t.ed, 3);
    GoToLine(t.ed.text, 40);
    t.Type("<Down><Down><Right><Right>");
    t.Type("<F10>");
    // A failed ASSERT returns from Leave only; the calling test carries on.
    ASSERT_TRUE(t.ed.QuitRequested);
  }

  // Declared before state, whose initializer uses it.
  ScratchDirectory dir;
  std::string state = dir / "state/pellomar";
};

TEST_F(PlacesTest, AFileReopenedComesBackAtItsLineColumnFirstLineShownAndMarkers) {
  Leave(Setup());
  struct stat st {};
  ASSERT_EQ(::stat((state + "/places").c_str(), &st), 0);
  // The mask drops the file type bits; what remains must let only the owner read and write.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  TestEditor t(Setup());
  const EditWindow* w = t.ed.text.CurrentWindow;
  EXPECT_EQ(LineText(w->curLine), "line 42");
  EXPECT_EQ(w->lineNumber, 42);
  EXPECT_EQ(w->cursorCol, 7);
  EXPECT_EQ(LineText(w->topLine), "line 40");
  EXPECT_EQ(w->cursorRow, 3);
  EXPECT_EQ(LineText(t.ed.text.MarkerTable[3].line), "line 10");
  EXPECT_EQ(t.ed.text.MarkerTable[3].col, 5);
  EXPECT_EQ(t.ed.text.MarkerTable[2].line, nullptr);
}

TEST_F(PlacesTest, AFileChangedOnDiskOrGivenALineStartsThere) {
  Leave(Setup());
  {
    TestEditor t(Setup({"+7", "a.txt"}));  // a position given wins
    EXPECT_EQ(t.ed.text.CurrentWindow->lineNumber, 7);
    EXPECT_EQ(t.ed.text.MarkerTable[3].line, nullptr);
  }
  // The place is kept again first, so that the changed time alone makes the record stale.
  Leave(Setup());
  // The same size, another modification time.
  std::filesystem::last_write_time(
      dir / "a.txt", std::filesystem::last_write_time(dir / "a.txt") - std::chrono::seconds(5));
  {
    TestEditor t(Setup());
    EXPECT_EQ(t.ed.text.CurrentWindow->lineNumber, 1);
    EXPECT_EQ(t.ed.text.MarkerTable[3].line, nullptr);
  }
  // This records the new modification time, so the next reopening is judged against the file as it
  // stood just before the append.
  Leave(Setup());
  dir.Put("a.txt", dir.Get("a.txt") + "more\n");
  TestEditor t(Setup());
  EXPECT_EQ(t.ed.text.CurrentWindow->lineNumber, 1);
}

// In a UTF-8 text a marker's byte may lie past byte 999; coming back, it is
// put on a cell of its line.
TEST_F(PlacesTest, AMarkerOfALongUtf8LineComesBackOnACell) {
  std::string line;
  for (int i = 0; i < 700; ++i) line += "é";  // 1400 bytes, 700 columns
  dir.Put("a.txt", line + "\n");
  TestEditorSetup setup = Setup();
  setup.utf8Locale = true;
  {
    TestEditor t(setup);
    t.Type("<End>");
    SetMarker(t.ed, 3);
    t.Type("<F10>");
  }
  const std::string places = dir.Get("state/pellomar/places");
  // The marker is kept as line:byte. End stands just past 700 characters of two bytes each, so the
  // byte is 700 * 2 + 1 = 1401.
  ASSERT_NE(places.find(" 1:1401 "), std::string::npos) << places;
  // Byte 4 is the second half of the second character, which starts at byte 3, so the marker moves
  // back to 3. Byte 3000 comes back as 1699, 299 cells past the 1400 bytes of text, which is
  // column 700 + 299 = 999.
  for (const auto& [kept, restored] : {std::pair{"1:1401", 1401}, {"1:4", 3}, {"1:3000", 1699}}) {
    std::string edited = places;
    edited.replace(edited.find("1:1401"), 6, kept);
    dir.Put("state/pellomar/places", edited);
    TestEditor t(setup);
    EXPECT_EQ(t.ed.text.MarkerTable[3].col, restored) << kept;
  }
}

TEST_F(PlacesTest, NothingIsKeptWhenPlacesAreNotRemembered) {
  TestEditorSetup setup = Setup();
  setup.options.port.rememberPlaces = false;
  Leave(setup);
  EXPECT_FALSE(std::filesystem::exists(state + "/places"));
  Leave(Setup());
  TestEditor t(setup);
  EXPECT_EQ(t.ed.text.CurrentWindow->lineNumber, 1);
}

TEST(Places, TheListKeepsTheMostRecentThousandFilesAndReadsBackWhole) {
  std::vector<Place> places;
  for (int i = 0; i < 1005; ++i) {
    Place place;
    place.path = "/f" + std::to_string(i);
    place.line = i + 1;
    place.markers[9] = {i + 2, 4};
    PutFirst(places, place);
  }
  // A path already in the list moves to the front instead of being added twice. The 1005
  // insertions left /f5 to /f1004; a second /f1003 would have pushed /f5 out.
  Place again;
  again.path = "/f1003";
  PutFirst(places, again);
  ASSERT_EQ(places.size(), MaxPlaces);
  EXPECT_EQ(places[0].path, "/f1003");
  EXPECT_EQ(places[1].path, "/f1004");
  EXPECT_EQ(places.back().path, "/f5");
  const std::string text = PlacesText(places);
  EXPECT_EQ(ReadPlaces(text), places);
  // A line cut short, or one that does not read, is left out.
  std::vector<Place> cut = ReadPlaces(text.substr(0, text.size() - 3));
  EXPECT_EQ(cut.size(), MaxPlaces - 1);
  // The x stands where a number belongs, so the first line is dropped and /b becomes the front
  // entry.
  EXPECT_EQ(ReadPlaces("12 x 1 1 1 - - - - - - - - - -\t/a\n1 2 3 4 5 - - - - - - - - - -\t/b\n")
                .front()
                .path,
            "/b");
  EXPECT_TRUE(IsPlacesFile("places"));
  EXPECT_FALSE(IsPlacesFile("places.20270101-120000.77"));
}

TEST_F(PlacesTest, TheFileIsNeverHalfWritten) {
  Leave(Setup());
  const std::string before = dir.Get(state + "/places");
  ASSERT_NE(before, "");
  // The setup holds a pointer to this object, so it is declared before the editor and outlives it.
  FaultyFiles files;
  TestEditorSetup setup = Setup();
  setup.files = &files;
  TestEditor t(setup);
  // Moves off the remembered line, so that the place to be kept differs from the one in the file.
  // Otherwise a successful rewrite could look like an untouched file.
  t.Type("<Down>");
  files.Fail(FaultyFiles::Op::Write, ENOSPC, 1, -1);
  t.Type("<F10>");
  // Failing to keep the place must not hold up closing the editor.
  EXPECT_TRUE(t.ed.QuitRequested);
  EXPECT_EQ(dir.Get(state + "/places"), before);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(state)) {
    names.push_back(entry.path().filename());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"places"}));  // no temporary left
}

}  // namespace
}  // namespace pellomar
