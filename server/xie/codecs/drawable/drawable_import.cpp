// ImportDrawable and ImportDrawablePlane. What other windows cover arrives as the fill value, and is reported when the
// run has ended.

#include <algorithm>

#include "server/dix/graphics/gc.h"
#include "server/xie/codecs/drawable/screen_images.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/drawables.h"
#include "server/xie/engine/events.h"
#include "server/xie/engine/photoflo.h"

namespace quorix::xie {
namespace {

// Copies what shows of a box of a window to the pixmap's origin, and answers the rest in window coordinates.
RegionRec CopyVisible(WindowRec& window, BoxRec box, PixmapRec& pixmap, GCRec& gc) {
  // Everything counts as hidden until shown to be visible, so a window that is not viewable, or
  // whose bordered area the box misses, answers the whole box and copies nothing.
  RegionRec hidden(box);
  const BoxRec onScreen = ClampedBox(window.x + box.x1, window.y + box.y1, window.x + box.x2, window.y + box.y2);
  if (!window.viewable || miRectIn(RegionRec(window.borderSize.extents), onScreen) == Overlap::Out) return hidden;

  // The copy reads from the parent, so the box moves by the window's origin: an origin of 10 and
  // an x1 of 3 read from column 13. A window without a parent is read directly, with no offset.
  const DDXPointRec origin = window.parent ? window.origin : DDXPointRec{};
  gc.ops->CopyArea(window.parent ? *window.parent : window, pixmap, gc,
                   {origin.x + box.x1, origin.y + box.y1, box.width(), box.height(), 0, 0});
  // The clip is in screen coordinates and `hidden` in window coordinates, so it has to be moved
  // before the subtraction.
  RegionRec visible = window.borderClip;
  miTranslateRegion(visible, -window.x, -window.y);
  miSubtract(hidden, hidden, visible);
  return hidden;
}

// Makes a picture of a box of a covered window, and answers the parts for which it had to use the fill value.
RegionRec ComposeCovered(WindowRec& window, BoxRec box, Pixel fill, PixmapRec& pixmap) {
  const ScratchGC gc(window.depth);
  // Without this, a copy from the parent would leave out the areas of its child windows, and so
  // the very window that is wanted.
  gc->subWindowMode = IncludeInferiors;
  gc->fgPixel = fill;
  ValidateGC(pixmap, *gc);
  RegionRec hidden = CopyVisible(window, box, pixmap, *gc);
  if (!hidden.empty() && window.backStorage) {
    TheScreen().ExposeCopy(window, pixmap, *gc, hidden, {box.x1, box.y1, box.width(), box.height(), 0, 0}, 0);
    ValidateGC(pixmap, *gc);
  }
  std::vector<quorix::wire::Rectangle> rectangles;
  // Moves each part from window to pixmap coordinates: with the box at (100, 40), a part at (120,
  // 45) is filled from (20, 5).
  for (const BoxRec& part : hidden.boxes()) {
    rectangles.push_back({static_cast<int16_t>(part.x1 - box.x1), static_cast<int16_t>(part.y1 - box.y1),
                          static_cast<uint16_t>(part.width()), static_cast<uint16_t>(part.height())});
  }
  // This has to follow the copying, because CopyVisible copies the full box, with the pixels of
  // covering windows in it, and the fill replaces those.
  gc->ops->PolyFillRect(pixmap, *gc, rectangles);
  return hidden;
}

struct ImageKind {
  uint8_t format;
  Mask planeMask;
  uint16_t bitsPerPixel;
};

// Each activation fetches one strip into image_ and unpacks it line by line into the output band,
// whose current line is the only record of progress.
class DrawableImport : public ElementRuntimeRec {
 public:
  DrawableImport(ElementDefRec& definition, const wire::DrawableArea& area, ImageKind kind)
      : ElementRuntimeRec(definition),
        area_(area),
        kind_(kind),
        // Of two pixels in a byte, the low nibble is the first.
        field_(ImageField(output(0).format(), kind.bitsPerPixel,
                          kind.bitsPerPixel == 4 ? Orientation::LSFirst : Orientation::MSFirst)) {}

