#include "platform/kernel/descriptor.h"

#include <unistd.h>

namespace win16 {

Descriptor::~Descriptor() {
  if (descriptor_ >= 0) close(descriptor_);
}

}  // namespace win16
