// The commands that connect texts and windows with files: open, read into the
// text, save, write to another name, save and close, close, write the block,
// change directory and the default extension.
#pragma once

#include <string>

#include "editor/EditorState.h"
#include "files/FileNames.h"

namespace pellomar {

// Close the current window, asking to save a modified text; closing the last
// window ends the editor.
void CloseCommand(EditorState& ed);
// Read a file into the text at the cursor; the text read becomes the block.
void ReadFileCommand(EditorState& ed);
// Save the text under its name (asking for one when it has none).
void SaveCommand(EditorState& ed);
// Write the block to a file.
void WriteBlockCommand(EditorState& ed);
// Save the text and close the window.
void SaveAndCloseCommand(EditorState& ed);
// Open a file in a new window (the start-up window takes the first file).
void OpenCommand(EditorState& ed);
// Change the current directory.
void ChangeDirectoryCommand(EditorState& ed);
// Set the extension added to file names typed without one.
void DefaultExtensionCommand(EditorState& ed);
// Write the text under another name, which it then takes.
void WriteToCommand(EditorState& ed);

// Loads the named file (absolute, or "" for an empty text "NONAME") into the
// current window, whose text is new and empty; a name that another window
// shows shares that window's text instead. Failure leaves ErrorShown set.
// With restorePlace, a file read goes to the place remembered for it
// (files/Places.h).
void OpenFileInWindow(EditorState& ed, const std::string& name, bool restorePlace = true);
// A new current window for a text to come: the start-up window while it holds
// no file, else the lower half of the window WindowToSplit names (whose number
// goes to splitNumber; 0 for the start-up window). False after the error box
// when no window can be made.
bool MakeWindowForText(EditorState& ed, int& splitNumber);
// The current window shows the text of source from the top of its view.
void ShareText(EditorState& ed, EditWindow* source);
// True when the window may close: its text is unmodified, shared with another
// window, or the user answered the save question (and a save worked).
bool AskSaveModified(EditorState& ed);
void CloseCurrentWindow(EditorState& ed);

}  // namespace pellomar
