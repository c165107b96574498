// The settings that the display layer and the window manager act on. The front end fills them in.

#ifndef QUORIX_SERVER_DDX_WIN_WINDOW_SETTINGS_H
#define QUORIX_SERVER_DDX_WIN_WINDOW_SETTINGS_H

#include <cstdint>

namespace quorix {

// The settings file may hold other values, which are kept as they are.
enum class RootWinMode : int16_t { Opaque, Transparent, Hidden };
enum class ManageMode : uint8_t { LocalOnly, RemoteOnly, LocalUntilRemote };

inline constexpr unsigned kTimerTickMs = 55;

struct WindowSettings {
  bool chordEmulation = false;  // Left and right together are the middle button.
  unsigned chordTicks = 0;      // How long the first of them waits for the second.
  bool bigWindowsAllowed = true;
  bool autoDragEnable = true;
  int16_t autoDragSize = 20;
  RootWinMode rootWinMode = RootWinMode::Transparent;
  ManageMode manageMode = ManageMode::LocalUntilRemote;
  int16_t colorPreallocate = 0;
};
inline WindowSettings windowSettings;

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_WINDOW_SETTINGS_H
