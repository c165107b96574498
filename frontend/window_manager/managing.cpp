#include "frontend/window_manager/managing.h"

#include <new>

#include "frontend/window_manager/frame_styles.h"
#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/client_hints.h"
#include "server/ddx/win/windows/frames.h"
#include "server/dix/atoms.h"
#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/font_hooks.h"
#include "server/dix/graphics/cursors.h"
#include "server/dix/resources.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/attributes.h"
#include "server/dix/windows/configure.h"
#include "server/dix/windows/mapping.h"
#include "server/dix/windows/properties.h"
#include "server/dix/windows/save_sets.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {
namespace {

using namespace win16;
using IconKind = LocalWMWindowPriv::IconKind;

constexpr uint16_t kArrowGlyph = 68;

XID FrameCursor = None;

SIZE Limited(SIZE size) { return {Saturate<int16_t>(size.cx), Saturate<int16_t>(size.cy)}; }

WindowRec* CreateFrame(const WindowRec& client) {
  const BoxRec outer = client.borderBox();
  const SIZE size = Limited(FrameMetrics::Thick().around({client.width, client.height}));
  const auto frame = CreateWindow(
      RootWindow(), {.id = FakeClientID(0), .x = outer.x1, .y = outer.y1, .width = size.cx, .height = size.cy},
      *serverClient);
  return frame ? *frame : nullptr;
}

// Windows may have chosen the place, and a thin frame is smaller. It would say so only in the midst of mapping.
void AdoptWindowsRectangle(WindowRec& frame) {
  const RECT area = GetWindowRect(frame.hwnd);
  ConfigureWindow(frame, {{CWX, area.left}, {CWY, area.top}, {CWWidth, area.width()}, {CWHeight, area.height()}},
                  *serverClient);
}

void DetachIconWindow(const WindowRec& client) {
  WindowRec* icon = IconWindowOf(client);
  if (!icon) return;
  if (icon->parent != &RootWindow()) ReparentWindow(*icon, RootWindow(), 0, 0, *serverClient);
  MakeUnframedPopup(*icon);
}

void ShowClient(WindowRec& frame, WindowRec& client) {
  MapWindow(frame, *serverClient);
  MapWindow(client, *serverClient);
  FocusWindow(client);
  UpdatePannerMini(frame, true);
}

void MapFramedClient(WindowRec& frame, WindowRec& client) {
  RestackHwnd(frame.hwnd, HWND_TOP);
  EnableWindowsBehind(frame.hwnd, false);
  if (IsIconic(frame.hwnd)) ShowWindow(frame.hwnd, SW_RESTORE);
  if (IsInIconicState(client)) DeiconifyClient(client);
  ShowClient(frame, client);
}

void RestackFrame(HWND hwnd, uint8_t stackMode) {
  if (stackMode == Above || stackMode == TopIf) {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  } else if (stackMode != Opposite) {
    // The root goes first and stays put: among thousands of windows, what shows of it costs as much as all of them.
    RestackHwnd(winRootHwnd, HWND_BOTTOM);
    if (const HWND lowest = GetWindow(winRootHwnd, GW_HWNDPREV); lowest != hwnd) RestackHwnd(hwnd, lowest);
  }
}

bool IsHwndBelow(HWND hwnd, HWND other) {
  while (hwnd && hwnd != other) hwnd = GetWindow(hwnd, GW_HWNDNEXT);
  return static_cast<bool>(hwnd);
}

void NoteIconWindow(WindowRec& client) {
  WindowRec* icon = IconWindowOf(client);
  if (!icon) return;
  icon->localWM.iconKind = IconKind::IsIconWindow;
  icon->localWM.iconWindowId = None;
  client.localWM.iconKind = IconKind::HasIconWindow;
  client.localWM.iconWindowId = icon->id;
}

// Memory running out before the client is in its frame takes the frame away again, as far as there is memory for
// that; the client keeps its place and its border.
WindowRec* FrameClient(WindowRec& client) {
  WindowRec* frame = CreateFrame(client);
  if (!frame) return nullptr;
  const XID frameId = frame->id;
  client.localWM.savedBorderWidth = client.borderWidth;
  client.localWM.frameDressed = false;
  try {
    AlterSaveSetForClient(*serverClient, client, SetModeInsert);
    UnmapWindow(client);
    ConfigureWindow(client, {{CWBorderWidth, 0}}, *serverClient);
    const POINT offset = FrameMetrics::Thick().offset;
    ReparentWindow(client, *frame, offset.x, offset.y, *serverClient);
  } catch (const std::bad_alloc&) {
    if (FrameOf(client) == frame) throw;
    AlterSaveSetForClient(*serverClient, client, SetModeDelete);
    FreeResourceByType(frameId, RT_WINDOW);
    ConfigureWindow(client, {{CWBorderWidth, client.localWM.savedBorderWidth}}, *serverClient);
    throw;
  }
  return frame;
}

// Each step may be done again, so a client whose frame memory ran out for is dressed again when it is next mapped.
void DressFrame(WindowRec& frame, WindowRec& client) {
  if (client.localWM.iconKind == IconKind::IsIconWindow) {
    MakeUnframedPopup(frame);
    client.localWM.frameDressed = true;
    return;
  }
  SetWindowCursor(frame, ShareResource(FrameCursor, RT_CURSOR));
  ApplyFrameStyles(frame, client);
  AdoptWindowsRectangle(frame);
  if (StartsIconic(client)) {
    SetTitleFromIconName(frame.hwnd, client);
    ShowWindow(frame.hwnd, SW_SHOWMINIMIZED);
    SetWMState(client, IconicState);
  } else {
    DetachIconWindow(client);
    SetTitleFromWMName(frame.hwnd, client);
    SetWMState(client, NormalState);
    ShowClient(frame, client);
  }
  client.localWM.frameDressed = true;
}

}  // namespace

