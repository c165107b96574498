// Core requests and a user's actions, on a true-colour screen.

#include "fuzz/support/desktop_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorix::fuzz;
  PlayDesktopSession(24, Emphasis::Core, {data, size});
  return 0;
}
