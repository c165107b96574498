/*
 * Closes owned descriptors and wraps two socket chores; WouldBlock reads errno, so ask it before
 * another call can change that.
 */
#include "platform/kernel/descriptor.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace win16 {

Descriptor::~Descriptor() {
  if (descriptor_ >= 0) close(descriptor_);
}

bool WouldBlock() { return errno == EAGAIN || errno == EINTR; }

void EnableSocketOption(const Descriptor& socket, int level, int option) {
  const int on = 1;
  setsockopt(socket.get(), level, option, &on, sizeof on);
}

}  // namespace win16
