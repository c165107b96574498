// A reply goes to its client whole or not at all, whichever allocation runs out on its way.

#include <gtest/gtest.h>

#include <vector>

#include "server/dix/replies.h"
#include "server/os/connections.h"
#include "tests/failing_allocations.h"

namespace quorix {
namespace {

constexpr size_t kEventBytes = 32;

// A swapped client turns its list into its own byte order after the reply's fixed part has been written.
TEST(ReplyOutput, a_reply_that_runs_out_of_memory_half_way_is_taken_back_and_what_came_before_it_stays) {
  const std::vector<uint32_t> atoms{1, 2, 3};
  const size_t replyBytes = 32 + atoms.size() * sizeof atoms[0];
  bool finished = false;
  for (size_t granted = 0; !finished; ++granted) {
    OsCommRec connection;
    ClientRec client{.osPrivate = &connection, .swapped = true};
    connection.client = &client;
    WriteToClient(client, std::vector<uint8_t>(kEventBytes, 0xee));
    // Output that cannot grow closes the client; here only the making of the reply runs out.
    connection.output.buffer.reserve(kEventBytes + replyBytes);
    {
      const FailingAllocations failing(granted);
      try {
        WriteReply(client, wire::CountReply{.count = static_cast<uint16_t>(atoms.size())}, atoms);
      } catch (const std::bad_alloc&) {
        AbandonReply(client);
      }
      finished = !failing.refusedAny();
    }
    SCOPED_TRACE(granted);
    EXPECT_EQ(client.noClientException, Success);
    EXPECT_EQ(connection.output.waiting(), finished ? kEventBytes + replyBytes : kEventBytes);
    EXPECT_EQ(connection.output.buffer.front(), 0xee);
  }
}

// Once a part of a reply has left, nothing can make the stream right again but the end of the connection.
TEST(ReplyOutput, a_reply_whose_first_part_has_left_is_not_taken_back_but_ends_the_client) {
  OsCommRec connection;
  ClientRec client{.osPrivate = &connection};
  connection.client = &client;
  const std::vector<uint8_t> data(64, 0xaa);
  WriteReplyHeader(client, wire::CountReply{}, data.size());
  connection.output.sent =
      connection.output.buffer.size();  // As a flush that the connection took whole would leave it.
  AbandonReply(client);
  EXPECT_EQ(client.noClientException, -1);
  EXPECT_TRUE(connection.output.broken);
}

TEST(ReplyOutput, a_finished_reply_is_left_alone) {
  OsCommRec connection;
  ClientRec client{.osPrivate = &connection};
  connection.client = &client;
  const std::vector<uint8_t> data(64, 0xaa);
  WriteReply(client, wire::CountReply{}, data);
  AbandonReply(client);
  EXPECT_EQ(client.noClientException, Success);
  EXPECT_EQ(connection.output.waiting(), 32 + data.size());
}

}  // namespace
}  // namespace quorix
