// Save-unders for a screen that has only backing store: the windows that a save-under window covers are given
// backing store for as long as it covers them.

#ifndef QUORIX_SERVER_DIX_WINDOWS_LAYOUT_SAVE_UNDERS_H
#define QUORIX_SERVER_DIX_WINDOWS_LAYOUT_SAVE_UNDERS_H

#include "include/screen.h"

namespace quorix {

// Takes save-unders on when the screen needs that, and announces them in the screen's record.
void InitSaveUnders(ScreenRec& screen);
bool ProvidingSaveUnders();

// A save-under window became viewable (1) or stopped being so (-1).
void CountViewableSaveUnder(int change);

// Works out afresh which windows, from the child `first` down and the parent itself, lie under a save-under window.
// Those that now do get backing store at once. True when some no longer do: DoChangeSaveUnder then takes theirs
// away, after the validation that restores their contents.
bool ChangeSaveUnder(WindowRec& parent, WindowRec* first);
void DoChangeSaveUnder(WindowRec& parent, WindowRec* first);

// ChangeSaveUnder after a change to one window. Only a save-under window affects the siblings above it.
bool CheckSaveUnder(WindowRec& window, WindowRec* firstChanged);

// Drops what is saved for the window's parent, the window and all below it.
void ClearDIXSaveUnders(WindowRec& window);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_WINDOWS_LAYOUT_SAVE_UNDERS_H
