// The look and behaviour of a frame, decided once from its client's WM_TRANSIENT_FOR and _MOTIF_WM_HINTS.

#ifndef QUORIX_FRONTEND_WINDOW_MANAGER_FRAME_STYLES_H
#define QUORIX_FRONTEND_WINDOW_MANAGER_FRAME_STYLES_H

#include "include/window.h"

namespace quorix {

// Gives the frame another Windows window when the hints ask for more than the usual one offers.
void ApplyFrameStyles(WindowRec& frame, WindowRec& client);

// For an icon window: its carrier becomes a bare pop-up.
void MakeUnframedPopup(WindowRec& window);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_WINDOW_MANAGER_FRAME_STYLES_H
