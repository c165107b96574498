// The drawing operations on pixmaps, against a pixel-by-pixel model of the protocol.

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "include/font.h"
#include "include/screen.h"
#include "platform/gdi/display.h"
#include "server/ddx/win/drawing/contexts.h"
#include "server/ddx/win/drawing/gc_state.h"
#include "server/ddx/win/drawing/images.h"
#include "server/ddx/win/screen/pixmaps.h"
#include "server/ddx/win/screen/screen.h"
#include "server/dix/graphics/gc.h"

namespace quorix {
namespace {

constexpr int kSide = 150;

// A pixmap with the pixels it should hold, row by row. A copy shares the pixmap but owns its
// pixels, so it keeps the old contents while the pixmap is drawn on. A null pixmap stands for no
// clip mask.
struct Picture {
  Pixel& at(int x, int y) { return pixels[y * pixmap->width + x]; }
  Pixel wrapped(int x, int y) {
    const int width = pixmap->width, height = pixmap->height;
    // C++ remainders keep the sign, so the size is added before the second one: in a tile 5 wide,
    // x = -2 stays -2, then becomes 3.
    return at((x % width + width) % width, (y % height + height) % height);
  }

  std::shared_ptr<PixmapRec> pixmap;
  std::vector<Pixel> pixels;
};

// The usual round sets the tile, stipple or fill style, calls shuffleGC(), draws once and calls
// matches(), which also moves the model on to the next round.
class PixmapDrawing : public testing::TestWithParam<int> {
 protected:
  PixmapDrawing() {
    // Bitmaps are tested on an 8-bit screen.
    winScreenDepth = depth == 1 ? 8 : depth;
    winTrueColor = depth == 24;
    winScreenMask = (Pixel{1} << winScreenDepth) - 1;
    win16::OpenDisplay(8, 8, winScreenDepth);
    screenInfo.formats = {{1, 1, 32},
                          {static_cast<uint8_t>(winScreenDepth), static_cast<uint8_t>(winTrueColor ? 32 : 8), 32}};
    winCreateContexts();
    winCreateGC(gc);
    target = randomPicture(kSide, kSide, depth);
  }
  ~PixmapDrawing() override { winDeleteContexts(); }

  int between(int low, int high) { return std::uniform_int_distribution(low, high)(random); }
  int16_t coordinate(int low, int high) { return static_cast<int16_t>(between(low, high)); }

  // Plane by plane, so that it does not lean on the format that made the picture.
  static std::vector<Pixel> Read(PixmapRec& pixmap) {
    const size_t stride = PaddedRowBytes(pixmap.width, 1);
    std::vector<Pixel> pixels(size_t{pixmap.width} * pixmap.height);
    std::vector<uint8_t> bits(stride * pixmap.height);
    for (int plane = 0; plane < pixmap.depth; ++plane) {
      winGetImage(pixmap, 0, 0, pixmap.width, pixmap.height, XYPixmap, 1u << plane, bits);
      for (size_t nth = 0; nth < pixels.size(); ++nth) {
        const size_t x = nth % pixmap.width;
        // The leftmost pixel is the highest bit of its byte: x = 10 is bit 5 of byte 1.
        pixels[nth] |= (bits[nth / pixmap.width * stride + x / 8] >> (7 - x % 8) & 1) << plane;
      }
    }
    return pixels;
  }

  std::vector<uint8_t> randomBytes(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
  }

  Picture randomPicture(int width, int height, int pictureDepth) {
    const auto pixmap = winCreatePixmap(screen, width, height, pictureDepth);
    GCRec plain;
    winCreateGC(plain);
    ValidateGC(*pixmap, plain);
    const auto bytes = randomBytes(PaddedRowBytes(width, screenInfo.bitsPerPixel(pictureDepth)) * height);
    winPutImage(*pixmap, plain, {pictureDepth, 0, 0, width, height, 0, ZPixmap, bytes});
    // The pixels are read back, not taken from the bytes, because those also fill the row padding
    // and any bits above the depth, such as the upper half of each byte at depth 4.
    return {pixmap, Read(*pixmap)};
  }

