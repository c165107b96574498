// What the rest of the desktop needs of the queue beyond the public calls.

#ifndef QUORIX_PLATFORM_USER_QUEUE_MESSAGE_QUEUE_H
#define QUORIX_PLATFORM_USER_QUEUE_MESSAGE_QUEUE_H

namespace win16 {

void ResetMessageQueue();

}  // namespace win16

#endif  // QUORIX_PLATFORM_USER_QUEUE_MESSAGE_QUEUE_H
