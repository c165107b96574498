// Windows that stand for other programs of the user. Such a program cannot draw on this desktop, but it can be found by
// its window's title and be sent private messages.

#ifndef QUORIX_PLATFORM_DDE_GUEST_WINDOWS_H
#define QUORIX_PLATFORM_DDE_GUEST_WINDOWS_H

#include <memory>
#include <string_view>

#include "platform/kernel/descriptor.h"

namespace win16 {

// The window starts hidden. It passes its private messages on over `owner`, a control connection, and the two end
// together.
bool OpenGuestWindow(std::string_view title, std::shared_ptr<Descriptor> owner);

}  // namespace win16

#endif  // QUORIX_PLATFORM_DDE_GUEST_WINDOWS_H
