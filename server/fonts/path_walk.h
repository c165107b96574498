// A request that walks the font path. It usually ends inside the request; when an element must wait for a font server,
// the client sleeps, and the walk goes on from the same place each time the client is signalled.

#ifndef QUORIX_SERVER_FONTS_PATH_WALK_H
#define QUORIX_SERVER_FONTS_PATH_WALK_H

#include <cstdint>
#include <memory>

#include "include/client.h"

namespace quorix {

// Names and patterns of this length or more are refused.
constexpr size_t kFontNameLimit = 1024;
// How many aliases may lead to one font.
constexpr int kAliasBudget = 100;

class PathWalk {
 public:
  virtual ~PathWalk() = default;
  // False when an element has suspended the walk.
  virtual bool proceed(ClientRec& client) = 0;
  // What an error for the request names.
  virtual uint8_t majorOpcode() const = 0;
  virtual uint32_t errorValue() const { return 0; }
};

void RunPathWalk(ClientRec& client, std::shared_ptr<PathWalk> walk);

}  // namespace quorix

#endif  // QUORIX_SERVER_FONTS_PATH_WALK_H
