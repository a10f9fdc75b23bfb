// The prompt line: its text and output, the line editor every typed answer is
// entered with, one-key questions, number input and the hardware cursor.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "input/Input.h"
#include "input/Messages.h"
#include "text/TextTypes.h"

namespace pellomar {

void ShowWorking(Input& in);

// What a field met that it could not hold (since it was last emptied).
struct FieldReport {
  bool overflowed = false;  // a character was refused because the field was full
  bool unshown = false;     // a character came (typed or pasted) that the PC set lacks
};

// One key for the line editor: a character, a control code, or an extended
// key translated to the control code of the same action (0 when unknown).
uint8_t ReadEditorKey(Input& in);

// The line editor: a field at column x + 1 of row y, w wide (columns x + 1 to
// x + w - 2), holding at most m characters. answer is the default answer in
// and the result out. A paste puts its first line into the field, as typed
// characters (and replaces the default answer as they do).
void EditLine(Input& in, int x, int y, int w, int m, bool visible, std::string& answer);
// EditLine on the prompt row for an answer that goes into a text of the kind
// set or is compared with it, as that kind of characters. In a UTF-8 text the
// field holds UTF-8: its cells as the text shows them, in at most m columns
// and four bytes a column; the cursor and the editing keys go by cells; a key
// of a PC character puts its glyph, a typed character or a paste its bytes.
// In a PC text it holds PC characters, and a character typed that the PC set
// lacks is refused with a notice on the prompt line until the next key.
void EditTextLine(Input& in, int x, int w, int m, bool visible, CharSet set, std::string& answer);
// A question with a typed answer on the prompt line.
void InputLine(Input& in, const std::string& prompt, int width, std::string& answer);
// InputLine with an answer of up to maximum characters in a scrolling field
// (the file-name prompts); report, when given, learns what the field could
// not hold.
void InputLongLine(Input& in, const std::string& prompt, int width, int maximum,
                   std::string& answer, FieldReport* report = nullptr);
// The folded key that answered, one of allowed; 0 when aborted.
uint8_t AskChoice(Input& in, const std::string& prompt, std::initializer_list<uint8_t> allowed);
// True for Y; Esc answers no and aborts.
bool AskYesNo(Input& in, const std::string& prompt);
// A signed number (up to 31 bits) in decimal or $hex; 0 after "Invalid integer".
int32_t ParseInteger(Input& in, const std::string& text);
// A number, absolute or relative (+n, -n) to the default; 0 for no answer.
int32_t AskNumber(Input& in, const std::string& prompt, int32_t defaultValue);
// value replaced by a number within [minimum, maximum]; empty set when the
// answer was empty.
void AskSetting(Input& in, int& value, MessageCode prompt, int minimum, int maximum, bool& empty);

}  // namespace pellomar
