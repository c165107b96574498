/*
 * Points one of three shared device contexts at whatever is to be drawn on, then sets its planes,
 * clip, pen and brush. A window moves the class context's origin to its corner, a pixmap puts its
 * bitmap into the memory context, and the root window with IncludeInferiors uses the screen's. The
 * record that comes back is shared, so choosing another drawable may turn the same record away
 * from the first. The contexts must be created before any drawing, and the clip comes after the
 * target because it depends on the origin.
 */
#include "server/ddx/win/drawing/contexts.h"

#include <new>

#include "platform/user/windows.h"
#include "server/ddx/win/drawing/gc_state.h"
#include "server/ddx/win/drawing/raster_ops.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/screen/screen.h"
#include "server/dix/display_hooks.h"

namespace quorix {
namespace {

winDCCache winWindowDCRec, winMemDCRec, winScreenDCRec;
// A null selected bitmap means that the memory context holds the default one it was created with.
win16::HBITMAP winMemDefaultBitmap, winMemSelectedBitmap;

winDCCache& winSelectPixmap(const PixmapRec& pixmap) {
  if (pixmap.hBitmap == winMemSelectedBitmap) return winMemDCRec;
  const win16::HBITMAP previous = SelectObject(winMemDCRec.hdc(), pixmap.hBitmap);
  // Only when no pixmap was selected is the previous bitmap the default; otherwise it is another
  // pixmap's.
  if (!winMemSelectedBitmap) winMemDefaultBitmap = previous;
  winMemSelectedBitmap = pixmap.hBitmap;
  winMemDCRec.aim({}, pixmap.depth == 1);
  return winMemDCRec;
}

// Attaches the class context to the window's carrier, with its origin at the window's corner.
winDCCache& winGetWindowDC(WindowRec& window) {
  const win16::HWND hwnd = winHwndOfWindow(window);
  // With the carrier's client area at (100, 50) on the screen and the window at (130, 90), the
  // origin is (30, 40), where the window's own (0, 0) then lands.
  const win16::POINT origin = ScreenToClient(hwnd, {window.x, window.y});
  SetViewportOrgEx(GetDC(hwnd), origin.x, origin.y);
  winWindowDCRec.aim(origin, false);
  return winWindowDCRec;
}

win16::HBITMAP NewBitmap(int width, int height, int depth) {
  const win16::HBITMAP bitmap = win16::CreateBitmap(width, height, 1, depth);
  if (!bitmap) throw std::bad_alloc();
  return bitmap;
}

}  // namespace

void winDCCache::init(win16::HDC context) {
  *this = {};
  hdc_ = context;
}

void winDCCache::aim(win16::POINT origin, bool monochrome) {
  origin_ = origin;
  monochrome_ = monochrome;
}

win16::COLORREF winDCCache::color(Pixel pixel) const {
  // A bitmap has one plane, so only the lowest bit of a pixel counts.
  if (monochrome_) return pixel & 1 ? win16::kWhite : win16::kBlack;
  // In true colour the masked pixel already is the Windows colour; otherwise it is an index into
  // the palette.
  return winTrueColor ? pixel & winScreenMask : win16::PALETTEINDEX(static_cast<uint16_t>(pixel & winScreenMask));
}

void winDCCache::setFunction(uint8_t alu) const { SetROP2(hdc_, winAluToRop2(alu)); }

void winDCCache::setPlanes(Mask planes) const { SetPlaneMask(hdc_, planes); }

void winDCCache::setBitColors(Pixel zero, Pixel one) const {
  SetTextColor(hdc_, color(zero));
  SetBkColor(hdc_, color(one));
}

// The old pen or brush goes first, so that there is always a handle for the new one.
void winDCCache::setPen(int style, int width, Pixel pixel) {
  // The key holds the colour, not the pixel, so on a bitmap pixels 2 and 4, both black, share one
  // pen.
  const PenKey wanted{style, width, color(pixel)};
  if (!pen_ || wanted != penKey_) {
    pen_.reset();
    pen_.reset(win16::CreatePen(style, width, wanted.color));
    penKey_ = wanted;
  }
  SelectObject(hdc_, pen_);
}

void winDCCache::setSolidBrush(Pixel pixel) {
  if (!brush_ || color(pixel) != brushColor_) {
    brushColor_ = color(pixel);
    brush_.reset();
    brush_.reset(win16::CreateSolidBrush(brushColor_));
  }
  SelectObject(hdc_, brush_);
}

void winDCCache::setPatternBrush(win16::HBRUSH brush, DDXPointRec anchor) const {
  // GDI wants the brush origin in device coordinates: origin (30, 40) and anchor (2, 3) give (32,
  // 43).
  SetBrushOrg(hdc_, origin_.x + anchor.x, origin_.y + anchor.y);
  SelectObject(hdc_, brush);
}

void winDCCache::selectClip(const DrawableRec& drawable, const GCRec& gc) {
  const winGCPrivRec& state = DisplayStateOf(gc);
  // The clip is stored in device coordinates, so the same clip at another origin has to be built
  // again.
  const ClipKey wanted{state.clipChangeId, origin_};
  if (clipKey_ == wanted) return;
  selectClip(drawable, state.compositeClip());
  // Set last, because the call above clears the key.
  clipKey_ = wanted;
}

void winDCCache::selectClip(const DrawableRec& drawable, const RegionRec& region) {
  // This region belongs to no GC, so the next operation with one must select its clip afresh.
  clipKey_.reset();
  std::vector<win16::RECT> boxes;
  boxes.reserve(region.boxes().size());
  for (const BoxRec box : region.boxes())
    boxes.push_back(Moved(RectOf(box), origin_.x - drawable.x, origin_.y - drawable.y));
  SelectClipRegion(hdc_, win16::Region::FromBands(std::move(boxes)));
}

void winCreateContexts() {
  winWindowDCRec.init(winClassDC);
  winMemDCRec.init(win16::CreateCompatibleDC());
  winScreenDCRec.init(win16::CreateDC("DISPLAY"));
}

void winDeleteContexts() {
  DeleteDC(winMemDCRec.hdc());
  DeleteDC(winScreenDCRec.hdc());
  for (winDCCache* record : {&winWindowDCRec, &winMemDCRec, &winScreenDCRec}) record->init({});
  // A stale handle here would let winSelectPixmap skip selecting a bitmap into the next memory
  // context.
  winMemSelectedBitmap = {};
}

void winDeselectPixmap(win16::HBITMAP bitmap) {
  if (bitmap != winMemSelectedBitmap) return;
  SelectObject(winMemDCRec.hdc(), winMemDefaultBitmap);
  winMemSelectedBitmap = {};
}

winDCCache& winContextOf(DrawableRec& drawable, Mask planes) {
  WindowRec* window = AsWindow(drawable);
  winDCCache& record = window ? winGetWindowDC(*window) : winSelectPixmap(static_cast<const PixmapRec&>(drawable));
  record.setPlanes(planes);
  return record;
}

// Reading is never clipped, so the screen's context serves every window.
win16::HDC winSourceOf(const DrawableRec& drawable) {
  return drawable.isPixmap() ? winSelectPixmap(static_cast<const PixmapRec&>(drawable)).hdc() : winScreenDCRec.hdc();
}

winDCCache& winTargetOf(DrawableRec& drawable, const GCRec& gc) {
  // The pixmap test comes before AsWindow is dereferenced, and a window without a parent is the
  // root.
  const bool overScreen = gc.subWindowMode == IncludeInferiors && !drawable.isPixmap() && !AsWindow(drawable)->parent;
  if (!overScreen) return winContextOf(drawable, gc.planemask);
  winScreenDCRec.setPlanes(gc.planemask);
  return winScreenDCRec;
}

winDCCache& winBeginDrawing(DrawableRec& drawable, const GCRec& gc) {
  winDCCache& record = winTargetOf(drawable, gc);
  record.selectClip(drawable, gc);
  return record;
}

BitmapContext::BitmapContext(win16::HBITMAP bitmap) : hdc_(winMemDCRec.hdc()) {
  // GDI refuses a bitmap that is already in another memory context, so the shared one is borrowed
  // and own_ stays empty.
  if (bitmap == winMemSelectedBitmap) return;
  own_.reset(win16::CreateCompatibleDC());
  hdc_ = own_;
  SelectObject(hdc_, bitmap);
}

// The bitmap is declared before its context, so it is made first and outlives it.
ScratchBitmap::ScratchBitmap(int width, int height, int depth)
    : bitmap_(NewBitmap(width, height, depth)), context_(bitmap_) {}

}  // namespace quorix
