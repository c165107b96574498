// The server's life: one generation after another, until it is told to end.

#ifndef QUORIX_SERVER_DIX_SERVER_MAIN_H
#define QUORIX_SERVER_DIX_SERVER_MAIN_H

namespace quorix {

// Called once, when the root's Windows window exists. Gives the exit status: 0, or 1 when a default font is missing.
int ServerMain();

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_SERVER_MAIN_H
