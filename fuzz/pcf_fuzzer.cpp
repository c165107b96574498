// The PCF reader, and the compiler behind it. The input is the file.

#include "fuzz/support/font_checks.h"
#include "server/fonts/compiler/pcf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorix;
  ReadPcfFontName({data, size});
  if (const auto font = ReadPcfFont({data, size})) fuzz::CompileAndLoad(*font);
  return 0;
}
