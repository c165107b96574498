// The active window and the focus. Only a window that is not a child can be active, and the focus lies within it.

#ifndef QUORIX_PLATFORM_USER_WINDOWS_ACTIVATION_H
#define QUORIX_PLATFORM_USER_WINDOWS_ACTIVATION_H

#include <vector>

#include "platform/user/windows.h"

namespace win16 {

void ResetActivation();

enum class Raise { No, Yes };
// `state` is WA_ACTIVE or WA_CLICKACTIVE.
void Activate(HWND window, WPARAM state, Raise raise);

// For a window that is going out of sight: the activation and the focus pass to another.
void GiveUpActivation(HWND window);
// For a window that has been enabled again, in case the activation found no taker while all were disabled.
void ActivateIfNoneIs(HWND window);

// The windows with captions, and the icons, that the user can switch to. Top first.
std::vector<HWND> SwitchableWindows();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_WINDOWS_ACTIVATION_H
