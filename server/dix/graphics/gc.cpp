#include "server/dix/graphics/gc.h"

#include <algorithm>
#include <array>

#include "include/screen.h"
#include "server/dix/font_hooks.h"
#include "server/dix/resources.h"

namespace quorix {
namespace {

constexpr size_t kDeepest = 32;

std::array<std::unique_ptr<GCRec>, kDeepest + 1> GCperDepth;  // The scratch GCs that are not lent out.
std::shared_ptr<PixmapRec> defaultStipple;

// A pixmap of one colour, in the size that the screen likes best for the shape. Null when it cannot be had.
std::shared_ptr<PixmapRec> SolidPattern(uint8_t shape, uint16_t size, uint8_t depth, Pixel pixel) {
  ScreenRec& screen = TheScreen();
  wire::Rectangle whole{0, 0, size, size};
  screen.QueryBestSize(shape, whole.width, whole.height);
  std::shared_ptr<PixmapRec> pattern = screen.CreatePixmap(screen, whole.width, whole.height, depth);
  if (!pattern) return nullptr;
  const ScratchGC gc(depth);
  gc->fgPixel = pixel;
  ValidateGC(*pattern, *gc);
  gc->ops->PolyFillRect(*pattern, *gc, {&whole, 1});
  return pattern;
}

// A GC that fills with tiles always has a pixmap to do it with.
Status CreateDefaultTile(GCRec& gc, Status soFar) {
  if (gc.fillStyle != FillTiled || !gc.tile.isPixel()) return soFar;
  gc.changed(GCTile | GCFillStyle);
  gc.fillStyle = FillSolid;
  gc.tile.pixmap = SolidPattern(TileShape, 1, gc.depth, gc.tile.pixel);
  if (!gc.tile.pixmap) return {BadAlloc};
  gc.fillStyle = FillTiled;
  return soFar;
}

template <class Field>
Status SetNumber(Field& field, uint32_t value) {
  field = static_cast<Field>(value);
  return {};
}

template <class Field>
Status SetChoice(Field& field, uint32_t value, uint8_t highest) {
  const auto choice = static_cast<uint8_t>(value);
  return choice > highest ? Status{BadValue, choice} : SetNumber(field, choice);
}

Status SetPixmap(std::shared_ptr<PixmapRec>& field, XID id, uint8_t depth) {
  std::shared_ptr<PixmapRec> pixmap = ShareResource(id, RT_PIXMAP);
  if (!pixmap) return {BadPixmap, id};
  if (pixmap->depth != depth) return {BadMatch};
  field = std::move(pixmap);
  return {};
}

Status SetFont(GCRec& gc, XID id) {
  std::shared_ptr<FontRec> font = ShareResource(id, RT_FONT);
  if (!font) return {BadFont, id};
  gc.font = std::move(font);
  return {};
}

Status SetClipMask(GCRec& gc, XID id) {
  if (id == None) {
    gc.clientClip.reset();
    return {};
  }
  std::shared_ptr<PixmapRec> bitmap;
  const Status status = SetPixmap(bitmap, id, 1);
  if (bitmap) gc.clientClip = TheScreen().BitmapToRegion(*bitmap);
  return status;
}

Status SetEvenDashes(GCRec& gc, uint32_t value) {
  const auto length = static_cast<uint8_t>(value);
  if (length == 0) return {BadValue, 0};
  gc.dash = {length, length};
  return {};
}

Status SetComponent(GCRec& gc, Mask component, uint32_t value) {
  // clang-format off
  switch (component) {
    case GCFunction:          return SetChoice(gc.alu, value, GXset);
    case GCPlaneMask:         return SetNumber(gc.planemask, value);
    case GCForeground:        return SetNumber(gc.fgPixel, value);
    case GCBackground:        return SetNumber(gc.bgPixel, value);
    case GCLineWidth:         return SetNumber(gc.lineWidth, value);
    case GCLineStyle:         return SetChoice(gc.lineStyle, value, LineDoubleDash);
    case GCCapStyle:          return SetChoice(gc.capStyle, value, CapProjecting);
    case GCJoinStyle:         return SetChoice(gc.joinStyle, value, JoinBevel);
    case GCFillStyle:         return SetChoice(gc.fillStyle, value, FillOpaqueStippled);
    case GCFillRule:          return SetChoice(gc.fillRule, value, WindingRule);
    case GCTile:              return SetPixmap(gc.tile.pixmap, value, gc.depth);
    case GCStipple:           return SetPixmap(gc.stipple, value, 1);
    case GCTileStipXOrigin:   return SetNumber(gc.patOrg.x, value);
    case GCTileStipYOrigin:   return SetNumber(gc.patOrg.y, value);
    case GCFont:              return SetFont(gc, value);
    case GCSubwindowMode:     return SetChoice(gc.subWindowMode, value, IncludeInferiors);
    case GCGraphicsExposures: return SetChoice(gc.graphicsExposures, value, true);
    case GCClipXOrigin:       return SetNumber(gc.clipOrg.x, value);
    case GCClipYOrigin:       return SetNumber(gc.clipOrg.y, value);
    case GCClipMask:          return SetClipMask(gc, value);
    case GCDashOffset:        return SetNumber(gc.dashOffset, value);
    case GCDashList:          return SetEvenDashes(gc, value);
    default:                  return SetChoice(gc.arcMode, value, ArcPieSlice);
  }
  // clang-format on
}

Status SetComponents(GCRec& gc, const ValueList& values) {
  for (Mask rest = values.mask(); rest != 0; rest &= rest - 1) {
    const Mask component = ValueList::LowestBit(rest);
    if (!(component & kAllGCComponents)) return {BadValue, values.mask()};
    gc.changed(component);
    if (const Status status = SetComponent(gc, component, values[component]); status.failed()) return status;
  }
  return {};
}

void CopyComponents(const GCState& from, GCState& to, Mask mask) {
  if (mask & GCFunction) to.alu = from.alu;
  if (mask & GCPlaneMask) to.planemask = from.planemask;
  if (mask & GCForeground) to.fgPixel = from.fgPixel;
  if (mask & GCBackground) to.bgPixel = from.bgPixel;
  if (mask & GCLineWidth) to.lineWidth = from.lineWidth;
  if (mask & GCLineStyle) to.lineStyle = from.lineStyle;
  if (mask & GCCapStyle) to.capStyle = from.capStyle;
  if (mask & GCJoinStyle) to.joinStyle = from.joinStyle;
  if (mask & GCFillStyle) to.fillStyle = from.fillStyle;
  if (mask & GCFillRule) to.fillRule = from.fillRule;
  if (mask & GCTile) to.tile = from.tile;
  if (mask & GCStipple) to.stipple = from.stipple;
  if (mask & GCTileStipXOrigin) to.patOrg.x = from.patOrg.x;
  if (mask & GCTileStipYOrigin) to.patOrg.y = from.patOrg.y;
  if (mask & GCFont) to.font = from.font;
  if (mask & GCSubwindowMode) to.subWindowMode = from.subWindowMode;
  if (mask & GCGraphicsExposures) to.graphicsExposures = from.graphicsExposures;
  if (mask & GCClipXOrigin) to.clipOrg.x = from.clipOrg.x;
  if (mask & GCClipYOrigin) to.clipOrg.y = from.clipOrg.y;
  if (mask & GCClipMask) to.clientClip = from.clientClip;
  if (mask & GCDashOffset) to.dashOffset = from.dashOffset;
  if (mask & GCDashList) to.dash = from.dash;
  if (mask & GCArcMode) to.arcMode = from.arcMode;
}

bool InOrder(const wire::Rectangle& first, const wire::Rectangle& second, uint8_t ordering) {
  switch (ordering) {
    case YSorted:
      return second.y >= first.y;
    case YXSorted:
      return second.y > first.y || (second.y == first.y && second.x >= first.x);
    case YXBanded:
      if (second.y != first.y) return second.y >= first.y + first.height;
      return second.height == first.height && second.x >= first.x + first.width;
    default:
      return true;
  }
}

bool VerifyRectOrder(std::span<const wire::Rectangle> rectangles, uint8_t ordering) {
  for (size_t i = 1; i < rectangles.size(); ++i) {
    if (!InOrder(rectangles[i - 1], rectangles[i], ordering)) return false;
  }
  return true;
}

}  // namespace

void CreateGCperDepth() {
  for (const DepthRec& allowed : TheScreen().allowedDepths) GCperDepth[allowed.depth] = CreateGC(allowed.depth);
}

void FreeGCperDepth() { GCperDepth = {}; }

bool CreateDefaultStipple() {
  constexpr uint16_t kPreferredSize = 16;
  defaultStipple = SolidPattern(StippleShape, kPreferredSize, 1, 1);
  return defaultStipple != nullptr;
}

void FreeDefaultStipple() { defaultStipple.reset(); }

std::unique_ptr<GCRec> CreateGC(uint8_t depth) {
  auto gc = std::make_unique<GCRec>();
  gc->pScreen = &TheScreen();
  gc->depth = depth;
  gc->font = DefaultFont();
  gc->stipple = defaultStipple;
  gc->pScreen->CreateGC(*gc);
  return gc;
}

Status ChangeGC(GCRec& gc, const ValueList& values) { return CreateDefaultTile(gc, SetComponents(gc, values)); }

Status CopyGC(const GCRec& source, GCRec& destination, Mask mask) {
  if (&source == &destination) return {};
  destination.changed(mask & kAllGCComponents);
  CopyComponents(source, destination, mask);
  return CreateDefaultTile(destination, mask & ~kAllGCComponents ? Status{BadValue, mask} : Status{});
}

Status SetDashes(GCRec& gc, uint16_t offset, Bytes dashes) {
  if (dashes.empty() || std::ranges::count(dashes, 0) != 0) return {BadValue, 0};
  gc.changed(GCDashOffset | GCDashList);
  gc.dashOffset = offset;
  gc.dash.assign(dashes.begin(), dashes.end());
  // An odd list swaps dashes and gaps each time round.
  if (dashes.size() % 2 != 0) gc.dash.insert(gc.dash.end(), dashes.begin(), dashes.end());
  return {};
}

Status SetClipRects(GCRec& gc, DDXPointRec origin, std::span<const wire::Rectangle> rectangles, uint8_t ordering) {
  if (!VerifyRectOrder(rectangles, ordering)) return {BadMatch};
  gc.clientClip = miRectsToRegion(rectangles);
  gc.clipOrg = origin;
  gc.changed(GCClipXOrigin | GCClipYOrigin | GCClipMask);
  return {};
}

void ValidateGC(DrawableRec& drawable, GCRec& gc) {
  gc.funcs->ValidateGC(gc, gc.stateChanges, drawable);
  gc.stateChanges = 0;
  gc.serialNumber = drawable.serialNumber;
}

ScratchGC::ScratchGC(uint8_t depth) : gc_(GCperDepth[depth] ? std::move(GCperDepth[depth]) : CreateGC(depth)) {
  gc_->font = DefaultFont();
  gc_->stipple = defaultStipple;
  gc_->arcMode = ArcChord;
  gc_->graphicsExposures = false;
  gc_->changed(kAllGCComponents);
}

ScratchGC::~ScratchGC() {
  // Resetting now, not at the next loan, lets go of the borrower's pixmaps and font.
  static const GCState defaults;
  static_cast<GCState&>(*gc_) = defaults;
  GCperDepth[gc_->depth].swap(gc_);
}

}  // namespace quorix
