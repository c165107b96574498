#include "platform/gdi/display.h"

#include <algorithm>
#include <climits>

#include "platform/gdi/core/colors.h"
#include "platform/gdi/core/object_table.h"
#include "platform/gdi/core/palette_manager.h"
#include "platform/gdi/core/surface.h"

namespace win16 {
namespace {

// Damage is one range of columns for each band of rows, so noting a small drawing takes a few comparisons.
constexpr int kBandHeight = 16;
struct Columns {
  int left = INT_MAX, right = 0;
};

gdi::Surface screen;
std::vector<Columns> damagedBands;
bool damaged = false;

}  // namespace

gdi::Surface& gdi::Screen() { return screen; }

void gdi::NoteDamage(const RECT& box) {
  damaged = true;
  for (int band = box.top / kBandHeight; band * kBandHeight < box.bottom; ++band) {
    Columns& columns = damagedBands[band];
    columns = {std::min(columns.left, box.left), std::max(columns.right, box.right)};
  }
}

void OpenDisplay(int width, int height, int depth) {
  auto surface = gdi::Surface::Create(width, height, depth);
  if (!surface) throw std::bad_alloc();
  screen = std::move(*surface);
  damagedBands.assign((height + kBandHeight - 1) / kBandHeight, {});
  gdi::NoteDamage(screen.bounds());
  gdi::ResetObjectTable();
  gdi::ResetPaletteManager();
}

SIZE DisplaySize() { return {screen.width(), screen.height()}; }

void ReadDisplayRow(POINT start, std::span<COLORREF> colors) {
  if (!screen.bounds().contains(start)) return;
  const size_t count = std::min<size_t>(colors.size(), screen.width() - start.x);
  const auto palette = gdi::HardwarePalette();
  if (palette.empty()) {
    std::copy_n(screen.at<uint32_t>(start.x, start.y), count, colors.begin());
  } else {
    const std::span row(screen.at<uint8_t>(start.x, start.y), count);
    std::ranges::transform(row, colors.begin(), [palette](uint8_t pixel) { return palette[pixel]; });
  }
}

bool DisplayIsDamaged() { return damaged; }

std::vector<RECT> TakeDisplayDamage() {
  std::vector<RECT> boxes;
  int top = 0;
  for (Columns& band : damagedBands) {
    const RECT box{band.left, top, band.right, std::min(top + kBandHeight, screen.height())};
    if (!boxes.empty() && boxes.back().bottom == top && boxes.back().left == box.left &&
        boxes.back().right == box.right) {
      boxes.back().bottom = box.bottom;
    } else if (!box.empty()) {
      boxes.push_back(box);
    }
    band = {};
    top = box.bottom;
  }
  damaged = false;
  return boxes;
}

}  // namespace win16
