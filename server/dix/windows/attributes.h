// Changing a window's attributes.

#ifndef QUORIX_SERVER_DIX_WINDOWS_ATTRIBUTES_H
#define QUORIX_SERVER_DIX_WINDOWS_ATTRIBUTES_H

#include <memory>

#include "include/client.h"
#include "include/value_list.h"
#include "include/window.h"

namespace quorix {

// An X error code, with the client's error value set. The values before a bad one stay applied.
int ChangeWindowAttributes(WindowRec& window, const ValueList& values, ClientRec& client);

// For a cursor that the caller holds rather than names. Null shows the parent's.
void SetWindowCursor(WindowRec& window, std::shared_ptr<CursorRec> cursor);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_ATTRIBUTES_H
