#include "server/dix/graphics/cursors.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/font_hooks.h"
#include "server/dix/resources.h"
#include "server/dix/window_manager_hooks.h"

namespace quorix {

std::shared_ptr<CursorRec> rootCursor;

namespace {

using SharedBits = std::shared_ptr<const CursorBits>;

// The planes that all cursors made from the same two glyphs of one font share. They keep the font open, so that its
// address names no other font while they last.
struct GlyphShare {
  CursorBits bits;
  std::shared_ptr<FontRec> font;
};

using GlyphKey = std::tuple<const FontRec*, uint16_t, uint16_t>;
std::map<GlyphKey, std::weak_ptr<const CursorBits>> glyphShareList;

size_t PlaneRowBytes() { return PaddedRowBytes(winCursorWidth, 1); }

int LimitHotSpot(int position, int size) { return std::min<int>(static_cast<uint16_t>(position), size - 1); }

CursorBits MakeCursorBits(const CursorPlane& source, const CursorPlane& mask, int xhot, int yhot) {
  CursorBits bits{.andPlane = BlankCursorPlane(),
                  .xorPlane = BlankCursorPlane(),
                  .metrics = {winCursorWidth, winCursorHeight, LimitHotSpot(xhot, winCursorWidth),
                              LimitHotSpot(yhot, winCursorHeight)}};
  for (size_t i = 0; i < bits.andPlane.size(); ++i) {
    bits.andPlane[i] = static_cast<uint8_t>(~mask[i]);
    bits.xorPlane[i] = static_cast<uint8_t>(~source[i] & mask[i]);
  }
  return bits;
}

struct RealizedCursor : CursorRec {
  ~RealizedCursor() {
    if (unrealize) unrealize(*this);
  }

  void (*unrealize)(CursorRec&) = nullptr;
};

std::shared_ptr<CursorRec> RealizeCursor(SharedBits bits, wire::Rgb fore, wire::Rgb back) {
  const auto cursor = std::make_shared<RealizedCursor>();
  static_cast<CursorRec&>(*cursor) = {.bits = std::move(bits), .fore = fore, .back = back};
  if (!TheScreen().RealizeCursor(*cursor)) return nullptr;
  cursor->unrealize = TheScreen().UnrealizeCursor;
  return cursor;
}

// Puts an image no larger than a cursor into the top left corner of a plane.
CursorPlane RepackCursorBits(Bytes image, int width, int height) {
  CursorPlane plane = BlankCursorPlane();
  const size_t imageRowBytes = PaddedRowBytes(width, 1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; x += 8) {
      const int edge = 0xFF00 >> std::min(width - x, 8);
      plane[y * PlaneRowBytes() + x / 8] = static_cast<uint8_t>(image[y * imageRowBytes + x / 8] & edge);
    }
  }
  return plane;
}

// Without a bitmap the whole cut is set.
CursorPlane CutPlane(PixmapRec* bitmap, BoxRec cut) {
  std::vector<uint8_t> image(PaddedRowBytes(cut.width(), 1) * cut.height(), bitmap ? 0 : 0xFF);
  if (bitmap) TheScreen().GetImage(*bitmap, cut.x1, cut.y1, cut.width(), cut.height(), XYPixmap, 1, image);
  return RepackCursorBits(image, cut.width(), cut.height());
}

// Both glyphs are placed by the mask's metrics. Without a mask font the whole plane shows.
Result<CursorBits> RenderGlyphs(FontRec& sourceFont, uint16_t sourceChar, FontRec* maskFont, uint16_t maskChar,
                                ClientRec& client) {
  std::optional<CursorMetrics> metrics = CursorMetricsFromGlyph(sourceFont, sourceChar);
  if (!metrics) return Failure{client.fail(BadValue, sourceChar)};
  if (maskFont) metrics = CursorMetricsFromGlyph(*maskFont, maskChar);
  if (!metrics) return Failure{client.fail(BadValue, maskChar)};
  // Of a glyph larger than a cursor, the part that holds its origin shows, as of a larger bitmap.
  const int left = std::max(0, std::min(metrics->xhot - winCursorWidth + 1, metrics->width - winCursorWidth));
  const int top = std::max(0, std::min(metrics->yhot - winCursorHeight + 1, metrics->height - winCursorHeight));
  *metrics = {metrics->width - left, metrics->height - top, metrics->xhot - left, metrics->yhot - top};

  const auto mask = maskFont ? ServerBitsFromGlyph(*maskFont, maskChar, *metrics)
                             : CursorPlane(PlaneRowBytes() * winCursorHeight, 0xFF);
  if (!mask) return Failure{mask.error()};
  const auto source = ServerBitsFromGlyph(sourceFont, sourceChar, *metrics);
  if (!source) return Failure{source.error()};
  return MakeCursorBits(*source, *mask, metrics->xhot, metrics->yhot);
}

Result<SharedBits> GlyphBits(const std::shared_ptr<FontRec>& sourceFont, uint16_t sourceChar, FontRec* maskFont,
                             uint16_t maskChar, ClientRec& client) {
  const bool shareable = sourceFont.get() == maskFont;
  const GlyphKey key{maskFont, sourceChar, maskChar};
  if (const auto known = glyphShareList.find(key); shareable && known != glyphShareList.end()) {
    if (SharedBits bits = known->second.lock()) return bits;
  }

  auto rendered = RenderGlyphs(*sourceFont, sourceChar, maskFont, maskChar, client);
  if (!rendered) return Failure{rendered.error()};
  if (!shareable) return std::make_shared<const CursorBits>(std::move(*rendered));

  const auto share = std::make_shared<GlyphShare>(GlyphShare{std::move(*rendered), sourceFont});
  const SharedBits bits(share, &share->bits);
  std::erase_if(glyphShareList, [](const auto& entry) { return entry.second.expired(); });
  glyphShareList.emplace(key, bits);
  return bits;
}

}  // namespace