  // Tile, stipple, fill style and line settings must be in place before this call, as it ends by
  // validating the GC. It overwrites the colours, function, masks and origins, so a test that
  // needs its own sets them afterwards.
  void shuffleGC() {
    gc.alu = static_cast<uint8_t>(between(0, 15));
    gc.fgPixel = random() & allPlanes;
    gc.bgPixel = random() & allPlanes;
    gc.planemask = between(0, 2) ? ~Mask{0} : random();
    gc.patOrg = {coordinate(-9, 9), coordinate(-9, 9)};
    gc.clipOrg = {coordinate(-3, 3), coordinate(-3, 3)};
    clipMask = between(0, 1) ? randomPicture(40, 40, 1) : Picture();
    gc.clientClip = clipMask.pixmap ? std::optional(winBitmapToRegion(*clipMask.pixmap)) : std::nullopt;
    gc.graphicsExposures = false;
    gc.changed(kAllGCComponents);
    ValidateGC(*target.pixmap, gc);
  }

  // Puts what `source` gives for each pixel through the GC's function, clip and plane mask, and compares with the
  // pixmap.
  bool matches(const std::function<std::optional<Pixel>(int, int)>& source) {
    std::vector<Pixel> expected = target.pixels;
    for (int nth = 0; nth < kSide * kSide; ++nth) {
      const win16::POINT inClip{nth % kSide - gc.clipOrg.x, nth / kSide - gc.clipOrg.y};
      // The mask is placed at the clip origin and nothing is drawn outside its 40 by 40 pixels.
      // The bounds test has to come first, since at() checks none.
      if (clipMask.pixmap && !(win16::RECT{0, 0, 40, 40}.contains(inClip) && clipMask.at(inClip.x, inClip.y))) continue;
      const std::optional<Pixel> value = source(nth % kSide, nth / kSide);
      for (int bit = 0; value && bit < depth; ++bit) {
        // The function is a truth table, with source 0 and old 0 in bit 3 down to source 1 and old
        // 1 in bit 0. GXcopy is 0011: source 1 over old 0 shifts by 1 and gives 1, source 0 over
        // old 1 shifts by 2 and gives 0.
        const Pixel old = expected[nth] >> bit & 1, result = gc.alu >> (3 - 2 * (*value >> bit & 1) - old) & 1;
        expected[nth] ^= (old ^ result) << bit & gc.planemask;
      }
    }
    // The model goes on from what was really drawn, so each call judges only the drawing since the
    // last one.
    target.pixels = Read(*target.pixmap);
    return target.pixels == expected;
  }

