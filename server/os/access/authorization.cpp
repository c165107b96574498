#include "server/os/access/authorization.h"

#include <vector>

namespace quorix {
namespace {

struct MitCookieRec {
  int id;
  std::vector<uint8_t> data;
};

std::vector<MitCookieRec> cookies;
int AuthorizationIndex = 0;

// The time taken says nothing about where the two differ.
bool EqualSecrets(Bytes a, Bytes b) {
  if (a.size() != b.size()) return false;
  volatile uint8_t difference = 0;
  for (size_t i = 0; i < a.size(); ++i) difference = difference | (a[i] ^ b[i]);
  return difference == 0;
}

}  // namespace

std::optional<int> AddAuthorization(std::string_view protocol, Bytes data) {
  // Anyone could show an empty cookie.
  if (protocol != kCookieProtocol || data.empty()) return std::nullopt;
  cookies.push_back({++AuthorizationIndex, {data.begin(), data.end()}});
  return AuthorizationIndex;
}

std::optional<int> CheckAuthorization(std::string_view protocol, Bytes data) {
  if (protocol != kCookieProtocol) return std::nullopt;
  std::optional<int> id;
  for (const MitCookieRec& cookie : cookies) {
    if (EqualSecrets(cookie.data, data)) id = cookie.id;
  }
  return id;
}

void ResetAuthorization() { cookies.clear(); }

}  // namespace quorix