  void reset() override {
    // Nothing is sent for a flo that failed, or once its client or the drawable is gone.
    if (definition().flo.endedWell() && drawableExists()) sendImportObscured();
  }

 private:
  void sendImportObscured() const {
    for (const BoxRec& box : obscured_.boxes()) {
      SendFloEvent(definition(),
                   wire::ImportObscured{area_.drawable, box.x1, box.y1, static_cast<uint16_t>(box.width()),
                                        static_cast<uint16_t>(box.height())});
    }
  }

  void activate() override {
    OutputBand& out = output(0);
    const size_t rowBytes = PaddedRowBytes(area_.width, kind_.bitsPerPixel);
    const size_t linesLeft = area_.height - out.currentLine();
    // A line longer than a standard strip gives a quotient of 0, which is raised to 1 so that each
    // activation makes progress. At least one line must be left, or the bounds would cross.
    const size_t lines = std::clamp<size_t>(kStandardStripSize / out.format().pitchBytes(), 1, linesLeft);
    image_.assign(rowBytes * lines, 0);
    fetchDrawableImage(area_.srcY + out.currentLine(), lines);
    for (size_t line = 0; line < lines; ++line) {
      field_.unpack(Bytes(image_).subspan(line * rowBytes, rowBytes), 0, out.line());
      out.advance();
    }
  }

  bool drawableExists() const {
    ClientRec* client = definition().flo.runClient.get();
    return client && LookupDrawable(area_.drawable, *client);
  }

  // The id may have passed to another drawable, or the window may have shrunk, since the last strip.
  DrawableRec& checkedDrawable(int bottom) const {
    DrawableRec& drawable = LookupImportDrawable(definition(), area_.drawable);
    // The layout in field_ is fixed at construction, so pixels of another depth would be misread.
    RequireMatch(drawable.type != DrawableType::InputOnlyWindow &&
                 drawable.depth == definition().inputs[0].formats[0].depth);
    if (area_.srcX + area_.width > drawable.width || bottom > drawable.height) {
      throw ResourceError(FloErrorCode::Drawable, area_.drawable);
    }
    return drawable;
  }

  void fetchDrawableImage(int y, int lines) {
    ScreenRec& screen = TheScreen();
    DrawableRec& drawable = checkedDrawable(y + lines);
    WindowRec* window = AsWindow(drawable);
    const bool isCovered = window && window->visibility != VisibilityUnobscured;
    const auto pixmap = isCovered ? screen.CreatePixmap(screen, area_.width, lines, drawable.depth) : nullptr;
    if (!pixmap)
      return screen.GetImage(drawable, area_.srcX, y, area_.width, lines, kind_.format, kind_.planeMask, image_);

    const BoxRec box = ClampedBox(area_.srcX, y, area_.srcX + area_.width, y + lines);
    const RegionRec hidden = ComposeCovered(*window, box, area_.fill, *pixmap);
    // The parts are in window coordinates, so those of successive strips join without any offset.
    if (definition().notify) miUnion(obscured_, obscured_, hidden);
    screen.GetImage(*pixmap, 0, 0, area_.width, lines, kind_.format, kind_.planeMask, image_);
  }

  const wire::DrawableArea area_;
  const ImageKind kind_;
  const PixelField field_;
  std::vector<uint8_t> image_;
  RegionRec obscured_;
};

}  // namespace

ElementRuntime AnalyzeImportDrawable(ElementDefRec& definition) {
  const ImageKind kind{ZPixmap, ~Mask{0}, definition.inputs[0].formats[0].stride};
  return std::make_unique<DrawableImport>(definition, definition.raw<wire::ImportDrawable>().area, kind);
}

ElementRuntime AnalyzeImportDrawablePlane(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::ImportDrawablePlane>();
  // The plane mask picks the plane, so the image has one bit per pixel whatever the drawable's
  // depth.
  return std::make_unique<DrawableImport>(definition, raw.area, ImageKind{XYPixmap, raw.bitPlane, 1});
}

}  // namespace quorix::xie
