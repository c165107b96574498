// The settings file winQorix.ini: read once at start, and written only for the extended screen.

#ifndef QUORIX_FRONTEND_SETTINGS_H
#define QUORIX_FRONTEND_SETTINGS_H

namespace quorix {

void SaveExtScreenSettings();

}  // namespace quorix

#endif  // QUORIX_FRONTEND_SETTINGS_H
