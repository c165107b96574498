// Allocating private cells. With planes, each base pixel comes with every combination of the plane bits.

#include <algorithm>
#include <bit>
#include <numeric>
#include <optional>

#include "server/dix/colormaps/cells.h"
#include "server/dix/colormaps/colormaps.h"

namespace quorix {
namespace {

// Free cells of one channel, by index.
struct CellGroup {
  std::vector<Pixel> bases;
  Mask planes = 0;
};

bool IsFree(const ColormapEntry& cell) { return cell.refcnt == ColormapEntry::kFree; }

std::optional<CellGroup> FindBases(const ColormapChannel& channel, int colors, Mask planes) {
  CellGroup group{.planes = planes};
  for (Pixel base = 0; size_t{base} + planes < channel.cells.size(); ++base) {
    if (base & planes) continue;
    bool fits = true;
    ForEachSubset(planes, [&](Mask subset) { fits = fits && IsFree(channel.cells[base | subset]); });
    if (fits) group.bases.push_back(base);
    if (std::ssize(group.bases) == colors) return group;
  }
  return std::nullopt;
}

// Tries the contiguous masks from the lowest up, and then, if allowed, the scattered ones.
std::optional<CellGroup> AllocCP(const ColormapChannel& channel, int colors, int planes, bool contiguous) {
  constexpr int kPixelBits = 32;
  if (planes >= kPixelBits || int64_t{colors} << planes > std::ranges::count_if(channel.cells, IsFree)) {
    return std::nullopt;
  }
  if (planes == 0) return FindBases(channel, colors, 0);

  const Mask lowest = (Mask{1} << planes) - 1;
  for (Mask mask = lowest; mask < channel.cells.size(); mask <<= 1) {
    if (auto group = FindBases(channel, colors, mask)) return group;
  }
  for (Mask mask = lowest; !contiguous && mask < channel.cells.size(); ++mask) {
    if (std::popcount(mask) != planes) continue;
    if (auto group = FindBases(channel, colors, mask)) return group;
  }
  return std::nullopt;
}

void TakeGroup(ColormapChannel& channel, const CellGroup& group, int client) {
  for (const Pixel base : group.bases) {
    ForEachSubset(group.planes, [&](Mask subset) {
      // Counted as the client's before it is taken, so that memory running out leaves no cell that nobody holds.
      channel.clientPixels[client][base | subset] = 1;
      channel.cells[base | subset].refcnt = ColormapEntry::kPrivate;
    });
  }
}

// Takes cells in every channel or in none. `planes` has a count, and the answer a mask, for each channel.
Result<AllocatedCells> AllocInChannels(int client, ColormapRec& map, int colors, std::array<int, 3> planes,
                                       bool contiguous) {
  if (!map.isDynamic()) return Failure{BadAlloc};
  std::vector<CellGroup> groups;
  for (const ColormapChannel& channel : map.channels) {
    std::optional<CellGroup> group = AllocCP(channel, colors, planes[groups.size()], contiguous);
    if (!group) return Failure{BadAlloc};
    groups.push_back(std::move(*group));
  }

  RegisterColormapClient(map, client);
  AllocatedCells cells{.pixels = std::vector<Pixel>(colors)};
  for (size_t i = 0; i < groups.size(); ++i) {
    ColormapChannel& channel = map.channels[i];
    TakeGroup(channel, groups[i], client);
    cells.masks.push_back(groups[i].planes << channel.offset);
    for (int color = 0; color < colors; ++color) cells.pixels[color] |= groups[i].bases[color] << channel.offset;
  }
  return cells;
}

// Takes the lowest `count` bits out of a mask.
Mask TakeLowestBits(Mask& mask, int count) {
  const Mask before = mask;
  for (int i = 0; i < count; ++i) mask &= mask - 1;
  return before ^ mask;
}

// Makes one array of cells behave like three: a primary's value depends only on that primary's planes.
void AllocShared(ColormapChannel& channel, const AllocatedCells& cells) {
  const Mask allPlanes = cells.masks[kRed] | cells.masks[kGreen] | cells.masks[kBlue];
  for (const Pixel base : cells.pixels) {
    for (const Primary primary : {kRed, kGreen, kBlue}) {
      ForEachSubset(cells.masks[primary], [&](Mask own) {
        const auto value = std::make_shared<uint16_t>();
        ForEachSubset(allPlanes & ~cells.masks[primary],
                      [&](Mask others) { channel.cells[base | own | others].shared[primary] = value; });
      });
    }
  }
}

}  // namespace

Result<AllocatedCells> AllocColorCells(int client, ColormapRec& map, int colors, int planes, bool contiguous) {
  auto cells = AllocInChannels(client, map, colors, {planes, planes, planes}, contiguous);
  if (!cells) return cells;
  std::vector<Mask> byChannel = std::exchange(cells->masks, std::vector<Mask>(planes));
  for (Mask& plane : cells->masks) {
    for (Mask& rest : byChannel) plane |= TakeLowestBits(rest, 1);
  }
  return cells;
}

Result<AllocatedCells> AllocColorPlanes(int client, ColormapRec& map, int colors, std::array<int, 3> planes,
                                        bool contiguous) {
  if (map.isDecomposed()) return AllocInChannels(client, map, colors, planes, contiguous);
  auto cells = AllocInChannels(client, map, colors, {std::reduce(planes.begin(), planes.end())}, contiguous);
  if (!cells) return cells;
  Mask rest = cells->masks.front();
  cells->masks.clear();
  for (const int count : planes) cells->masks.push_back(TakeLowestBits(rest, count));
  AllocShared(map.channels.front(), *cells);
  return cells;
}

}  // namespace quorix
