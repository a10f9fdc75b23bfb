// The file commands driven by keys: opening from the command line, the open
// command's cases, saving, writing to another name, closing with the save
// question, the block, the directory and the default extension.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "FileFixture.h"
#include "app/Dispatch.h"
#include "files/FileCommands.h"

namespace pellomar::test {
namespace {

using Lines = std::vector<std::string>;

class CommandTest : public FileEditorTest {
 protected:
  // Counts by following the links, so that tests can hold the result against the editor's own
  // WindowCount. The windows form a ring, which is why the loop tests after the first step; it
  // needs at least one window and would not end if the ring did not lead back to the first.
  int Windows() const {
    int n = 0;
    const EditWindow* w = ed.text.FirstWindow;
    do {
      ++n;
      w = w->next;
    } while (w != ed.text.FirstWindow);
    return n;
  }
  // Looks at the directory itself and not at the editor, to show that a command made a file or
  // left none behind.
  bool OnDisk(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

// The window of the last name is the current one. A line end at the end of the file gives an empty
// last line, so "beta\n" is read as two lines. The two files also differ in their line ends, which
// shows that the setting is kept per window.
TEST_F(CommandTest, TwoNamesOpenTwoWindows) {
  dir.Put("a.txt", "alpha\r\n");
  dir.Put("b.txt", "beta\n");
  t.Start({"a.txt", "b.txt"});
  EXPECT_EQ(ed.text.WindowCount, 2);
  EXPECT_EQ(Windows(), 2);
  EditWindow* first = ed.text.FirstWindow;
  EXPECT_EQ(first->fileName, dir / "a.txt");
  EXPECT_EQ(first->next->fileName, dir / "b.txt");
  EXPECT_EQ(ed.text.CurrentWindow, first->next);
  EXPECT_EQ(Text(), (Lines{"beta", ""}));
  EXPECT_TRUE(first->next->lfLineEnds);
  EXPECT_FALSE(first->lfLineEnds);
  EXPECT_NE(first->textId, first->next->textId);
}

// The wildcard in the second name also drops the first name, although that one could be opened: a
// single unnamed, empty text is left.
TEST_F(CommandTest, ANameWithAWildcardGivesOneEmptyText) {
  dir.Put("a.txt", "alpha\r\n");
  t.Start({"a.txt", "*.c"});
  EXPECT_EQ(ed.text.WindowCount, 1);
  EXPECT_EQ(Windows(), 1);
  EXPECT_EQ(ed.text.CurrentWindow->fileName, "NONAME");
  EXPECT_EQ(Text(), (Lines{""}));
}

TEST_F(CommandTest, AFourthNameIsIgnored) {
  for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt"}) dir.Put(name, name);
  t.Start({"1.txt", "2.txt", "3.txt", "4.txt"});
  EXPECT_EQ(ed.text.WindowCount, 3);
  // The windows form a ring, so the one before the first is the last opened. It shows the third
  // file, and the fourth got no window.
  EXPECT_EQ(ed.text.FirstWindow->prev->fileName, dir / "3.txt");
}

TEST_F(CommandTest, NoNameGivesTheEmptyText) {
  t.Start({});
  EXPECT_EQ(ed.text.WindowCount, 1);
  EXPECT_EQ(ed.text.CurrentWindow->fileName, "NONAME");
  EXPECT_FALSE(ed.text.CurrentWindow->lfLineEnds);
}

// The name belongs to the window from the start, but the directory stays empty until a save. That
// holds for the name on the command line and for the one typed at the prompt.
TEST_F(CommandTest, ANewFileIsNamedButNotMade) {
  t.Start({"new.txt"});
  EXPECT_EQ(ed.text.WindowCount, 1);
  EXPECT_EQ(ed.text.CurrentWindow->fileName, dir / "new.txt");
  EXPECT_EQ(Text(), (Lines{""}));
  EXPECT_FALSE(OnDisk("new.txt"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  // Shown when the user opens one.
  t.Type("<Ctrl-O><Ctrl-A>other.txt<Enter>");
  EXPECT_TRUE(t.Showed(" New File "));
  EXPECT_EQ(ed.text.WindowCount, 2);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The new window gets a text of its own, with its own text id, and does not share the one of the
// file already open. The remembered name stays a.txt, so the next open still offers it.
TEST_F(CommandTest, AnEmptyAnswerOpensAnEmptyNonameWindow) {
  dir.Put("a.txt", "alpha\r\n");
  t.Start({"a.txt"});
  t.Type("<Ctrl-O><Ctrl-A><Ctrl-X><Enter>");  // Ctrl-X empties the field, which held a.txt
  EXPECT_TRUE(t.Showed(" New File "));
  EXPECT_EQ(ed.text.WindowCount, 2);
  EXPECT_EQ(Windows(), 2);
  EXPECT_EQ(ed.text.CurrentWindow->fileName, "NONAME");
  EXPECT_EQ(Text(), (Lines{""}));
  EXPECT_NE(ed.text.CurrentWindow->textId, ed.text.CurrentWindow->prev->textId);
  EXPECT_EQ(ed.LastOpenName, dir / "a.txt");  // an empty answer is not remembered
  EXPECT_EQ(dir.Get("a.txt"), "alpha\r\n");
}

TEST_F(CommandTest, AFirstFileThatCannotBeOpenedEndsTheEditor) {
  struct Case {
    const char* name;
    std::string typed;
    std::string message;
  };
  const Case cases[] = {
      {"missing directory", "nodir/x.txt", " File access denied -"},
      {"directory", "sub", " File access denied -"},
      {"device", "/dev/null", "  Cannot read from a device -"},
      {"fifo", "fifo", "  Cannot read from a device -"},
  };
  ::mkdir((dir / "sub").c_str(), 0755);
  // Opening a fifo normally blocks until a writer appears, so an editor that went ahead with it
  // would hang this test instead of failing it.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new editor for each row, since the failure makes the editor quit.
    TestEditor editor(Setup(1 << 20));
    // The keys go in with the start because the error box appears during it, before Start returns.
    editor.Start({c.typed}, "<Wait><Esc>");
    EXPECT_TRUE(editor.ed.QuitRequested);
    EXPECT_TRUE(editor.Showed(c.message));
  }
}

// The window is made before the file is opened, so the failure has to take it away again and give
// the rows back to the one that remains. Unlike a failure at the start, this leaves the editor
// running.
TEST_F(CommandTest, AFailedOpenClosesTheNewWindowAgain) {
  dir.Put("a.txt", "alpha\r\n");
  ::mkdir((dir / "sub").c_str(), 0755);
  t.Start({"a.txt"});
  t.Type("<Ctrl-O><Ctrl-A>sub<Enter><Wait><Esc>");
  EXPECT_TRUE(t.Showed(" File access denied -"));
  EXPECT_EQ(ed.text.WindowCount, 1);
  EXPECT_EQ(Windows(), 1);
  EXPECT_EQ(Text(), (Lines{"alpha", ""}));
  // The window has its rows back.
  EXPECT_EQ(ed.text.CurrentWindow, ed.text.FirstWindow);
  EXPECT_EQ(ed.text.CurrentWindow->topRow, 2);
  EXPECT_EQ(ed.text.CurrentWindow->bottomRow, 22);
  // Leaving the prompt with Esc makes no window either.
  t.Type("<Ctrl-O><Ctrl-A><Esc>");
  EXPECT_EQ(Windows(), 1);
  EXPECT_FALSE(ed.QuitRequested);
}

TEST_F(CommandTest, AFileThatCannotBeReadIsRefusedAndNeverMadeAnew) {
  dir.Put("a.txt", "alpha\r\n");
  dir.Put("locked.txt", "keep me\r\n");
  t.Start({"a.txt"});
  // Both ways of opening have to fail. If just the open for writing failed, the editor would go on
  // to read the file and show it as read-only.
  files.Fail(FaultyFiles::Op::Open, EACCES);
  files.Fail(FaultyFiles::Op::OpenForReading, EACCES);
  t.Type("<Ctrl-O><Ctrl-A>locked.txt<Enter><Wait><Esc>");
  EXPECT_TRUE(t.Showed(" File access denied -"));
  EXPECT_EQ(Windows(), 1);
  EXPECT_EQ(dir.Get("locked.txt"), "keep me\r\n");
  // An access error must not be taken for a missing file, so nothing may have been created, not
  // even a temporary file.
  EXPECT_EQ(files.Calls(FaultyFiles::Op::Create), 0);
  EXPECT_EQ(files.Calls(FaultyFiles::Op::CreateTemporary), 0);
}

// A file that may be read but not written opens, by the open command and
// from the command line alike, and the prompt line says it is read-only; a
// save over it is refused with the access-denied box and keeps the text
// modified, while writing it to another name works. Root may write the file
// whatever its bits: for root the open for writing fails as it fails for a
// user (a real user meets the bits in AReadOnlyFileOfAnotherUserOpens).
TEST_F(CommandTest, AReadOnlyFileOpensAndIsNotSavedOver) {
  dir.Put("a.txt", "alpha\r\n");
  dir.Put("ro.txt", "keep\r\n");
  ::chmod((dir / "ro.txt").c_str(), 0444);
  const bool root = ::geteuid() == 0;
  auto readOnly = [&] {
    if (root) files.Fail(FaultyFiles::Op::Open, EACCES, 1, -1);
  };
  readOnly();
  {
    // This editor covers the command line and is gone at the end of the block, before the
    // fixture's own editor starts for the open command.
    TestEditor first(Setup());
    first.Start({"ro.txt"});
    EXPECT_FALSE(first.ed.QuitRequested);
    EXPECT_EQ(first.ed.ExitStatus, 0);
    // The message is 19 characters long with its two outer blanks; what follows it in the row is
    // not compared.
    EXPECT_EQ(first.PromptRow().substr(0, 19), " File is read-only ");
    EXPECT_EQ(first.ed.text.WindowCount, 1);
  }
  t.Start({"a.txt"});
  t.Type("<Ctrl-O><Ctrl-A>ro.txt<Enter>");
  EXPECT_EQ(t.PromptRow().substr(0, 19), " File is read-only ");
  EXPECT_EQ(Windows(), 2);
  EXPECT_EQ(Text(), (Lines{"keep", ""}));
  EXPECT_EQ(ed.text.CurrentWindow->fileName, dir / "ro.txt");
  // Forgets the prompts of the two opens, so that the access-denied message looked for next can
  // come only from the save.
  console.ForgetPromptsShown();
  t.Type("x<F6><Wait><Esc>");
  EXPECT_TRUE(t.Showed(" File access denied -"));
  EXPECT_TRUE(ed.text.CurrentWindow->modified);
  EXPECT_EQ(dir.Get("ro.txt"), "keep\r\n");
  t.Type("<Ctrl-F6>copy.txt<Enter>");
  EXPECT_FALSE(t.Waiting());
  // The "x" typed before the refused save is still in the text. The file ends with the byte 0x1a,
  // which the save adds.
  EXPECT_EQ(dir.Get("copy.txt"), "xkeep\r\n\x1a");
  EXPECT_EQ(ed.text.CurrentWindow->fileName, dir / "copy.txt");
  EXPECT_FALSE(ed.text.CurrentWindow->modified);
  // Read into a text, it is read as any file is.
  t.Type("<F7>ro.txt<Enter>");
  EXPECT_EQ(Text(), (Lines{"xkeep", "keep", ""}));
  EXPECT_EQ(dir.Get("ro.txt"), "keep\r\n");
  EXPECT_EQ(files.Calls(FaultyFiles::Op::Create), 0);
}

// The file is not read a second time: the new window shows the "x" that was never saved, takes
// over the modified flag and starts at the top line of the first window.
TEST_F(CommandTest, OpeningANameShownElsewhereSharesItsText) {
  dir.Put("a.txt", "alpha\r\n");
  t.Start({"a.txt"});
  t.Type("x");
  t.Type("<Ctrl-O><Ctrl-A><Enter>");  // the field starts with the last name opened
  EXPECT_EQ(ed.text.WindowCount, 2);
  EditWindow* w = ed.text.CurrentWindow;
  EXPECT_EQ(w->textId, w->prev->textId);
  EXPECT_EQ(w->curLine, w->prev->topLine);
  EXPECT_TRUE(w->modified);
  EXPECT_EQ(Text(), (Lines{"xalpha", ""}));
}

TEST_F(CommandTest, ASeventhWindowIsRefused) {
  t.Start({});
  // Raises just the counter, without opening further windows, so the refusal is seen to go by
  // WindowCount. No name is fed, since the refusal comes before the prompt.
  ed.text.WindowCount = 6;  // as many as the open command makes
  t.Type("<Ctrl-O><Ctrl-A><Wait><Esc>");
  EXPECT_TRUE(t.Showed("  Cannot create another window now -"));
  EXPECT_EQ(ed.text.WindowCount, 6);
}

// Each command's prompts in their order, as shown: the question text, and
// what the field starts with.
TEST_F(CommandTest, PromptsComeInTheirOrderWithTheirTexts) {
  // The commands are run by their codes, not by their keys. The answers end with Esc or "n", so no
  // row goes through with its command and all can share one editor.
  struct Case {
    const char* name;
    uint8_t code;
    std::string answers;               // keys, "<Wait>" before each prompt's
    std::vector<std::string> prompts;  // how each prompt row begins
  };
  dir.Put("a.txt", "abcdef\r\n");
  dir.Put("b.txt", "b\r\n");
  const std::string here = dir.path();
  const Case cases[] = {
      {"open", 46, "<Wait><Esc>", {" Pathname of file:  " + here + "/a.txt"}},
      {"read file", 42, "<Wait><Esc>", {" Read file:  "}},
      {"write to",
       151,
       "<Wait>b.txt<Enter><Wait><Esc>",
       {" File Name to Write to:  ", " Overwrite file? (Y/N) "}},
      {"write block",
       44,
       "<Wait>b.txt<Enter><Wait>n",
       {" Filename to Write to:  ", " Overwrite file? (Y/N) "}},
      {"change directory", 127, "<Wait><Esc>", {" New Drive or Pathname:  " + here}},
      {"default extension", 135, "<Wait><Esc>", {" 3 Character Extension:  "}},
  };
  t.Start({"a.txt"});
  // Writing a block needs a defined block, so one is set over columns 2 and 3 before the rows run.
  ed.text.Block.begin = TextPosition{ed.text.CurrentWindow->curLine, 2};
  ed.text.Block.end = TextPosition{ed.text.CurrentWindow->curLine, 4};
  ed.text.BlockHidden = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console.ForgetPromptsShown();
    t.Feed(c.answers);
    // A command that asks once too often finds no key and throws. Catching that here fails the row
    // in question and lets the remaining ones run.
    try {
      DispatchCommand(ed, c.code);
    } catch (const InputExhausted&) {
      ADD_FAILURE() << "the command asked more than the answers";
    }
    t.Settle();
    const std::vector<std::string>& shown = console.PromptsShown();
    // The search goes on from the last match and never back, so the prompts must come in the
    // listed order, while other rows may lie between them. If one is missing, the index reaches
    // the end and the later ones fail too.
    std::size_t at = 0;
    for (const std::string& prompt : c.prompts) {
      while (at < shown.size() && !shown[at].starts_with(prompt)) ++at;
      EXPECT_LT(at, shown.size()) << prompt;
    }
    EXPECT_EQ(Windows(), 1);
    EXPECT_EQ(dir.Get("b.txt"), "b\r\n");
  }
}

// The first save has no older file to keep, so no backup appears. The second moves the old
// contents to notes.BAK. The closing 0x1a is added at each save and is not part of the text, so it
// does not turn up between "one" and "two".
TEST_F(CommandTest, SaveWritesTheBackupOnTheSecondSave) {
  t.Start({"notes.txt"});
  t.Type("one<F6>");
  EXPECT_EQ(dir.Get("notes.txt"), "one\x1a");
  EXPECT_FALSE(OnDisk("notes.BAK"));
  EXPECT_FALSE(ed.text.CurrentWindow->modified);
  t.Type("two<F6>");
  EXPECT_EQ(dir.Get("notes.txt"), "onetwo\x1a");
  EXPECT_EQ(dir.Get("notes.BAK"), "one\x1a");
}

// Esc at the name prompt gives up the save and leaves the text modified and unnamed, so that a
// second try can still save it.
TEST_F(CommandTest, SavingANonameTextAsksForAName) {
  t.Start({});
  t.Type("abc<F6><Esc>");
  EXPECT_TRUE(ed.text.CurrentWindow->modified);
  EXPECT_EQ(ed.text.CurrentWindow->fileName, "NONAME");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  t.Type("<F6>named.txt<Enter>");
  EXPECT_EQ(dir.Get("named.txt"), "abc\x1a");
  EXPECT_EQ(ed.text.CurrentWindow->fileName, dir / "named.txt");
  EXPECT_FALSE(ed.text.CurrentWindow->modified);
}

TEST_F(CommandTest, WriteToAnExistingFileAsksFirst) {
  dir.Put("a.txt", "alpha\r\n");
  dir.Put("b.txt", "beta\r\n");
  // Naming the file twice gives two windows on one text, which is needed to see that the new name
  // reaches both.
  t.Start({"a.txt", "a.txt"});
  // Answering "n" must leave the window's name alone as well as the file; otherwise a later plain
  // save would write over b.txt without asking.
  t.Type("<Ctrl-F6>b.txt<Enter>n");
  EXPECT_EQ(dir.Get("b.txt"), "beta\r\n");
  EXPECT_EQ(ed.text.CurrentWindow->fileName, dir / "a.txt");
  t.Type("<Ctrl-F6>b.txt<Enter>y");
  EXPECT_EQ(dir.Get("b.txt"), "alpha\r\n\x1a");
  EXPECT_EQ(dir.Get("b.BAK"), "beta\r\n");
  EXPECT_EQ(ed.text.CurrentWindow->fileName, dir / "b.txt");
  EXPECT_EQ(ed.text.CurrentWindow->prev->fileName, dir / "b.txt");  // every window of the text
}

TEST_F(CommandTest, WriteToTakesALongName) {
  t.Start({});
  // Longer than the prompt line is wide, yet within the 255 bytes that common file systems allow
  // for a name.
  std::string name(200, 'n');
  t.Type("abc<Ctrl-F6>" + name + "<Enter>");
  EXPECT_EQ(ed.text.CurrentWindow->fileName, dir / name);
  EXPECT_EQ(dir.Get(name), "abc\x1a");
}

// What is answered to the save question, whether the write is made to fail, and what must then
// hold for the window and the file.
struct CloseCase {
  const char* name;
  std::string answer;
  bool writeFails;
  bool closed;
  std::string onDisk;
};

// The window closes after "n" without a write and after "y" with a successful one. When the write
// fails it stays open, as after Esc, so the changed text is not lost.
const CloseCase kCloseCases[] = {
    {"Escape", "<Esc>", false, false, "old\r\n"},
    {"No", "n", false, true, "old\r\n"},
    {"Yes", "y", false, true, "xold\r\n\x1a"},
    {"YesButTheWriteFails", "y", true, false, "old\r\n"},
};

class CloseCases : public CommandTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseCases, AskAboutAModifiedText) {
  const CloseCase& c = GetParam();
  dir.Put("a.txt", "old\r\n");
  dir.Put("b.txt", "other\r\n");
  // a.txt comes last and is therefore the current window. The other one keeps the editor running
  // after the close, so a closed window can be told from an editor that ended.
  t.Start({"b.txt", "a.txt"});
  t.Type("x");
  // Set after the files have been read, so that it is the save that meets the full disk.
  if (c.writeFails) files.DiskFullAfter(0);
  // The last Esc is for the error box in the row whose write fails.
  t.Type(std::string("<F10><Wait>") + c.answer + "<Wait><Esc>");
  EXPECT_TRUE(t.Showed(" a.txt File modified. Save it? (Y/N) "));
  EXPECT_EQ(Windows(), c.closed ? 1 : 2);
  EXPECT_EQ(ed.text.WindowCount, c.closed ? 1 : 2);
  EXPECT_EQ(dir.Get("a.txt"), c.onDisk);
  EXPECT_FALSE(ed.QuitRequested);
}

INSTANTIATE_TEST_SUITE_P(Close, CloseCases, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The question is a blank, the name part and " File modified. Save it?
// (Y/N) "; a name part too long for the prompt line shows its end.
TEST_F(CommandTest, TheSaveQuestionIsAlwaysSeenWhole) {
  struct Case {
    std::string name, shown;
  };
  const std::string tail = "-end-of-a-long-name.txt";
  const std::string longName = std::string(60, 'n') + tail;
  // The long name has 83 characters. The question's leading blank takes 1 column and the words
  // after the name take 31, which leaves 48 of the 80 columns, so the last 48 characters of the
  // name are shown.
  const Case cases[] = {
      {"a.txt", "a.txt"},
      {longName, longName.substr(longName.size() - 48)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dir.Put(c.name, "old\r\n");
    dir.Put("b.txt", "other\r\n");
    TestEditor editor(Setup(1 << 20));
    editor.Start({"b.txt", c.name});
    editor.Type("x<F10><Wait><Esc>");
    std::string question = " " + c.shown + " File modified. Save it? (Y/N) ";
    // The long name fills the line exactly: 1 + 48 + 31 = 80. A change to the wording also changes
    // how much of the name fits.
    ASSERT_LE(question.size(), 80u);
    bool shown = false;
    for (const std::string& row : editor.console.PromptsShown())
      shown = shown || row.starts_with(question);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(editor.ed.text.CurrentWindow->modified);  // Esc kept the window
    EXPECT_EQ(editor.ed.text.WindowCount, 2);
  }
}

// The text lives on in the other window, so the first close loses nothing and does not ask, and
// the window left keeps the modified flag. The second close would lose the change and therefore
// asks; its "n" then ends the editor without a save.
TEST_F(CommandTest, ClosingOneOfTwoWindowsOfATextAsksNothing) {
  dir.Put("a.txt", "old\r\n");
  t.Start({"a.txt", "a.txt"});
  t.Type("x<F10>");
  EXPECT_EQ(Windows(), 1);
  EXPECT_TRUE(ed.text.CurrentWindow->modified);
  EXPECT_EQ(dir.Get("a.txt"), "old\r\n");
  t.Type("<F10>n");
  EXPECT_TRUE(ed.QuitRequested);
}

// The save comes without a question, and closing the last window is what ends the editor.
TEST_F(CommandTest, SaveAndCloseOnTheOnlyWindowEnds) {
  dir.Put("a.txt", "old\r\n");
  t.Start({"a.txt"});
  t.Type("x<Alt-F6>");
  EXPECT_TRUE(ed.QuitRequested);
  EXPECT_EQ(dir.Get("a.txt"), "xold\r\n\x1a");
}

// A text without a file answered Y at the save question is written under
// its own name in the current directory.
TEST_F(CommandTest, ANonameTextSavedAtTheQuestionIsWrittenAsNoname) {
  t.Start({});
  // After the "y" no name is fed. This is unlike the save commands, which ask for a name when the
  // text has none.
  t.Type("abc<F10><Wait>y");
  EXPECT_TRUE(t.Showed(" NONAME File modified. Save it? (Y/N) "));
  EXPECT_TRUE(ed.QuitRequested);
  EXPECT_EQ(dir.Get("NONAME"), "abc\x1a");
}

// Giving up the name prompt has to give up the close too, because closing at that point would
// throw the unsaved text away.
TEST_F(CommandTest, SaveAndCloseOnANonameTextAsksForAName) {
  t.Start({});
  t.Type("abc<Alt-F6><Esc>");
  EXPECT_FALSE(ed.QuitRequested);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  t.Type("<Alt-F6>named.txt<Enter>");
  EXPECT_TRUE(ed.QuitRequested);
  EXPECT_EQ(dir.Get("named.txt"), "abc\x1a");
}

TEST_F(CommandTest, SaveAndCloseKeepsTheWindowWhenTheSaveFails) {
  dir.Put("a.txt", "old\r\n");
  dir.Put("b.txt", "b\r\n");
  t.Start({"b.txt", "a.txt"});
  t.Type("x");
  // The disk fills up after the start, so both files open normally and only the save fails. The
  // old file has to survive that whole, and the window has to stay.
  files.DiskFullAfter(0);
  t.Type("<Alt-F6><Wait><Esc>");
  EXPECT_EQ(Windows(), 2);
  EXPECT_TRUE(ed.text.CurrentWindow->modified);
  EXPECT_EQ(dir.Get("a.txt"), "old\r\n");
}

TEST_F(CommandTest, WriteBlockNeedsABlockAndAsksBeforeOverwriting) {
  dir.Put("a.txt", "abcdef\r\n");
  dir.Put("out.txt", "old");
  t.Start({"a.txt"});
  t.Type("<Ctrl-K><Ctrl-W><Wait><Esc>");
  EXPECT_TRUE(t.Showed("  No block is defined -"));
  // The end column is not part of the block: from 2 to 4 in "abcdef" is "bc". The marks are set
  // directly, after the first attempt has shown the refusal without a block.
  ed.text.Block.begin = TextPosition{ed.text.CurrentWindow->curLine, 2};
  ed.text.Block.end = TextPosition{ed.text.CurrentWindow->curLine, 4};
  ed.text.BlockHidden = false;
  t.Type("<Ctrl-K><Ctrl-W>out.txt<Enter>n");
  EXPECT_EQ(dir.Get("out.txt"), "old");
  t.Type("<Ctrl-K><Ctrl-W><Enter>y");  // the field starts with the last block name
  EXPECT_EQ(dir.Get("out.txt"), "bc\x1a");
  // Unlike a save or a write to another name, writing a block over a file keeps no backup.
  EXPECT_FALSE(OnDisk("out.BAK"));
  EXPECT_FALSE(ed.text.CurrentWindow->modified);
}

TEST_F(CommandTest, ChangeDirectoryStartsFromTheCurrentOne) {
  ::mkdir((dir / "sub").c_str(), 0755);
  dir.Put("sub/in.txt", "inside\r\n");
  t.Start({});
  // Moving to the end first keeps the directory in the field, so the typed part is added to it.
  t.Feed("<Ctrl-E>/sub/<Enter>");  // to the end of the field, which holds the directory
  ChangeDirectoryCommand(ed);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir / "sub"));
  // Typing without moving first replaces what the field holds, so this answer is just "/" and not
  // the old directory with a slash after it.
  t.Feed("/<Enter>");
  ChangeDirectoryCommand(ed);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path("/"));
  t.Feed(dir.path() + "/nothere<Enter><Wait><Esc>");
  ChangeDirectoryCommand(ed);
  EXPECT_TRUE(t.Showed("  Invalid directory path -"));
  // The refused path leaves the process in the directory it was in.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path("/"));
}

TEST_F(CommandTest, TheDefaultExtensionIsAddedToNamesWithoutOne) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  // A leading dot is dropped, no more than three characters are kept, upper case stays, and an
  // empty answer clears the extension.
  const Case cases[] = {{".txt", "txt"}, {"abcd", "abc"}, {"C", "C"}, {"", ""}};
  t.Start({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    t.Feed("<Ctrl-X>" + c.typed + "<Enter>");  // Ctrl-X clears the field
    DefaultExtensionCommand(ed);
    EXPECT_EQ(ed.settings.defaultExtension, c.stored);
  }
  // A wildcard brings an error box and then the prompt again within the same command, which is why
  // one feed holds both answers with an Esc between them.
  t.Feed("a*<Enter><Wait><Esc><Wait><Ctrl-X>md<Enter>");
  DefaultExtensionCommand(ed);
  EXPECT_TRUE(t.Showed("  Default extension may not contain wildcards -"));
  EXPECT_EQ(ed.settings.defaultExtension, "md");
  ed.input.ErrorShown = false;  // as the dispatcher leaves it after a command
  t.Type("x<Ctrl-F6>notes<Enter>");
  EXPECT_EQ(dir.Get("notes.md"), "x\x1a");
  // A dot at the end counts as an extension, so nothing is added, and the dot stays in the file's
  // name.
  t.Type("<Ctrl-F6>plain.<Enter>");
  EXPECT_EQ(dir.Get("plain."), "x\x1a");
}

}  // namespace
}  // namespace pellomar::test
