/*
 * Compares the XDMCP packets that are built with their exact bytes, and parses answers given as
 * bytes. The strings use octal escapes and contain zero bytes, so each needs the s suffix, without
 * which it would end at its first zero. Every packet starts with a version, an opcode and the
 * length of what follows, two bytes each.
 */
#include "server/os/access/xdmcp_wire.h"

#include <gtest/gtest.h>

namespace quorix::xdmcp {
namespace {

using namespace std::string_literals;

std::optional<Message> Parse(const std::string& datagram) { return ParsePacket(AsBytes(datagram)); }

// The length \21 is 17: 4 for the session, 2 for each of two empty arrays, 5 for the name MIT and
// 4 for the two bytes of data.
const std::string kAccept = "\0\1\0\10\0\21\1\2\3\4\0\0\0\0\0\3MIT\0\2\0\377"s;

TEST(XdmcpWire, packets_have_the_standard_layout) {
  EXPECT_EQ(AsText(QueryPacket(Opcode::Query)), "\0\1\0\2\0\1\0"s);
  EXPECT_EQ(AsText(RequestPacket(3, {10, 0, 0, 7}, "MIT")),
            "\0\1\0\7\0\30\0\3\1\0\0\1\0\4\12\0\0\7\0\0\0\0\1\0\3MIT\0\0"s);
  EXPECT_EQ(AsText(ManagePacket(0x01020304, 3, "MIT-unspecified")), "\0\1\0\12\0\27\1\2\3\4\0\3\0\17MIT-unspecified"s);
  EXPECT_EQ(AsText(KeepAlivePacket(3, 0x01020304)), "\0\1\0\15\0\6\0\3\1\2\3\4"s);
}

TEST(XdmcpWire, answers_are_read_field_by_field) {
  // std::get throws if the packet was read as another kind, so the opcode is checked as well.
  const auto accept = std::get<Accept>(Parse(kAccept).value());
  EXPECT_EQ(std::tuple(accept.session, accept.authorization, accept.authorizationData),
            std::tuple(0x01020304U, "MIT", "\0\377"s));
  const auto willing = std::get<Willing>(Parse("\0\1\0\5\0\14\0\0\0\4host\0\2up"s).value());
  EXPECT_EQ(willing.hostName + ' ' + willing.status, "host up");
  EXPECT_EQ(std::get<Failed>(Parse("\0\1\0\14\0\11\0\0\0\1\0\3bad"s).value()).status, "bad");
  EXPECT_EQ(std::get<Alive>(Parse("\0\1\0\16\0\5\1\0\0\0\11"s).value()).session, 9U);
}

TEST(XdmcpWire, malformed_packets_are_dropped) {
  // Every shorter piece, down to the empty one, must be refused, wherever the cut falls.
  for (size_t size = 0; size < kAccept.size(); ++size) EXPECT_FALSE(Parse(kAccept.substr(0, size))) << size;
  for (const std::string& packet : {
           "\0\2\0\6\0\0"s,                   // Another version.
           "\0\1\0\2\0\1\0"s,                 // Not for a display.
           "\0\1\0\14\0\10\0\0\0\1\0\3bad"s,  // The length is too short for the status,
           "\0\1\0\13\0\5\0\0\0\1\0"s,        // too long for a Refuse,
           "\0\1\0\5\0\6\0\0\0\0\377\377"s,   // or an array runs past the end.
       }) {
    EXPECT_FALSE(Parse(packet)) << testing::PrintToString(packet);
  }
}

}  // namespace
}  // namespace quorix::xdmcp