  const int depth = GetParam();
  const Mask allPlanes = (Mask{1} << depth) - 1;
  // The fixed seed repeats the same data in each run, but an added or moved call changes all that
  // is drawn after it.
  std::mt19937 random{11};
  ScreenRec screen;
  GCRec gc;
  Picture target, clipMask;
};
INSTANTIATE_TEST_SUITE_P(AtDepth, PixmapDrawing, testing::Values(24, 8, 4, 1));

TEST_P(PixmapDrawing, every_fill_style_is_anchored_at_the_pattern_origin_whatever_the_patterns_size) {
  for (const win16::SIZE size : {win16::SIZE{8, 8}, {2, 4}, {5, 3}, {16, 16}, {130, 40}}) {
    for (int round = 0; round < 8; ++round) {
      Picture tile = randomPicture(size.cx, size.cy, depth), stipple = randomPicture(size.cx, size.cy, 1);
      gc.tile.pixmap = tile.pixmap;
      gc.stipple = stipple.pixmap;
      gc.fillStyle = static_cast<uint8_t>(round % 4);
      shuffleGC();
      // From any of these origins the box runs past the right and bottom edges of the target, so
      // only its left and top edges can show. Its far edge, at up to 65544, does not fit in 16
      // bits.
      const wire::Rectangle box{coordinate(-9, 9), coordinate(-9, 9), 65535, 65535};
      gc.ops->PolyFillRect(*target.pixmap, gc, std::span(&box, 1));
      ASSERT_TRUE(matches([&](int x, int y) -> std::optional<Pixel> {
        if (x < box.x || y < box.y) return std::nullopt;
        // The pattern is measured from its own origin, not from the box: with an origin of 3 and a
        // tile 5 wide, x = 1 takes column 3.
        if (gc.fillStyle == FillTiled) return tile.wrapped(x - gc.patOrg.x, y - gc.patOrg.y);
        if (gc.fillStyle == FillSolid || stipple.wrapped(x - gc.patOrg.x, y - gc.patOrg.y)) return gc.fgPixel;
        return gc.fillStyle == FillStippled ? std::nullopt : std::optional(gc.bgPixel);
      })) << size.cx
          << "x" << size.cy << ", style " << round % 4;
    }
  }
}

TEST_P(PixmapDrawing, areas_and_planes_are_copied_from_the_same_pixmap_and_from_another) {
  for (int round = 0; round < 24; ++round) {
    const bool byPlane = round % 2;
    // Every third round copies within the target, where the two areas may overlap; the model then
    // reads the pixels from before the copy. Rounds 1, 7, 13 and 19 take their plane from a
    // bitmap.
    Picture source = round % 3 ? randomPicture(kSide, kSide, byPlane && round % 3 == 1 ? 1 : depth) : target;
    const Mask plane = Mask{1} << between(0, source.pixmap->depth - 1);
    const CopyGeometry copy{between(-5, 9), between(-5, 9), 30, 30, between(-5, 9), between(-5, 9)};
    shuffleGC();
    if (byPlane) {
      gc.ops->CopyPlane(*source.pixmap, *target.pixmap, gc, copy, plane);
    } else {
      gc.ops->CopyArea(*source.pixmap, *target.pixmap, gc, copy);
    }
    ASSERT_TRUE(matches([&](int x, int y) -> std::optional<Pixel> {
      const int fromX = x - copy.dstX + copy.srcX, fromY = y - copy.dstY + copy.srcY;
      // Pixels that would come from left of or above the source stay as they were. The other two
      // sides need no test, as the copy reaches column and row 38 at most.
      if (!win16::RECT{0, 0, 30, 30}.contains({x - copy.dstX, y - copy.dstY}) || fromX < 0 || fromY < 0)
        return std::nullopt;
      if (!byPlane) return source.at(fromX, fromY);
      return source.at(fromX, fromY) & plane ? gc.fgPixel : gc.bgPixel;
    })) << "round "
        << round;
  }
}

TEST_P(PixmapDrawing, bitmaps_and_planes_are_put_with_their_left_pad_function_and_plane_mask) {
  constexpr int kWidth = 20, kHeight = 6, kLeftPad = 5;
  for (int round = 0; round < 16; ++round) {
    const int planes = round % 2 ? depth : 1;
    shuffleGC();
    if (planes > 1) gc.planemask = random();
    // A row has 5 pad bits and 20 pixels, and these 25 bits are padded to 32, so it takes 4 bytes
    // in each plane.
    const auto bits = randomBytes(size_t{4} * kHeight * planes);
    const uint8_t format = round % 2 ? XYPixmap : XYBitmap;
    gc.ops->PutImage(*target.pixmap, gc, {planes, -2, 3, kWidth, kHeight, kLeftPad, format, bits});
    const auto imageAt = [&](int x, int y) -> std::optional<Pixel> {
      if (!win16::RECT{0, 0, kWidth, kHeight}.contains({x + 2, y - 3})) return std::nullopt;
      // The image starts at x = -2, so x = 0 is its column 2 and, after the pad, bit column 7: the
      // lowest bit of byte 0.
      const int column = x + 2 + kLeftPad;
      Pixel value = 0;
      // The highest plane comes first, so each further plane shifts the earlier ones up.
      for (int nth = 0; nth < planes; ++nth)
        value = value << 1 | (bits[(nth * kHeight + y - 3) * 4 + column / 8] >> (7 - column % 8) & 1);
      return format == XYPixmap ? value : (value ? gc.fgPixel : gc.bgPixel);
    };
    ASSERT_TRUE(matches(imageAt)) << "round " << round;
  }
}

TEST_P(PixmapDrawing, pushed_pixels_fill_where_the_bitmap_is_set_with_the_function_and_clip) {
  screen.BitmapToRegion = winBitmapToRegion;
  for (int round = 0; round < 8; ++round) {
    Picture bitmap = randomPicture(30, 20, 1), tile = randomPicture(5, 3, depth);
    gc.tile.pixmap = tile.pixmap;
    gc.fillStyle = round % 2 ? FillTiled : FillSolid;
    shuffleGC();
    const int left = between(-5, 9), top = between(-5, 9);
    // The bitmap is 30 wide but only 25 columns are pushed; the last five must leave no mark.
    gc.ops->PushPixels(gc, *bitmap.pixmap, *target.pixmap, 25, 20, left, top);
    ASSERT_TRUE(matches([&](int x, int y) -> std::optional<Pixel> {
      if (!win16::RECT{0, 0, 25, 20}.contains({x - left, y - top}) || !bitmap.at(x - left, y - top))
        return std::nullopt;
      return gc.fillStyle == FillTiled ? tile.wrapped(x - gc.patOrg.x, y - gc.patOrg.y) : gc.fgPixel;
    })) << "round "
        << round;
  }
}

// The two colours of a bitmap, a plane or an opaque stipple reach a bitmap as their lowest bit.
TEST_P(PixmapDrawing, a_bitmap_takes_the_lowest_bit_of_every_colour) {
  if (depth != 1) GTEST_SKIP() << "only a bitmap narrows its colours";
  const auto bits = randomBytes(4 * 6);
  Picture plane = randomPicture(30, 30, 1), stipple = randomPicture(5, 3, 1);
  const CopyGeometry copy{0, 0, 30, 30, 4, 7};
  // A mere test for non-zero would get these wrong: 2, 6 and 0x100 all end in a 0 bit and must
  // come out as 0.
  for (const std::pair<Pixel, Pixel>& colours : {std::pair<Pixel, Pixel>{2, 1}, {3, 6}, {0xFF01, 0x100}}) {
    const Pixel fg = colours.first, bg = colours.second;
    for (const int kind : {0, 1, 2}) {
      gc.stipple = stipple.pixmap;
      gc.fillStyle = kind == 2 ? FillOpaqueStippled : FillSolid;
      shuffleGC();
      // shuffleGC() cuts the colours to the depth, so the wide ones go in after it and the GC is
      // validated again.
      gc.fgPixel = fg;
      gc.bgPixel = bg;
      gc.changed(kAllGCComponents);
      ValidateGC(*target.pixmap, gc);
      std::function<std::optional<bool>(int, int)> isSet;
      if (kind == 0) {
        gc.ops->PutImage(*target.pixmap, gc, {1, -2, 3, 20, 6, 5, XYBitmap, bits});
        isSet = [&](int x, int y) -> std::optional<bool> {
          if (!win16::RECT{0, 0, 20, 6}.contains({x + 2, y - 3})) return std::nullopt;
          const int column = x + 2 + 5;
          return (bits[(y - 3) * 4 + column / 8] >> (7 - column % 8) & 1) != 0;
        };
      } else if (kind == 1) {
        gc.ops->CopyPlane(*plane.pixmap, *target.pixmap, gc, copy, 1);
        isSet = [&](int x, int y) -> std::optional<bool> {
          if (!win16::RECT{0, 0, 30, 30}.contains({x - copy.dstX, y - copy.dstY})) return std::nullopt;
          return plane.pixels[(y - copy.dstY) * 30 + x - copy.dstX] != 0;
        };
      } else {
        const wire::Rectangle box{0, 0, kSide, kSide};
        gc.ops->PolyFillRect(*target.pixmap, gc, std::span(&box, 1));
        isSet = [&](int x, int y) -> std::optional<bool> {
          return stipple.wrapped(x - gc.patOrg.x, y - gc.patOrg.y) != 0;
        };
      }
      ASSERT_TRUE(matches([&](int x, int y) -> std::optional<Pixel> {
        const std::optional<bool> set = isSet(x, y);
        if (!set) return std::nullopt;
        return (*set ? fg : bg) & 1;
      })) << "kind "
          << kind << ", colours " << fg << " and " << bg;
    }
  }
}

TEST_P(PixmapDrawing, thin_dashes_run_on_round_corners_and_paint_each_point_once) {
  gc.dash = {3, 1, 2};
  gc.dashOffset = 4;
  gc.lineStyle = LineDoubleDash;
  for (int round = 0; round < 8; ++round) {
    gc.capStyle = round % 2 ? CapNotLast : CapButt;
    shuffleGC();
    // The later points are relative, so the path runs from (-3, 2) to (17, 2) and down to (17,
    // 12).
    gc.ops->Polylines(*target.pixmap, gc, CoordModePrevious, std::vector<DDXPointRec>{{-3, 2}, {20, 0}, {0, 10}});
    ASSERT_TRUE(matches([&](int x, int y) -> std::optional<Pixel> {
      // The corner belongs to the first line only; painted twice, it would come out wrong under a
      // function such as GXxor. CapNotLast drops the end point, so odd rounds stop at y = 11.
      if (!(y == 2 && x <= 17) && !(x == 17 && y > 2 && y <= 12 - round % 2)) return std::nullopt;
      // An odd dash list runs twice before it repeats, so 3, 1, 2 makes a cycle of 12. The index
      // is the dash offset plus the steps from the start: the corner is at 24 % 12 = 0, the pixel
      // below it at 1.
      return "###.##...#.."[(4 + x + 3 + y - 2) % 12] == '#' ? gc.fgPixel : gc.bgPixel;
    }));
  }
}

TEST_P(PixmapDrawing, arcs_without_extent_draw_nothing_and_quarters_add_up_to_the_whole) {
  gc.alu = GXinvert;
  ValidateGC(*target.pixmap, gc);
  for (const uint16_t size : {2, 7, 20, 101}) {
    // The first arc has no extent; the second, at -500 degrees, counts as the whole ellipse.
    std::vector<wire::Arc> arcs = {{3, 3, size, 21, 77, 0}, {3, 3, size, 21, 5000, -32000}};
    // Angles are in 64ths of a degree, so these starts lie 90 degrees apart. Under GXinvert the
    // whole and its quarters flip each inner pixel twice, which restores the target only if the
    // quarters neither overlap nor leave gaps.
    for (const int16_t angle : {-5000, 760, 6520, 12280}) arcs.push_back({3, 3, size, 21, angle, 90 * 64});
    gc.ops->PolyFillArc(*target.pixmap, gc, arcs);
    EXPECT_EQ(Read(*target.pixmap), target.pixels) << size;
  }
  // Clockwise from 90 degrees to 0 is the upper right quarter, so (15, 5) changes while its
  // neighbours to the left and below do not.
  gc.ops->PolyFillArc(*target.pixmap, gc, std::vector<wire::Arc>{{0, 0, 20, 20, 90 * 64, -90 * 64}});
  const std::vector<Pixel> after = Read(*target.pixmap);
  EXPECT_NE(after[5 * kSide + 15], target.at(15, 5));
  EXPECT_EQ(after[5 * kSide + 5], target.at(5, 5));
  EXPECT_EQ(after[15 * kSide + 15], target.at(15, 15));
}

// Two rows that hold only 'X', wider in row 1, and no default character.
struct TwoRowFont : FontRec {
  TwoRowFont() {
    info.firstCol = info.lastCol = 'X';
    info.rows[0] = {{0, 7, 7, 12, 3, 0}};
    // The ink bounds equal those of row 0 and only the advance differs, 10 against 7, so the
    // metrics of the wrong row would shift the text that follows.
    info.rows[1] = {{0, 7, 10, 12, 3, 0}};
    info.maxbounds = info.rows[1][0];
    info.fontAscent = 13;
    info.fontDescent = 4;
  }
  win16::HFONT get_row_font(uint8_t) override { return handle; }
  void release_row_font(uint8_t) override {}

