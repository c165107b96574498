// Writing and reading the colours of cells.

#include <bit>
#include <optional>

#include "server/dix/colormaps/cells.h"
#include "server/dix/colormaps/colormaps.h"

namespace quorix {
namespace {

// Tells a pixel that names no cell (BadValue) from one whose cell is free or read-only
// (BadAccess). In a decomposed map the cell in every channel must be private. StoreItem indexes
// the cells without checking, so StoreColors calls it only for pixels that pass here.
int CheckWritable(const ColormapRec& map, Pixel pixel) {
  if (map.isDecomposed() && (pixel & ~map.pixelBits())) return BadValue;
  for (const ColormapChannel& channel : map.channels) {
    const Pixel index = channel.indexOf(pixel);
    if (index >= channel.cells.size()) return BadValue;
    if (channel.cells[index].refcnt != ColormapEntry::kPrivate) return BadAccess;
  }
  return Success;
}

// Tells the display layer of the other cells that changed because they share a value with the stored one.
void UpdateSharers(ColormapRec& map, const wire::ColorItem& stored) {
  // One channel is enough: AllocShared sets up sharing only in maps that are not decomposed, and
  // those have a single channel.
  const std::vector<ColormapEntry>& cells = map.channels.front().cells;
  for (Pixel pixel = 0; pixel < cells.size(); ++pixel) {
    uint8_t changed = 0;
    ForEachPrimary(stored.flags, [&](Primary primary) {
      // Equal pointers mean one value in common. A cell that shares just its green with the stored
      // one gets DoGreen, and then only if green was stored.
      if (cells[pixel].shared[primary] == cells[stored.pixel].shared[primary]) changed |= DoRed << primary;
    });
    // The stored pixel is left out because StoreColors reports it with the rest of its batch.
    if (changed == 0 || pixel == stored.pixel) continue;
    const wire::ColorItem item = DescribePixel(map, pixel, changed);
    TheScreen().StoreColors(map, {&item, 1});
  }
}

void StoreItem(ColormapRec& map, const wire::ColorItem& item) {
  for (ColormapChannel& channel : map.channels) {
    ColormapEntry& cell = channel.cells[channel.indexOf(item.pixel)];
    ForEachPrimary(channel.primaries & item.flags,
                   [&](Primary primary) { cell.value(primary) = ValueOf(item, primary); });
    // Red stands for all three, since AllocShared gives a cell its three shared values together.
    // The call follows the write because the sharers' new values are read from the cells.
    if (cell.shared[kRed]) UpdateSharers(map, item);
  }
}

std::optional<wire::Rgb> ColorOf(const ColormapRec& map, Pixel pixel) {
  if (map.visualClass() != TrueColor) {
    const std::vector<ColormapEntry>& cells = map.channels.front().cells;
    if (pixel >= cells.size()) return std::nullopt;
    return cells[pixel].color();
  }
  if (pixel & ~map.pixelBits()) return std::nullopt;
  wire::Rgb color{};
  for (const Primary primary : {kRed, kGreen, kBlue}) {
    const ColormapChannel& channel = map.channels[primary];
    // The number of bits in the mask is the width of the index: 0x7E0 has six, so its index runs
    // from 0 to 63.
    ValueOf(color, primary) = wire::ScaledIntensity(channel.indexOf(pixel), std::popcount(channel.mask));
  }
  return TheScreen().ResolveColor(color, *map.pVisual);
}

}  // namespace

Status StoreColors(ColormapRec& map, std::span<const wire::ColorItem> items) {
  if (!map.isDynamic() && !map.beingCreated) return {BadAccess};
  Status status;
  std::vector<wire::ColorItem> stored;
  for (const wire::ColorItem& item : items) {
    if (const int error = CheckWritable(map, item.pixel); error != Success) {
      status = {error, item.pixel};
      continue;
    }
    StoreItem(map, item);
    stored.push_back(item);
  }
  // Read back only now: a later item may have changed a value that an earlier one shares.
  for (wire::ColorItem& item : stored) item = DescribePixel(map, item.pixel, item.flags);
  if (!stored.empty()) TheScreen().StoreColors(map, stored);
  return status;
}

// `colors` must be at least as long as `pixels`. An entry whose pixel has no colour is reset
// rather than left as it was.
Status QueryColors(const ColormapRec& map, std::span<const Pixel> pixels, std::span<wire::Rgb> colors) {
  Status status;
  for (size_t i = 0; i < pixels.size(); ++i) {
    const std::optional<wire::Rgb> color = ColorOf(map, pixels[i]);
    colors[i] = color.value_or(wire::Rgb{});
    if (!color) status = {BadValue, pixels[i]};
  }
  return status;
}

}  // namespace quorix
