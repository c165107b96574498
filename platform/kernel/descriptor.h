// The owner of one of the host's file descriptors, and what the monitor and the network driver both do with sockets.

#ifndef QUORIX_PLATFORM_KERNEL_DESCRIPTOR_H
#define QUORIX_PLATFORM_KERNEL_DESCRIPTOR_H

#include <utility>

namespace win16 {

class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  Descriptor(Descriptor&& other) noexcept : descriptor_(other.release()) {}
  Descriptor& operator=(Descriptor other) noexcept {
    std::swap(descriptor_, other.descriptor_);
    return *this;
  }
  ~Descriptor();

  explicit operator bool() const { return descriptor_ >= 0; }
  int get() const { return descriptor_; }
  int release() { return std::exchange(descriptor_, -1); }

 private:
  int descriptor_ = -1;
};

// Whether the transfer that has just failed need only be tried again later.
bool WouldBlock();

void EnableSocketOption(const Descriptor& socket, int level, int option);

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_DESCRIPTOR_H
