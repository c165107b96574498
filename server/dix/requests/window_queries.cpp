// The requests that ask about windows and the tree.

#include <limits>
#include <vector>

#include "server/dix/colormaps/colormaps.h"
#include "server/dix/events/event_masks.h"
#include "server/dix/lookups.h"
#include "server/dix/replies.h"
#include "server/dix/request_handlers.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/visibility.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {
namespace {

// A mapped window is viewable only if its ancestors are mapped too, which is what realized
// records. A mapped child of an unmapped parent is therefore IsUnviewable.
uint8_t MapState(const WindowRec& window) {
  if (!window.mapped) return IsUnmapped;
  return window.realized ? IsViewable : IsUnviewable;
}

}  // namespace

int ProcGetWindowAttributes(ClientRec& client) {
  const auto found = RequestedWindow(client);
  if (!found) return found.error();
  const WindowRec& window = **found;
  // Two of the masks differ in scope: allEventMasks combines what clients have selected on the
  // window, while yourEventMask is the part that belongs to the client asking. The
  // do-not-propagate mask is narrowed because its field in the reply has 16 bits.
  return WriteReply(
      client, wire::GetWindowAttributesReply{.backingStore = window.backingStore,
                                             .visual = window.visual,
                                             .windowClass = window.inputOnly() ? InputOnly : InputOutput,
                                             .bitGravity = window.bitGravity,
                                             .winGravity = window.winGravity,
                                             .backingBitPlanes = window.backingBitPlanes,
                                             .backingPixel = window.backingPixel,
                                             .saveUnder = window.saveUnder,
                                             .mapInstalled = IsMapInstalled(window.colormap),
                                             .mapState = MapState(window),
                                             .overrideRedirect = window.overrideRedirect,
                                             .colormap = window.colormap,
                                             .allEventMasks = window.allEventMasks(),
                                             .yourEventMask = EventMaskForClient(window, client),
                                             .doNotPropagateMask = static_cast<uint16_t>(window.dontPropagateMask)});
}

int ProcGetGeometry(ClientRec& client) {
  const auto request = client.request<wire::ResourceRequest>();
  if (!request) return BadLength;
  // Windows and pixmaps are both accepted, so the error for an unknown id is BadDrawable and not
  // BadWindow.
  DrawableRec* drawable = LookupAnyDrawable(request->id, client);
  if (!drawable) return client.fail(BadDrawable, request->id);

  wire::GetGeometryReply reply{
      .depth = drawable->depth, .root = RootWindow().id, .width = drawable->width, .height = drawable->height};
  // A pixmap has no position or border, so for one the reply keeps the x, y and borderWidth it was
  // created with.
  if (const WindowRec* window = AsWindow(*drawable)) {
    // The origin is the corner inside the border, but the protocol reports the outer corner. With
    // an origin of 12 and a border of 2, x is 10.
    reply.x = static_cast<int16_t>(window->origin.x - window->borderWidth);
    reply.y = static_cast<int16_t>(window->origin.y - window->borderWidth);
    reply.borderWidth = window->borderWidth;
  }
  return WriteReply(client, reply);
}

int ProcQueryTree(ClientRec& client) {
  const auto found = RequestedWindow(client);
  if (!found) return found.error();
  const WindowRec& window = **found;

  std::vector<XID> children;
  const WindowRec* head = RealChildHead(window);
  // Siblings are linked from top to bottom, and the protocol wants the bottom one first, so the
  // walk runs backwards from lastChild. With A above B above C, the reply lists C, B, A. The walk
  // ends at head, which keeps the server's own windows at the top of the stack out of the list.
  for (const WindowRec* child = window.lastChild; child != head; child = child->prevSib) {
    if (child != ExposeWindow) children.push_back(child->id);
  }
  // The reply counts children in 16 bits, so 65535 is the most it can describe. A longer list is
  // refused, since a truncated count would disagree with the ids that follow.
  if (children.size() > std::numeric_limits<uint16_t>::max()) return BadAlloc;
  // The root has no parent, and None is reported for it.
  const wire::QueryTreeReply reply{.root = RootWindow().id,
                                   .parent = window.parent ? window.parent->id : None,
                                   .childCount = static_cast<uint16_t>(children.size())};
  return WriteReply(client, reply, children);
}

int ProcTranslateCoordinates(ClientRec& client) {
  const auto request = client.request<wire::TranslateCoordinates>();
  if (!request) return BadLength;
  const WindowRec* source = LookupWindow(request->source, client);
  if (!source) return BadWindow;
  const WindowRec* destination = LookupWindow(request->destination, client);
  if (!destination) return BadWindow;

  // The point is first turned into screen coordinates, because the window's x and y are measured
  // from the screen's corner. With the source at 100 and a request of 20, x is 120; for a
  // destination at 50, the reply then holds 70.
  const auto x = static_cast<int16_t>(source->x + request->x);
  const auto y = static_cast<int16_t>(source->y + request->y);
  // ChildAt is given the screen position, not the one relative to the destination, so it has to be
  // called with x and y as they stand here.
  const WindowRec* child = ChildAt(*destination, {x, y});
  return WriteReply(client, wire::TranslateCoordinatesReply{.sameScreen = true,
                                                            .child = child ? child->id : None,
                                                            .x = static_cast<int16_t>(x - destination->x),
                                                            .y = static_cast<int16_t>(y - destination->y)});
}

}  // namespace quorix
