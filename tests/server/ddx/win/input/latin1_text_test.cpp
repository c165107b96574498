// The clipboard's Latin-1 against UTF-8, byte for byte.

#include "server/ddx/win/input/latin1_text.h"

#include <gtest/gtest.h>

namespace quorix {
namespace {

TEST(Latin1Text, EveryLatin1CharacterGoesToUtf8AndBack) {
  std::string all;
  for (int byte = 1; byte < 0x100; ++byte) all += static_cast<char>(byte);
  const std::string utf8 = Latin1ToUtf8(all);
  EXPECT_EQ(utf8.size(), 0x7F + 2 * 0x80);
  EXPECT_EQ(Latin1ToUtf8("Gr\xfc\xdf!"), "Gr\xc3\xbc\xc3\x9f!");
  EXPECT_EQ(Utf8ToLatin1(utf8), all);
}

TEST(Latin1Text, WhatLatin1CannotHoldIsOneReplacementEach) {
  const struct {
    std::string_view utf8, latin1;
  } cases[] = {
      {"\xe2\x82\xac \xf0\x9f\x98\x80 \xc4\x80", "? ? ?"},  // Beyond Latin-1, in three, four and two bytes.
      {"\xc0\xaf \xe0\x80\xaf \xc1\xbf", "?? ??? ??"},      // Overlong forms: no lead fits, nor does what follows.
      {"\xed\xa0\x80 \xf4\x90\x80\x80", "??? ????"},        // A surrogate, and past the last character.
      {"\xe2\x82 \xf0\x9f\x98 \xc3", "? ? ?"},              // Cut short, at the end too.
      {"\x80\xbf\xfe\xff", "????"},                         // Bytes that never lead.
      {"\xc3\xa9\xc3", "\xe9?"},
  };
  for (const auto& [utf8, latin1] : cases) EXPECT_EQ(Utf8ToLatin1(utf8), latin1) << utf8;
}

}  // namespace
}  // namespace quorix
