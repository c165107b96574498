// The records of the Remote Framebuffer protocol (RFC 6143) that the monitor speaks. All are big-endian on the wire,
// and each message follows a byte that gives its type.

#ifndef QUORIX_PLATFORM_MONITOR_RFB_WIRE_H
#define QUORIX_PLATFORM_MONITOR_RFB_WIRE_H

#include <array>
#include <cstdint>
#include <string_view>

namespace win16::rfb {

constexpr std::string_view kVersion = "RFB 003.008\n";
constexpr uint8_t kVncAuthentication = 2;

enum class SecurityResult : uint32_t { Ok, Failed };
enum class Encoding : int32_t { Raw = 0, Hextile = 5, Cursor = -239 };
enum class ServerMessage : uint8_t { FramebufferUpdate = 0, Bell = 2, CutText = 3 };
enum class ViewerMessage : uint8_t {
  SetPixelFormat = 0,
  SetEncodings = 2,
  UpdateRequest = 3,
  Key = 4,
  Pointer = 5,
  CutText = 6,
};

struct PixelFormat {
  uint8_t bitsPerPixel, depth, bigEndian, trueColor;
  uint16_t redMax, greenMax, blueMax;
  uint8_t redShift, greenShift, blueShift;
  std::array<uint8_t, 3> pad;
};
static_assert(sizeof(PixelFormat) == 16);

constexpr PixelFormat kDefaultFormat{32, 24, 0, 1, 255, 255, 255, 16, 8, 0};

struct Rectangle {
  uint16_t x, y, width, height;
};
static_assert(sizeof(Rectangle) == 8);

// The first byte of a Hextile tile.
enum TileFlags : uint8_t {
  kTileRaw = 1,
  kTileBackground = 2,
  kTileForeground = 4,
  kTileSubrects = 8,
  kTileColoredSubrects = 16,
};
constexpr int kTileSize = 16;

}  // namespace win16::rfb

#endif  // QUORIX_PLATFORM_MONITOR_RFB_WIRE_H
