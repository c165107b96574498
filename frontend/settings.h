// The settings file winQorix.ini: read once at start, and written only for the extended screen.
// Each value goes to the record of the layer that acts on it.

#ifndef QUORIX_FRONTEND_SETTINGS_H
#define QUORIX_FRONTEND_SETTINGS_H

#include <cstdint>

#include "platform/kernel/host_file.h"

namespace quorix {

enum class XdmOption : int16_t { Direct, Broadcast, Indirect };

struct StartupSettings {
  XdmOption xdmOption = XdmOption::Direct;
  win16::NamedHost directHost, indirectHost;  // The XDM login finds their addresses, and may replace them.
  bool randomHost = false;                    // The automatic XDM login needs no dialog.
  bool autoExit = false;
};
inline StartupSettings startupSettings;

// A missing or empty value gives the default, and one that is no number gives 0.
void ReadSettings();

void SaveExtScreenSettings();

}  // namespace quorix

#endif  // QUORIX_FRONTEND_SETTINGS_H
