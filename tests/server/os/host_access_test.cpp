/*
 * Exercises the list of hosts that may connect, and the cookies that authorize a client. Whether
 * the list is enforced depends on the listen address and on whether an XDMCP exchange is going on,
 * so the tests set the address first and then step in and out of an exchange. The cookie test
 * stands apart and needs no fixture.
 */
#include "server/os/access/host_access.h"

#include "server/os/access/authorization.h"
#include "tests/platform/kernel/temporary_home.h"

namespace quorix {
namespace {

class HostAccess : public win16::TemporaryHome {
 protected:
  void start(IpAddress listenAddress) {
    // The name alias is used a line before its address is given, and nowhere has no address, so
    // the list ends up with two entries.
    put("HOSTS", "10.0.0.1 friend\nalias\n10.0.0.2 alias\nnowhere\n");
    win16::PlatformOptions().listenAddress = listenAddress;
    LoadHostAccessList();
    ResetHosts();
  }

  static bool admits(uint8_t host) { return ValidHost(Peer{{10, 0, 0, host}}); }

  ClientRec client;
  const std::vector<uint8_t> stranger{10, 0, 0, 9};
};

TEST_F(HostAccess, on_loopback_it_is_on_only_during_an_exchange) {
  start({127, 0, 0, 1});
  EXPECT_TRUE(admits(9));
  EXPECT_TRUE(GetHosts().empty());
  // While the control is off for good on loopback, attempts to change the list or the switch are
  // refused.
  EXPECT_EQ(AddHost(client, FamilyInternet, stranger), BadAccess);
  EXPECT_EQ(RemoveHost(client, FamilyInternet, stranger), BadAccess);
  EXPECT_EQ(ChangeAccessControl(true), BadAccess);
  AccessUsingXdmcp();
  EXPECT_FALSE(admits(9));
  AccessNotUsingXdmcp();
  EXPECT_TRUE(admits(9));
}

TEST_F(HostAccess, beyond_loopback_only_listed_hosts_get_in_also_after_an_exchange) {
  start({0, 0, 0, 0});
  AccessUsingXdmcp();
  // Both changes are made during the exchange, and its end undoes them: the stranger is out again
  // and the control is back on.
  AddHost(client, FamilyInternet, stranger);
  ChangeAccessControl(false);
  AccessNotUsingXdmcp();
  EXPECT_TRUE(admits(1) && admits(2));
  EXPECT_FALSE(admits(9));
  EXPECT_FALSE(ValidHost(std::nullopt));
  // The same unlisted address gets in once the peer's second field is true, while a peer without
  // an address does not.
  EXPECT_TRUE(ValidHost(Peer{{10, 0, 0, 9}, true}));
  EXPECT_EQ(GetHosts().size(), 2U);
}

TEST_F(HostAccess, addresses_of_different_lengths_are_different_entries) {
  start({127, 0, 0, 1});
  AccessUsingXdmcp();
  EXPECT_EQ(AddHost(client, FamilyInternet, std::vector<uint8_t>(21)), BadValue);
  EXPECT_EQ(client.errorValue, 21U);
  // The second address of 3 bytes is a duplicate and adds nothing, so two entries remain: the
  // empty one and 10.0.0, which does not stand for the hosts that begin with it.
  for (const size_t length : {0, 3, 3}) AddHost(client, FamilyInternet, Bytes(stranger).first(length));
  EXPECT_EQ(GetHosts().size(), 2U);
  EXPECT_FALSE(admits(9));

  // This entry of 6 bytes begins with the host's four and admits it; removing the address of 4
  // bytes leaves it in place.
  AddHost(client, FamilyInternet, std::vector<uint8_t>{10, 0, 0, 9, 1, 1});
  RemoveHost(client, FamilyInternet, stranger);
  EXPECT_TRUE(admits(9));
}

TEST(Authorization, only_the_whole_cookie_counts_until_the_reset) {
  const std::vector<uint8_t> cookie{1, 2, 3, 4};
  // An empty cookie is not accepted, so no client can match by sending nothing.
  EXPECT_FALSE(AddAuthorization(kCookieProtocol, {}));
  const auto id = AddAuthorization(kCookieProtocol, cookie);
  ASSERT_TRUE(id);
  EXPECT_EQ(CheckAuthorization(kCookieProtocol, cookie), id);
  EXPECT_FALSE(CheckAuthorization(kCookieProtocol, Bytes(cookie).first(3)));
  EXPECT_FALSE(CheckAuthorization(kCookieProtocol, std::vector<uint8_t>{1, 2, 3, 5}));
  EXPECT_FALSE(CheckAuthorization("OTHER", cookie));
  ResetAuthorization();
  EXPECT_FALSE(CheckAuthorization(kCookieProtocol, cookie));
}

}  // namespace
}  // namespace quorix
