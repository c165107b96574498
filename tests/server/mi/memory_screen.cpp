/*
 * Implements the screen and GC hooks over plain pixel arrays, so that drawing can be read back
 * exactly. Windows share frameBuffer and are found in it by their position, while a pixmap owns
 * its pixels. The fill and copy operations end in Draw(), which clips and combines the pixels;
 * Polylines() hands lines to the mi code, and PixelAt() hides where a pixel is kept. SetUp() has
 * to run before anything is drawn, since it sizes the frame buffer and installs the hooks.
 */
#include "tests/server/mi/memory_screen.h"

#include "server/dix/graphics/gc.h"
#include "server/dix/resources.h"
#include "server/dix/windows/visibility.h"
#include "server/mi/backing_store/backing_store.h"
#include "server/mi/drawing.h"
#include "server/mi/windows/exposures.h"

namespace quorix {
namespace {

// PixelAt() casts every pixmap to this type, so a pixmap drawn on here has to come from
// CreatePixmap() below.
struct MemoryPixmap : PixmapRec {
  std::vector<Pixel> pixels;
};

std::vector<Pixel> frameBuffer;

// Cut to the drawable, in its own coordinates.
RegionRec AreaOf(DrawableRec& drawable, const GCRec& gc) {
  const WindowRec* window = AsWindow(drawable);
  if (!window) return RegionRec(ClampedBox(0, 0, drawable.width, drawable.height));
  // A window's clips are in screen coordinates and are moved back by its position. With
  // IncludeInferiors, drawing goes through the children as well.
  return Translated(gc.subWindowMode == IncludeInferiors ? NotClippedByChildren(*window) : window->clipList, -window->x,
                    -window->y);
}

template <class Visitor>
void ForEachPixel(const RegionRec& region, Visitor visit) {
  for (const BoxRec box : region.boxes()) {
    for (int y = box.y1; y < box.y2; ++y) {
      for (int x = box.x1; x < box.x2; ++x) visit(x, y);
    }
  }
}

template <class Source>
void Draw(DrawableRec& drawable, GCRec& gc, RegionRec region, Source source) {
  // A failed check returns at once, so nothing is drawn with a stale GC.
  ASSERT_EQ(gc.serialNumber, drawable.serialNumber) << "the GC is not valid for the drawable";
  miIntersect(region, region, AreaOf(drawable, gc));
  if (gc.clientClip) miIntersect(region, region, Translated(*gc.clientClip, gc.clipOrg.x, gc.clipOrg.y));
  ForEachPixel(region, [&](int x, int y) {
    Pixel& pixel = PixelAt(drawable, x, y);
    // GXxor is the one function that combines; any other alu value acts as a copy.
    pixel = gc.alu == GXxor ? pixel ^ source(x, y) : source(x, y);
  });
}

void Fill(DrawableRec& drawable, GCRec& gc, BoxRec box) {
  Draw(drawable, gc, RegionRec(box), [&gc](int x, int y) {
    if (gc.fillStyle != FillTiled) return gc.fgPixel;
    PixmapRec& tile = *gc.tile.pixmap;
    // Keeps the result in range left of or above the tile origin, where % alone is negative: -1
    // with size 8 becomes 7.
    const auto wrapped = [](int at, int size) { return (at % size + size) % size; };
    return PixelAt(tile, wrapped(x - gc.patOrg.x, tile.width), wrapped(y - gc.patOrg.y, tile.height));
  });
}

void FillSpans(DrawableRec& drawable, GCRec& gc, std::span<const Span> spans) {
  for (const auto [x, y, width] : spans) {
    // Draw() would cut such spans off unnoticed; here the callers are held to clipping them
    // beforehand.
    ASSERT_TRUE(x >= 0 && y >= 0 && width > 0 && x + width <= drawable.width && y < drawable.height);
    Fill(drawable, gc, ClampedBox(x, y, x + width, y + 1));
  }
}

void PolyFillRect(DrawableRec& drawable, GCRec& gc, std::span<const wire::Rectangle> rectangles) {
  for (const auto [x, y, width, height] : rectangles) Fill(drawable, gc, ClampedBox(x, y, x + width, y + height));
}

// Dashes are looked at first, so a dashed line of width 0 also goes to miWideDash.
void Polylines(DrawableRec& drawable, GCRec& gc, uint8_t mode, std::span<const DDXPointRec> points) {
  (gc.lineStyle != LineSolid ? miWideDash : gc.lineWidth == 0 ? miZeroLine : miWideLine)(drawable, gc, mode, points);
}

// A plane of 0 copies all planes.
RegionRec CopyPlane(DrawableRec& source, DrawableRec& destination, GCRec& gc, const CopyGeometry& copy, Mask plane) {
  const int dx = copy.dstX - copy.srcX, dy = copy.dstY - copy.srcY;
  const RegionRec from = Intersection(
      RegionRec(ClampedBox(copy.srcX, copy.srcY, copy.srcX + copy.width, copy.srcY + copy.height)), AreaOf(source, gc));
  // All source pixels are read before any is written, so a copy may overlap itself within one
  // drawable.
  std::vector<Pixel> bits(source.width * source.height);
  ForEachPixel(from, [&](int x, int y) { bits[y * source.width + x] = PixelAt(source, x, y); });
  Draw(destination, gc, Translated(from, dx, dy), [&](int x, int y) {
    const Pixel pixel = bits[(y - dy) * source.width + x - dx];
    // With plane 4, a pixel of 6 gives the foreground and a pixel of 3 the background.
    return plane == 0 ? pixel : pixel & plane ? gc.fgPixel : gc.bgPixel;
  });
  return miHandleExposures(source, destination, gc, copy, plane);
}

// Nothing needs preparing, because Draw() works out the clip afresh on each call.
const GCFuncs kFuncs = {[](GCRec&, Mask, DrawableRec&) {}};
const GCOps kOps = {
    .FillSpans = FillSpans,
    .CopyArea = [](DrawableRec& source, DrawableRec& destination, GCRec& gc,
                   const CopyGeometry& copy) { return CopyPlane(source, destination, gc, copy, 0); },
    .CopyPlane = CopyPlane,
    .Polylines = Polylines,
    .PolyFillRect = PolyFillRect,
};

std::shared_ptr<PixmapRec> CreatePixmap(ScreenRec& screen, int width, int height, int depth) {
  const auto pixmap = std::make_shared<MemoryPixmap>();
  // Assigns the drawable part alone; the pixels are added afterwards, and resize() sets them to 0.
  static_cast<DrawableRec&>(*pixmap) = {.type = DrawableType::Pixmap,
                                        .depth = Saturate<uint8_t>(depth),
                                        .width = Saturate<uint16_t>(width),
                                        .height = Saturate<uint16_t>(height),
                                        .pScreen = &screen,
                                        .serialNumber = NextSerialNumber()};
  pixmap->pixels.resize(width * height);
  return pixmap;
}

// One byte for each pixel.
void GetImage(DrawableRec& drawable, int x, int y, int width, int height, uint8_t, Mask, std::span<uint8_t> bits) {
  for (int i = 0; i < width * height; ++i) bits[i] = PixelAt(drawable, x + i % width, y + i / width);
}

// The region is in the pixmap's coordinates, and (xorg, yorg) is where the pixmap's corner lies on
// the screen.
void SaveAreas(PixmapRec& pixmap, const RegionRec& region, int xorg, int yorg, WindowRec&) {
  ForEachPixel(region, [&](int x, int y) { PixelAt(pixmap, x, y) = frameBuffer[(y + yorg) * kSide + x + xorg]; });
}

// Here the region is in screen coordinates, unlike in SaveAreas(): with xorg = 10, screen column
// 13 is read from pixmap column 3.
void RestoreAreas(PixmapRec& pixmap, const RegionRec& region, int xorg, int yorg, WindowRec&) {
  ForEachPixel(region, [&](int x, int y) { frameBuffer[y * kSide + x] = PixelAt(pixmap, x - xorg, y - yorg); });
}

}  // namespace

Pixel& PixelAt(DrawableRec& drawable, int x, int y) {
  if (drawable.isPixmap()) return static_cast<MemoryPixmap&>(drawable).pixels.at(y * drawable.width + x);
  // Window coordinates become screen coordinates here; at() throws if the index falls outside the
  // array.
  return frameBuffer.at((drawable.y + y) * kSide + drawable.x + x);
}

std::vector<Pixel> PixelsOf(DrawableRec& drawable) {
  std::vector<Pixel> pixels;
  ForEachPixel(RegionRec(ClampedBox(0, 0, drawable.width, drawable.height)),
               [&](int x, int y) { pixels.push_back(PixelAt(drawable, x, y)); });
  return pixels;
}

void MemoryScreen::SetUp() {
  InitClientResources(server_);
  frameBuffer.assign(kSide * kSide, 0);
  // TheScreen() is used from here on, so the screen has to exist first.
  screenInfo.screen = std::make_unique<ScreenRec>();
  ScreenRec& screen = TheScreen();
  screen.width = screen.height = kSide;
  screen.rootDepth = 8;
  screen.allowedDepths = {{8}};
  screen.backingStoreSupport = Always;
  screen.CloseScreen = [](ScreenRec&) {};
  screen.GetImage = GetImage;
  screen.DestroyWindow = [](WindowRec&) {};
  screen.ChangeWindowAttributes = [](WindowRec&, Mask) {};
  screen.WindowExposures = miWindowExposures;
  screen.PaintWindowBackground = screen.PaintWindowBorder = miPaintWindow;
  screen.CreatePixmap = CreatePixmap;
  screen.CreateGC = [](GCRec& gc) {
    gc.funcs = &kFuncs;
    gc.ops = &kOps;
  };
  // Both calls come last, once the depths and the hooks are filled in.
  miInitializeBackingStore(screen, {SaveAreas, RestoreAreas});
  CreateGCperDepth();
}

void MemoryScreen::TearDown() {
  // Resources and GCs are released while their screen still exists; the screen itself goes last.
  FreeClientResources(server_);
  FreeGCperDepth();
  TheScreen().CloseScreen(TheScreen());
  screenInfo.screen.reset();
}

}  // namespace quorix
