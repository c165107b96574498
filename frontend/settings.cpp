#include "frontend/settings.h"

#include <algorithm>

#include "frontend/command_line.h"
#include "frontend/panner/panner.h"
#include "frontend/program.h"
#include "frontend/window_manager/local_wm.h"
#include "platform/kernel/files.h"
#include "platform/kernel/profile.h"
#include "server/ddx/win/window_settings.h"
#include "server/dix/frontend_hooks.h"
#include "server/fonts/font_settings.h"

namespace quorix {

using namespace win16;

namespace {

constexpr std::string_view kSettingsFile = "winQorix.ini";
constexpr size_t kValueBufferSize = 1024;

class IniSection {
 public:
  explicit constexpr IniSection(std::string_view name) : name_(name) {}

  // Keeps as many of the value's low bits as the setting holds.
  template <class Stored = int16_t>
  Stored ReadInt(std::string_view key, int fallback = 0) const {
    return static_cast<Stored>(GetPrivateProfileInt(name_, key, fallback, kSettingsFile));
  }

  bool ReadFlag(std::string_view key, bool fallback = false) const { return ReadInt(key, fallback) != 0; }

  std::string ReadString(std::string_view key) const {
    return GetPrivateProfileString(name_, key, "", kValueBufferSize, kSettingsFile);
  }

  void WriteInt(std::string_view key, int value) const {
    WritePrivateProfileString(name_, key, std::to_string(value), kSettingsFile);
  }

 private:
  std::string_view name_;
};

constexpr IniSection kMouse("Mouse"), kWinMgt("WinMgt"), kStartup("Startup"), kFonts("Fonts");

void ReadMouseSettings() {
  windowSettings.chordEmulation = kMouse.ReadFlag("Emulation");
  windowSettings.chordTicks = kMouse.ReadInt<uint16_t>("Interval") / kTimerTickMs;
}

void ReadWindowSettings() {
  pannerSettings.open = kWinMgt.ReadInt<uint8_t>("ExtScrEnable") != 0;
  pannerSettings.zoom = std::clamp<int>(kWinMgt.ReadInt("ExtScrScale", 10), kSmallestZoom, kLargestZoom);
  windowSettings.bigWindowsAllowed = kWinMgt.ReadInt<int32_t>("BigWinRestrict") == 0;
  windowSettings.autoDragEnable = kWinMgt.ReadFlag("AutoDragEnable", true);
  windowSettings.autoDragSize = kWinMgt.ReadInt("AutoDragSize", 20);
  windowSettings.rootWinMode = kWinMgt.ReadInt<RootWinMode>("RootWinMode", 1);
  InitManageMode(kWinMgt.ReadInt<ManageMode>("ManageMode", 2));
  windowSettings.colorPreallocate = kWinMgt.ReadInt("ColorPreallocate");
}

void ReadStartupSettings() {
  if (commandLine.startupAction == StartupAction::None) {
    commandLine.startupAction = kStartup.ReadInt<StartupAction>("StartupOption");
  }
  startupSettings = {
      .xdmOption = kStartup.ReadInt<XdmOption>("XDMOption"),
      .directHost = {.name = kStartup.ReadString("DirectHost")},
      .indirectHost = {.name = kStartup.ReadString("IndirectHost")},
      .randomHost = kStartup.ReadFlag("RandomHost"),
      .autoExit = kStartup.ReadFlag("AutoExit"),
  };
}

std::string DefaultFontDirectory() {
  const auto home = GetModuleDirectory();
  return FindPath("FONTS", home).value_or(home).string();
}

void ReadFontSettings() {
  fontSettings = {
      .trueType = kFonts.ReadFlag("TrueType"),
      .gdiRaster = kFonts.ReadFlag("GDIRaster"),
      .searchOrder = static_cast<FontSearchOrder>(kFonts.ReadInt<uint16_t>("SearchOrder")),
      .dirPath = kFonts.ReadString("DirPath"),
      .servers = kFonts.ReadString("Servers"),
  };
  if (fontSettings.dirPath.empty()) fontSettings.dirPath = DefaultFontDirectory();
}

}  // namespace

void ReadSettings() {
  ReadMouseSettings();
  ReadWindowSettings();
  ReadStartupSettings();
  ReadFontSettings();
}

void SaveExtScreenSettings() {
  kWinMgt.WriteInt("ExtScrEnable", pannerSettings.open);
  kWinMgt.WriteInt("ExtScrScale", pannerSettings.zoom);
}

bool AutoExitChosen() { return startupSettings.autoExit; }

}  // namespace quorix
