// Several clients of both byte orders and a user, all acting on the live server as the input says.

#ifndef QUORIX_FUZZ_SUPPORT_DESKTOP_SESSION_H
#define QUORIX_FUZZ_SUPPORT_DESKTOP_SESSION_H

#include "include/basics.h"

namespace quorix::fuzz {

// Which requests most of the steps make. A few always make the other kind.
enum class Emphasis { Core, Photoflos };

void PlayDesktopSession(int depth, Emphasis emphasis, Bytes input);

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_DESKTOP_SESSION_H
