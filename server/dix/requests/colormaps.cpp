// The requests for colormaps and their cells.

#include "server/dix/colormaps/colormaps.h"

#include <vector>

#include "server/dix/lookups.h"
#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"
#include "server/dix/resources.h"
#include "server/os/color_names.h"

namespace quorix {
namespace {

// Makes the id the client's error value when there is no such map.
ColormapRec* LookupColormap(XID id, ClientRec& client) {
  ColormapRec* map = LookupIDByType(id, RT_COLORMAP);
  if (!map) client.errorValue = id;
  return map;
}

// A request that names one colormap and cannot fail otherwise.
template <class Action>
int ActOnColormap(ClientRec& client, Action action) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  ColormapRec* map = LookupColormap(request->id, client);
  // The bare code is enough, since LookupColormap has already set the error value.
  if (!map) return BadColor;
  // Whatever the action returns is dropped, so an action that declines to do anything still gives
  // the client success.
  action(*map);
  return client.noClientException;
}

// The map is held by reference and belongs to the resource table, so this is meant to last no
// longer than one request. The colour is the named one, before the screen's limits are applied.
struct NamedColor {
  ColormapRec& map;
  wire::Rgb exact;
};

// The checks that open every request with a colour's name.
template <class Record>
Result<NamedColor> FindNamedColor(const ListRequest<Record>& request, ClientRec& client) {
  // A malformed request and a name that does not fit in it both end as an empty name, so one test
  // covers the two.
  const auto name = request ? request.text(request->nameLength) : std::nullopt;
  if (!name) return Failure{BadLength};
  // The map is looked up before the name, so a request with both wrong reports BadColor.
  ColormapRec* map = LookupColormap(request->colormap, client);
  if (!map) return Failure{BadColor};
  const std::optional<wire::Rgb> exact = OsLookupColor(*name);
  if (!exact) return Failure{BadName};
  return NamedColor{*map, *exact};
}

// The checks that open both requests for writable cells.
template <class Record>
Result<ColormapRec*> MapForCells(const std::optional<Record>& request, ClientRec& client) {
  // Testing the request here lets callers pass the optional unchecked. They may read its fields
  // once this function has succeeded.
  if (!request) return Failure{BadLength};
  ColormapRec* map = LookupColormap(request->colormap, client);
  if (!map) return Failure{BadColor};
  // At least one colour must be asked for. The plane counts are not tested here but go to the
  // allocator as sent.
  if (request->colors == 0) return Failure{client.fail(BadValue, 0)};
  if (request->contiguous > 1) return Failure{client.fail(BadValue, request->contiguous)};
  return map;
}

}  // namespace

int ProcCreateColormap(ClientRec& client) {
  const auto request = client.request<wire::CreateColormap>();
  if (!request) return BadLength;
  // AllocNone is 0 and AllocAll is 1, so this one comparison covers the valid values.
  if (request->alloc > AllocAll) return client.fail(BadValue, request->alloc);
  if (!LegalNewID(request->colormap, client)) return client.fail(BadIDChoice, request->colormap);
  if (!LookupWindow(request->window, client)) return BadWindow;
  const VisualRec* visual = FindVisual(request->visual);
  if (!visual) return client.fail(BadValue, request->visual);
  // Only the outcome is used here. The new map is not touched, since CreateColormap was given the
  // id and the owning client.
  return client.finish(CreateColormap(request->colormap, *visual, request->alloc, client.index).error());
}

int ProcFreeColormap(ClientRec& client) {
  return ActOnColormap(client, [](const ColormapRec& map) {
    // Freeing the default map does nothing and still succeeds.
    if (!map.isDefault) FreeResource(map.mid);
  });
}

int ProcCopyColormapAndFree(ClientRec& client) {
  const auto request = client.request<wire::CopyColormapAndFree>();
  if (!request) return BadLength;
  // The new id is checked before the source map, so nothing has been moved or freed when either is
  // refused.
  if (!LegalNewID(request->colormap, client)) return client.fail(BadIDChoice, request->colormap);
  ColormapRec* source = LookupColormap(request->source, client);
  if (!source) return BadColor;
  return client.finish(CopyColormapAndFree(request->colormap, *source, client.index));
}

// The screen's hook itself is passed as the action, and runs after the length and the id have been
// checked.
int ProcInstallColormap(ClientRec& client) { return ActOnColormap(client, TheScreen().InstallColormap); }

int ProcUninstallColormap(ClientRec& client) {
  return ActOnColormap(client, [](ColormapRec& map) {
    // As with freeing, a request to uninstall the default map is accepted and ignored.
    if (!map.isDefault) TheScreen().UninstallColormap(map);
  });
}

int ProcListInstalledColormaps(ClientRec& client) {
  // The window is checked for validity and then dropped. The list comes from the screen, so the
  // answer is the same for any valid window.
  if (const auto window = RequestedWindow(client); !window) return window.error();
  const std::vector<XID> installed = TheScreen().ListInstalledColormaps(TheScreen());
  return WriteReply(client, wire::CountReply{.count = static_cast<uint16_t>(installed.size())}, installed);
}

