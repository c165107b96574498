/*
 * Switches window management between the built-in manager and a remote client. LocalWMRunning
 * tells which side is in charge, and RemoteWMClient names the remote manager while there is one.
 * StopLocalWM takes clients out of their frames and starts polling the pointer; StartLocalWM
 * frames the windows again and ends the polling. Changes come from the user through SetManageMode,
 * or from clients that select or release redirection or disconnect.
 */
#include "frontend/window_manager/local_wm.h"

#include <vector>

#include "frontend/panner/panner.h"
#include "frontend/window_manager/managing.h"
#include "frontend/window_manager/remote_wm.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/input/clipboard_bridge.h"
#include "server/ddx/win/input/mouse.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/client_hints.h"
#include "server/ddx/win/windows/icon_windows.h"
#include "server/ddx/win/windows/messages.h"
#include "server/dix/atoms.h"
#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/graphics/cursors.h"
#include "server/dix/resources.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/attributes.h"
#include "server/dix/windows/mapping.h"
#include "server/dix/windows/properties.h"
#include "server/dix/windows/save_sets.h"
#include "server/dix/windows/window_tree.h"
#include "server/os/dispatch_state.h"
#include "server/os/log.h"

namespace quorix {

bool LocalWMRunning = true;
ClientRec* RemoteWMClient = nullptr;
WindowRec* ExposeWindow = nullptr;
WindowRec* FocusSinkWindow = nullptr;
// True only while PointerPollTimerProc queues a motion.
bool PointerPollMotion = false;

namespace {

using namespace win16;

constexpr UINT PointerPollTimerId = 5;
constexpr UINT kPointerPollMs = 500;
constexpr RECT kExposeWindowArea{0, 0, 1024, 768};
// A 14 by 14 square wholly above and to the left of the screen, so the window can be mapped
// without being seen.
constexpr RECT kFocusSinkArea{-100, -100, -86, -86};

// Override-redirect keeps window managers from framing it. Returns null when the window cannot be
// created.
WindowRec* CreateOwnWindow(const RECT& area) {
  const NewWindow description{.id = FakeClientID(0),
                              .x = area.left,
                              .y = area.top,
                              .width = area.width(),
                              .height = area.height(),
                              .attributes = {{CWOverrideRedirect, true}}};
  const auto window = CreateWindow(RootWindow(), description, *serverClient);
  return window ? *window : nullptr;
}

void AnnounceIconSize() {
  constexpr Atom WM_ICON_SIZE = PredefinedAtom("WM_ICON_SIZE");
  const int32_t width = GetSystemMetrics(SM_CXICON), height = GetSystemMetrics(SM_CYICON);
  // Least and greatest size are the same, so clients are offered exactly one icon size, such as 32
  // by 32.
  const std::array<int32_t, 6> leastMostAndStep = {width, height, width, height, 1, 1};
  ChangeWindowProperty(RootWindow(), WM_ICON_SIZE, WM_ICON_SIZE, 32, PropModeReplace, AsBytes(leastMostAndStep));
}

// Mouse messages stop at the edge of our windows, but a remote window manager wants to know that the pointer has left.
void PointerPollTimerProc(HWND, UINT, UINT, uint32_t) {
  static POINT lastPolled;
  const POINT position = GetCursorPos();
  // The order matters: the position is remembered before the window under it is looked up, so a
  // pointer at rest is reported at most once. Over our own windows the ordinary mouse messages do
  // the work.
  if (LocalWMRunning || std::exchange(lastPolled, position) == position || IsServerHwnd(WindowFromPoint(position)))
    return;
  const ScopedValue foreign(PointerPollMotion, true);
  winEnqueueMotion(position);
}

// Each window and each step on its own, so that memory running out in one leaves the others done: the start comes from
// a client's close, which must not stop half way.
void StartLocalWM() {
  // Set before any framing, because hooks such as WMConfigureRequest take the windows as unmanaged
  // while it is false.
  LocalWMRunning = true;
  // From the bottom up, since each new frame goes on top.
  std::vector<XID> unframed;
  // Framing reparents windows and so changes the list of siblings being walked. Ids are gathered
  // first and looked up again later, since a window may be gone by its turn.
  RunStep("listing the windows to frame as the window manager starts", [&unframed] {
    for (const WindowRec* window = RootWindow().lastChild; window; window = window->prevSib) {
      if (IsPopup(window->hwnd) && !window->overrideRedirect && window->viewable) unframed.push_back(window->id);
    }
  });
  for (const XID id : unframed) {
    RunStep("framing a window as the window manager starts", [id] {
      if (WindowRec* window = LookupIDByType(id, RT_WINDOW)) ManageWindow(*window);
    });
  }
  RunStep("announcing the icon size", AnnounceIconSize);
  RunStep("setting the root's cursor", [] { SetWindowCursor(RootWindow(), rootCursor); });
  RunStep("forgetting the remote window manager", ForgetRemoteWM);
  KillTimer(winRootHwnd, PointerPollTimerId);
}

void StopLocalWM() {
  winRestoreIconWindows();
  {
    const ScopedValue quiet(winSuppressXRestack, true);
    // FrameClient put each framed client in the server's own save set, so handling that set takes
    // them out of their frames. LocalWMRunning is still true meanwhile.
    HandleSaveSet(*serverClient);
  }
  LocalWMRunning = false;
  // Created at the first stop and kept for later ones; a failed creation is tried again next time.
  if (!FocusSinkWindow) FocusSinkWindow = CreateOwnWindow(kFocusSinkArea);
  if (FocusSinkWindow) MapWindow(*FocusSinkWindow, *serverClient);
  SetTimer(winRootHwnd, PointerPollTimerId, kPointerPollMs, PointerPollTimerProc);
}

// Nobody redirects the root any more.
void RemoteWMLeft() {
  RemoteWMClient = nullptr;
  // A server that is shutting down frames nothing, and in RemoteOnly mode the windows stay
  // unframed until another manager comes.
  if (windowSettings.manageMode != ManageMode::RemoteOnly && !(dispatchException & DE_TERMINATE)) StartLocalWM();
}

void ExplainRemoteWM() {
  const std::string text = ResString(StringId::RemoteWMRunning1) + ResString(StringId::RemoteWMRunning2) +
                           ResString(StringId::RemoteWMRunning3) + ResString(StringId::RemoteWMRunning4);
  MessageBox({}, text, ResString(StringId::ProductName), MB_ICONINFORMATION);
}

}  // namespace

void InitManageMode(ManageMode mode) {
  windowSettings.manageMode = mode;
  LocalWMRunning = mode == ManageMode::LocalOnly || mode == ManageMode::LocalUntilRemote;
}

void SetManageMode(ManageMode mode) {
  // Without a root window there is nothing to frame or release, so the mode is only recorded.
  if (!HasRootWindow()) return InitManageMode(mode);
  // Stored first, because the message box pumps messages and the remote manager may leave meanwhile.
  if (std::exchange(windowSettings.manageMode, mode) == mode || mode > ManageMode::LocalUntilRemote) return;
  if (mode == ManageMode::RemoteOnly) {
    if (LocalWMRunning) StopLocalWM();
  } else if (!RemoteWMClient) {
    if (!LocalWMRunning) StartLocalWM();
  } else if (mode == ManageMode::LocalOnly) {
    // The remote manager is not thrown out: the user is told, and RemoteWMLeft starts the built-in
    // one when it goes.
    ExplainRemoteWM();
  }
}

void InitLocalWMAtoms() { InternWindowManagerAtoms(); }

void CreateExposeWindow() {
  ExposeWindow = CreateOwnWindow(kExposeWindowArea);
  if (!ExposeWindow) FatalError(StringId::NoExposeWindow);
  AnnounceIconSize();
  if (pannerSettings.open) SetPannerOpen(true);
}

// In LocalOnly mode the answer is true only for the client that is already the remote manager. In
// the other modes the built-in manager stops first, so the newcomer finds the clients out of their
// frames.
bool WMRedirectSelected(ClientRec& client) {
  if (windowSettings.manageMode == ManageMode::LocalOnly) return &client == RemoteWMClient;
  if (LocalWMRunning) StopLocalWM();
  return true;
}

void WMRedirectReleased(const ClientRec& client) {
  if (&client == RemoteWMClient) RemoteWMLeft();
}

// A client that released redirection before it went is no longer RemoteWMClient, so the built-in
// manager is not started twice.
void WMClientGone(const ClientRec& client) {
  ClipboardXOwnerGone(client);
  if (&client == RemoteWMClient) RemoteWMLeft();
}

RootLimits WMRootLimits() { return {windowSettings.bigWindowsAllowed, kLargestWindow, kLargestWindow}; }

}  // namespace quorix
