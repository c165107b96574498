// The extended screen: a desktop larger than the screen, and the panner, which shows it in miniature and scrolls it.
// Scrolling simply moves every top-level window the other way.

#ifndef QUORIX_FRONTEND_PANNER_PANNER_H
#define QUORIX_FRONTEND_PANNER_PANNER_H

namespace quorix {

inline constexpr int kSmallestZoom = 8, kLargestZoom = 20;

// What the settings file keeps of it.
struct PannerSettings {
  bool open = false;
  int zoom = 10;  // Screen pixels to one of the panner's; kSmallestZoom to kLargestZoom.
};
extern PannerSettings pannerSettings;

// Sets the desktop's first size, and loads the panner's bitmaps; the second frees them.
void InitVirtualDesktop();
void FreePannerBitmaps();

// The control menu's command: opens the panner or brings it forward, and saves the settings.
void TogglePanner();

// Opens or closes it, without saving.
void SetPannerOpen(bool open);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_PANNER_PANNER_H
