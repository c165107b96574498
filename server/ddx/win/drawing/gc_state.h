// What the display layer keeps with a GC: its composite clip, brushes and a strip made from its tile and stipple, and
// the two classifications by which each operation chooses between GDI and the machine-independent routines.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_GC_STATE_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_GC_STATE_H

#include "include/gc.h"
#include "platform/gdi/gdi.h"

namespace quorix {

enum class winFillKind { Solid, TilePixel, TileBrush, OpaqueStippleBrush, TileBlt, StippleBlt, OpaqueStippleBlt };

enum class winLineKind { SolidPen, ThinDashes, Thin, Wide, WideDashes };

struct winGCPrivRec : LayerData {
  // In root coordinates for a window.
  const RegionRec& compositeClip() const { return borrowedClip ? *borrowedClip : ownClip; }
  bool fillsWithBrush() const { return fillKind <= winFillKind::OpaqueStippleBrush; }
  bool drawsWithPen() const { return lineKind == winLineKind::SolidPen; }

  const RegionRec* borrowedClip = nullptr;  // The clip list of the window that the GC was last validated against.
  RegionRec ownClip;
  uint64_t clipChangeId = 0;

  // Snapshots, taken when a fill style first needs them; each is missing when the pixmap does not lend itself.
  win16::Owned<win16::HBRUSH> tilePattern, stipplePattern;
  win16::Owned<win16::HBITMAP> stippleStrip;
  Mask stalePatterns = GCTile | GCStipple;

  winFillKind fillKind = winFillKind::Solid;
  winLineKind lineKind = winLineKind::SolidPen;
};

inline winGCPrivRec& DisplayStateOf(const GCRec& gc) { return *gc.displayPrivate.get<winGCPrivRec>(); }

// Whether a GC can change any of the screen's planes; drawing keeps those outside its plane mask.
bool HasPlanes(const GCRec& gc);

// The extents of the composite clip, in the drawable's coordinates.
win16::RECT ClipBounds(const DrawableRec& drawable, const GCRec& gc);

void winCreateGC(GCRec& gc);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_GC_STATE_H
