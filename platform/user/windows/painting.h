// What needs repainting, and when it gets it. The bare desktop is painted at once; frames and client areas wait until
// the queue is empty, parents before their children.

#ifndef QUORIX_PLATFORM_USER_WINDOWS_PAINTING_H
#define QUORIX_PLATFORM_USER_WINDOWS_PAINTING_H

#include "platform/gdi/region.h"
#include "platform/user/windows/window_tree.h"

namespace win16 {

// `area` of the screen, which lies within the window, no longer shows what it should.
void ExposeArea(Window& window, const Region& area);
void InvalidateFrame(HWND window);

// Paints the frames that are due, as far as the first window that is due a WM_PAINT.
HWND NextWindowToPaint();
// Paints that could not be worked out for lack of memory wait for this, or for a poll that finds something, so that a
// program short of memory does not spin on them.
void ResumePutOffPaints();
// A window that does not take up the offer loses it, or the queue would never run dry.
LRESULT SendPaint(HWND window);

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_WINDOWS_PAINTING_H
