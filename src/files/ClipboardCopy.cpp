/*
 * Gathers the block's bytes in memory, converts them to UTF-8, hands them to the editor's
 * clipboard and builds a notice from the result it returns.
 */
#include "files/ClipboardCopy.h"

#include "files/TextBytes.h"
#include "input/Messages.h"
#include "platform/Clipboard.h"
#include "platform/Glyphs.h"
#include "screen/PromptRow.h"
#include "text/Primitives.h"

namespace pellomar {

namespace {

// A sink for ProduceBlockBytes that keeps every byte.
struct StringSink {
  std::string bytes;
  bool ok() const { return true; }
  void Append(const uint8_t* data, std::size_t count) {
    bytes.append(reinterpret_cast<const char*>(data), count);
  }
};

// "3 lines, 42 bytes, by wl-copy and the terminal".
std::string HowMuchAndHow(const std::string& text, const ClipboardCopy& copy) {
  // Text after the last LF counts as a line: "a\nb" starts at 1 and its LF makes 2, "a\n" starts
  // at 0 and ends at 1, and empty text stays 0.
  std::size_t lines = !text.empty() && text.back() != '\n' ? 1 : 0;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  std::string how;
  if (copy.programTook) how = copy.program;
  if (copy.terminal) how += (how.empty() ? "" : " and ") + std::string("the terminal");
  std::string report = std::to_string(lines) + (lines == 1 ? " line, " : " lines, ") +
                       std::to_string(text.size()) + (text.size() == 1 ? " byte" : " bytes");
  if (!how.empty()) report += ", by " + how;
  // This can follow a success: when the terminal took the text and wl-copy did not, the report
  // ends "by the terminal; wl-copy failed".
  if (!copy.program.empty() && !copy.programTook) report += "; " + copy.program + " failed";
  return report;
}

}  // namespace

std::string ClipboardText(const TextStore& store) {
  StringSink sink;
  ProduceBlockBytes(sink, store.Block, /*lfText=*/true, /*device=*/true);
  return Utf8FromPcText(sink.bytes);
}

void CopyBlockToClipboard(EditorState& ed) {
  if (!BlockDisplayable(ed.text)) {
    ReportError(ed.input, MessageCode::NoBlockDefined);
    return;
  }
  // With no clipboard the command ends without a message, and Notice keeps its old text.
  if (ed.clipboard == nullptr) return;
  const std::string text = ClipboardText(ed.text);
  const ClipboardCopy copy = ed.clipboard->Copy(text);
  const bool taken = copy.programTook || copy.terminal;
  ed.Notice = MessageText(taken ? MessageCode::ClipboardCopied : MessageCode::ClipboardNotCopied) +
              HowMuchAndHow(text, copy);
}

}  // namespace pellomar
