// Makes up element lists that mostly pass analysis, and so run. Images stay small: a legal photoflo that is merely
// enormous is left out.

#ifndef QUORIX_FUZZ_SUPPORT_FLO_MAKER_H
#define QUORIX_FUZZ_SUPPORT_FLO_MAKER_H

#include "fuzz/support/core_requests.h"
#include "include/wire/xie_elements.h"

namespace quorix::fuzz {

// An element that takes data from the client, or gives it some.
struct FloPort {
  xie::Phototag tag = 0;
  uint8_t bands = 1;
  size_t bytes = 0;  // About as much as one band of an import needs.
  bool rectangles = false;
};

struct MadeFlo {
  std::vector<uint8_t> elements;
  uint16_t count = 0;
  std::vector<FloPort> imports, exports;
};

// The resources' kinds are 'c' for colour lists, 'l' for LUTs, 'p' for photomaps and 'r' for ROIs.
MadeFlo MakeFlo(std::endian order, Resources& resources, Choices& choices);

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_FLO_MAKER_H
