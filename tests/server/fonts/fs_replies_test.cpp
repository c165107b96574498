/*
 * Builds font server replies byte by byte and checks that the parsers read sound ones correctly
 * and refuse those whose counts, offsets or lengths do not fit. A served font comes together in
 * order: the info reply creates the builder, the extents reply tells it which glyphs to expect,
 * and bitmap replies fill them in.
 */
#include "server/fonts/served/fs_replies.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "server/fonts/served/fs_connection.h"
#include "tests/server/fonts/sample_font.h"

namespace quorix::test {
namespace {

using namespace std::string_view_literals;

// The characters 0x2140 to 0x2241, which are two rows of two.
ByteWriter& WriteFontHeader(ByteWriter& out, int major) {
  // Version 1 sends the column before the row, version 2 the row first.
  out.zeros(4).list(major == 1 ? "\x40\x21\x41\x22"sv : "\x21\x40\x22\x41"sv);
  return out.zeros(28).write<int16_t>(kSampleAscent).write<int16_t>(kSampleDescent);
}

// Two properties share eight bytes of text. FONT is 4 bytes at 0 with a value of 3 bytes at 4,
// "abc"; N is 1 byte at 7 with the number 70000.
ByteWriter& WriteProperties(ByteWriter& out, uint32_t valueLength = 3) {
  return out.list(std::vector<uint32_t>{2, 8, 0, 4, 4, valueLength, 0, 7, 1, 70000, 0, 1}).list("FONTabcN"sv);
}

ServedFontBuilder StartFont(const std::vector<SampleGlyph>& glyphs) {
  ByteWriter info, extents;
  ServedFontBuilder builder(FsReadInfoReply(WriteProperties(WriteFontHeader(info, 2)).bytes(), 2).value());
  extents.write<uint32_t>(glyphs.size());
  for (const SampleGlyph& glyph : glyphs) extents.write(glyph.metrics());
  EXPECT_TRUE(builder.readExtentsReply(extents.bytes()));
  return builder;
}

TEST(FontServerReplies, a_listed_font_reads_alike_in_both_versions) {
  ByteWriter first, second;
  // In version 1 the name comes before the properties, in version 2 after them.
  WriteProperties(WriteFontHeader(first.write(9), 1).list("fixed"sv).pad());
  WriteProperties(WriteFontHeader(second.write(9), 2)).list("fixed"sv).pad();
  for (const auto& font : {FsReadListInfoReply(first.bytes(), 5, 1), FsReadListInfoReply(second.bytes(), 5, 2)}) {
    ASSERT_TRUE(font);
    EXPECT_EQ(std::tuple(font->name, font->repliesHint, font->info.firstRow, font->info.lastCol),
              std::tuple("fixed", 9u, 0x21, 0x41));
    EXPECT_EQ(std::get<std::string>(font->props.at(0).value), "abc");
    EXPECT_EQ(std::get<int32_t>(font->props.at(1).value), 70000);
  }
}

TEST(FontServerReplies, glyphs_are_taken_by_position_and_may_come_in_several_replies) {
  const auto glyphs = AwkwardFont().glyphs;
  // Extents run along the rows, so the three glyphs become 0x2140, 0x2141 and 0x2240.
  ServedFontBuilder builder = StartFont({glyphs[0], glyphs[2], glyphs[1]});
  ByteWriter first, second;
  // Seven bytes hold the second glyph at 0, a spare byte, and the first glyph at 3, so the data
  // must be found by offset and not by order.
  first.list(std::vector<uint32_t>{1, 2, 7, 3, 4, 0, 2}).list(glyphs[2].bitmap()).zeros(1).list(glyphs[0].bitmap());
  second.list(std::vector<uint32_t>{0, 1, 6, 0, 6}).list(glyphs[1].bitmap());
  ASSERT_TRUE(builder.readBitmapsReply(first.bytes()));
  EXPECT_FALSE(builder.complete());
  ASSERT_TRUE(builder.readBitmapsReply(second.bytes()));
  EXPECT_TRUE(builder.complete());
  EXPECT_EQ(builder.record().fontName, "abc");
  EXPECT_EQ(builder.record().glyphs.at(0x2140).bitmap, glyphs[0].bitmap());
  EXPECT_EQ(builder.record().glyphs.at(0x2141).bitmap, glyphs[2].bitmap());
  EXPECT_EQ(builder.record().glyphs.at(0x2240).bitmap, glyphs[1].bitmap());
}

TEST(FontServerReplies, nothing_may_reach_beyond_its_packet) {
  ByteWriter info;
  // A value of 5 bytes at offset 4 would end at 9, beyond the 8 bytes of text.
  EXPECT_FALSE(FsReadInfoReply(WriteProperties(WriteFontHeader(info, 2), 5).bytes(), 2));
  // The 60 bytes hold five extents in full, but the range has only four characters.
  EXPECT_FALSE(StartFont({}).readExtentsReply(ByteWriter().write(5).zeros(60).bytes()));
  // In turn: an end at 5 of 4 bytes, a length of 3 for a 4-byte bitmap, an offset that wraps to 3
  // when 4 is added in 32 bits, two glyphs where one is due, and none.
  const std::vector<uint32_t> badBitmaps[] = {
      {0, 1, 4, 1, 4, 0}, {0, 1, 4, 0, 3, 0}, {0, 1, 4, 0xFFFFFFFF, 4, 0}, {0, 2, 4, 0, 4, 0, 4, 0}, {0, 0, 0}};
  for (const auto& reply : badBitmaps)
    EXPECT_FALSE(StartFont({AwkwardFont().glyphs[0]}).readBitmapsReply(AsBytes(reply)));
}

TEST(FontServerReplies, the_setup_reply_is_taken_only_when_whole) {
  ByteWriter reply;
  // Lengths count units of 4 bytes. Each alternate is padded to 8, so the two fill 16 bytes, or 4
  // units.
  reply.write(xfs::SetupHeader{.major = 2, .alternateCount = 2, .alternatesLength = 4, .authorizationLength = 1});
  reply.list("\0\3a:1\0\0\0\1\6bc:234"sv).zeros(4).write(xfs::SetupAccept{.vendorLength = 1}).list("v"sv).pad();
  for (size_t size = 0; size < reply.size(); ++size) EXPECT_FALSE(FsReadSetupReply(reply.bytes().first(size)));
  const FsSetup setup = FsReadSetupReply(reply.bytes()).value();
  EXPECT_EQ(setup.size, reply.size());
  EXPECT_THAT(setup.alternates, testing::ElementsAre("a:1", "bc:234"));
  // A bare header can be a whole reply, read successfully but not accepted.
  EXPECT_FALSE(FsReadSetupReply(BytesOf(xfs::SetupHeader{.major = 3})).value().accepted);
}

TEST(FontServerNames, need_a_port_which_may_be_above_32767) {
  EXPECT_EQ(ParseFsAddress("tcp/fonts:47100/misc+75dpi").value().text(), "fonts:47100");
  // The last port is above 65535, the largest there is.
  for (const char* name : {"tcp/fonts", "tcp/fonts:", "tcp/fonts:70000"}) EXPECT_FALSE(ParseFsAddress(name)) << name;
}

}  // namespace
}  // namespace quorix::test
