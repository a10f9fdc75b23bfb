// The user's own key file and settings file, in the configuration folder
// $XDG_CONFIG_HOME/pellomar (or ~/.config/pellomar): "keys", a key file as
// `pellomar-install export` writes it (app/KeyFile.h), and "settings",
// NAME=VALUE lines (app/SettingsFile.h). At start-up they are laid over the
// program's own tables: the key file replaces the key table whole, the
// settings file changes only what it names. A line that cannot be taken is
// left out and the rest applies; the first such line is named in a notice.
#pragma once

#include <string>

#include "editor/EditorState.h"

namespace pellomar {

inline constexpr const char* KeyFileName = "keys";
inline constexpr const char* SettingsFileName = "settings";

// The configuration folder; "" when no home directory is known.
std::string PersonalConfigDirectory(FileServices& files);

// Lays the key file and the settings file of directory over the options'
// installation areas (the program's own where the options have none) and
// port settings; a missing file changes nothing. options.keySource names the
// key file when its table is used; options.startNotice says which line of
// which file could not be taken, and why.
void LayPersonalFiles(FileServices& files, const std::string& directory, EditorOptions& options);

}  // namespace pellomar