CursorPlane BlankCursorPlane() { return CursorPlane(PlaneRowBytes() * winCursorHeight); }

std::shared_ptr<CursorRec> AllocCursor(const CursorPlane& source, const CursorPlane& mask, int xhot, int yhot,
                                       wire::Rgb fore, wire::Rgb back) {
  return RealizeCursor(std::make_shared<CursorBits>(MakeCursorBits(source, mask, xhot, yhot)), fore, back);
}

std::shared_ptr<CursorRec> AllocBitmapCursor(PixmapRec& source, PixmapRec* mask, int xhot, int yhot, wire::Rgb fore,
                                             wire::Rgb back) {
  const int width = std::min<int>(source.width, winCursorWidth);
  const int height = std::min<int>(source.height, winCursorHeight);
  // The part shown is the top left corner of the source, or where the hot spot lies beyond that, the part that ends
  // on its column or row.
  const int left = std::clamp(xhot - width + 1, 0, source.width - width);
  const int top = std::clamp(yhot - height + 1, 0, source.height - height);
  const BoxRec cut = ClampedBox(left, top, left + width, top + height);
  return AllocCursor(CutPlane(&source, cut), CutPlane(mask, cut), xhot - left, yhot - top, fore, back);
}

Result<std::shared_ptr<CursorRec>> AllocGlyphCursor(CursorGlyph source, CursorGlyph mask, wire::Rgb fore,
                                                    wire::Rgb back, ClientRec& client) {
  const std::shared_ptr<FontRec> sourceFont = ShareResource(source.font, RT_FONT);
  if (!sourceFont) return Failure{client.fail(BadFont, source.font)};
  const std::shared_ptr<FontRec> maskFont = ShareResource(mask.font, RT_FONT);
  if (!maskFont && mask.font != None) return Failure{client.fail(BadFont, mask.font)};

  const auto bits = GlyphBits(sourceFont, source.character, maskFont.get(), mask.character, client);
  if (!bits) return Failure{bits.error()};
  std::shared_ptr<CursorRec> cursor = RealizeCursor(*bits, fore, back);
  if (!cursor) return Failure{BadAlloc};
  return cursor;
}

bool CreateRootCursor(std::string_view fontName, uint16_t glyph) {
  constexpr wire::Rgb kBlack{}, kWhite{0xFFFF, 0xFFFF, 0xFFFF};
  const XID font = FakeClientID(0);
  if (OpenFont(*serverClient, font, fontName, true) != Success) return false;
  const auto cursor =
      AllocGlyphCursor({font, glyph}, {font, static_cast<uint16_t>(glyph + 1)}, kBlack, kWhite, *serverClient);
  if (!cursor) return false;
  rootCursor = *cursor;
  AddResource(FakeClientID(0), RT_CURSOR, rootCursor);
  CreateFrameCursor();
  return true;
}

void FreeRootCursor() { rootCursor.reset(); }

}  // namespace quorix
