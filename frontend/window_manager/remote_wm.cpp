/*
 * Turns a move wanted for a frame into a ConfigureRequest for the client inside it, which the
 * manager then carries out. RequestRemoteWMMove finds that client through the manager's save set,
 * works out how far the frame is to go, adds what Correction gives and sends the request. The
 * correction depends on the kind of manager, which is detected at the first request and kept until
 * ForgetRemoteWM, so that has to run before another manager takes over. RaiseForRemoteWM stands
 * apart from this path and only restacks the native window.
 */
#include "frontend/window_manager/remote_wm.h"

#include "frontend/window_manager/geometry_argument.h"
#include "platform/user/windows.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/window_settings.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/client_hints.h"
#include "server/dix/atoms.h"
#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/delivery.h"
#include "server/dix/resources.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/properties.h"

namespace quorix {
namespace {

using namespace win16;

// Told apart by the properties that they put on the root and its children.
enum class Kind { WMInfo, WMInfoWithDragWindow, Protocols, ProtocolsWithNoFocusWindow, Other };

// What a manager of the fourth kind takes off a position that the client first gave from the right or the bottom.
constexpr POINT kFarEdgeCorrection{8, 28};

std::optional<Kind> RemoteWMKind;

Kind DetectKind() {
  const WindowRec& root = RootWindow();
  if (FindProperty(root, wmAtoms.MOTIF_WM_INFO))
    return FindProperty(root, wmAtoms.MOTIF_DRAG_WINDOW) ? Kind::WMInfoWithDragWindow : Kind::WMInfo;
  if (!FindProperty(root, wmAtoms.SUN_WM_PROTOCOLS)) return Kind::Other;
  for (const WindowRec* child = root.firstChild; child; child = child->nextSib) {
    if (FindProperty(*child, wmAtoms.SUN_OLWM_NOFOCUS_WINDOW)) return Kind::ProtocolsWithNoFocusWindow;
  }
  return Kind::Protocols;
}

// What to add to the client's position, beyond `move` itself, for the manager to move the frame by `move`.
POINT Correction(WindowRec& client, const WindowRec& frame, POINT move) {
  if (!RemoteWMKind) RemoteWMKind = DetectKind();
  const POINT offset = OffsetInFrame(client);
  switch (*RemoteWMKind) {
    case Kind::WMInfo:
      return {};
    case Kind::WMInfoWithDragWindow:
      // An axis that does not move gets no correction. With an offset of {5, 25} and a move of
      // {10, 0} this gives {-5, 0}, so a client at x 205 asks for 210 and keeps its y.
      return {move.x ? -offset.x : 0, move.y ? -offset.y : 0};
    case Kind::Protocols:
      return {-client.localWM.savedBorderWidth, -client.localWM.savedBorderWidth};
    case Kind::ProtocolsWithNoFocusWindow: {
      const PropertyRec* command = FindProperty(client, PredefinedAtom("WM_COMMAND"));
      // Without WM_COMMAND only the offset comes off. A client at x 205 with an offset of 5 and a
      // move of 10 asks for 210, or for 218 when its geometry argument has a negative x.
      const GeometrySigns signs = command ? ParseGeometryArg(AsText(command->data)) : GeometrySigns{};
      return {(signs.xNegative ? kFarEdgeCorrection.x : 0) - offset.x,
              (signs.yNegative ? kFarEdgeCorrection.y : 0) - offset.y};
    }
    case Kind::Other:
      break;
  }
  return {frame.borderWidth - offset.x, frame.borderWidth - offset.y};
}

}  // namespace

POINT OffsetInFrame(WindowRec& client) { return ScreenToClient(winHwndOfWindow(client), {client.x, client.y}); }

void SendRemoteMoveRequest(WindowRec& client, POINT to) {
  // The wire holds 16-bit coordinates, so 40000 goes out as 32767 instead of wrapping to a
  // negative place. The size and border are filled in, but the mask names only x and y as what is
  // to change.
  const wire::ConfigureRequestEvent request{.type = ConfigureRequest,
                                            .parent = client.parent->id,
                                            .window = client.id,
                                            .x = Saturate<int16_t>(to.x),
                                            .y = Saturate<int16_t>(to.y),
                                            .width = client.width,
                                            .height = client.height,
                                            .borderWidth = client.borderWidth,
                                            .valueMask = CWX | CWY};
  MaybeDeliverEventsToClient(*client.parent, MakeEvent(request), SubstructureRedirectMask, *ClientOf(client.id));
}

WindowRec* FindManagedClientWindow(const WindowRec& topLevel, bool evenUnmapped) {
  if (!RemoteWMClient || !(topLevel.realized || evenUnmapped || PannerSyncing)) return nullptr;
  // From each saved client the climb passes through the manager's own windows up to the child of
  // the root. A client that has not been framed stops at the root itself, and so matches no frame.
  for (WindowRec* client : RemoteWMClient->saveSet.members()) {
    const WindowRec* frame = client->parent;
    while (frame && frame->parent != &RootWindow() && ClientOf(frame->id) == RemoteWMClient) frame = frame->parent;
    if (frame == &topLevel)
      return client->localWM.iconKind == LocalWMWindowPriv::IconKind::IsIconWindow ? nullptr : client;
  }
  return nullptr;
}

void RequestRemoteWMMove(HWND hwnd, POINT to) {
  const WindowRec* frame = XWindowFromHwnd(hwnd);
  if (!frame || !IsPopup(hwnd) || !(PannerHwnd() || windowSettings.autoDragEnable)) return;
  WindowRec* client = FindManagedClientWindow(*frame);
  if (!client) return;
  const POINT move{to.x - frame->borderBox().x1, to.y - frame->borderBox().y1};
  const POINT correction = Correction(*client, *frame, move);
  SendRemoteMoveRequest(*client, {client->x + move.x + correction.x, client->y + move.y + correction.y});
}

// This kind of manager raises a frame in X only; a click on its decoration must also bring it over other programs.
void RaiseForRemoteWM(XID id) {
  if (LocalWMRunning || !HasRootWindow() || !FindProperty(RootWindow(), wmAtoms.MOTIF_WM_INFO)) return;
  const WindowRec* window = LookupIDByType(id, RT_WINDOW);
  // A window with exactly this event mask is taken for decoration; one that selects anything else
  // is left alone.
  if (window && window->eventMask == (window->inputOnly() ? NoEventMask : ExposureMask))
    winRestackOverlapping(winHwndOfWindow(*window));
}

void ForgetRemoteWM() {
  // Left on the root, these would make DetectKind take a later manager for this one.
  for (const Atom property : {wmAtoms.MOTIF_WM_INFO, wmAtoms.MOTIF_DRAG_WINDOW, wmAtoms.SUN_WM_PROTOCOLS})
    DeleteProperty(RootWindow(), property);
  RemoteWMKind.reset();
}

}  // namespace quorix
