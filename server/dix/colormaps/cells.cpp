/*
 * Keeps two counts in step: the holds on a cell, and how many of them belong to each client.
 * FreeColors takes the channels in turn with FreeCo, where ReleaseCell lowers the client's count
 * and then, through FreeCell, the cell's own. RegisterColormapClient gives a client a resource
 * that names the map, so that its holds can be found when it closes.
 */
#include "server/dix/colormaps/cells.h"

#include <new>
#include <utility>

#include "server/dix/colormaps/colormaps.h"
#include "server/dix/resources.h"

namespace quorix {
namespace {

// With base 4 and planes 3 this releases 4, 5, 6 and 7. A pixel listed twice drops two holds, so
// the second try is BadAccess if the client had only one.
Status FreeCo(ColormapRec& map, ColormapChannel& channel, int client, std::span<const Pixel> pixels, Mask planes) {
  Status status;
  ForEachSubset(planes & channel.mask, [&](Mask subset) {
    for (const Pixel base : pixels) {
      const Pixel index = channel.indexOf(base | subset);
      if (index >= channel.cells.size()) {
        status = {BadValue, base | subset};
      } else if (!ReleaseCell(map, channel, client, index)) {
        status = {BadAccess, base | subset};
      }
    }
  });
  return status;
}

}  // namespace

wire::ColorItem DescribePixel(const ColormapRec& map, Pixel pixel, uint8_t flags) {
  wire::ColorItem item{.pixel = pixel, .flags = flags};
  for (const ColormapChannel& channel : map.channels) {
    const ColormapEntry& cell = channel.cells[channel.indexOf(pixel)];
    ForEachPrimary(channel.primaries, [&](Primary primary) { ValueOf(item, primary) = cell.value(primary); });
  }
  return item;
}

void FreeCell(const ColormapRec& map, ColormapEntry& cell, uint64_t uses) {
  if (!map.isDynamic()) return;
  // A read-only cell with 3 holds keeps 1 after 2 uses and is freed by 3. The private mark is not
  // positive, so one release frees a private cell.
  if (std::cmp_greater(cell.refcnt, uses)) {
    cell.refcnt -= static_cast<int64_t>(uses);
  } else {
    cell.refcnt = ColormapEntry::kFree;
    // Otherwise the cell's next owner would write into values that other cells still share.
    cell.shared = {};
  }
}

bool ReleaseCell(ColormapRec& map, ColormapChannel& channel, int client, Pixel index) {
  auto& held = channel.clientPixels[client];
  const auto hold = held.find(index);
  if (hold == held.end()) return false;
  if (--hold->second == 0) held.erase(hold);
  FreeCell(map, channel.cells[index]);
  return true;
}

void RegisterColormapClient(ColormapRec& map, int client) {
  if (map.beingCreated || ClientIndexOf(map.mid) == client || map.clientRecords.contains(client)) return;
  const XID id = FakeClientID(client);
  // Known to the map before it is a resource, and forgotten again if it cannot become one.
  const auto record = map.clientRecords.emplace(client, id).first;
  try {
    AddResource(id, RT_CMAPENTRY, std::make_shared<ColormapClientRec>(ColormapClientRec{map.mid, client}));
  } catch (const std::bad_alloc&) {
    map.clientRecords.erase(record);
    throw;
  }
}

Status FreeColors(ColormapRec& map, int client, std::span<const Pixel> pixels, Mask planeMask) {
  if (map.allAllocated) return {BadAccess};
  if (pixels.empty()) return {};
  const Mask planes = planeMask & map.pixelBits();
  Status status;
  for (ColormapChannel& channel : map.channels) {
    if (const Status own = FreeCo(map, channel, client, pixels, planes); own.failed()) status = own;
  }
  // Bits outside the map do not stop the rest from being freed. If the map has 0xFF, a planeMask
  // of 0x101 frees with plane 1 and then answers BadValue, whatever FreeCo reported.
  return planes == planeMask ? status : Status{BadValue, pixels.front() | planeMask};
}

}  // namespace quorix
