// Requests are taken from the bytes as they come, and one too long to keep is dropped as the rest of it arrives.

#include "server/os/request_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quorix {
namespace {

void Receive(ConnectionInput& input, Bytes bytes) {
  const auto room = input.makeRoom();
  std::ranges::copy(bytes, room.begin());
  input.filled(bytes.size());
}

TEST(RequestBuffer, bytes_put_in_front_while_a_refused_request_arrives_are_kept_and_its_rest_still_dropped) {
  ConnectionInput input;
  constexpr std::endian kOrder = std::endian::little;
  const std::array<uint8_t, 4> tooLong{127, 0, 0xff, 0xff};
  Receive(input, tooLong);
  ASSERT_EQ(input.take(kOrder).size(), 4u);

  const std::array<uint8_t, 4> inFront{1, 0, 1, 0};
  input.prepend(inFront);
  ASSERT_EQ(input.state(kOrder), ConnectionInput::State::Complete);
  EXPECT_TRUE(std::ranges::equal(input.take(kOrder), inFront));

  // The rest of the refused request, then one more request.
  const std::vector<uint8_t> rest(65535 * 4 - 4, 0xaa);
  for (size_t at = 0; at < rest.size(); at += 4096) {
    Receive(input, Bytes(rest).subspan(at, std::min<size_t>(4096, rest.size() - at)));
  }
  const std::array<uint8_t, 4> next{2, 0, 1, 0};
  Receive(input, next);
  EXPECT_TRUE(std::ranges::equal(input.take(kOrder), next));
  EXPECT_EQ(input.state(kOrder), ConnectionInput::State::Incomplete);
}

}  // namespace
}  // namespace quorix
