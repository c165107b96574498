// What a client tells its window manager in properties, and what it is told in return. Properties are outside input:
// one of the wrong format, or an item past its end, counts as absent.

#ifndef QUORIX_SERVER_DDX_WIN_WINDOWS_CLIENT_HINTS_H
#define QUORIX_SERVER_DDX_WIN_WINDOWS_CLIENT_HINTS_H

#include <optional>
#include <string>

#include "include/window.h"

namespace quorix {

struct WindowManagerAtoms {
  Atom WM_PROTOCOLS, WM_DELETE_WINDOW, WM_TAKE_FOCUS, WM_SAVE_YOURSELF, CLIPBOARD, WM_STATE;
  Atom MOTIF_WM_HINTS, MOTIF_WM_INFO, MOTIF_DRAG_WINDOW, SUN_WM_PROTOCOLS, SUN_OLWM_NOFOCUS_WINDOW;
};
extern WindowManagerAtoms wmAtoms;
void InternWindowManagerAtoms();

// Item `index` of a property of 32-bit items.
std::optional<uint32_t> PropertyItem(const WindowRec& window, Atom name, size_t index);
// The same, when `flag` is set in the property's first item.
std::optional<uint32_t> FlaggedItem(const WindowRec& window, Atom name, uint32_t flag, size_t index);

// WM_NAME or WM_ICON_NAME, cut to the length of a Windows title.
std::optional<std::string> TitleProperty(const WindowRec& window, Atom name);

// From WM_HINTS.
bool StartsIconic(const WindowRec& client);
PixmapRec* IconPixmapOf(const WindowRec& client);
// Never the client itself, an ancestor of it, or a window that the server needs.
WindowRec* IconWindowOf(const WindowRec& client);

// From WM_NORMAL_HINTS, each value within 0 to 32767.
struct SizeHints {
  std::optional<win16::SIZE> minimum, maximum, increment, base;
};
SizeHints ReadSizeHints(const WindowRec& client);

enum WMState : uint32_t { NormalState = 1, IconicState = 3 };
void SetWMState(WindowRec& client, WMState state);
bool IsInIconicState(const WindowRec& client);

// False, and nothing is sent, unless the client lists the protocol in WM_PROTOCOLS.
bool SendProtocolMessage(WindowRec& client, Atom protocol);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_WINDOWS_CLIENT_HINTS_H
