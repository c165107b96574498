// The screen saver. Only the ForceScreenSaver request starts and stops it.

#ifndef QUORIX_SERVER_DIX_WINDOWS_SCREEN_SAVER_H
#define QUORIX_SERVER_DIX_WINDOWS_SCREEN_SAVER_H

#include "include/window.h"

namespace quorix {

struct ScreenSaverSettings {
  int timeoutMs = 600000;
  int intervalMs = 600000;
  bool preferBlanking = true;
  bool allowExposures = true;
};

extern ScreenSaverSettings screenSaverSettings;

// Off, and with the default settings. CreateRootWindow calls it.
void ResetScreenSaver();

// `mode` is ScreenSaverReset or ScreenSaverActive.
void SaveScreens(uint8_t mode);

// Null unless the saver covers the screen with a window of its own.
WindowRec* ScreenSaverWindow();

// For every window that is destroyed, since a client can destroy the saver's.
void DeleteWindowFromScreenSaver(const WindowRec& window);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_SCREEN_SAVER_H
