/*
 * Checks block transfers against a model that works pixel by pixel, on bitmaps of 24, 8, 4 and 1
 * bits. Most tests scramble a canvas with random pixels, keep the returned copy, draw, and compare
 * the canvas with a result computed from that copy. Colours are made from raw pixel values through
 * the canvas, so the same test can serve each depth.
 */
#include <functional>

#include "tests/platform/gdi/canvas.h"

namespace win16 {
namespace {

uint32_t BitByBit(int truthTable, uint32_t pattern, uint32_t source, uint32_t destination) {
  uint32_t result = 0;
  for (int bit = 0; bit < 24; ++bit) {
    // The three bits form an index into the truth table, pattern first. For 0xCC bits 2, 3, 6 and
    // 7 are set, exactly the indexes in which the source bit is 1, so the result is a plain copy.
    result |= (truthTable >> ((pattern >> bit & 1) * 4 + (source >> bit & 1) * 2 + (destination >> bit & 1)) & 1)
              << bit;
  }
  return result;
}

class Transfers : public testing::TestWithParam<int> {
 protected:
  // The member depth has its value before this body runs. Monochrome bitmaps are tested with a
  // 24-bit display open.
  Transfers() { OpenDisplay(64, 48, depth == 1 ? 24 : depth); }

  const int depth = GetParam();
  std::mt19937 random{7};
};
INSTANTIATE_TEST_SUITE_P(AtDepth, Transfers, testing::Values(24, 8, 4, 1));

TEST_P(Transfers, every_ternary_operation_is_right_with_solid_and_pattern_brushes_on_overlapping_clipped_copies) {
  const Canvas canvas(29, 12, depth), tile(8, 8, depth);
  const Pixels pattern = tile.scramble(random);
  const uint32_t solid = 0x5AC369 & canvas.mask();
  const Owned patternBrush(CreatePatternBrush(tile.bitmap())), solidBrush(CreateSolidBrush(canvas.color(solid)));
  const Region clip = Region({1, 1, 28, 11}) - RECT{9, 3, 11, 7} - RECT{17, 5, 18, 12};
  SetBrushOrg(canvas, 3, -2);

  // Two rounds for each of the 256 truth tables, one with the solid brush and one with the
  // pattern.
  for (int round = 0; round < 512; ++round) {
    const int truthTable = round / 2, dx = RandomIn(random, -4, 4), dy = RandomIn(random, -2, 2);
    // The clip is lifted so that scrambling reaches the whole canvas, then put back for the copy.
    SelectClipRgn(canvas, {});
    const Pixels before = canvas.scramble(random);
    SelectClipRegion(canvas, clip);
    SelectObject(canvas, round % 2 ? patternBrush : solidBrush);
    // The offsets keep the source inside the canvas: columns 4 - 4 = 0 to 25 + 4 = 29, rows 2 - 2
    // = 0 to 10 + 2 = 12.
    BitBlt(canvas, 4, 2, 21, 8, canvas, 4 + dx, 2 + dy, TernaryOp(truthTable));

    Pixels expected = before;
    for (int y = 2; y < 10; ++y) {
      for (int x = 4; x < 25; ++x) {
        if (!clip.contains({x, y})) continue;
        // A brush origin of (3, -2) shifts the pattern: x - 3 is x + 5 modulo 8, which stays
        // positive, and y - (-2) is y + 2.
        const uint32_t brush = round % 2 ? pattern.at((x + 5) % 8, (y + 2) % 8) : solid;
        // Sources are read from the pixels as they were before the call, so an overlapping copy
        // must not pick up pixels it has already written.
        expected.at(x, y) = BitByBit(truthTable, brush, before.at(x + dx, y + dy), before.at(x, y)) & canvas.mask();
      }
    }
    ASSERT_EQ(canvas.read(), expected) << "operation " << truthTable << ", round " << round;
  }
}

TEST_P(Transfers, monochrome_takes_the_text_and_background_colours_and_comes_back_by_the_background_colour) {
  const Canvas canvas(19, 3, depth), bits(19, 3, 1), back(19, 3, 1);
  const Pixels original = bits.scramble(random);
  SetTextColor(canvas, canvas.color(5));
  SetBkColor(canvas, canvas.color(9));
  Pixels expected = original;
  // A one takes the background colour and a zero the text colour; between two monochrome bitmaps
  // the bits pass unchanged.
  for (uint32_t& pixel : expected.values) pixel = depth == 1 ? pixel : (pixel ? 9 : 5);

  BitBlt(canvas, 0, 0, 19, 3, bits, 0, 0, SRCCOPY);
  EXPECT_EQ(canvas.read(), expected);
  BitBlt(back, 0, 0, 19, 3, canvas, 0, 0, SRCCOPY);
  EXPECT_EQ(back.read(), original);

  PatBlt(canvas, 0, 0, 19, 3, BLACKNESS);
  const std::vector<uint8_t> packed = GetBitmapBits(bits.bitmap());
  // Each row of 19 bits takes four bytes. The 3 skips the pixels left of the destination, and the
  // second call supplies those. They are still black, so combining with OR gives the same result
  // as copying.
  BltPixels(canvas, {3, 0, 19, 3}, {1, 4, 3}, packed, SRCCOPY);
  BltPixels(canvas, {0, 0, 3, 3}, {1, 4}, packed, SRCPAINT);
  EXPECT_EQ(canvas.read(), expected);
}

TEST_P(Transfers, a_monochrome_pattern_keeps_its_pixels_and_takes_the_colours_current_when_it_is_drawn) {
  const Canvas canvas(8, 8, depth), bits(8, 8, 1), source(8, 8, depth);
  const Pixels pattern = bits.scramble(random), under = source.scramble(random);
  const Owned brush(CreatePatternBrush(bits.bitmap()));
  bits.scramble(random);  // The brush keeps the pixels it was made from.
  SelectObject(canvas, brush);
  SetBkMode(canvas, TRANSPARENT);
  const uint32_t zero = 5 & canvas.mask(), one = 10 & canvas.mask();  // Inverted on a monochrome bitmap.
  SetTextColor(canvas, canvas.color(zero));
  SetBkColor(canvas, canvas.color(one));

  PatBlt(canvas, 0, 0, 8, 8, PATCOPY);
  Pixels expected = pattern;
  for (uint32_t& pixel : expected.values) pixel = pixel ? one : zero;
  EXPECT_EQ(canvas.read(), expected);

  // Brush and source together take the general path.
  BitBlt(canvas, 0, 0, 8, 8, source, 0, 0, MERGECOPY);
  for (size_t nth = 0; nth < expected.values.size(); ++nth) expected.values[nth] &= under.values[nth];
  EXPECT_EQ(canvas.read(), expected);
}

TEST_P(Transfers, pixels_survive_a_trip_through_rows_and_through_a_dib) {
  const Canvas canvas(13, 5, depth), copy(13, 5, depth);
  const Pixels original = canvas.scramble(random);
  // Thirteen pixels of 32 bits need 52 bytes, so a row of 56 has padding at each depth. The 0xEE
  // filling shows that reading clears it.
  const PixelRows layout{depth == 1 ? 1 : (depth == 24 ? 32 : 8), 56};
  std::vector<uint8_t> rows(56 * 5, 0xEE);
  ASSERT_TRUE(ReadPixels(canvas, {0, 0, 13, 5}, layout, rows));
  EXPECT_EQ(rows.back(), 0);
  ASSERT_TRUE(BltPixels(copy, {0, 0, 13, 5}, layout, rows, SRCCOPY));
  EXPECT_EQ(copy.read(), original);
  // Six rows of 56 bytes need 336, but the buffer holds 280.
  EXPECT_FALSE(BltPixels(copy, {0, 0, 13, 6}, layout, rows, SRCCOPY));

  const int usage = depth == 1 ? DIB_RGB_COLORS : DIB_PAL_COLORS;
  const Owned remade(CreateDIBitmap(canvas, GetDIBits(canvas, canvas.bitmap(), depth, usage).value(), usage));
  EXPECT_EQ(GetBitmapBits(remade), GetBitmapBits(canvas.bitmap()));
}

// Draws the same thing on two canvases, one with a plane mask. The masked one must match the other
// in the chosen planes and keep its earlier bits elsewhere.
TEST_P(Transfers, a_plane_mask_keeps_the_other_bits_of_every_pixel_that_any_kind_of_drawing_touches) {
  const Canvas whole(23, 14, depth), masked(23, 14, depth), source(23, 14, depth), tile(8, 8, depth);
  source.scramble(random);
  tile.scramble(random);
  const uint32_t planes = 0xA5C3F6 & whole.mask();  // Some of the planes of each depth, but none at depth 1.
  const Owned pen(CreatePen(PS_SOLID, 5, whole.color(0x3C5A99 & whole.mask())));
  const Owned solid(CreateSolidBrush(whole.color(0x96A55B & whole.mask()))), pattern(CreatePatternBrush(tile.bitmap()));
  const std::vector<uint8_t> rows(4 * 23 * 14, 0x6B);
  const POINT path[] = {{1, 1}, {20, 9}, {4, 12}};
  const struct {
    const char* what;
    std::function<void(HDC)> draw;
  } kinds[] = {
      {"a solid fill", [](HDC dc) { PatBlt(dc, 2, 1, 17, 11, PATINVERT); }},
      {"a pattern",
       [&](HDC dc) {
         SelectObject(dc, pattern);
         PatBlt(dc, 0, 0, 23, 14, PATCOPY);
       }},
      {"a copy", [&](HDC dc) { BitBlt(dc, 0, 0, 23, 14, source, 0, 0, SRCCOPY); }},
      {"an overlapping copy", [](HDC dc) { BitBlt(dc, 2, 1, 20, 13, dc, 0, 0, SRCCOPY); }},
      {"a ternary operation",
       [&](HDC dc) {
         SelectObject(dc, pattern);
         BitBlt(dc, 0, 0, 23, 14, source, 0, 0, 0xB8074A);
       }},
      {"rows of pixels",
       [&](HDC dc) {
         BltPixels(dc, {0, 0, 23, 14}, {depth == 1 ? 1 : (depth == 24 ? 32 : 8), 92}, rows, SRCCOPY);
       }},
      {"thin lines",
       [&](HDC dc) {
         SelectObject(dc, GetStockObject(WHITE_PEN));
         Polyline(dc, path);
       }},
      {"wide lines",
       [&](HDC dc) {
         SelectObject(dc, pen);
         Polyline(dc, path);
       }},
      {"an ellipse",
       [&](HDC dc) {
         SelectObject(dc, pen);
         Pie(dc, {1, 0, 22, 14}, {0, 0}, {0, 13});
       }},
      {"text",
       [](HDC dc) {
         ExtTextOut(dc, 0, 0, ETO_OPAQUE, {1, 1, 5, 5}, "Wg");
       }},
  };
  for (const auto& kind : kinds) {
    const Pixels before = whole.scramble(random);
    // Gives both canvases the same pixels, brush and text colour. This comes before the mask is
    // set, since a masked copy would leave old bits behind, and it replaces a brush selected by
    // the previous kind.
    for (const HDC dc : {HDC(whole), HDC(masked)}) {
      BitBlt(dc, 0, 0, 23, 14, whole, 0, 0, SRCCOPY);
      SelectObject(dc, solid);
      SetTextColor(dc, whole.color(0x5A5A5B & whole.mask()));
    }
    SetPlaneMask(masked, planes);
    for (const HDC dc : {HDC(whole), HDC(masked)}) kind.draw(dc);
    // Lifts the mask again so that the next round can copy whole pixels.
    SetPlaneMask(masked, ~0u);

    Pixels expected = whole.read();
    // A drawing that changed nothing would make the comparison below meaningless.
    ASSERT_NE(expected, before) << kind.what;
    for (size_t nth = 0; nth < expected.values.size(); ++nth) {
      expected.values[nth] = (expected.values[nth] & planes) | (before.values[nth] & ~planes);
    }
    EXPECT_EQ(masked.read(), expected) << kind.what;
  }
}

TEST(Transfer, dibs_are_bottom_up_and_blue_first_and_rows_are_top_down_and_red_last) {
  OpenDisplay(8, 8, 24);
  const Canvas canvas(1, 2, 24);
  SetPixel(canvas, 0, 0, RGB(1, 2, 3));
  // The painted upper pixel comes second here, as blue 3, green 2, red 1 and a padding byte. The
  // rows read below have it first, with the unused byte in front.
  EXPECT_EQ(GetDIBits(canvas, canvas.bitmap(), 24, DIB_RGB_COLORS)->bits,
            (std::vector<uint8_t>{0, 0, 0, 0, 3, 2, 1, 0}));
  std::vector<uint8_t> rows(8);
  ReadPixels(canvas, {0, 0, 1, 2}, {32, 4}, rows);
  EXPECT_EQ(rows, (std::vector<uint8_t>{0, 3, 2, 1, 0, 0, 0, 0}));
}

TEST(Transfer, stretching_repeats_the_nearest_pixel) {
  OpenDisplay(8, 8, 24);
  const Canvas from(3, 1, 1), to(7, 2, 1);
  SetBitmapBits(from.bitmap(), std::vector<uint8_t>{0xA0, 0});
  // Three source pixels spread over six columns appear twice each: 1, 0, 1 becomes 110011,
  // starting at column 1.
  StretchBlt(to, 1, 0, 6, 2, from, 0, 0, 3, 1, SRCCOPY);
  EXPECT_EQ(to.picture(), (std::vector<std::string>{".##..##", ".##..##"}));
}

}  // namespace
}  // namespace win16
