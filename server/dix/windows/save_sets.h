// Save sets: the windows that outlive the window manager that reparented them.

#ifndef QUORIX_SERVER_DIX_WINDOWS_SAVE_SETS_H
#define QUORIX_SERVER_DIX_WINDOWS_SAVE_SETS_H

#include "include/client.h"
#include "include/window.h"

namespace quorix {

// `mode` is SetModeInsert or SetModeDelete.
void AlterSaveSetForClient(ClientRec& client, WindowRec& window, uint8_t mode);
void DeleteWindowFromAnySaveSet(WindowRec& window);

// Takes each window out of the client's own windows, maps it, and empties the set.
void HandleSaveSet(ClientRec& client);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_SAVE_SETS_H
