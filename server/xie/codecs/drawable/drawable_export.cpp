// ExportDrawable and ExportDrawablePlane. Every pixel goes through the GC's own operations, one strip at a time.

#include <algorithm>
#include <utility>

#include "server/dix/graphics/gc.h"
#include "server/xie/codecs/drawable/screen_images.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/drawables.h"

namespace quorix::xie {
namespace {

// Lines of the image, and where they go.
struct Placement {
  Bytes rows;
  FormatRec format;  // Its size is that of these lines, without what lies right of the drawable.
  int x, y;

  Bytes row(size_t line) const { return rows.subspan(line * format.pitchBytes(), format.pitchBytes()); }
};

class DrawableExport : public ElementRuntimeRec {
 public:
  explicit DrawableExport(ElementDefRec& definition) : ElementRuntimeRec(definition), in_(open(0, 0)) {}

 protected:
  virtual void draw(const DrawingTarget& target, const Placement& lines) = 0;

  void putImage(const DrawingTarget& target, const Placement& lines, uint8_t format, uint16_t bitsPerPixel) {
    const int width = lines.format.width, height = lines.format.height;
    const size_t rowBytes = PaddedRowBytes(width, bitsPerPixel);
    const PixelField field = ImageField(lines.format, bitsPerPixel);
    image_.assign(rowBytes * height, 0);
    for (int line = 0; line < height; ++line)
      field.pack(lines.row(line), 0, Line(image_).subspan(line * rowBytes, rowBytes));
    target.gc.ops->PutImage(target.drawable, target.gc,
                            {lines.format.depth, lines.x, lines.y, width, height, 0, format, image_});
  }

 private:
  void activate() override {
    const auto& raw = definition().raw<wire::ExportDrawable>();
    while (in_.available()) {
      const DrawingTarget target = LookupDrawableAndGC(definition());
      const StripRec strip = in_.takeStrip();
      const int64_t y = raw.dstY + static_cast<int64_t>(strip.firstLine);
      const int room = Saturate<uint16_t>(target.drawable.width - raw.dstX);
      if (room == 0 || y >= target.drawable.height) continue;
      FormatRec format = in_.format();
      format.width = std::min<uint32_t>(format.width, room);
      format.height = strip.lineCount;
      draw(target, {strip.data, format, raw.dstX, static_cast<int>(y)});
    }
    if (in_.isFinal()) output(0).disable();
  }

  InputBand& in_;
  std::vector<uint8_t> image_;
};

class ImageExport : public DrawableExport {
 public:
  using DrawableExport::DrawableExport;

 private:
  void draw(const DrawingTarget& target, const Placement& lines) override {
    RequireMatch(target.drawable.depth == lines.format.depth);
    putImage(target, lines, ZPixmap, output(0).format().stride);
  }
};

// A bitmap takes the bits as they are; anything deeper gets the GC's foreground and background.
class PlaneExport : public DrawableExport {
 public:
  using DrawableExport::DrawableExport;

 private:
  void draw(const DrawingTarget& target, const Placement& lines) override {
    putImage(target, lines, target.drawable.depth == 1 ? XYPixmap : XYBitmap, 1);
  }
};

// Lends a GC the solid fill style for the length of a scope.
class SolidFill {
 public:
  explicit SolidFill(const DrawingTarget& target) : gc_(target.gc), saved_(exchangeStyle(FillSolid)) {}
  ~SolidFill() { exchangeStyle(saved_); }

 private:
  uint8_t exchangeStyle(uint8_t style) {
    gc_.changed(GCFillStyle);
    return std::exchange(gc_.fillStyle, style);
  }

  GCRec& gc_;
  const uint8_t saved_;
};

// The image is the stipple: its 1 bits are painted in the foreground, and its 0 bits leave the drawable alone.
class StippledPlaneExport : public DrawableExport {
 public:
  using DrawableExport::DrawableExport;

 private:
  void draw(const DrawingTarget& target, const Placement& lines) override {
    std::vector<Span> spans;
    for (int line = 0; line < static_cast<int>(lines.format.height); ++line) {
      ForEachSetRun(lines.row(line), 0, lines.format.width, [&](int x, int count) {
        spans.push_back({lines.x + x, lines.y + line, count});
      });
    }
    const SolidFill solid(target);
    ValidateGC(target.drawable, target.gc);
    target.gc.ops->FillSpans(target.drawable, target.gc, spans);
  }
};

}  // namespace

ElementRuntime AnalyzeExportDrawable(ElementDefRec& definition) { return std::make_unique<ImageExport>(definition); }

ElementRuntime AnalyzeExportDrawablePlane(ElementDefRec& definition) {
  if (LookupDrawableAndGC(definition).gc.fillStyle == FillStippled)
    return std::make_unique<StippledPlaneExport>(definition);
  return std::make_unique<PlaneExport>(definition);
}

}  // namespace quorix::xie
