// What the lowest layer asks of the display layer: the message pump and the last rites. server/ddx/win defines these.

#ifndef QUORIX_SERVER_OS_DISPLAY_HOOKS_H
#define QUORIX_SERVER_OS_DISPLAY_HOOKS_H

#include <cstdint>

namespace quorix {

// Dispatches every waiting message. Window procedures run inside it and may call anything.
void PumpMessages();
// The same, after sleeping when there is none.
void WaitAndPumpMessages();

// The display layer's end after a fatal error. It may come before there is a screen.
void AbortDDX();

// Milliseconds since its first call.
uint32_t GetTimeInMillis();

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_DISPLAY_HOOKS_H
