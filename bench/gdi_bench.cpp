// GDI's hot paths on a 1280x800 true-colour screen, each beside the bare loop that bounds it. Items are pixels.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/gdi/display.h"
#include "platform/gdi/gdi.h"

namespace win16 {
namespace {

// Times one GDI call at a time on a freshly opened screen: fills, scrolls, image transfers, text,
// and pies and chords. FreshScreen prepares the device context, and Measure repeats the call and
// counts its pixels. BareFill and BareScroll run through the same Measure on ordinary memory, with
// the same square and scroll distance, so their rates compare directly.
constexpr int kWidth = 1280, kHeight = 800, kSide = 500, kScroll = 13;

HDC FreshScreen() {
  OpenDisplay(kWidth, kHeight, 24);
  const HDC hdc = CreateDC("DISPLAY");
  // The brush stays selected, so the PatBlt calls in Fill paint with this colour too.
  SelectObject(hdc, CreateSolidBrush(RGB(10, 20, 30)));
  PatBlt(hdc, 0, 0, kWidth, kHeight, PATCOPY);
  return hdc;
}

// The pixel count is for one call of work: a 500 by 500 square adds 250,000 items a round.
template <class Work>
void Measure(benchmark::State& state, int64_t pixels, Work work) {
  for ([[maybe_unused]] auto round : state) {
    work();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
}

void BareFill(benchmark::State& state) {
  std::vector<uint32_t> screen(kWidth * kHeight, 1);
  // Lets the buffer's address escape, so that ClobberMemory in Measure counts as a use of its
  // contents. Otherwise the compiler could drop the fills.
  benchmark::DoNotOptimize(screen.data());
  Measure(state, kSide * kSide, [&] {
    for (int y = 0; y < kSide; ++y) std::fill_n(&screen[y * kWidth], kSide, RGB(10, 20, 30));
  });
}
BENCHMARK(BareFill);

void Fill(benchmark::State& state, int side, RasterOp rop) {
  const HDC hdc = FreshScreen();
  Measure(state, side * side, [&] { PatBlt(hdc, 0, 0, side, side, rop); });
}
BENCHMARK_CAPTURE(Fill, 500, kSide, PATCOPY);
BENCHMARK_CAPTURE(Fill, 500_xor, kSide, PATINVERT);
// With 100 pixels a call instead of 250,000, the fixed cost of a call weighs 2,500 times as much
// on each pixel.
BENCHMARK_CAPTURE(Fill, 10, 10, PATCOPY);

void BareScroll(benchmark::State& state) {
  std::vector<uint32_t> screen(kWidth * kHeight, 1);
  benchmark::DoNotOptimize(screen.data());
  size_t rowBytes = kSide * sizeof(uint32_t);
  // Hides the length from the compiler, so memmove can't be specialised for a constant size.
  benchmark::DoNotOptimize(rowBytes);
  Measure(state, kSide * kSide, [&] {
    for (int y = 0; y < kSide; ++y) std::memmove(&screen[y * kWidth], &screen[(y + kScroll) * kWidth], rowBytes);
  });
}
BENCHMARK(BareScroll);

void Scroll(benchmark::State& state, RasterOp rop) {
  const HDC hdc = FreshScreen();
  // Source and target are the same screen and overlap in all but 13 lines, so the copy must not
  // overwrite lines it has yet to read.
  Measure(state, kSide * kSide, [&] { BitBlt(hdc, 0, 0, kSide, kSide, hdc, 0, kScroll, rop); });
}
BENCHMARK_CAPTURE(Scroll, 500, SRCCOPY);
BENCHMARK_CAPTURE(Scroll, 500_xor, SRCINVERT);

void Image(benchmark::State& state, int bitsPerPixel) {
  const HDC hdc = FreshScreen();
  // The stride rounds up to whole bytes: 500 pixels take 63 bytes at 1 bit each and 2,000 at 32.
  const PixelRows layout{bitsPerPixel, static_cast<size_t>(kSide * bitsPerPixel + 7) / 8};
  const std::vector<uint8_t> bits(layout.stride * kSide, 0x5A);
  Measure(state, kSide * kSide, [&] { BltPixels(hdc, {0, 0, kSide, kSide}, layout, bits, SRCCOPY); });
}
BENCHMARK_CAPTURE(Image, 500, 32);
BENCHMARK_CAPTURE(Image, 500_monochrome, 1);

void Text(benchmark::State& state, int mode) {
  constexpr std::string_view kLine = "Pack my box with five dozen liquor jugs; how vexingly quick daft zebras jump! 01";
  const HDC hdc = FreshScreen();
  SelectObject(hdc, CreateFontIndirect({.lfHeight = -10, .lfFaceName = "Terminal"}));
  SetBkMode(hdc, mode);
  // Measured after the font is selected, since the extent depends on it. Items are the pixels of
  // the whole text box, gaps between strokes included.
  const SIZE size = GetTextExtentPoint(hdc, kLine);
  Measure(state, size.cx * size.cy, [&] { TextOut(hdc, 3, 3, kLine); });
}
BENCHMARK_CAPTURE(Text, transparent, TRANSPARENT);
BENCHMARK_CAPTURE(Text, opaque, OPAQUE);

// Slices and chords with radials given by far points, worked out from the angles as a caller would, or by angle.
void Slice(benchmark::State& state, int side, bool pie, bool byAngle) {
  const HDC hdc = FreshScreen();
  // No outline is drawn, so only the filled shape is timed.
  SelectObject(hdc, GetStockObject(NULL_PEN));
  const RECT box{3, 3, 3 + side, 3 + side};
  // The far points are rounded to whole pixels. At a distance of 524,288 pixels that hardly turns
  // the radial.
  constexpr double kReach = 1 << 19;
  // Hidden from the compiler, which would otherwise work out the caller's far points once for all.
  double start = 10.25, sweep = 300.5;
  benchmark::DoNotOptimize(start);
  benchmark::DoNotOptimize(sweep);
  const auto far = [&](double degrees) {
    const double radians = degrees * std::numbers::pi / 180;
    // The sine is subtracted because y grows downwards while the angles run anticlockwise.
    return POINT{static_cast<int>(std::lround(3 + side * 0.5 + std::cos(radians) * kReach)),
                 static_cast<int>(std::lround(3 + side * 0.5 - std::sin(radians) * kReach))};
  };
  // Items are the pixels of the bounding square, more than the shape covers. When radials are
  // given by points, the sines and cosines are worked out inside the timed call.
  Measure(state, side * side, [&] {
    if (byAngle) {
      (pie ? AnglePie : AngleChord)(hdc, box, start, sweep);
    } else {
      (pie ? Pie : Chord)(hdc, box, far(start), far(start + sweep));
    }
  });
}
BENCHMARK_CAPTURE(Slice, pie_10_by_points, 10, true, false);
BENCHMARK_CAPTURE(Slice, pie_10_by_angle, 10, true, true);
BENCHMARK_CAPTURE(Slice, chord_10_by_points, 10, false, false);
BENCHMARK_CAPTURE(Slice, chord_10_by_angle, 10, false, true);
BENCHMARK_CAPTURE(Slice, pie_100_by_points, 100, true, false);
BENCHMARK_CAPTURE(Slice, pie_100_by_angle, 100, true, true);

}  // namespace
}  // namespace win16
