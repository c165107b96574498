// Creating and destroying windows.

#ifndef QUORIX_PLATFORM_USER_WINDOWS_LIFETIME_H
#define QUORIX_PLATFORM_USER_WINDOWS_LIFETIME_H

namespace win16 {

// The next window that leaves its position to the desktop opens at the top left again.
void ResetCascade();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_WINDOWS_LIFETIME_H
