// Making colormaps, and allocating, freeing, storing and reading their cells. Clients are named by their index.
// A routine that takes a list goes on after a bad item and reports the last error.

#ifndef QUORIX_SERVER_DIX_COLORMAPS_COLORMAPS_H
#define QUORIX_SERVER_DIX_COLORMAPS_COLORMAPS_H

#include <span>
#include <vector>

#include "include/colormap.h"
#include "include/result.h"

namespace quorix {

// Registers the map under `mid`. `alloc` is AllocNone or AllocAll; the visual is one of the screen's.
Result<ColormapRec*> CreateColormap(XID mid, const VisualRec& visual, uint8_t alloc, int client);

// Moves all that the client holds in `source` to a new map.
int CopyColormapAndFree(XID mid, ColormapRec& source, int client);

// Null when the screen has no such visual.
const VisualRec* FindVisual(VisualID id);

bool IsMapInstalled(XID mid);

// Send ColormapNotify for every window that uses the map.
void TellLostMap(XID mid);
void TellGainedMap(XID mid);

struct AllocatedColor {
  Pixel pixel;
  wire::Rgb color;  // As the screen shows it.
};

// A read-only cell. The search begins at `start`; while the map is being created it takes the first free cell.
Result<AllocatedColor> AllocColor(ColormapRec& map, wire::Rgb color, int client, Pixel start = 0);

struct AllocatedCells {
  std::vector<Pixel> pixels;
  std::vector<Mask> masks;  // One for each plane; from AllocColorPlanes, one for each primary.
};

Result<AllocatedCells> AllocColorCells(int client, ColormapRec& map, int colors, int planes, bool contiguous);
Result<AllocatedCells> AllocColorPlanes(int client, ColormapRec& map, int colors, std::array<int, 3> planes,
                                        bool contiguous);

Status FreeColors(ColormapRec& map, int client, std::span<const Pixel> pixels, Mask planeMask = 0);
Status StoreColors(ColormapRec& map, std::span<const wire::ColorItem> items);

// Fills one colour for each pixel.
Status QueryColors(const ColormapRec& map, std::span<const Pixel> pixels, std::span<wire::Rgb> colors);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_COLORMAPS_COLORMAPS_H
