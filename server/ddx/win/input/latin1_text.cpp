#include "server/ddx/win/input/latin1_text.h"

#include "include/basics.h"

namespace quorix {
namespace {

struct Utf8Sequence {
  size_t length = 1;
  char32_t character = 0;
  bool whole = false;
};

// The well-formed sequence at the start of `bytes`; when that is broken, its longest well-formed beginning, so that
// each broken sequence becomes one replacement.
Utf8Sequence DecodeUtf8(Bytes bytes) {
  const uint8_t lead = bytes[0];
  if (lead < 0x80) return {1, lead, true};
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0) return {};
  // The second byte's range rules out overlong forms, surrogates and characters past U+10FFFF.
  const uint8_t low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const uint8_t high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  char32_t character = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const bool fits = i < bytes.size() && bytes[i] >= (i == 1 ? low : 0x80) && bytes[i] <= (i == 1 ? high : 0xBF);
    if (!fits) return {i, 0, false};
    character = character << 6 | (bytes[i] & 0x3F);
  }
  return {length, character, true};
}

}  // namespace

std::string Latin1ToUtf8(std::string_view text) {
  std::string converted;
  converted.reserve(text.size());
  for (const uint8_t byte : AsBytes(text)) {
    if (byte < 0x80) {
      converted += static_cast<char>(byte);
    } else {
      converted += static_cast<char>(0xC0 | byte >> 6);
      converted += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return converted;
}

std::string Utf8ToLatin1(std::string_view text) {
  std::string converted;
  for (Bytes rest = AsBytes(text); !rest.empty();) {
    const Utf8Sequence sequence = DecodeUtf8(rest);
    converted += sequence.whole && sequence.character <= 0xFF ? static_cast<char>(sequence.character) : kNoLatin1;
    rest = rest.subspan(sequence.length);
  }
  return converted;
}

}  // namespace quorix
