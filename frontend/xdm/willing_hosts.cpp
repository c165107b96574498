/*
 * Collects the hosts that answer and lays each one out as a line for the list. The table takes an
 * address only once, and Describe fills the gaps in an answer.
 */
#include "frontend/xdm/willing_hosts.h"

#include <algorithm>
#include <utility>

#include "server/os/log.h"

namespace quorix {
namespace {

constexpr size_t kMaxHosts = 30, kMaxNameLength = 20, kStatusColumn = 22;

std::string Printable(std::string_view text) {
  std::string result(text);
  std::ranges::replace_if(
      result, [](unsigned char character) { return character < ' '; }, ' ');
  return result;
}

WillingHost Describe(std::string_view name, std::string_view status, win16::IpAddress address) {
  // An answer with only a status shows that as its name, and the emptied status then counts as
  // none given.
  if (name.empty()) name = std::exchange(status, {});
  if (name.empty()) return {{address, win16::DottedAddress(address)}, win16::DottedAddress(address)};

  const std::string shownName = Printable(name.substr(0, kMaxNameLength));
  std::string line = shownName;
  // Names are cut to 20 characters, so at least two spaces come before the status.
  line.resize(kStatusColumn, ' ');
  line += status.empty() ? ResString(StringId::XdmNoStatus) : Printable(status);
  return {{address, shownName}, line};
}

}  // namespace

WillingHostTable::Addition WillingHostTable::add(std::string_view name, std::string_view status,
                                                 win16::IpAddress address) {
  // This comes first, so a full table answers Full even for an address that it holds.
  if (entries_.size() == kMaxHosts) return Addition::Full;
  if (std::ranges::any_of(entries_, [&](const WillingHost& entry) { return entry.host.address == address; }))
    return Addition::Known;
  entries_.push_back(Describe(name, status, address));
  return Addition::Added;
}

}  // namespace quorix
