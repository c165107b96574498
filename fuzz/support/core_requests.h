// Makes up core requests whose ids, lengths and masks are mostly right, so that they reach past the checks.
// Legal requests that are merely enormous are left out: arcs, pens and pixmaps stay small.

#ifndef QUORIX_FUZZ_SUPPORT_CORE_REQUESTS_H
#define QUORIX_FUZZ_SUPPORT_CORE_REQUESTS_H

#include <map>

#include "fuzz/support/choices.h"
#include "fuzz/support/x_client.h"

namespace quorix::fuzz {

// The ids that all clients have asked to create, by the letter of their kind. Any client may use any of them.
class Resources {
 public:
  XID add(char kind, XClient& owner) { return ids_[kind].emplace_back(owner.newId()); }
  // Zero is the newest that exists. 'W' is any window, the server's own included, and 'D' any drawable.
  // A depth other than 0 leaves out the resources that have another.
  XID pick(char kind, Choices& choices, int depth = 0);

 private:
  std::vector<XID> candidates(char kind);

  std::map<char, std::vector<XID>> ids_;
};

// What most requests need: a mapped window that hears everything, a pixmap, a bitmap, their GCs, a font and a
// cursor.
void Furnish(XClient& client, Resources& resources);

void SendCoreRequest(XClient& client, Resources& resources, Choices& choices);

// Sends the body as it is, or now and then cut or stretched.
void SendMostlyWhole(XClient& client, uint8_t opcode, uint8_t data, std::vector<uint8_t> body, Choices& choices);

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_CORE_REQUESTS_H
