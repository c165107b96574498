// Writes what stands before and after the coded data of a JFIF file with one baseline frame and one scan.

#ifndef QUORIX_SERVER_XIE_CODECS_JPEG_MARKER_WRITER_H
#define QUORIX_SERVER_XIE_CODECS_JPEG_MARKER_WRITER_H

#include <vector>

#include "server/xie/codecs/jpeg/frame.h"

namespace quorix::xie::jpeg {

// Both append to `out`. Only the tables that the components use are written, and their steps must fit a byte.
void WriteHeaders(const Frame& frame, std::vector<uint8_t>& out);
void WriteTrailer(std::vector<uint8_t>& out);

}  // namespace quorix::xie::jpeg

#endif  // QUORIX_SERVER_XIE_CODECS_JPEG_MARKER_WRITER_H
