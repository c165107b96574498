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

  // What it adds to a font's file name. A pattern opens the first file that fits, so Latin-1 must sort first.
  std::string fileSuffix() const;
};

Charset Latin1();
// The European alphabets and what terminals draw with.
Charset Unicode();
Charset Symbols();

// Adds a terminal's special graphics, which emulators look for at the codes 1 to 31 of a one-byte font.
Charset WithTerminalGraphics(Charset charset);

// The further sets that a client in a UTF-8 locale wants in a font set, and warns about when one is missing. Our
// faces have no East Asian scripts, so those sets hold only ASCII or a space, and show the rest as a box.
std::vector<Charset> FontSetCharsets();

}  // namespace quorix::tools

#endif  // QUORIX_TOOLS_FONTS_CHARSETS_H
