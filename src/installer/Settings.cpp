/*
 * Passes the main and screen areas of a ProgramImage to the overloads that take areas, with a null
 * pointer for the port settings.
 */
#include "installer/Settings.h"

namespace pellomar {

std::vector<std::string> SettingLines(const ProgramImage& image) {
  return SettingLines(image.Main(), image.Screen(), nullptr);
}

bool SetSetting(ProgramImage& image, std::string_view assignment, std::string& error) {
  return SetSetting(SettingTargets{image.Main(), image.Screen(), nullptr}, assignment, error);
}

}  // namespace pellomar
