#include "platform/gdi/core/surface.h"

namespace win16::gdi {

std::optional<Surface> Surface::Create(int width, int height, int depth) {
  constexpr uint64_t kMaxBytes = 256 << 20;
  if (width <= 0 || height <= 0) return std::nullopt;
  const uint64_t bytes = static_cast<uint64_t>(width) * height * (depth > 8 ? 4 : 1);
  if (bytes > kMaxBytes) return std::nullopt;

  Surface surface;
  // With calloc a large bitmap costs nothing until it is drawn on.
  surface.pixels_.reset(std::calloc(bytes, 1));
  if (!surface.pixels_) return std::nullopt;
  surface.width_ = width;
  surface.height_ = height;
  surface.depth_ = depth;
  return surface;
}

}  // namespace win16::gdi