  win16::Owned<win16::HFONT> handle{win16::CreateFontIndirect({.lfHeight = -12, .lfFaceName = "Terminal"})};
};

TEST_P(PixmapDrawing, text_across_rows_skips_what_is_missing_and_inks_the_same_pixels_however_it_is_filled) {
  // The first byte is the row. The missing '?' takes no width, so the cells start at 2, 12 and 19
  // and the text ends at 29.
  const std::vector<wire::Char2B> text = {{1, 'X'}, {0, '?'}, {0, 'X'}, {1, 'X'}};
  gc.font = std::make_shared<TwoRowFont>();
  gc.fgPixel = 1;
  gc.bgPixel = 0;
  ValidateGC(*target.pixmap, gc);
  gc.ops->ImageText16(*target.pixmap, gc, 2, 20, text);
  Picture ink{target.pixmap, Read(*target.pixmap)};
  // Around the baseline at 20, ascent 13 and descent 4 give rows 7 to 23.
  const win16::RECT box{2, 7, 29, 24};
  // The drawing is compared with its own lowest bits, which shows that the box holds only 0 and 1
  // and that nothing outside it changed.
  EXPECT_TRUE(matches([&](int x, int y) {
    return box.contains({x, y}) ? std::optional(ink.at(x, y) & 1) : std::nullopt;
  }));
  // Each cell must have ink, or the rounds below would pass with nothing drawn.
  for (const int cell : {2, 12, 19}) EXPECT_EQ(ink.at(cell + 3, 15), 1u) << cell;

  Picture tile = randomPicture(5, 3, depth);
  gc.tile.pixmap = tile.pixmap;
  for (int round = 0; round < 8; ++round) {
    gc.fillStyle = round % 2 ? FillTiled : FillSolid;
    shuffleGC();
    EXPECT_EQ(gc.ops->PolyText16(*target.pixmap, gc, 2, 20, text), 29);
    ASSERT_TRUE(matches([&](int x, int y) -> std::optional<Pixel> {
      // Outside the box `ink` still holds the random pixels of the target, so the box is tested
      // first.
      if (!box.contains({x, y}) || !ink.at(x, y)) return std::nullopt;
      return round % 2 ? tile.wrapped(x - gc.patOrg.x, y - gc.patOrg.y) : gc.fgPixel;
    }));
  }
}

}  // namespace
}  // namespace quorix
