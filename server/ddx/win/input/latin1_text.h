// Between the clipboard's Latin-1 and the UTF-8 of X programs.

#ifndef QUORIX_SERVER_DDX_WIN_INPUT_LATIN1_TEXT_H
#define QUORIX_SERVER_DDX_WIN_INPUT_LATIN1_TEXT_H

#include <string>
#include <string_view>

namespace quorix {

// What Latin-1 cannot hold of UTF-8 text becomes this, once for each character and for each broken sequence.
inline constexpr char kNoLatin1 = '?';

std::string Latin1ToUtf8(std::string_view text);
std::string Utf8ToLatin1(std::string_view text);

}  // namespace quorix

#endif  // QUORIX_SERVER_DDX_WIN_INPUT_LATIN1_TEXT_H
