// Window properties. Every change and deletion sends PropertyNotify and tells the local window manager.

#ifndef QUORIX_SERVER_DIX_WINDOWS_PROPERTIES_H
#define QUORIX_SERVER_DIX_WINDOWS_PROPERTIES_H

#include <span>

#include "include/result.h"
#include "include/window.h"

namespace quorix {

// Null when the window has none of that name. It lasts until the window's properties next change.
const PropertyRec* FindProperty(const WindowRec& window, Atom name);

// `data` is whole units in the server's byte order. BadMatch, or BadAlloc for a value past the 64 KB limit.
int ChangeWindowProperty(WindowRec& window, Atom name, Atom type, uint8_t format, uint8_t mode, Bytes data);

void DeleteProperty(WindowRec& window, Atom name);
void DeleteAllWindowProperties(WindowRec& window);

// The value of each name moves `positions` names along the list.
Status RotateProperties(WindowRec& window, std::span<const Atom> names, int positions);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_PROPERTIES_H
