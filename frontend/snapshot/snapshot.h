// Lets the user drag out a rectangle of the screen with a rubber band, and copies it to the clipboard.

#ifndef QUORIX_FRONTEND_SNAPSHOT_SNAPSHOT_H
#define QUORIX_FRONTEND_SNAPSHOT_SNAPSHOT_H

#include <optional>

#include "platform/handles.h"

namespace quorix {

struct SnapshotOptions {
  int borderWidth = 0;  // Of the rubber band; 0 draws none.
  int timeoutSeconds = 0;
  std::optional<win16::RECT> within;  // The selection must lie in this part of the screen...
  bool withinClientArea = false;      // ...and in the window's client area.
};

enum class SnapshotStart { Begun = 0, BadRectangle = 103, EmptyArea = 104, NoWindow = 105, BadBorderWidth = 106 };

void InitSnapshot();

// Takes over the mouse until the left button has been pressed and released, Escape is pressed or the time is up.
// A selection that is under way is cancelled.
SnapshotStart BeginSnapshot(win16::HWND window, const SnapshotOptions& options);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_SNAPSHOT_SNAPSHOT_H
