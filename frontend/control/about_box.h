// The About dialog.

#ifndef QUORIX_FRONTEND_CONTROL_ABOUT_BOX_H
#define QUORIX_FRONTEND_CONTROL_ABOUT_BOX_H

#include "platform/handles.h"

namespace quorix {

// Modal.
void ShowAboutBox(win16::HWND owner);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_CONTROL_ABOUT_BOX_H
