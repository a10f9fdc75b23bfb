// The text of a window written readably in tests, and back.
//
// Lines are separated by "\n". Marks stand between characters: "{|}" the
// cursor, "{[}" the block begin, "{]}" the block end, "{0}" to "{9}" the
// markers; "{{" is a literal "{", "{0x19}" any byte. A line ends at its last
// non-blank, so blanks at the end of a line mean nothing; a mark beyond the
// end of its line is written after blanks that pad the line to its column.
// The full rules are in tests/support/README.md.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "editor/EditorState.h"
#include "support/NotationError.h"

namespace pellomar {

// A text with its marks, apart from any editor: what a notation says.
struct TextPicture {
  // A place: a 1-based line of the picture (0 = not given) and a 1-based column.
  struct Mark {
    int line = 0;
    int col = 1;
    bool Given() const { return line > 0; }
    bool operator==(const Mark&) const = default;
  };
  std::vector<std::string> lines{""};  // without trailing blanks; never empty
  Mark cursor, blockBegin, blockEnd;
  std::array<Mark, 10> markers{};
  bool operator==(const TextPicture&) const = default;
};

// Throws NotationError for an unknown "{...}" or a mark given twice.
TextPicture ParseText(const std::string& notation);
// The one way of writing a picture (marks of one place in a fixed order,
// bytes outside printable ASCII as "{0xNN}").
std::string FormatText(const TextPicture& picture);
// FormatText(ParseText(notation)).
std::string NormalText(const std::string& notation);

// The notation of the lines "L1" to "Ln", the cursor at the start of line
// `cursor` and marker 1 at the start of line `marker` (0: none).
std::string NumberedLines(int n, int cursor = 0, int marker = 0);

// Replaces the text of the window (and of every window sharing it) by the
// picture: the lines, the cursor (line 1, column 1 when not given), the block
// (shown when a mark is given) and the markers. The cursor is put on screen
// row cursorRow of the window, or, when 0, as low as its line allows without
// passing the last row. Throws NotationError when the editor cannot hold it.
void PutText(EditorState& ed, EditWindow* window, const TextPicture& picture, int cursorRow = 0);
// The picture of the window's text: its lines, its cursor, the block marks in
// this text while the block is not hidden, and the markers in this text.
TextPicture TakeText(const EditorState& ed, const EditWindow* window);

}  // namespace pellomar
