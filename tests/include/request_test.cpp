#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "include/client.h"
#include "include/wire/replies.h"

namespace quorix {
namespace {

using ::testing::ElementsAre;
using ::testing::FieldsAre;

ClientRec Running(std::vector<uint8_t>& request, bool swapped) {
  return {.swapped = swapped, .requestBuffer = request};
}

TEST(Request, both_byte_orders_read_alike) {
  std::vector<uint8_t> little = {70, 0, 5, 0, 4, 3, 2, 1, 9, 0, 0, 0, 0xFE, 0xFF, 2, 0, 0, 1, 4, 0};
  std::vector<uint8_t> big = {70, 0, 0, 5, 1, 2, 3, 4, 0, 0, 0, 9, 0xFF, 0xFE, 0, 2, 1, 0, 0, 4};
  for (auto* bytes : {&little, &big}) {
    const auto request = Running(*bytes, bytes == &big).listRequest<wire::PolyFillRectangle>();
    ASSERT_TRUE(request && request.whole());
    EXPECT_THAT(*request, FieldsAre(70, 0, 5, 0x01020304, 9));
    EXPECT_THAT(request.items(), ElementsAre(FieldsAre(-2, 2, 256, 4)));
  }
}

TEST(Request, a_counted_list_must_fill_the_request_exactly) {
  std::vector<uint8_t> bytes = {16, 0, 4, 0, 5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0};
  ClientRec client = Running(bytes, false);
  const auto request = client.listRequest<wire::InternAtom>();
  EXPECT_EQ(request.text(5), "hello");
  for (const uint64_t count : {0ull, 4ull, 9ull, (1ull << 32) + 5, ~0ull})
    EXPECT_FALSE(request.exactly(count)) << count;
  EXPECT_FALSE(client.request<wire::ResourceRequest>());
  EXPECT_FALSE(client.listRequest<wire::CreateWindow>());
}

TEST(Request, swapping_reaches_nested_records_and_leaves_bytes_alone) {
  wire::QueryFontReply reply{.info = {.maxBounds = {.ascent = 0x0102}, .minByte1 = 7}, .charInfoCount = 1};
  SwapBytes(reply);
  EXPECT_EQ(reply.info.maxBounds.ascent, 0x0201);
  EXPECT_EQ(reply.info.minByte1, 7);
  EXPECT_EQ(reply.charInfoCount, 0x01000000u);
}

TEST(ByteReader, a_read_past_the_end_takes_nothing_and_is_remembered) {
  const std::vector<uint8_t> bytes = {1, 2, 3};
  ByteReader reader(bytes, std::endian::big);
  EXPECT_FALSE(reader.read<uint32_t>());
  EXPECT_FALSE(reader.list<uint16_t>(SIZE_MAX / 2 + 2));
  EXPECT_EQ(reader.read<uint16_t>(), 0x0102);
  EXPECT_TRUE(reader.failed());
}

}  // namespace
}  // namespace quorix
