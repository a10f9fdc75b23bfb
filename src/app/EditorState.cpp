#include "app/EditorState.h"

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
// (the member initialisers), the undo limit comes from the main settings, the
// window pool is chained, and markers and block marks are cleared.
EditorState::EditorState(Console& consoleRef, FileServices* fileServices,
                         const EditorOptions& options)
    : console(consoleRef), files(fileServices), heap(options.heapBudget) {
  keyboardArea = ReadKeyboardArea(AreaOrImage(options.keyboardArea, &ImageKeyboardArea));
  settings = ReadMainArea(AreaOrImage(options.mainArea, &ImageMainArea));
  screenSettings = ReadScreenArea(AreaOrImage(options.screenArea, &ImageScreenArea));

  PromptText.fill(' ');
  undo.limit = settings.undoLimit;
  MemoryReserve = 4000;
  WindowCount = 0;
  WindowPool = nullptr;
  for (EditWindow& record : windowRecords) {
    record.next = WindowPool;
    WindowPool = &record;
  }
  for (TextPosition& marker : MarkerTable) marker.line = nullptr;
  Block.begin.line = nullptr;
  Block.end.line = nullptr;
}

EditorState::~EditorState() = default;

}  // namespace pellomar
