// The heart of a generation: takes the ready clients in turn and runs their requests, sharing the processor with the
// message pump.

#ifndef QUORIX_SERVER_DIX_DISPATCH_H
#define QUORIX_SERVER_DIX_DISPATCH_H

namespace quorix {

// Returns, with every client closed, once a reset or the end has been asked for.
void Dispatch();

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_DISPATCH_H
