// The title under an icon. It is a small popup that the icon owns, so it stacks and clips like any other window.

#ifndef QUORIX_PLATFORM_USER_FRAMES_ICON_TITLES_H
#define QUORIX_PLATFORM_USER_FRAMES_ICON_TITLES_H

#include "platform/handles.h"

namespace win16 {

void RegisterIconTitleClass();

// Makes, moves or removes the title, to suit the window's present state and text.
void UpdateIconTitle(HWND window);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_FRAMES_ICON_TITLES_H
