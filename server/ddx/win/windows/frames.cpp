#include "server/ddx/win/windows/frames.h"

#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/client_hints.h"
#include "server/ddx/win/windows/icon_windows.h"
#include "server/dix/atoms.h"
#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/focus.h"
#include "server/dix/windows/mapping.h"

namespace quorix {
namespace {

using namespace win16;

constexpr int kKindWord = 0, kPartnerWord = 2, kMiniWord = 4;

// The caption overlaps the edge by a pixel.
FrameMetrics MetricsWithEdge(int x, int y) {
  const int caption = GetSystemMetrics(SM_CYCAPTION) - 1;
  return {.offset = {x, y + caption}, .extra = {2 * x, 2 * y + caption}};
}

void SetTitle(HWND hwnd, const WindowRec& client, Atom property) {
  if (const auto title = TitleProperty(client, property)) SetWindowText(hwnd, *title);
}

}  // namespace

uint16_t KindOf(HWND hwnd) { return IsServerHwnd(hwnd) ? GetWindowWord(hwnd, kKindWord) : 0; }
HWND PartnerOf(HWND hwnd) { return {GetWindowWord(hwnd, kPartnerWord)}; }
HWND MiniOf(HWND hwnd) { return {GetWindowWord(hwnd, kMiniWord)}; }
void SetMini(HWND hwnd, HWND mini) { SetWindowWord(hwnd, kMiniWord, mini.value); }

void SetKind(HWND hwnd, uint16_t kind, HWND partner) {
  SetWindowWord(hwnd, kKindWord, kind);
  SetWindowWord(hwnd, kPartnerWord, partner.value);
}

FrameMetrics FrameMetrics::Thick() {
  return MetricsWithEdge(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
}
FrameMetrics FrameMetrics::Thin() {
  return MetricsWithEdge(GetSystemMetrics(SM_CXBORDER), GetSystemMetrics(SM_CYBORDER));
}

bool IsFrame(const WindowRec& window) { return XWindowFromHwnd(window.hwnd) == &window && !IsPopup(window.hwnd); }

WindowRec* FrameOf(const WindowRec& window) {
  return window.parent && IsFrame(*window.parent) ? window.parent : nullptr;
}

WindowRec* FramedClientOf(HWND hwnd) {
  const WindowRec* frame = XWindowFromHwnd(hwnd);
  return frame && !IsPopup(hwnd) ? frame->firstChild : nullptr;
}

void SetTitleFromWMName(HWND hwnd, const WindowRec& client) { SetTitle(hwnd, client, PredefinedAtom("WM_NAME")); }
void SetTitleFromIconName(HWND hwnd, const WindowRec& client) {
  SetTitle(hwnd, client, PredefinedAtom("WM_ICON_NAME"));
}

// A transient leaves its owner alone: clients keep their own dialogs modal, and palettes and tool windows are
// transients that are used beside their owners.
void EnableWindowsBehind(HWND frame, bool enable) {
  if (KindOf(frame) != kModalFrame) return;
  EnumWindows([enable](HWND other) {
    if (other != winRootHwnd && KindOf(other) != kModalFrame) EnableWindow(other, enable);
    return true;
  });
}

void IconifyClient(WindowRec& client) {
  WindowRec& frame = *client.parent;
  SetTitleFromIconName(frame.hwnd, client);
  UnmapWindow(client);
  UnmapWindow(frame);
  UpdatePannerMini(frame, false);
  SetWMState(client, IconicState);
}

void DeiconifyClient(WindowRec& client) {
  WindowRec& frame = *client.parent;
  winReturnIconWindow(frame);
  SetTitleFromWMName(frame.hwnd, client);
  MapWindow(client, *serverClient);
  MapWindow(frame, *serverClient);
  SetWMState(client, NormalState);
}

// The client's own ConfigureNotify tells its place in the frame; this one tells where it is on the screen. It is
// sent as a window manager that is a client would send it, so that the client can tell the two apart, and it goes to
// those that listen on the client window alone.
void TellPlaceOnScreen(WindowRec& client) {
  xEvent event = MakeEvent(wire::ConfigureNotifyEvent{.type = ConfigureNotify,
                                                      .event = client.id,
                                                      .window = client.id,
                                                      .aboveSibling = client.parent->id,
                                                      .x = static_cast<int16_t>(client.x - client.borderWidth),
                                                      .y = static_cast<int16_t>(client.y - client.borderWidth),
                                                      .width = client.width,
                                                      .height = client.height,
                                                      .borderWidth = client.borderWidth});
  event.type |= xEvent::kSentByClient;
  DeliverEventsToWindow(client, {&event, 1}, StructureNotifyMask);
}

void FocusWindow(const WindowRec& window) { SetInputFocus(*serverClient, window.id, RevertToPointerRoot, CurrentTime); }

}  // namespace quorix
