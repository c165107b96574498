// Finds hosts by name. A dotted address or an entry of the home folder's HOSTS is known at once; any other name goes to
// the system on a thread of its own, and its answer comes as an event.

#ifndef QUORIX_PLATFORM_NET_RESOLVER_H
#define QUORIX_PLATFORM_NET_RESOLVER_H

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/event_loop.h"
#include "platform/net/reporter.h"

namespace win16::net {

// Empty when there is none.
std::filesystem::path HomeHostFile();
std::vector<NamedHost> SystemHostTable();

class Resolver {
 public:
  explicit Resolver(Reporter& reporter);

  struct Lookup {
    int outcome;       // A handle, or a LookupOutcome.
    int32_t host = 0;  // Stands for the address, even before it is known.
  };
  Lookup lookUp(const std::string& name);

  std::optional<IpAddress> addressOf(int32_t host) const;

 private:
  struct Answer;
  struct Mailbox;

  int32_t newHost(std::optional<IpAddress> address);
  Lookup askSystem(const std::string& name);
  void collectAnswers();

  Reporter& reporter_;
  std::shared_ptr<Mailbox> mailbox_;  // Shared with the threads, which may outlive the driver.
  DescriptorWatch watch_;
  std::map<int32_t, std::optional<IpAddress>> hosts_;
  int32_t lastHost_ = 0;
  int16_t lastHandle_ = 0;
  int running_ = 0;
};

}  // namespace win16::net

#endif  // QUORIX_PLATFORM_NET_RESOLVER_H
