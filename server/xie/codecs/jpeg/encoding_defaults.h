// The frame that the compressor writes: the example tables of T.81 Annex K at a quality of 75, and over them the
// sampling factors and tables that the client sent.

#ifndef QUORIX_SERVER_XIE_CODECS_JPEG_ENCODING_DEFAULTS_H
#define QUORIX_SERVER_XIE_CODECS_JPEG_ENCODING_DEFAULTS_H

#include "server/xie/codecs/jpeg/frame.h"
#include "server/xie/engine/definitions/coding.h"

namespace quorix::xie::jpeg {

// For one component or three. Nothing for a malformed table list, or a size that a frame header cannot hold.
std::optional<Frame> DescribeFrame(const EncodeParams& coding, size_t componentCount, uint32_t width, uint32_t height);

}  // namespace quorix::xie::jpeg

#endif  // QUORIX_SERVER_XIE_CODECS_JPEG_ENCODING_DEFAULTS_H
