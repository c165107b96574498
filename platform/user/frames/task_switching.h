// Going from one window to another without the mouse on it.

#ifndef QUORIX_PLATFORM_USER_FRAMES_TASK_SWITCHING_H
#define QUORIX_PLATFORM_USER_FRAMES_TASK_SWITCHING_H

#include "platform/handles.h"

namespace win16 {

enum class Icons { Skip, Visit };
// Brings up the lowest window, so that repeating it goes round them all. Icons are visited anyway when there is
// nothing else.
void SwitchToNextWindow(Icons icons);

// A menu of all windows' titles beside `anchor`. The one chosen is opened and activated.
void ShowTaskList(HWND owner, const RECT& anchor);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_FRAMES_TASK_SWITCHING_H
