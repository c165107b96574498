#include "platform/kernel/host_file.h"

#include <optional>

#include "platform/kernel/text.h"

namespace win16 {
namespace {

constexpr size_t kLongestLine = 128;

std::optional<NamedHost> ParseHostLine(std::string_view line) {
  line = line.substr(0, kLongestLine);
  const auto words = SplitWords(line.substr(0, line.find_first_of("#\r")));
  // The start of an IPv6 address would pass for a name or for an unrelated IPv4 address.
  if (words.empty() || words[0].find(':') != std::string_view::npos) return std::nullopt;
  if (words[0].front() < '0' || words[0].front() > '9') return NamedHost{.name = std::string(words[0])};
  if (words.size() < 2) return std::nullopt;

  NamedHost host{.name = std::string(words[1])};
  const auto fields = SplitWords(words[0], ".");
  for (size_t i = 0; i < std::min(fields.size(), host.address.size()); ++i) {
    host.address[i] = static_cast<uint8_t>(LeadingInteger(fields[i]));
  }
  return host;
}

}  // namespace

std::string DottedAddress(IpAddress address) {
  std::string text;
  for (const uint8_t field : address) text.append(text.empty() ? "" : ".").append(std::to_string(field));
  return text;
}

std::vector<NamedHost> ParseHostFile(std::string_view text) {
  std::vector<NamedHost> hosts;
  for (const std::string_view line : SplitLines(text)) {
    if (auto host = ParseHostLine(line)) hosts.push_back(std::move(*host));
  }
  return hosts;
}

std::optional<IpAddress> AddressIn(const std::vector<NamedHost>& table, std::string_view name) {
  for (const NamedHost& host : table) {
    if (host.name == name && host.address != IpAddress{}) return host.address;
  }
  return std::nullopt;
}

}  // namespace win16
