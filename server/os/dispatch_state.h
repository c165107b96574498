// The few values through which any layer steers the dispatcher.

#ifndef QUORIX_SERVER_OS_DISPATCH_STATE_H
#define QUORIX_SERVER_OS_DISPATCH_STATE_H

#include <cstdint>

#include "include/client.h"

namespace quorix {

inline constexpr uint8_t DE_RESET = 1, DE_TERMINATE = 2;
// The dispatcher runs while this is 0.
inline uint8_t dispatchException = 0;
// Ends the running client's turn after its request.
inline bool isItTimeToYield = false;
// Holds the server grab, and is then the only client served. Null when there is none.
inline ClientRec* grabClient = nullptr;

// Set from the end of the dispatcher until the screen is closed, while every window goes: nobody sees them go, so
// nothing is exposed or repainted on the way.
inline bool screenClosing = false;

// 1 until the first reset.
inline int serverGeneration = 0;

// Asks for the server to end.
inline void GiveUp() {
  dispatchException |= DE_TERMINATE;
  isItTimeToYield = true;
}

}  // namespace quorix

#endif  // QUORIX_SERVER_OS_DISPATCH_STATE_H
