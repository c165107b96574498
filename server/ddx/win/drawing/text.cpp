/*
 * Lays a string out in one shared run, then draws it. Poly text in a single pixel value with
 * GXcopy is written straight to the record's context, while the rest goes through a mask cut to
 * the visible ink. Image text paints its background box first and the glyphs over it. Each request
 * overwrites the run, so layOut must come before anything that draws or measures it.
 */
#include "server/ddx/win/drawing/text.h"

#include "server/ddx/win/drawing/fills.h"
#include "server/ddx/win/drawing/gc_state.h"
#include "server/ddx/win/drawing/gdi_lists.h"
#include "server/ddx/win/drawing/raster_ops.h"
#include "server/ddx/win/drawing/text_run.h"
#include "server/ddx/win/screen/pixmaps.h"
#include "server/ddx/win/screen/screen.h"

namespace quorix {
namespace {

using win16::RECT;

// Kept between requests for the sake of its storage.
winTextRun run;

// `solid` is the one pixel value to draw with, if there is one.
void DrawThroughMask(winDCCache& record, DrawableRec& drawable, const GCRec& gc, win16::POINT origin,
                     std::optional<Pixel> solid) {
  // Clipping first keeps the mask no larger than what can show, and text wholly outside costs no
  // bitmap.
  const RECT box = Intersection(Moved(run.inkBox(), origin.x, origin.y), ClipBounds(drawable, gc));
  if (box.empty()) return;
  const ScratchBitmap mask(box.width(), box.height(), 1);
  SetTextColor(mask.hdc(), win16::kWhite);
  run.winTextOut(mask.hdc(), origin.x - box.left, origin.y - box.top);

  if (solid) {
    record.setSolidBrush(*solid);
    record.setBitColors(0, winScreenMask);
    // For GXcopy this is operation 0xE2: the brush where the mask is set, the destination
    // elsewhere.
    BitBlt(record.hdc(), box.left, box.top, box.width(), box.height(), mask.hdc(), 0, 0, winStippleRop(gc.alu));
    return;
  }
  // With no single pixel value to draw in, the ink is broken into boxes for FillBoxes. They come
  // in mask coordinates and have to be moved back by the corner of `box`.
  const RegionRec ink = RegionOfBitmap(mask.bitmap());
  const auto place = [&](BoxRec part) { return Moved(RectOf(part), box.left, box.top); };
  FillBoxes(record, drawable, gc, ListOf<RECT>(ink.boxes(), place));
}

// A tile of one pixel value counts as solid, which spares it the region route in DrawThroughMask.
std::optional<Pixel> SolidInk(const GCRec& gc) {
  const winFillKind kind = DisplayStateOf(gc).fillKind;
  if (kind == winFillKind::Solid) return gc.fgPixel;
  if (kind == winFillKind::TilePixel) return gc.tile.pixel;
  return std::nullopt;
}

template <class Text>
int winPolyTextDraw(DrawableRec& drawable, const GCRec& gc, int x, int y, Text text) {
  if (text.empty() || !gc.font) return x;
  run.layOut(*gc.font, text);
  winDCCache& record = winBeginDrawing(drawable, gc);
  const std::optional<Pixel> solid = SolidInk(gc);
  if (solid && gc.alu == GXcopy) {
    SetTextColor(record.hdc(), record.color(*solid));
    run.winTextOut(record.hdc(), x, y);
  } else {
    DrawThroughMask(record, drawable, gc, {x, y}, solid);
  }
  // Far beyond any drawable, yet leaving room for the next item's sums.
  constexpr int kFarthest = 1 << 30;
  return std::clamp(x + run.width(), -kFarthest, kFarthest);
}

template <class Text>
void winImageTextDraw(DrawableRec& drawable, const GCRec& gc, int x, int y, Text text) {
  if (text.empty() || !gc.font) return;
  run.layOut(*gc.font, text);
  const winDCCache& record = winBeginDrawing(drawable, gc);
  SetTextColor(record.hdc(), record.color(gc.fgPixel));
  SetBkColor(record.hdc(), record.color(gc.bgPixel));
  const FontInfoRec& info = gc.font->info;
  // A run may have a negative width, so the ends are put in order: x 50 with width -30 spans 20 to
  // 50.
  const RECT box{x + std::min(run.width(), 0), y - info.fontAscent, x + std::max(run.width(), 0), y + info.fontDescent};
  // The empty string makes GDI paint just the rectangle. This has to precede the glyphs, which
  // would otherwise be covered.
  ExtTextOut(record.hdc(), x, y, win16::ETO_OPAQUE, box, {});
  run.winTextOut(record.hdc(), x, y);
}

}  // namespace

int winPolyText8(DrawableRec& drawable, GCRec& gc, int x, int y, Bytes text) {
  return winPolyTextDraw(drawable, gc, x, y, text);
}

int winPolyText16(DrawableRec& drawable, GCRec& gc, int x, int y, std::span<const wire::Char2B> text) {
  return winPolyTextDraw(drawable, gc, x, y, text);
}

void winImageText8(DrawableRec& drawable, GCRec& gc, int x, int y, Bytes text) {
  winImageTextDraw(drawable, gc, x, y, text);
}

void winImageText16(DrawableRec& drawable, GCRec& gc, int x, int y, std::span<const wire::Char2B> text) {
  winImageTextDraw(drawable, gc, x, y, text);
}

}  // namespace quorix
