// Finding a pixel for a colour: by arithmetic, by the nearest fixed cell, or by sharing or taking a cell.

#include <algorithm>
#include <new>
#include <optional>

#include "server/dix/colormaps/cells.h"
#include "server/dix/colormaps/colormaps.h"

namespace quorix {
namespace {

// The square of the distance, over the primaries that the channel holds.
uint64_t Distance(const ColormapChannel& channel, const ColormapEntry& cell, wire::Rgb color) {
  uint64_t sum = 0;
  ForEachPrimary(channel.primaries, [&](Primary primary) {
    const int64_t difference = cell.value(primary) - ValueOf(color, primary);
    sum += static_cast<uint64_t>(difference * difference);
  });
  return sum;
}

Pixel FindBestPixel(const ColormapChannel& channel, wire::Rgb color) {
  const auto best = std::ranges::min_element(channel.cells, {},
                                             [&](const ColormapEntry& cell) { return Distance(channel, cell, color); });
  return static_cast<Pixel>(best - channel.cells.begin());
}

// A read-only cell of this colour, or else the first free one, going round from `start`.
std::optional<Pixel> FindCell(const ColormapRec& map, const ColormapChannel& channel, wire::Rgb color, Pixel start) {
  const auto size = static_cast<Pixel>(channel.cells.size());
  if (start >= size) start = 0;
  std::optional<Pixel> firstFree;
  for (Pixel step = 0; step < size; ++step) {
    const Pixel index = (start + step) % size;
    const ColormapEntry& cell = channel.cells[index];
    if (cell.refcnt > 0 && Distance(channel, cell, color) == 0) return index;
    if (cell.refcnt != ColormapEntry::kFree || firstFree) continue;
    firstFree = index;
    if (map.beingCreated) break;
  }
  return firstFree;
}

void TakeCell(ColormapRec& map, ColormapChannel& channel, Pixel index, wire::Rgb color) {
  ColormapEntry& cell = channel.cells[index];
  if (cell.refcnt++ != ColormapEntry::kFree) return;
  ForEachPrimary(channel.primaries, [&](Primary primary) { cell.value(primary) = ValueOf(color, primary); });
  const wire::ColorItem item = DescribePixel(map, index << channel.offset, channel.primaries);
  TheScreen().StoreColors(map, {&item, 1});
}

// Nothing is taken unless every channel has a cell to give.
std::optional<Pixel> FindColor(ColormapRec& map, wire::Rgb color, Pixel start) {
  Pixel pixel = 0;
  for (const ColormapChannel& channel : map.channels) {
    const std::optional<Pixel> index = FindCell(map, channel, color, channel.indexOf(start));
    if (!index) return std::nullopt;
    pixel |= *index << channel.offset;
  }
  for (ColormapChannel& channel : map.channels) TakeCell(map, channel, channel.indexOf(pixel), color);
  return pixel;
}

Pixel TrueColorPixel(const ColormapRec& map, wire::Rgb color) {
  Pixel pixel = 0;
  for (const Primary primary : {kRed, kGreen, kBlue}) {
    const ColormapChannel& channel = map.channels[primary];
    pixel |= (Pixel{ValueOf(color, primary)} >> 8 << channel.offset) & channel.mask;
  }
  return pixel;
}

std::optional<AllocatedColor> ChoosePixel(ColormapRec& map, wire::Rgb color, Pixel start) {
  // The display layer fills a new static map as if it were dynamic.
  if (map.isDynamic() || map.beingCreated) {
    const std::optional<Pixel> pixel = FindColor(map, color, start);
    if (!pixel) return std::nullopt;
    return AllocatedColor{*pixel, color};
  }
  if (map.isDecomposed()) return AllocatedColor{TrueColorPixel(map, color), color};
  const ColormapChannel& channel = map.channels.front();
  const Pixel pixel = FindBestPixel(channel, color);
  return AllocatedColor{pixel, channel.cells[pixel].color()};
}

}  // namespace

Result<AllocatedColor> AllocColor(ColormapRec& map, wire::Rgb color, int client, Pixel start) {
  const auto allocated = ChoosePixel(map, TheScreen().ResolveColor(color, *map.pVisual), start);
  if (!allocated) return Failure{BadAlloc};
  // What is taken while the map is being created belongs to the map for good.
  if (map.beingCreated) return *allocated;
  // The client is known to the map, and its hold counted in every channel, or the cells go back.
  size_t counted = 0;
  try {
    RegisterColormapClient(map, client);
    for (ColormapChannel& channel : map.channels) {
      ++channel.clientPixels[client][channel.indexOf(allocated->pixel)];
      ++counted;
    }
  } catch (const std::bad_alloc&) {
    for (size_t i = 0; i < map.channels.size(); ++i) {
      ColormapChannel& channel = map.channels[i];
      const Pixel index = channel.indexOf(allocated->pixel);
      if (i < counted) {
        ReleaseCell(map, channel, client, index);
      } else {
        FreeCell(map, channel.cells[index]);
      }
    }
    throw;
  }
  return *allocated;
}

}  // namespace quorix
