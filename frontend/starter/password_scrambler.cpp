#include "frontend/starter/password_scrambler.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "frontend/starter/launch.h"
#include "platform/kernel/process.h"

namespace quorix {
namespace {

constexpr std::string_view kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr unsigned kDigitBits = 6;

// A random salt, a byte with more salt above the length, and the password followed by random filler.
using Block = std::array<uint8_t, kScrambledLength * kDigitBits / 8>;
constexpr size_t kSaltAt = 0, kLengthAt = 1, kPasswordAt = 2;
constexpr uint8_t kLengthMask = 0x1F;
static_assert(Block().size() == kPasswordAt + kMaxPasswordLength);

// Its own inverse: the stream depends only on the salt, which it leaves alone.
void ApplyMask(Block& block) {
  uint32_t stream = block[kSaltAt] << 8 | (block[kLengthAt] & ~kLengthMask);
  for (size_t at = kLengthAt; at < block.size(); ++at) {
    stream = stream * 2654435761U + 0x51ED;
    block[at] ^= stream >> 24 & (at == kLengthAt ? kLengthMask : 0xFF);
  }
}

std::string Encode(const Block& block) {
  std::string text;
  unsigned bits = 0, count = 0;
  for (const uint8_t byte : block) {
    bits = bits << 8 | byte;
    for (count += 8; count >= kDigitBits; count -= kDigitBits)
      text += kDigits[(bits >> (count - kDigitBits)) % kDigits.size()];
  }
  return text;
}

std::optional<Block> Decode(std::string_view text) {
  if (text.size() != kScrambledLength || text.find_first_not_of(kDigits) != text.npos) return std::nullopt;
  Block block{};
  auto next = block.begin();
  unsigned bits = 0, count = 0;
  for (const char digit : text) {
    bits = bits << kDigitBits | static_cast<unsigned>(kDigits.find(digit));
    for (count += kDigitBits; count >= 8; count -= 8) *next++ = static_cast<uint8_t>(bits >> (count - 8));
  }
  return block;
}

}  // namespace

std::optional<std::string> ScramblePassword(std::string_view password) {
  if (password.size() > kMaxPasswordLength) return std::nullopt;
  Block block;
  win16::FillRandomBytes(block);
  block[kLengthAt] = static_cast<uint8_t>((block[kLengthAt] & ~kLengthMask) | password.size());
  std::ranges::copy(password, block.begin() + kPasswordAt);
  ApplyMask(block);
  return Encode(block);
}

std::string UnscramblePassword(std::string_view text) {
  auto block = Decode(text);
  if (!block) return {};
  ApplyMask(*block);
  const size_t length = (*block)[kLengthAt] & kLengthMask;
  if (length > kMaxPasswordLength) return {};
  return {block->begin() + kPasswordAt, block->begin() + kPasswordAt + length};
}

}  // namespace quorix