bool ManageWindow(WindowRec& client) {
  WindowRec* frame = FrameClient(client);
  if (!frame) return false;
  DressFrame(*frame, client);
  return true;
}

void UnmanageWindow(WindowRec& window, WindowRec& newParent) {
  const BoxRec frame = window.parent->borderBox();
  if (window.parent != &newParent) ReparentWindow(window, newParent, frame.x1, frame.y1, *serverClient);
  ConfigureWindow(window, {{CWBorderWidth, window.localWM.savedBorderWidth}}, *serverClient);
}

bool WMMapRequest(ClientRec& client, WindowRec& window) {
  if (!LocalWMRunning || &client == serverClient || !window.parent) return false;
  // The Expose window and the frames are not a client's to map.
  if (ClientIndexOf(window.id) == 0) return true;
  if (WindowRec* frame = FrameOf(window)) {
    if (window.localWM.frameDressed) {
      MapFramedClient(*frame, window);
    } else {
      DressFrame(*frame, window);
    }
    return true;
  }
  return window.parent == &RootWindow() && ManageWindow(window);
}

// The client's own window follows when Windows reports the frame's change.
bool WMConfigureRequest(ClientRec& client, WindowRec& window, const WindowChanges& changes) {
  if (!LocalWMRunning) {
    const bool newBorder = (changes.mask & CWBorderWidth) && changes.borderWidth != window.borderWidth;
    if (newBorder && &client != RemoteWMClient) window.localWM.savedBorderWidth = changes.borderWidth;
    return false;
  }
  if (&client == serverClient) return false;
  const WindowRec* frame = FrameOf(window);
  if (!frame) return &window == ExposeWindow;

  const HWND hwnd = frame->hwnd;
  const BoxRec before = frame->borderBox();
  const FrameMetrics metrics = FrameMetrics::Of(hwnd);
  const int borders = 2 * window.borderWidth;
  if (changes.mask & (CWWidth | CWHeight))
    SizeHwnd(hwnd, Limited(metrics.around({changes.width + borders, changes.height + borders})));
  // The place asked for is that of the frame's corner, as it was when the client was framed: a client that moves to
  // where it was put stays there.
  if (changes.mask & (CWX | CWY)) {
    const BoxRec outer = frame->borderBox();
    MoveHwnd(hwnd, {changes.mask & CWX ? changes.x : outer.x1, changes.mask & CWY ? changes.y : outer.y1});
  }
  if (changes.mask & CWStackMode) RestackFrame(hwnd, changes.stackMode);
  // Windows tells the client of a move or a size. A request that comes to neither is answered all the same, since
  // the client may wait for the answer.
  if (const WindowRec* still = FrameOf(window); still && still->borderBox() == before) TellPlaceOnScreen(window);
  return true;
}

// X has the window on top already, but Windows may not.
void WMStackingHook(WindowRec& window, uint8_t stackMode) {
  if (stackMode != Above || &window == ExposeWindow) return;
  if (!LocalWMRunning) {
    if (FindProperty(RootWindow(), wmAtoms.SUN_WM_PROTOCOLS)) winRaiseHwnd(window);
    return;
  }
  const HWND popup = winHwndOfWindow(window), active = GetActiveWindow();
  if (IsPopup(popup) && XWindowFromHwnd(active) && active != popup && IsHwndBelow(active, popup))
    RestackHwnd(active, popup);
}

void WMUnmapHook(WindowRec& window) {
  if (WindowRec* frame = FrameOf(window)) UnmapWindow(*frame);
}

// The frame may have gone already, with another of its children.
void WMDestroyHook(WindowRec& window) {
  const WindowRec* parent = LookupIDByType(window.formerParent, RT_WINDOW);
  if (parent && IsFrame(*parent)) FreeResourceByType(parent->id, RT_WINDOW);
}

void WMPropertyChanged(WindowRec& window, uint8_t state, Atom property) {
  if (state == PropertyDelete) return;
  if (property == PredefinedAtom("WM_HINTS")) NoteIconWindow(window);
  if (property == PredefinedAtom("WM_NAME") && (!LocalWMRunning || FrameOf(window))) winUpdateHwndTitle(window);
}

// Without it, frames show the root's cursor.
void CreateFrameCursor() {
  constexpr wire::Rgb kInk{}, kPaper{UINT16_MAX, UINT16_MAX, UINT16_MAX};
  FrameCursor = None;
  const XID font = FakeClientID(0);
  if (OpenFont(*serverClient, font, "cursor", true) != Success) return;
  const auto cursor = AllocGlyphCursor({font, kArrowGlyph}, {font, kArrowGlyph + 1}, kInk, kPaper, *serverClient);
  if (!cursor) return;
  FrameCursor = FakeClientID(0);
  AddResource(FrameCursor, RT_CURSOR, *cursor);
}

}  // namespace quorix
