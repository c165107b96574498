// The BDF reader, and the compiler behind it. The input is the file.

#include "fuzz/support/font_checks.h"
#include "server/fonts/compiler/bdf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorix;
  const std::string_view text = AsText({data, size});
  ReadBdfFontName(text);
  if (const auto font = ReadBdfFont(text, "sample.bdf", fuzz::IgnoreLog)) fuzz::CompileAndLoad(*font);
  return 0;
}