int ProcAllocColor(ClientRec& client) {
  const auto request = client.request<wire::AllocColor>();
  if (!request) return BadLength;
  ColormapRec* map = LookupColormap(request->colormap, client);
  if (!map) return BadColor;
  // The reply carries the colour that AllocColor reports, which may differ from the one requested
  // when the hardware cannot show it exactly.
  const auto allocated = AllocColor(*map, request->color, client.index);
  if (!allocated) return allocated.error();
  return WriteReply(client, wire::AllocColorReply{.color = allocated->color, .pixel = allocated->pixel});
}

int ProcAllocNamedColor(ClientRec& client) {
  // The request is a temporary, gone after this line. That is fine because the result holds a copy
  // of the colour and a reference to the map, and nothing that points into the request.
  const auto named = FindNamedColor(client.listRequest<wire::NamedColor>(), client);
  if (!named) return named.error();
  const auto allocated = AllocColor(named->map, named->exact, client.index);
  if (!allocated) return allocated.error();
  // The client gets both colours: the one the name stands for, and the one its new cell holds.
  return WriteReply(
      client, wire::AllocNamedColorReply{.pixel = allocated->pixel, .exact = named->exact, .screen = allocated->color});
}

int ProcAllocColorCells(ClientRec& client) {
  const auto request = client.request<wire::AllocColorCells>();
  const auto map = MapForCells(request, client);
  if (!map) return map.error();
  // The first star opens the Result and the second follows the pointer inside it.
  const auto cells = AllocColorCells(client.index, **map, request->colors, request->planes, request->contiguous);
  if (!cells) return cells.error();
  // The counts describe the two lists that follow, pixels first. Asking for 3 colours and 2 planes
  // returns 3 pixels and 2 masks. By combining them the client reaches 3 * 4 = 12 cells.
  const wire::AllocColorCellsReply reply{.pixelCount = request->colors, .maskCount = request->planes};
  return WriteReply(client, reply, cells->pixels, cells->masks);
}

int ProcAllocColorPlanes(ClientRec& client) {
  const auto request = client.request<wire::AllocColorPlanes>();
  const auto map = MapForCells(request, client);
  if (!map) return map.error();
  // The three plane counts go in as red, green, blue, the order in which the masks are picked out
  // below.
  const auto cells = AllocColorPlanes(client.index, **map, request->colors,
                                      {request->red, request->green, request->blue}, request->contiguous);
  if (!cells) return cells.error();
  const wire::AllocColorPlanesReply reply{.pixelCount = request->colors,
                                          .redMask = cells->masks[kRed],
                                          .greenMask = cells->masks[kGreen],
                                          .blueMask = cells->masks[kBlue]};
  // The three masks sit in the fixed part of the reply, so just the pixels follow as a list.
  return WriteReply(client, reply, cells->pixels);
}

int ProcFreeColors(ClientRec& client) {
  const auto request = client.listRequest<wire::FreeColors>();
  if (!request) return BadLength;
  ColormapRec* map = LookupColormap(request->colormap, client);
  if (!map) return BadColor;
  return client.finish(FreeColors(*map, client.index, request.items(), request->planeMask));
}

int ProcStoreColors(ClientRec& client) {
  const auto request = client.listRequest<wire::StoreColors>();
  if (!request) return BadLength;
  ColormapRec* map = LookupColormap(request->colormap, client);
  if (!map) return BadColor;
  // This is tested after the lookup, so a bad colormap is reported as BadColor even when the list
  // is malformed too.
  if (!request.whole()) return BadLength;
  return client.finish(StoreColors(*map, request.items()));
}

int ProcStoreNamedColor(ClientRec& client) {
  const auto request = client.listRequest<wire::StoreNamedColor>();
  // Request fields may be read only after this has succeeded, because FindNamedColor is what tests
  // the request.
  const auto named = FindNamedColor(request, client);
  if (!named) return named.error();
  // The name supplies the three intensities. The client's flags still choose which of them are
  // stored, so a cell can keep its old green, for instance.
  const wire::ColorItem item{request->pixel, named->exact.red, named->exact.green, named->exact.blue, request->flags};
  return client.finish(StoreColors(named->map, {&item, 1}));
}

int ProcQueryColors(ClientRec& client) {
  const auto request = client.listRequest<wire::QueryColors>();
  if (!request) return BadLength;
  const ColormapRec* map = LookupColormap(request->colormap, client);
  if (!map) return BadColor;
  // The vector is sized up front because QueryColors fills existing slots, one for each pixel
  // asked about.
  std::vector<wire::Rgb> colors(request.items().size());
  // A failed query returns before any reply is written, so the client gets an error and no partial
  // list.
  if (const Status status = QueryColors(*map, request.items(), colors); status.failed()) return client.finish(status);
  std::vector<wire::QueriedColor> padded;
  // Each colour is wrapped in the wider record that the protocol uses in this list. Sending the
  // plain Rgb values would put later entries at the wrong offset.
  for (const wire::Rgb color : colors) padded.push_back({.color = color});
  return WriteReply(client, wire::CountReply{.count = static_cast<uint16_t>(padded.size())}, padded);
}

int ProcLookupColor(ClientRec& client) {
  const auto named = FindNamedColor(client.listRequest<wire::NamedColor>(), client);
  if (!named) return named.error();
  // No cell is allocated. The map serves only to name the visual whose limits shape the colour.
  const wire::Rgb shown = TheScreen().ResolveColor(named->exact, *named->map.pVisual);
  return WriteReply(client, wire::LookupColorReply{.exact = named->exact, .screen = shown});
}

}  // namespace quorix
