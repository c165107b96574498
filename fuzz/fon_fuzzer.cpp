// The readers of .FON files: the module's resources, the X metrics and GDI's raster fonts. The input is the file.

#include "fuzz/support/font_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorix::fuzz::LoadFon(std::string(data, data + size));
  return 0;
}
