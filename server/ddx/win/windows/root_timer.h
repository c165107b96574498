// The one 55 ms timer on the root's Windows window, which runs while anything needs it, and the root window's mode.

#ifndef QUORIX_SERVER_DDX_WIN_WINDOWS_ROOT_TIMER_H
#define QUORIX_SERVER_DDX_WIN_WINDOWS_ROOT_TIMER_H

namespace quorix {

enum class TimerUser { Chord = 1, AutoDrag = 2, KeepRootAtBottom = 4 };

// Starting twice, or stopping what does not run, changes nothing.
void winStartTimer(TimerUser user);
void winStopTimer(TimerUser user);
void winOnTimer();

// Shows the root window opaque, transparent or not at all, as the settings say.
void SetRootWindowMode();

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_WINDOWS_ROOT_TIMER_H
