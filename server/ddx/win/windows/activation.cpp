// Minimizing, restoring and closing frames, and the X focus as Windows activation comes and goes.

#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"
#include "server/ddx/win/frontend_hooks.h"
#include "server/ddx/win/input/clipboard_bridge.h"
#include "server/ddx/win/input/mouse.h"
#include "server/ddx/win/program_windows.h"
#include "server/ddx/win/screen/palettes.h"
#include "server/ddx/win/windows/carriers.h"
#include "server/ddx/win/windows/client_hints.h"
#include "server/ddx/win/windows/frames.h"
#include "server/ddx/win/windows/messages.h"
#include "server/dix/atoms.h"
#include "server/dix/clients.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/focus.h"
#include "server/dix/window_manager_hooks.h"
#include "server/dix/windows/configure.h"
#include "server/os/dispatch_state.h"
#include "server/os/log.h"

namespace quorix {

bool winFocusEchoOff = false;

namespace {

using namespace win16;

bool parkedFromPointer = false;

WindowRec* ManagedClientOf(HWND hwnd) { return LocalWMRunning ? FramedClientOf(hwnd) : nullptr; }

void OfferToKill(HWND hwnd, const WindowRec& window) {
  const std::string name = TitleProperty(window, PredefinedAtom("WM_NAME")).value_or("");
  const std::string question = ResString(StringId::OkToExit) + " " + name + " ?";
  if (MessageBox(hwnd, question, ResString(StringId::ProductName), MB_ICONEXCLAMATION | MB_OKCANCEL) != IDOK) return;
  // The box has pumped messages, and we may be inside a request of this very client.
  const WindowRec* remaining = ManagedClientOf(hwnd);
  if (remaining && ClientOf(remaining->id) != serverClient) MarkClientException(*ClientOf(remaining->id));
}

// Whether the focus is the pointer's, or would be but for the sink. No manager will then hand it to a window.
bool FocusFollowsPointer() {
  const Focus focus = inputInfo.keyboard.focus.win;
  return focus.pointerRoot || (FocusSinkWindow && focus.window == FocusSinkWindow && parkedFromPointer);
}

// X clients stop receiving keys while another program is active.
void ParkFocus() {
  parkedFromPointer = FocusFollowsPointer() || !RemoteWMClient;
  if (!winSuppressXRestack) ConfigureWindow(*FocusSinkWindow, {{CWStackMode, Above}}, *serverClient);
  FocusWindow(*FocusSinkWindow);
}

void UnparkFocus() {
  if (FocusFollowsPointer() && !inputInfo.keyboard.focus.win.pointerRoot)
    SetInputFocus(*serverClient, PointerRoot, RevertToPointerRoot, CurrentTime);
}

}  // namespace

void winOnSysCommand(HWND hwnd, WPARAM command) {
  WindowRec* client = ManagedClientOf(hwnd);
  if (!client) return;
  const WPARAM standard = command & kSystemCommandMask;
  if (command == kCopyWindowCommand) {
    CopyWindowToClipboard(hwnd);
  } else if (standard == SC_MINIMIZE && !IsIconic(hwnd)) {
    IconifyClient(*client);
  } else if ((standard == SC_RESTORE || standard == SC_MAXIMIZE) && IsIconic(hwnd)) {
    DeiconifyClient(*client);
  }
}

void winOnClose(HWND hwnd) {
  if (hwnd == winRootHwnd) return GiveUp();
  WindowRec* client = ManagedClientOf(hwnd);
  if (!client) return;
  if (SendProtocolMessage(*client, wmAtoms.WM_DELETE_WINDOW) || SendProtocolMessage(*client, wmAtoms.WM_SAVE_YOURSELF))
    return;
  OfferToKill(hwnd, *client);
}

void winOnActivate(HWND hwnd, WPARAM state, HWND other) {
  if (!HasRootWindow()) return;
  winReleaseSystemPalette(state, other);
  if (IsServerHwnd(other) && other != PannerHwnd()) return;
  if (state == WA_INACTIVE) {
    ClipboardRequestSelection();
    if (!LocalWMRunning && IsPopup(hwnd) && FocusSinkWindow) ParkFocus();
  } else if (!LocalWMRunning) {
    if (IsPopup(hwnd)) UnparkFocus();
    if (state == WA_ACTIVE && winLeftButtonDown) winRestackOverlapping(hwnd);
  }
}

// Pop-ups are activated by whoever manages the X focus. When nobody does, a click must bring the keyboard.
bool winActivatesOnClick(HWND hwnd) {
  return !IsPopup(hwnd) || (!LocalWMRunning && (!RemoteWMClient || FocusFollowsPointer()));
}

void winOnSetFocus(HWND hwnd) {
  WindowRec* client = ManagedClientOf(hwnd);
  if (!client) return;
  FocusWindow(*client);
  SendProtocolMessage(*client, wmAtoms.WM_TAKE_FOCUS);
}

void winSetFocusToWindow(WindowRec& window) {
  const HWND hwnd = winHwndOfWindow(window);
  // The sink takes the X focus just when Windows is giving its own to another program.
  if (LocalWMRunning || !IsPopup(hwnd) || &window == FocusSinkWindow) return;
  const ScopedValue quiet(winFocusEchoOff, true);
  SetFocus(hwnd);
}

}  // namespace quorix
