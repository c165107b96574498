// A two-level line as the ascending positions at which its value changes, and the way to and from a bit row. The first
// run starts at column 0 and may be empty; the last one reaches the width, whether or not that is listed.

#ifndef QUORIX_SERVER_XIE_CODECS_FAX_CHANGE_LISTS_H
#define QUORIX_SERVER_XIE_CODECS_FAX_CHANGE_LISTS_H

#include <span>
#include <vector>

#include "server/xie/engine/runtime/pixels.h"

namespace quorix::xie {

using Changes = std::span<const uint32_t>;

// Replaces `changes` with the end of each run, the width included. The first run holds pixels of the value `white`.
void CountRuns(Bytes line, uint32_t width, bool white, std::vector<uint32_t>& changes);

// Fills the bytes that the width touches, with white after the last pixel. No change may lie beyond the width.
void ChangesToBits(Changes changes, uint32_t width, bool white, Line line);

// The size of a bit row: whole words.
constexpr size_t BitRowBytes(uint32_t width) { return RoundUp(width, 32) / 8; }

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_CODECS_FAX_CHANGE_LISTS_H
