// The character sets of the shipped fonts: which Unicode character each code stands for.

#ifndef QUORIX_TOOLS_FONTS_CHARSETS_H
#define QUORIX_TOOLS_FONTS_CHARSETS_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorix::tools {

struct Charset {
  std::string registry, encoding;
  std::map<uint16_t, char32_t> codes;
};

Charset Latin1();
// The European alphabets and what terminals draw with.
Charset Unicode();
Charset Symbols();

// The further sets that a client in a UTF-8 locale wants in a font set, and warns about when one is missing. Our
// faces have no East Asian scripts, so those sets hold only ASCII or a space, and show the rest as a box.
std::vector<Charset> FontSetCharsets();

}  // namespace quorix::tools

#endif  // QUORIX_TOOLS_FONTS_CHARSETS_H
