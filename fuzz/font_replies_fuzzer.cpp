// The readers of a font server's replies, and the compiler behind them. One byte chooses the version. Then come the
// bodies of a font's information, extents and bitmaps, each after a 16-bit length.

#include "fuzz/support/choices.h"
#include "fuzz/support/font_checks.h"
#include "server/fonts/served/fs_replies.h"

namespace quorix::fuzz {
namespace {

// A copy, so that a read past its end is seen.
std::vector<uint8_t> NextBody(Choices& input) {
  const Bytes body = input.bytes(input.word());
  return {body.begin(), body.end()};
}

void Fuzz(Choices input) {
  const int major = 2 - static_cast<int>(input.below(2));
  const auto first = NextBody(input);
  FsReadSetupReply(first);
  FsReadListInfoReply(first, first.size() % 16, major);

  auto font = FsReadInfoReply(first, major);
  if (!font) return;
  ServedFontBuilder builder(std::move(*font));
  if (!builder.readExtentsReply(NextBody(input))) return;
  while (!builder.complete()) {
    if (!builder.readBitmapsReply(NextBody(input))) return;
  }
  CompileAndLoad(builder.record());
}

}  // namespace
}  // namespace quorix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  quorix::fuzz::Fuzz(quorix::fuzz::Choices({data, size}));
  return 0;
}
