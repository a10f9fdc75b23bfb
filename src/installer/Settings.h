// The main and screen settings of a program by name, as NAME=VALUE
// (app/SettingsFile.h names them); a program holds no port settings.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/SettingsFile.h"
#include "installer/ProgramImage.h"

namespace pellomar {

// Every setting, one NAME=VALUE line each.
std::vector<std::string> SettingLines(const ProgramImage& image);

// Sets one setting from NAME=VALUE. False, with the image unchanged and a
// message in error, for an unknown name or a value out of range.
bool SetSetting(ProgramImage& image, std::string_view assignment, std::string& error);

}  // namespace pellomar
