// The life of a colormap: its making, copying and end, and what the windows that use it are told.

#include "server/dix/colormaps/colormaps.h"

#include <algorithm>

#include "server/dix/colormaps/cells.h"
#include "server/dix/events/delivery.h"
#include "server/dix/resources.h"

namespace quorix {
namespace {

constexpr uint8_t kAllPrimaries = DoRed | DoGreen | DoBlue;

// The mask must be one run of bits that begins at `offset`. For 0x7E0 at offset 5 the shift gives
// 63, and the added one makes room for indices 0 to 63.
ColormapChannel PrimaryChannel(Mask mask, int offset, uint8_t primary) {
  return {mask, offset, primary, std::vector<ColormapEntry>((mask >> offset) + 1)};
}

// A decomposed map lists its channels in the order of Primary, because other code uses a Primary
// as the index into `channels`.
std::vector<ColormapChannel> MakeChannels(const ColormapRec& map) {
  const VisualRec& visual = *map.pVisual;
  if (!map.isDecomposed()) return {ColormapChannel{.cells = std::vector<ColormapEntry>(visual.ColormapEntries)}};
  return {PrimaryChannel(visual.redMask, visual.offsetRed, DoRed),
          PrimaryChannel(visual.greenMask, visual.offsetGreen, DoGreen),
          PrimaryChannel(visual.blueMask, visual.offsetBlue, DoBlue)};
}

void AllocateAll(ColormapRec& map, int client) {
  // The server may ask for this on a static map too; the private cells then let StoreColors fill
  // it while it is being created.
  map.allAllocated = map.isDynamic();
  for (ColormapChannel& channel : map.channels) {
    for (Pixel index = 0; index < channel.cells.size(); ++index) {
      channel.cells[index].refcnt = ColormapEntry::kPrivate;
      channel.clientPixels[client][index] = 1;
    }
  }
}

void FreePixels(ColormapRec& map, int client) {
  for (ColormapChannel& channel : map.channels) {
    for (const auto& [index, uses] : channel.clientPixels[client]) FreeCell(map, channel.cells[index], uses);
    channel.clientPixels.erase(client);
  }
}

// Gives the client in `to` what it holds in `from`. A cell that `to` already shows keeps its colour.
void CopyHolds(const ColormapRec& source, ColormapChannel& from, ColormapChannel& to, int client) {
  to.clientPixels[client] = from.clientPixels[client];
  if (!source.isDynamic()) return;
  for (const auto& [index, uses] : from.clientPixels[client]) {
    ColormapEntry& cell = to.cells[index];
    // A positive count in the new map comes from the display layer, which may take read-only cells
    // while the map is being created.
    if (cell.refcnt > 0) {
      cell.refcnt += static_cast<int64_t>(uses);
    } else {
      // The whole entry is copied, shared values included, so cells that AllocShared tied together
      // stay tied in the new map.
      cell = from.cells[index];
      // The source's count includes other clients: if this client has 2 of 5 holds, the copy
      // starts at 2. A private mark is kept as it is.
      if (cell.refcnt > 0) cell.refcnt = static_cast<int64_t>(uses);
    }
  }
}

// Tells the display layer of every cell that is in use.
void UpdateColors(ColormapRec& map) {
  std::vector<wire::ColorItem> items;
  for (Pixel index = 0; std::cmp_less(index, map.pVisual->ColormapEntries); ++index) {
    Pixel pixel = 0;
    bool used = false;
    for (const ColormapChannel& channel : map.channels) {
      // Channels may differ in size. With 32 reds and 64 greens, index 40 sets only the green
      // part, and the red part of the pixel stays at cell 0.
      if (index >= channel.cells.size()) continue;
      pixel |= index << channel.offset;
      used |= channel.cells[index].refcnt != ColormapEntry::kFree;
    }
    if (used) items.push_back(DescribePixel(map, pixel, kAllPrimaries));
  }
  if (!items.empty()) TheScreen().StoreColors(map, items);
}

// The windows that use the map take `replacement`, which may be the map itself, and are told its state.
void TellWindows(XID mid, XID replacement, uint8_t state) {
  // The default map is installed before there is a root.
  if (!TheScreen().root) return;
  TraverseTree(RootWindow(), [&](WindowRec& window) {
    if (window.colormap != mid) return Walk::Children;
    window.colormap = replacement;
    DeliverEvent(window, wire::ColormapNotifyEvent{.type = ColormapNotify,
                                                   .window = window.id,
                                                   .colormap = replacement,
                                                   .isNew = replacement != mid,
                                                   .state = state});
    return Walk::Children;
  });
}

void TellNoMap(XID mid) { TellWindows(mid, None, ColormapUninstalled); }

}  // namespace

Result<ColormapRec*> CreateColormap(XID mid, const VisualRec& visual, uint8_t alloc, int client) {
  const auto map = std::make_shared<ColormapRec>();
  map->mid = mid;
  map->pVisual = &visual;
  if (alloc == AllocAll && !map->isDynamic() && client != 0) return Failure{BadMatch};
  map->isDefault = mid == TheScreen().defColormap;
  map->channels = MakeChannels(*map);
  if (alloc == AllocAll) AllocateAll(*map, client);
  AddResource(mid, RT_COLORMAP, map);

  // The flag opens a static map to AllocColor and StoreColors while the display layer fills it. It
  // is declared after `map`, so it is reset while the record still lives, even when FreeResource
  // has dropped the table's share.
  const ScopedValue creating(map->beingCreated, true);
  if (TheScreen().CreateColormap(*map)) return map.get();
  FreeResource(mid);
  return Failure{BadAlloc};
}

void FreeColormap(ColormapRec& map, XID mid) {
  const ScreenRec& screen = TheScreen();
  if (ClientIndexOf(mid) != 0) {
    // This comes before TellNoMap, after which no window names the map and TellLostMap would find
    // none to tell.
    screen.UninstallColormap(map);
    TellNoMap(mid);
  }
  screen.DestroyColormap(map);
  // A record left behind would look up this id when its client closes, and could free cells of a
  // later map that has taken the id.
  for (const auto& [client, record] : map.clientRecords) TakeResource(record, RT_CMAPENTRY);
}

void FreeClientPixels(ColormapClientRec& cells, XID) {
  ColormapRec* map = LookupIDByType(cells.mid, RT_COLORMAP);
  // The map may have gone before the client's record, and its cells with it.
  if (!map) return;
  FreePixels(*map, cells.client);
  map->clientRecords.erase(cells.client);
}

int CopyColormapAndFree(XID mid, ColormapRec& source, int client) {
  const bool takesAll = source.allAllocated && ClientIndexOf(source.mid) == client;
  const auto made = CreateColormap(mid, *source.pVisual, takesAll ? AllocAll : AllocNone, client);
  if (!made) return made.error();
  ColormapRec& map = **made;

  for (size_t i = 0; i < map.channels.size(); ++i) CopyHolds(source, source.channels[i], map.channels[i], client);
  // Must follow the copying, which reads the client's holds that this erases.
  FreePixels(source, client);
  if (takesAll) source.allAllocated = false;
  if (map.isDynamic()) UpdateColors(map);
  return Success;
}

const VisualRec* FindVisual(VisualID id) {
  const std::vector<VisualRec>& visuals = TheScreen().visuals;
  const auto found = std::ranges::find(visuals, id, &VisualRec::vid);
  return found == visuals.end() ? nullptr : &*found;
}

bool IsMapInstalled(XID mid) {
  const std::vector<XID> installed = TheScreen().ListInstalledColormaps(TheScreen());
  // None does not count as installed, even if the list holds it.
  return mid != None && std::ranges::count(installed, mid) != 0;
}

// With the map as its own replacement, the windows keep it and `isNew` is false.
void TellLostMap(XID mid) { TellWindows(mid, mid, ColormapUninstalled); }

void TellGainedMap(XID mid) { TellWindows(mid, mid, ColormapInstalled); }

}  // namespace quorix
