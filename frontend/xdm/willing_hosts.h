// The display managers that have answered a broadcast or indirect query, in the order of their answers.

#ifndef QUORIX_FRONTEND_XDM_WILLING_HOSTS_H
#define QUORIX_FRONTEND_XDM_WILLING_HOSTS_H

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/host_file.h"

namespace quorix {

struct WillingHost {
  win16::NamedHost host;  // The name is only what the host calls itself.
  std::string line;       // The name and the status, in columns.
};

class WillingHostTable {
 public:
  enum class Addition { Added, Known, Full };

  Addition add(std::string_view name, std::string_view status, win16::IpAddress address);
  std::span<const WillingHost> entries() const { return entries_; }

 private:
  std::vector<WillingHost> entries_;
};

}  // namespace quorix

#endif  // QUORIX_FRONTEND_XDM_WILLING_HOSTS_H
