/*
 * Checks what a display shows after drawing through the GDI calls: its pixels, the damage it
 * reports, its hardware palette and its capabilities. Each test opens its own display first and
 * makes its contexts afterwards, because depth and palette belong to the display that all contexts
 * draw on. Owned handles give up their objects at the end of a scope, or of a statement when they
 * are temporaries.
 */
#include "platform/kernel/modules.h"
#include "tests/platform/gdi/canvas.h"

namespace win16 {
namespace {

TEST(Display, an_attached_context_draws_only_in_its_window_and_reports_that_as_damage) {
  OpenDisplay(64, 48, 24);
  TakeDisplayDamage();
  const Owned dc(CreateDC("DISPLAY"));
  // The window covers screen columns 10 to 29 and rows 20 to 39, less a hole of two by two pixels.
  // With the viewport origin at (1, 1), logical (0, 0) is screen pixel (11, 21). A clip 100 wide
  // is therefore cut to 19 columns by the window's right edge.
  AttachDC(dc, {10, 20}, Region({10, 20, 30, 40}) - RECT{12, 22, 14, 24});
  SetViewportOrgEx(dc, 1, 1);
  {
    const SavedDC saved(dc);
    IntersectClipRect(dc, {0, 0, 100, 5});
    EXPECT_EQ(GetClipBox(dc), (RECT{0, 0, 19, 5}));
    PatBlt(dc, -50, -50, 200, 200, WHITENESS);
  }
  EXPECT_EQ(GetClipBox(dc), (RECT{-1, -1, 19, 19}));
  EXPECT_EQ(ShownAt(11, 21), kWhite);
  for (const POINT p : {POINT{10, 21}, {12, 22}, {30, 21}, {11, 26}}) EXPECT_EQ(ShownAt(p.x, p.y), kBlack);
  // The fill reaches rows 21 to 25, but the damage runs from 16 to 32: the columns are exact while
  // the rows widen to multiples of 16. Taking the damage also clears it.
  EXPECT_EQ(TakeDisplayDamage(), (std::vector<RECT>{{11, 16, 30, 32}}));
  EXPECT_FALSE(DisplayIsDamaged());

  // The rectangle is the destination. Pixel (14, 23) is fetched from (12, 22), inside the
  // unpainted hole, and (13, 23) from (11, 22), which is white.
  MoveScreenPixels(RECT{13, 22, 32, 27}, 2, 1);
  EXPECT_EQ(ShownAt(14, 23), kBlack);
  EXPECT_EQ(ShownAt(13, 23), kWhite);
}

TEST(Display, palettes_load_animate_and_spare_the_static_entries) {
  OpenDisplay(8, 8, 8);
  int changes = 0;
  SetPaletteChangeHook([&](HDC) { ++changes; });
  const Owned dc(CreateDC("DISPLAY"));
  for (const uint16_t x : {0, 1, 2}) SetPixel(dc, x, 0, PALETTEINDEX(x * 5));
  std::vector<PALETTEENTRY> entries(256, {9, 9, 9, PC_RESERVED});
  const Owned palette(CreatePalette(entries));
  const Owned identity(CreatePalette(std::vector<PALETTEENTRY>(256, {0, 0, 0, PC_EXPLICIT})));

  SelectPalette(dc, palette, true);
  EXPECT_EQ(RealizePalette(dc), 0);
  SelectPalette(dc, palette, false);
  // As the foreground palette it may fill the hardware entries outside the 20 static ones: 256 -
  // 20 = 236. The background attempt before it changes nothing, so the hook counts one change.
  EXPECT_EQ(RealizePalette(dc), 236);
  SelectPalette(dc, identity, false);
  EXPECT_EQ(RealizePalette(dc), 0);
  EXPECT_EQ(changes, 1);

  TakeDisplayDamage();
  entries[5] = entries[10] = {1, 2, 3};
  // The identity palette is selected by now, yet animating still reaches the screen through the
  // entries realized before. Pixel 2 shows entry 10 and changes; pixel 1 shows static entry 5 and
  // keeps its colour.
  AnimatePalette(palette, 0, entries);
  EXPECT_TRUE(DisplayIsDamaged());
  EXPECT_EQ(ShownAt(2, 0), RGB(1, 2, 3));
  EXPECT_EQ(ShownAt(1, 0), RGB(128, 0, 128));

  SetSystemPaletteUse(dc, SYSPAL_NOSTATIC);
  SelectPalette(dc, palette, false);
  // Without the static colours only black and white stay reserved, so 18 of the 20 entries are
  // newly loaded.
  EXPECT_EQ(RealizePalette(dc), 18);
  EXPECT_EQ(ShownAt(1, 0), RGB(1, 2, 3));
  EXPECT_EQ(ShownAt(0, 0), kBlack);

  const Library driver("DISPLAY");
  GetProcAddress<DisplaySetPaletteProc>(driver.get(), kDisplaySetPaletteOrdinal)(0, std::span(entries).first(1));
  EXPECT_EQ(ShownAt(0, 0), RGB(9, 9, 9));
  SetSystemPaletteUse(dc, SYSPAL_STATIC);
  EXPECT_EQ(ShownAt(0, 0), kBlack);
  // The hook refers to a local counter, so it has to go before the test returns.
  SetPaletteChangeHook({});
}

TEST(Display, each_display_reports_the_capabilities_that_its_visual_is_made_from) {
  struct Case {
    int depth, bitsPixel, rasterCaps, sizePalette, numColors;
  };
  for (const Case& wanted : {Case{24, 24, 0, 0, -1}, Case{8, 8, RC_PALETTE, 256, 20}, Case{4, 4, 0, 0, 16}}) {
    OpenDisplay(640, 480, wanted.depth);
    const Owned dc(CreateDC("DISPLAY"));
    const Case got{wanted.depth, GetDeviceCaps(dc, BITSPIXEL), GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE,
                   GetDeviceCaps(dc, SIZEPALETTE), GetDeviceCaps(dc, NUMCOLORS)};
    EXPECT_EQ(std::tie(got.bitsPixel, got.rasterCaps, got.sizePalette, got.numColors),
              std::tie(wanted.bitsPixel, wanted.rasterCaps, wanted.sizePalette, wanted.numColors))
        << wanted.depth;
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    EXPECT_EQ(std::tuple(GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)), std::tuple(640, 480));
    EXPECT_GT(GetDeviceCaps(dc, HORZSIZE), 0);
    EXPECT_GT(GetDeviceCaps(dc, LOGPIXELSY), 0);
  }
}

TEST(Display, a_dib_takes_its_colour_table_from_the_selected_palette) {
  OpenDisplay(8, 8, 8);
  const Canvas canvas(2, 1, 8);
  SetPixel(canvas, 1, 0, PALETTEINDEX(50));
  std::vector<PALETTEENTRY> entries(256, {9, 9, 9});
  entries[50] = {1, 2, 3};
  const Owned loaded(CreatePalette(entries));
  entries[50] = {0, 0, 0, PC_EXPLICIT};
  const Owned explicitOnly(CreatePalette(entries));

  for (const HPALETTE palette : {loaded.get(), explicitOnly.get()}) {
    SelectPalette(canvas, palette, false);
    const Dib dib = GetDIBits(canvas, canvas.bitmap(), 8, DIB_RGB_COLORS).value();
    EXPECT_EQ(dib.bits[1], 50);
    const RGBQUAD color = dib.colors.at(50);
    // An explicit entry names a hardware entry, here the first static colour.
    EXPECT_EQ(RGB(color.rgbRed, color.rgbGreen, color.rgbBlue), palette == loaded ? RGB(1, 2, 3) : kBlack);
  }
}

TEST(Display, pictures_show_in_the_nearest_colours_of_each_display) {
  for (const int depth : {24, 8, 4}) {
    OpenDisplay(8, 8, depth);
    const Owned dc(CreateDC("DISPLAY"));
    PatBlt(dc, 0, 0, 8, 8, WHITENESS);
    DrawPicture(dc, {1, 1}, {2, 1}, std::array{RGB(250, 5, 0), kTransparentColor});
    EXPECT_EQ(ShownAt(1, 1), depth == 24 ? RGB(250, 5, 0) : RGB(255, 0, 0));
    EXPECT_EQ(ShownAt(2, 1), kWhite);
  }
}

TEST(Display, bad_handles_and_exhaustion_fail_cleanly) {
  OpenDisplay(8, 8, 24);
  const Owned dc(CreateCompatibleDC()), other(CreateCompatibleDC());
  // The temporary owner deletes the brush at the end of this statement, which leaves a handle to
  // an object that is gone.
  const HBRUSH dead = Owned(CreateSolidBrush(kWhite)).get();
  EXPECT_FALSE(SelectObject(dc, dead));
  EXPECT_FALSE(DeleteObject(HBRUSH{dc.get().value}));
  EXPECT_FALSE(PatBlt(HDC{dead.value}, 0, 0, 1, 1, PATCOPY));
  DeleteObject(GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(SelectObject(dc, GetStockObject(BLACK_BRUSH)));
  EXPECT_FALSE(CreateBitmap(65535, 65535, 1, 24));

  // Bitmaps are made until creation fails. A brush must still be obtainable then, and a bitmap may
  // be selected into one context at a time.
  std::vector<Owned<HBITMAP>> bitmaps;
  while (const HBITMAP bitmap = CreateBitmap(1, 1, 1, 1)) bitmaps.emplace_back(bitmap);
  EXPECT_TRUE(Owned(CreateSolidBrush(kWhite)));
  EXPECT_TRUE(SelectObject(dc, bitmaps[0]));
  EXPECT_FALSE(SelectObject(other, bitmaps[0]));
  // The first bitmap is deleted while still selected into dc. The count must nevertheless fall to
  // the two contexts, and dc must still accept drawing.
  bitmaps.clear();
  EXPECT_EQ(GdiObjectCount(), 2u);
  EXPECT_TRUE(PatBlt(dc, 0, 0, 1, 1, WHITENESS));
}

}  // namespace
}  // namespace win16
