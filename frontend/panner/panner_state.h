// What the panner's files share: its windows, the desktop's size and origin, and the steps that keep them in line.

#ifndef QUORIX_FRONTEND_PANNER_PANNER_STATE_H
#define QUORIX_FRONTEND_PANNER_PANNER_STATE_H

#include "frontend/panner/panner.h"
#include "platform/handles.h"

namespace quorix {

inline constexpr int kToolbarHeight = 32;
inline constexpr int kButtonSize = 22;
inline constexpr unsigned kAlwaysOnTopCommand = 311;
enum PannerButton { kEnlargeButton = 131, kReduceButton, kHelpButton };

struct PannerState {
  win16::SIZE virtualSize;
  win16::POINT origin;  // The place on the desktop that the screen's top-left corner shows.
  win16::HWND pannerHwnd, toolbarHwnd, viewHwnd, viewportHwnd;

  // Set around the panner's own calls, so that it does not take their echo for the user's doing.
  bool miniMoving = false;
  bool miniPlacing = false;
  bool zooming = false;
};
extern PannerState panner;

inline win16::SIZE Scaled(win16::SIZE size) { return {size.cx / pannerSettings.zoom, size.cy / pannerSettings.zoom}; }
inline win16::POINT Scaled(win16::POINT at) { return {at.x / pannerSettings.zoom, at.y / pannerSettings.zoom}; }

// The panner's outer size for a view of this size, and the most that it can be.
win16::SIZE PannerSizeFor(win16::SIZE view);
win16::SIZE LargestPannerSize();

// In the view's coordinates.
win16::RECT RectInView(win16::HWND child);

void LoadPannerBitmaps();

// One step in or out, within the limits.
void ChangeZoom(int step);
// The user has sized the panner's client area.
void PannerResized(win16::SIZE size);

// Gives every window that should have one a mini, and puts the viewport under them.
void RefreshPannerMinis();
// The user has moved, or clicked, the viewport or a mini.
void PannerWindowMoved(win16::HWND hwnd, win16::POINT position);
void RestackPannerMini(win16::HWND hwnd);

// Pulls the minis, and so their windows, into a view of this size; or onto the screen.
void PlaceMinis(win16::SIZE view);
void GatherWindows();

}  // namespace quorix

#endif  // QUORIX_FRONTEND_PANNER_PANNER_STATE_H
