// Changing a window's position, size and border, keeping as much of its picture as its gravity allows.
// A corner is the outer one, relative to the parent's inside. None of these is for the root.

#ifndef QUORIX_SERVER_DIX_WINDOWS_LAYOUT_GEOMETRY_H
#define QUORIX_SERVER_DIX_WINDOWS_LAYOUT_GEOMETRY_H

#include "include/window.h"

namespace quorix {

struct Offset {
  int x = 0, y = 0;

  friend bool operator==(Offset, Offset) = default;
};

// How a window's inside changed.
struct GeometryChange {
  Offset moved;
  int dw = 0, dh = 0;

  bool resized() const { return dw != 0 || dh != 0; }
};

// How far something with this gravity moves within the window.
Offset GravityTranslate(const GeometryChange& change, uint8_t gravity);

// Sets the position, winSize and borderSize of the window alone. Positions wrap at 16 bits.
void PlaceWindow(WindowRec& window, int x, int y);

// Applies the children's gravity and brings the position and size regions of all inferiors up to date.
void ResizeChildrenWinSize(WindowRec& window, const GeometryChange& change);

void MoveWindow(WindowRec& window, DDXPointRec corner, WindowRec* nextSib, ValidateKind kind);
void SlideAndSizeWindow(WindowRec& window, wire::Rectangle geometry, WindowRec* nextSib);

// The inside stays where it is.
void ChangeBorderWidth(WindowRec& window, uint16_t width);

// The visible part of the border.
RegionRec VisibleBorder(const WindowRec& window);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_LAYOUT_GEOMETRY_H
