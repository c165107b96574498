// What the core tells, and asks of, the local window manager. It is no X client: it acts as serverClient through the
// core's entry points. frontend/ defines these.

#ifndef QUORIX_SERVER_DIX_WINDOW_MANAGER_HOOKS_H
#define QUORIX_SERVER_DIX_WINDOW_MANAGER_HOOKS_H

#include "include/client.h"
#include "include/window.h"

namespace quorix {

extern bool LocalWMRunning;
// The client whose selection of SubstructureRedirect on the root last succeeded.
extern ClientRec* RemoteWMClient;
// Mapped and unmapped over an area to expose it. Clients never see it.
extern WindowRec* ExposeWindow;
// Takes the focus while none of the server's windows is active. Null until the local window manager first stops.
extern WindowRec* FocusSinkWindow;
// Set around a motion event for a pointer that is over another program's window.
extern bool PointerPollMotion;

// A configure request with the window's present values filled in. The position is the outer corner in the parent.
struct WindowChanges {
  Mask mask = 0;
  int16_t x = 0, y = 0;
  uint16_t width = 0, height = 0, borderWidth = 0;
  XID sibling = None;
  uint8_t stackMode = Above;
};

// True when the window manager has taken the request over.
bool WMMapRequest(ClientRec& client, WindowRec& window);
bool WMConfigureRequest(ClientRec& client, WindowRec& window, const WindowChanges& changes);

// A restack left the window where it was.
void WMStackingHook(WindowRec& window, uint8_t stackMode);
void WMUnmapHook(WindowRec& window);
// The window has been unlinked and is about to be freed; `formerParent` names where it was.
void WMDestroyHook(WindowRec& window);
void WMPropertyChanged(WindowRec& window, uint8_t state, Atom property);
// Hands a window of serverClient's save set back.
void UnmanageWindow(WindowRec& window, WindowRec& newParent);

// Whether a client may select SubstructureRedirect on the root. The local window manager may stop to allow it.
bool WMRedirectSelected(ClientRec& client);
// The client no longer selects SubstructureRedirect on the root, as after a toolkit's probe for a window manager.
void WMRedirectReleased(const ClientRec& client);
// The client serves only as an identity.
void WMClientGone(const ClientRec& client);

void CreateExposeWindow();
void CreateFrameCursor();

// The size of the root's regions, which reach past the screen when windows may.
struct RootLimits {
  bool bigWindowsAllowed;
  int maxWidth, maxHeight;
};
RootLimits WMRootLimits();

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOW_MANAGER_HOOKS_H
