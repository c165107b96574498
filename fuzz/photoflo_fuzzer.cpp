// Photoflos with their data. The screen has a palette, which ConvertToIndex needs.

#include "fuzz/support/desktop_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorix::fuzz;
  PlayDesktopSession(8, Emphasis::Photoflos, {data, size});
  return 0;
}
