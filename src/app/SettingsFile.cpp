/*
 * Translates between the raw bytes of the two installation areas plus the port settings, and
 * NAME=VALUE text. Reading a file hands each line to SetSetting, which picks the target by name,
 * checks the value and only then writes, so a refused line leaves the targets untouched.
 * SettingLines goes the other way and spells names and values as SetSetting accepts them, so a new
 * setting belongs in both. No state is kept here: the results lie in the caller's areas and port
 * settings.
 */
#include "app/SettingsFile.h"

#include <charconv>
#include <cstdio>

namespace pellomar {

namespace {

constexpr int kLargestUndoLimit = 32767;
constexpr std::size_t kLongestExtension = 3;

// Used for writing and for looking up, so both directions agree on the names. An index without a
// case of its own gets its number: 4 gives "Attr4".
std::string AttributeName(int index) {
  switch (index) {
    case AttrText:
      return "AttrText";
    case AttrBlock:
      return "AttrBlock";
    case AttrStatus:
      return "AttrStatus";
    case AttrPrompt:
      return "AttrPrompt";
    case AttrLabels:
      return "AttrLabels";
    case AttrTitle:
      return "AttrTitle";
    default:
      return "Attr" + std::to_string(index);
  }
}

// Two digits at least, so 7 becomes "0x07", a form ParseNumber reads back.
std::string Hex(uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// A whole number, decimal or 0x hexadecimal.
bool ParseNumber(std::string_view text, long& value) {
  int base = 10;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The whole text must be used up: "12x" stops at the x and is refused, and a number too large
  // for long fails through ec. A minus sign is taken by from_chars, so negative numbers are left
  // to the caller's range check.
  return ec == std::errc() && end == text.data() + text.size();
}

// value may already hold the parsed number when the range check fails, so callers use it only
// after true.
bool InRange(std::string_view name, std::string_view text, long low, long high, long& value,
             std::string& error) {
  if (!ParseNumber(text, value) || value < low || value > high) {
    error = std::string(name) + ": \"" + std::string(text) + "\" is not a number from " +
            std::to_string(low) + " to " + std::to_string(high);
    return false;
  }
  return true;
}

// The attribute byte named (mono.AttrText), or null.
uint8_t* Attribute(std::span<uint8_t> screen, std::string_view name) {
  std::size_t offset;
  if (name.starts_with("mono.")) {
    offset = MonoAttributesOffset;
    name.remove_prefix(5);
  } else if (name.starts_with("colour.")) {
    offset = ColourAttributesOffset;
    name.remove_prefix(7);
  } else {
    return nullptr;
  }
  for (int i = 0; i < 16; ++i) {
    // The index in the name is the distance from the table's start: "colour.Attr4" loses its first
    // 7 characters and gives the byte at ColourAttributesOffset + 4. The pointer leads into the
    // caller's area, so writing through it changes the setting.
    if (AttributeName(i) == name) return &screen[offset + static_cast<std::size_t>(i)];
  }
  return nullptr;
}

// One of the port settings, which only a settings file holds.
bool SetPortSetting(PortSettings* port, std::string_view name, std::string_view text,
                    std::string& error) {
  if (port == nullptr) {
    error = std::string(name) + " is a setting of the settings file only, not of a program";
    return false;
  }
  struct Choice {
    std::string_view name, yes, no;
    bool PortSettings::*field;
  };
  // The first value stands for true, the second for false: "backupNames=REPLACE" sets backupAppend
  // to false. The comparison is exact, so "lf" is refused.
  static constexpr Choice kChoices[] = {
      {"newTextLineEnds", "LF", "CRLF", &PortSettings::newTextLf},
      {"backupNames", "APPEND", "REPLACE", &PortSettings::backupAppend},
      {"rememberPlaces", "1", "0", &PortSettings::rememberPlaces},
  };
  for (const Choice& choice : kChoices) {
    if (choice.name != name) continue;
    if (text != choice.yes && text != choice.no) {
      error = std::string(name) + ": \"" + std::string(text) + "\" is neither " +
              std::string(choice.yes) + " nor " + std::string(choice.no);
      return false;
    }
    port->*choice.field = text == choice.yes;
    return true;
  }
  // Reached only by a name without a row in kChoices, and error is then not filled in. A port
  // setting added to the names tested in SetSetting needs its row here too.
  return false;
}

}  // namespace

std::vector<std::string> SettingLines(std::span<const uint8_t> mainArea,
                                      std::span<const uint8_t> screenArea,
                                      const PortSettings* port) {
  MainSettings main = ReadMainArea(mainArea);
  ScreenSettings screen = ReadScreenArea(screenArea);
  std::vector<std::string> lines = {
      "undoLimit=" + std::to_string(main.undoLimit),
      "defaultExtension=" + main.defaultExtension,
      "insertDefault=" + std::to_string(main.insertDefault ? 1 : 0),
      "autoIndentDefault=" + std::to_string(main.autoIndentDefault ? 1 : 0),
      "noRetraceWait=" + std::to_string(screen.noRetraceWait),
  };
  for (int i = 0; i < 16; ++i) {
    lines.push_back("mono." + AttributeName(i) + "=" + Hex(screen.monoAttributes[std::size_t(i)]));
  }
  for (int i = 0; i < 16; ++i) {
    lines.push_back("colour." + AttributeName(i) + "=" +
                    Hex(screen.colourAttributes[std::size_t(i)]));
  }
  if (port != nullptr) {
    lines.push_back(std::string("newTextLineEnds=") + (port->newTextLf ? "LF" : "CRLF"));
    lines.push_back(std::string("backupNames=") + (port->backupAppend ? "APPEND" : "REPLACE"));
    lines.push_back("rememberPlaces=" + std::to_string(port->rememberPlaces ? 1 : 0));
  }
  return lines;
}

bool SetSetting(const SettingTargets& targets, std::string_view assignment, std::string& error) {
  // The first "=" divides the line; later ones belong to the value. Blanks around it are not
  // removed and count as part of the name or value.
  std::size_t equals = assignment.find('=');
  if (equals == std::string_view::npos) {
    error = "\"" + std::string(assignment) + "\" is not NAME=VALUE";
    return false;
  }
  std::string_view name = assignment.substr(0, equals);
  std::string_view text = assignment.substr(equals + 1);
  long value = 0;
  std::span<uint8_t> main = targets.main;
  if (name == "undoLimit") {
    if (!InRange(name, text, 0, kLargestUndoLimit, value, error)) return false;
    // Low byte first: 1000 is 0x03E8 and is stored as E8, 03. The upper limit of 32767 keeps the
    // high byte at 7F or below.
    main[UndoLimitOffset] = static_cast<uint8_t>(value & 0xFF);
    main[UndoLimitOffset + 1] = static_cast<uint8_t>(value >> 8);
  } else if (name == "defaultExtension") {
    if (text.size() > kLongestExtension || text.find_first_of("?*./") != std::string_view::npos) {
      error = "defaultExtension: \"" + std::string(text) +
              "\" is not an extension of at most 3 characters without \"?\", \"*\", \".\" or \"/\"";
      return false;
    }
    // A length byte, then three character bytes filled up with zeros, so nothing of a longer
    // earlier extension remains: "c" is stored as 1, 'c', 0, 0. An empty value is accepted and
    // gives length 0.
    main[DefaultExtensionOffset] = static_cast<uint8_t>(text.size());
    for (std::size_t i = 0; i < kLongestExtension; ++i) {
      main[DefaultExtensionOffset + 1 + i] = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    }
  } else if (name == "insertDefault" || name == "autoIndentDefault") {
    if (!InRange(name, text, 0, 1, value, error)) return false;
    main[name == "insertDefault" ? InsertDefaultOffset : AutoIndentDefaultOffset] =
        static_cast<uint8_t>(value);
  } else if (name == "noRetraceWait") {
    if (!InRange(name, text, 0, 255, value, error)) return false;
    targets.screen[NoRetraceWaitOffset] = static_cast<uint8_t>(value);
  } else if (uint8_t* attribute = Attribute(targets.screen, name)) {
    if (!InRange(name, text, 0, 255, value, error)) return false;
    *attribute = static_cast<uint8_t>(value);
  } else if (name == "newTextLineEnds" || name == "backupNames" || name == "rememberPlaces") {
    return SetPortSetting(targets.port, name, text, error);
  } else {
    error = "unknown setting \"" + std::string(name) + "\"";
    return false;
  }
  return true;
}

std::string SettingName(std::string_view line) {
  std::string name;
  ForEachFileLine(line, [&](int, std::string_view taken) {
    // Only the first line handed over counts. Without "=", find gives npos and the whole line is
    // the name.
    if (name.empty()) name = taken.substr(0, taken.find('='));
  });
  return name;
}

std::vector<WrongLine> ReadSettingsFile(std::string_view text, const SettingTargets& targets) {
  std::vector<WrongLine> wrong;
  ForEachFileLine(text, [&](int number, std::string_view line) {
    std::string problem;
    // A refused line does not stop the reading, and lines taken before it stay in force. When a
    // name comes twice, the later call overwrites the earlier value.
    if (!SetSetting(targets, line, problem)) wrong.push_back({number, problem});
  });
  return wrong;
}

}  // namespace pellomar
