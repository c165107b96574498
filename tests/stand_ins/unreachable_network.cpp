// Preloaded into the server, it plays a network that loses its route for a moment: when the file that UNREACHABLE
// names exists, the next datagram sent fails as it would with no route to its host, and the file is removed.

#include <dlfcn.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern "C" ssize_t sendto(int socket, const void* data, size_t size, int flags, const sockaddr* to, socklen_t length) {
  using Sendto = ssize_t (*)(int, const void*, size_t, int, const sockaddr*, socklen_t);
  static const auto next = reinterpret_cast<Sendto>(dlsym(RTLD_NEXT, "sendto"));
  const char* trigger = std::getenv("UNREACHABLE");
  if (to != nullptr && trigger != nullptr && unlink(trigger) == 0) {
    errno = ENETUNREACH;
    return -1;
  }
  return next(socket, data, size, flags, to, length);
}
