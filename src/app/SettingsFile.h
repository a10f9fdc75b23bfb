// The settings by name, as NAME=VALUE: the main and screen settings of the
// installation areas (undoLimit, defaultExtension, insertDefault,
// autoIndentDefault, noRetraceWait, and the attributes mono.NAME and
// colour.NAME by the names of their indices: AttrText, AttrBlock,
// AttrStatus, AttrPrompt, AttrLabels, AttrTitle, the unused ones Attr4 ..
// Attr9 and Attr12 .. Attr15), and the port settings, which only a settings
// file holds (newTextLineEnds=LF|CRLF, backupNames=REPLACE|APPEND,
// rememberPlaces=1|0). A settings file is such lines; empty lines and lines
// starting with "#" are skipped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/KeyFile.h"
#include "editor/EditorState.h"

namespace pellomar {

// What a setting changes: a main area and a screen area (whole, marker
// included), and the port settings (null: there are none, as in a program
// file).
struct SettingTargets {
  std::span<uint8_t> main;
  std::span<uint8_t> screen;
  PortSettings* port = nullptr;
};

// Every setting, one NAME=VALUE line each; the port settings last when port
// is given.
std::vector<std::string> SettingLines(std::span<const uint8_t> main,
                                      std::span<const uint8_t> screen, const PortSettings* port);

// Sets one setting from NAME=VALUE. False, with nothing changed and a
// message in error, for an unknown name or a value out of range.
bool SetSetting(const SettingTargets& targets, std::string_view assignment, std::string& error);

// Every line of a settings file that can be taken is; the others, in the
// answer.
std::vector<WrongLine> ReadSettingsFile(std::string_view text, const SettingTargets& targets);

// The name of a NAME=VALUE line ("" for an empty line or a comment).
std::string SettingName(std::string_view line);

}  // namespace pellomar
