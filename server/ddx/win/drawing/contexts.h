// The three device contexts that all drawing goes through: the window class's, one for pixmaps and one on the whole
// screen. A record beside each keeps the pen, brush and clip that are costly to make again. Every operation selects
// what it uses, so other code may change a context freely, provided that it puts the clip region back.

#ifndef QUORIX_SERVER_DDX_WIN_DRAWING_CONTEXTS_H
#define QUORIX_SERVER_DDX_WIN_DRAWING_CONTEXTS_H

#include <optional>

#include "include/gc.h"
#include "include/window.h"
#include "platform/gdi/gdi.h"

namespace quorix {

constexpr win16::RECT RectOf(BoxRec box) { return {box.x1, box.y1, box.x2, box.y2}; }

class winDCCache {
 public:
  void init(win16::HDC context);

  win16::HDC hdc() const { return hdc_; }
  bool monochrome() const { return monochrome_; }
  // Says what the context now draws on. `origin` is the drawable's corner in device coordinates.
  void aim(win16::POINT origin, bool monochrome);

  // The one rule that turns a pixel into a Windows colour.
  win16::COLORREF color(Pixel pixel) const;

  void setFunction(uint8_t alu) const;
  // The planes that drawing may change.
  void setPlanes(Mask planes) const;
  // What the 0 and 1 bits of a monochrome source or pattern become.
  void setBitColors(Pixel zero, Pixel one) const;
  void setPen(int style, int width, Pixel pixel);
  void setSolidBrush(Pixel pixel);
  // The pattern's corner lands on `anchor`, in the drawable's coordinates.
  void setPatternBrush(win16::HBRUSH brush, DDXPointRec anchor) const;

  // Both take a region in root coordinates for a window.
  void selectClip(const DrawableRec& drawable, const GCRec& gc);
  void selectClip(const DrawableRec& drawable, const RegionRec& region);

 private:
  struct PenKey {
    int style, width;
    win16::COLORREF color;
    friend bool operator==(PenKey, PenKey) = default;
  };
  struct ClipKey {
    uint64_t changeId;
    win16::POINT origin;
    friend bool operator==(ClipKey, ClipKey) = default;
  };

  win16::HDC hdc_;
  win16::POINT origin_;
  bool monochrome_ = false;
  win16::Owned<win16::HPEN> pen_;
  win16::Owned<win16::HBRUSH> brush_;
  PenKey penKey_{};
  win16::COLORREF brushColor_ = 0;
  std::optional<ClipKey> clipKey_;
};

// At the start and the end of a generation.
void winCreateContexts();
void winDeleteContexts();

// A bitmap must leave the shared memory context before it is selected elsewhere.
void winDeselectPixmap(win16::HBITMAP bitmap);

// The record that draws on a drawable in `planes`, in the drawable's own coordinates and with whatever clip it last
// had.
winDCCache& winContextOf(DrawableRec& drawable, Mask planes = ~Mask{0});
// A context to read a drawable from, in root coordinates for a window.
win16::HDC winSourceOf(const DrawableRec& drawable);

// The record for an operation, in the GC's planes. On the root window with IncludeInferiors it draws over the Windows
// windows above it.
winDCCache& winTargetOf(DrawableRec& drawable, const GCRec& gc);
// The same, with the GC's clip selected.
winDCCache& winBeginDrawing(DrawableRec& drawable, const GCRec& gc);

// A memory context that holds a bitmap for a scope. A bitmap that is in the shared context is used there, so choose
// the destination's context first.
class BitmapContext {
 public:
  explicit BitmapContext(win16::HBITMAP bitmap);
  win16::HDC hdc() const { return hdc_; }

 private:
  win16::Owned<win16::HDC> own_;
  win16::HDC hdc_;
};

// A new bitmap, all zero, with such a context. Throws std::bad_alloc when Windows refuses it.
class ScratchBitmap {
 public:
  ScratchBitmap(int width, int height, int depth);
  win16::HDC hdc() const { return context_.hdc(); }
  win16::HBITMAP bitmap() const { return bitmap_; }

 private:
  win16::Owned<win16::HBITMAP> bitmap_;
  BitmapContext context_;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_DRAWING_CONTEXTS_H
