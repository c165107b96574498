// What each core request is made of, as one letter for each field. The first letter is the request's second byte.
//
//   32 bits  W window    D drawable  P pixmap  G GC    F font or GC  C cursor  M colormap  R any resource
//            A atom      T time      V visual  X pixel K keysym      E events  I number    J list's count   O zero
//            Q one bit   B bitmap   +k a new id of kind k         ?k the same as k, or often 0 or 1
//   16 bits  h position  H size      z small size      p pen width   m modifiers           e pointer events
//            u anything  s few       n list's count    l text's length
//            a angle     g glyph     o window class
//   8 bits   2..9 a choice among so many       d depth k keycode     y anything  x zero    j list's count
//            f function   c dash length
//
//   [...] and <...> are value lists with a 32 and a 16-bit mask, * repeats the rest for the list's count, and $ is the
//   text. A text is chosen by a first letter that stands for no field: # any, % font, & colour, @ atom.

#ifndef QUORIX_FUZZ_SUPPORT_REQUEST_SHAPES_H
#define QUORIX_FUZZ_SUPPORT_REQUEST_SHAPES_H

#include <cstdint>
#include <span>
#include <string_view>

namespace quorix::fuzz {

struct RequestShape {
  uint8_t opcode;
  std::string_view letters;  // Empty for a request that is made by a routine of its own.
};

std::span<const RequestShape> RequestShapes();

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_REQUEST_SHAPES_H
