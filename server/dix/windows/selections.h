// Who owns each selection. The clipboard bridge owns one as serverClient, with the root as its window.

#ifndef QUORIX_SERVER_DIX_WINDOWS_SELECTIONS_H
#define QUORIX_SERVER_DIX_WINDOWS_SELECTIONS_H

#include "include/client.h"
#include "include/window.h"
#include "server/dix/display_hooks.h"

namespace quorix {

// Forgets every selection, at the start of a generation.
void InitSelections();

// Null for a selection that has never been set.
Selection* FindSelection(Atom selection);

// The selection's record, made without an owner when there is none. It lasts for the generation.
Selection& SelectionRecord(Atom selection);

// Neither sends an event.
void DeleteClientFromAnySelections(const ClientRec& client);
void DeleteWindowFromAnySelections(const WindowRec& window);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_SELECTIONS_H
