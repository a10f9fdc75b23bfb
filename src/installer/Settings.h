// The main and screen settings of a program by name, as NAME=VALUE:
// undoLimit, defaultExtension, insertDefault, autoIndentDefault,
// noRetraceWait, and the attributes mono.NAME and colour.NAME by the names of
// their indices (AttrText, AttrBlock, AttrStatus, AttrPrompt, AttrLabels,
// AttrTitle; the unused ones Attr4 .. Attr9 and Attr12 .. Attr15).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "installer/ProgramImage.h"

namespace pellomar {

// Every setting, one NAME=VALUE line each.
std::vector<std::string> SettingLines(const ProgramImage& image);

// Sets one setting from NAME=VALUE. False, with the image unchanged and a
// message in error, for an unknown name or a value out of range.
bool SetSetting(ProgramImage& image, std::string_view assignment, std::string& error);

}  // namespace pellomar
