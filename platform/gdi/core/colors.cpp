#include "platform/gdi/core/colors.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/gdi/objects.h"

namespace win16::gdi {
namespace {

constexpr size_t kPaletteSize = 256;

constexpr std::array<COLORREF, 16> kFixedColors = {
    RGB(0, 0, 0),     RGB(128, 0, 0),     RGB(0, 128, 0),     RGB(128, 128, 0),  RGB(0, 0, 128), RGB(128, 0, 128),
    RGB(0, 128, 128), RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 0, 0),    RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255),   RGB(255, 0, 255),   RGB(0, 255, 255),   RGB(255, 255, 255)};

// The fixed colours with four soft ones in their middle.
constexpr auto kStaticColors = [] {
  std::array<COLORREF, kStaticColorCount> colors{};
  constexpr std::array kSoft = {RGB(192, 220, 192), RGB(166, 202, 240), RGB(255, 251, 240), RGB(160, 160, 164)};
  const auto middle = kFixedColors.begin() + kFixedColors.size() / 2;
  auto out = std::copy(kFixedColors.begin(), middle, colors.begin());
  out = std::copy(kSoft.begin(), kSoft.end(), out);
  std::copy(middle, kFixedColors.end(), out);
  return colors;
}();

std::vector<COLORREF> hardware;

size_t StaticIndex(size_t nth) { return nth < kStaticColorCount / 2 ? nth : nth + kPaletteSize - kStaticColorCount; }

size_t Nearest(std::span<const COLORREF> choices, COLORREF color) {
  const auto distance = [color](COLORREF choice) {
    const int red = GetRValue(choice) - GetRValue(color);
    const int green = GetGValue(choice) - GetGValue(color);
    const int blue = GetBValue(choice) - GetBValue(color);
    return red * red + green * green + blue * blue;
  };
  return std::ranges::min_element(choices, {}, distance) - choices.begin();
}

}  // namespace

void ResetHardwarePalette() {
  hardware.clear();
  if (Screen().depth() == 4) hardware.assign(kFixedColors.begin(), kFixedColors.end());
  if (Screen().depth() != 8) return;
  hardware.resize(kPaletteSize);
  LoadStaticColors();
}

std::span<const COLORREF> HardwarePalette() { return hardware; }

bool SetHardwareColor(size_t index, COLORREF color) {
  if (index >= hardware.size() || hardware[index] == color) return false;
  hardware[index] = color;
  NoteDamage(Screen().bounds());
  return true;
}

void LoadStaticColors() {
  for (size_t nth = 0; nth < kStaticColorCount; ++nth) SetHardwareColor(StaticIndex(nth), kStaticColors[nth]);
}

uint32_t PixelOf(const Surface& surface, COLORREF color) {
  if ((color & 0xFF000000) == PALETTEINDEX(0)) {
    if (surface.depth() == 4 || surface.depth() == 8) return color & surface.pixelMask();
    const size_t index = color & 0xFFFF;
    color = hardware.empty() ? kStaticColors[index % kStaticColorCount] : hardware[index % hardware.size()];
  }
  switch (surface.depth()) {
    case 1:
      return GetRValue(color) + GetGValue(color) + GetBValue(color) > 3 * 255 / 2;
    case 4:
      return Nearest(kFixedColors, color);
    case 8:
      return StaticIndex(Nearest(kStaticColors, color));
    default:
      return color & kWhite;
  }
}

COLORREF ColorOf(const Surface& surface, uint32_t pixel) {
  if (surface.monochrome()) return pixel ? kWhite : kBlack;
  return hardware.empty() ? pixel : hardware[pixel % hardware.size()];
}

}  // namespace win16::gdi
