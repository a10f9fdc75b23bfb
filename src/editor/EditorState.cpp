#include "editor/EditorState.h"

#include "input/Messages.h"

namespace pellomar {

namespace {
template <std::size_t N>
std::array<uint8_t, N> AreaOrImage(const std::vector<uint8_t>& given,
                                   std::array<uint8_t, N> (*image)()) {
  if (given.empty()) return image();
  std::array<uint8_t, N> area{};
  for (std::size_t i = 0; i < N && i < given.size(); ++i) area[i] = given[i];
  return area;
}
}  // namespace

// The editor state start-up: every flag and counter gets its start-up value
// (the member initialisers), the settings come from the installation areas,
// the undo limit and the new windows' modes from the main settings.
EditorState::EditorState(Console& consoleRef, FileServices* fileServices,
                         const EditorOptions& options)
    : console(consoleRef),
      files(fileServices),
      text(options.heapBudget),
      screen(consoleRef, text),
      input(consoleRef, screen),
      StartNotice(options.startNotice),
      RescueDirectory(options.rescueDirectory) {
  port = options.port;
  KeySource = options.keySource;
  keyboardArea = ReadKeyboardArea(AreaOrImage(options.keyboardArea, &ImageKeyboardArea));
  settings = ReadMainArea(AreaOrImage(options.mainArea, &ImageMainArea));
  screenSettings = ReadScreenArea(AreaOrImage(options.screenArea, &ImageScreenArea));
  text.undo.limit = settings.undoLimit;
  text.windowDefaults = WindowDefaults{settings.insertDefault, settings.autoIndentDefault};
}

EditorState::~EditorState() = default;

void NoteReplacedCharacters(EditorState& ed, int64_t replaced) {
  if (replaced > 0) ed.Notice = CharactersReplacedNotice(replaced);
}

}  // namespace pellomar
