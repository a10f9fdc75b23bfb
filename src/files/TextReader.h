// Reading a file into a text, and a paste.
//
// A file is a CR LF text (lines separated by CR LF, the data ending at the
// first 1Ah) unless its first 4096 bytes hold a line feed but no CR LF pair:
// then it is an LF text, cut at each LF, in which CR and 1Ah are ordinary
// characters. Bytes are taken unchanged; a run of more than 998 characters
// without line end is cut into lines of 998.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/EditorState.h"

namespace pellomar {

// The longest line taken from a file.
inline constexpr int MaxReadLineLength = 998;

// What ends a line of the bytes read: CR LF (a CR LF text), LF (an LF
// text), or any of CR, LF and CR LF (a paste).
enum class LineEnds { CrLf, Lf, Any };

// Whether bytes that begin a file (its first LineEndProbeSize bytes, or all
// of a shorter file) make it an LF text.
bool IsLfText(const uint8_t* bytes, std::size_t count);

// Reads the named file into the current window's text.
//
// Open mode (insertAtCursor false), on a window whose text is one empty line:
// the text becomes the file's lines followed by one empty line (an empty file
// gives one empty line), the cursor at line 1, `modified` clear, and the
// window takes the file's line-end kind.
//
// Insert mode: the file's text goes in at the cursor and becomes the block;
// the cursor stays; `modified` is set; the text keeps its line-end kind.
//
// Nothing when AbortRequested or the name is empty. A file that does not
// open for reading and writing (a read-only one too) changes nothing; a failed read keeps the lines
// read so far, with ErrorShown set; running out of memory keeps them too, with ErrorShown clear and
// `modified` set, and so does the abort key (`modified` as it was). A FIFO or
// device that yields nothing in insert mode says "  Cannot read from a device".
//
// False when the text did not take the whole file: the read stopped early
// (an error, the abort key, a shortage of memory), a line was cut at 998
// characters, or bytes followed the end mark of a CR LF text. In open mode
// the text remembers this (`partialText`) and the file's identity as it was
// before the read.
bool ReadFileIntoText(EditorState& ed, const std::string& name, bool insertAtCursor);

// The line ends of a text that did not come from a file with line ends (a
// new file, NONAME, a file read whole in its first 4096 bytes with neither LF
// nor 1Ah, an empty one too), as the port settings choose: an LF text
// that ends with a line end, or a CR LF text.
void TakeNewTextLineEnds(EditorState& ed, EditWindow* w);

// Bytes given whole (standard input) read into the current window's text as
// ReadFileIntoText reads a file in open mode: the line ends and the end mark
// of a CR LF text as for a file. False when the text did not take all of
// them (a shortage of memory, a line cut at 998, bytes after the end mark);
// the text then remembers it (`partialText`).
bool ReadBytesIntoText(EditorState& ed, std::string_view bytes);

// A paste into the text, inserted at the cursor as a file read into the text
// is, but cut at every CR, LF and CR LF (every other byte, a tab or a control
// code, goes in as a character) and without auto-indent; a line beyond 998
// characters is cut as the reader cuts one. The pasted text becomes the
// block, and the cursor stands after it. A paste of UTF-8 (as the console
// says) becomes PC characters first, as typed keys do.
void InsertPaste(EditorState& ed, const std::string& bytes);

}  // namespace pellomar
