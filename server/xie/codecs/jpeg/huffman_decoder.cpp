#include "server/xie/codecs/jpeg/huffman_decoder.h"

#include <algorithm>
#include <cstring>

namespace quorix::xie::jpeg {
namespace {

constexpr unsigned kLargestCategory = 15;
constexpr unsigned kRestartCycle = 8;

// A code and its extra bits never pass 32 bits, and the reader loads 8 bytes at a time.
constexpr size_t kLongestMCU = kMaxMCUBlocks * kBlockSize * sizeof(uint32_t) + sizeof(uint64_t);
constexpr size_t kDataCapacity = 16384;

// At least 57 bits, the first one highest.
uint64_t BitsAt(Bytes data, size_t position) {
  uint64_t word;
  std::memcpy(&word, data.subspan(position / 8, sizeof word).data(), sizeof word);
  return __builtin_bswap64(word) << position % 8;
}

// The number that the top `category` bits stand for: it is negative when they start with 0.
int Extend(uint64_t bits, unsigned category) {
  const int value = bits >> 1 >> (63 - category);
  const int isNegative = static_cast<int>(bits >> 63) - 1;  // All ones or 0.
  return value + (isNegative & (1 - (1 << category)));
}

}  // namespace

HuffmanDecoder::Table::Table(const std::vector<HuffmanCode>& codes) {
  for (const HuffmanCode& code : codes) {
    endCode_[code.length] = code.bits + 1;
    indexOffset_[code.length] = static_cast<int>(symbols_.size()) - code.bits;
    symbols_.push_back(code.symbol);
    if (code.length > kLookaheadBits) continue;
    const size_t count = shortCodes_.size() >> code.length;
    std::fill_n(&shortCodes_[code.bits * count], count, Symbol{code.symbol, code.length});
  }
  for (size_t top = 0; top < coefficients_.size(); ++top) {
    const uint64_t bits = uint64_t{top} << (64 - kLookaheadBits);
    const Symbol symbol = shortCodes_[top];
    const unsigned category = symbol.value & 15, length = symbol.length + category;
    if (symbol.length == 0 || length > kLookaheadBits) continue;
    if (category == 0) {
      coefficients_[top] = {0, symbol.value == kSixteenZeros ? uint8_t{15} : kEndRun, symbol.length};
      continue;
    }
    coefficients_[top] = {static_cast<int16_t>(Extend(bits << symbol.length, category)),
                          static_cast<uint8_t>(symbol.value >> 4), static_cast<uint8_t>(length)};
  }
}

inline HuffmanDecoder::Symbol HuffmanDecoder::Table::decode(uint64_t bits) const {
  const Symbol symbol = shortCodes_[bits >> (64 - kLookaheadBits)];
  return symbol.length ? symbol : decodeLongCode(bits);
}

// Bits that are no code at all count as symbol 0.
HuffmanDecoder::Symbol HuffmanDecoder::Table::decodeLongCode(uint64_t bits) const {
  for (uint8_t length = kLookaheadBits + 1; length <= kLongestCode; ++length) {
    const uint32_t code = bits >> (64 - length);
    if (code < endCode_[length]) return {symbols_[static_cast<int>(code) + indexOffset_[length]], length};
  }
  return {0, kLongestCode + 1};
}

HuffmanDecoder::HuffmanDecoder(uint16_t restartInterval)
    : restartInterval_(restartInterval), mcusToRestart_(restartInterval), data_(kDataCapacity + kLongestMCU) {}

std::optional<HuffmanDecoder> HuffmanDecoder::make(const Frame& frame) {
  HuffmanDecoder decoder(frame.restartInterval);
  for (const JPEGComponent& component : frame.components) {
    const auto dc = AssignCodes(*frame.dcTables[component.dcTableSlot]);
    const auto ac = AssignCodes(*frame.acTables[component.acTableSlot]);
    if (!dc || !ac) return std::nullopt;
    decoder.components_.push_back({Table(*dc), Table(*ac), *frame.quantTables[component.quantTableSlot]});
  }
  return decoder;
}

DecodeStatus HuffmanDecoder::startMCU(CodedInput& input) {
  if (restartInterval_ != 0 && mcusToRestart_ == 0 && !restart(input)) return Starved(input);
  const auto isEnough = [this] { return size_ - bitPosition_ / 8 >= kLongestMCU || scanner_.isAtMarker(); };
  if (!isEnough()) refill(input);
  if (!isEnough() && !input.isLast) return DecodeStatus::NeedsInput;
  if (restartInterval_ != 0) --mcusToRestart_;
  return DecodeStatus::Ready;
}

void HuffmanDecoder::refill(CodedInput& input) {
  if (const size_t used = bitPosition_ / 8; used > 0) {
    const auto end = data_.begin() + size_;
    std::fill(std::copy(data_.begin() + used, end, data_.begin()), end, 0);
    size_ -= used;
    bitPosition_ %= 8;
  }
  size_ += scanner_.readData(input, std::span(data_).first(kDataCapacity).subspan(size_));
}

// A marker that belongs a little later stays where it is, and the intervals before it decode from zeros. One that is a
// little behind is passed over, and any other restart marker is taken for the one expected.
bool HuffmanDecoder::restart(CodedInput& input) {
  for (;; scanner_.drop()) {
    const auto marker = scanner_.find(input);
    if (!marker) return false;
    const unsigned ahead = (static_cast<unsigned>(*marker) - nextRestartIndex_) % kRestartCycle;
    if (*marker < Marker::SOF0 || (IsRestart(*marker) && ahead >= kRestartCycle - 2)) continue;
    if (IsRestart(*marker) && ahead != 1 && ahead != 2) scanner_.drop();
    break;
  }
  std::fill_n(data_.begin(), size_, 0);
  size_ = bitPosition_ = 0;
  for (Component& component : components_) component.dcPrediction = 0;
  mcusToRestart_ = restartInterval_;
  nextRestartIndex_ = (nextRestartIndex_ + 1) % kRestartCycle;
  return true;
}

bool HuffmanDecoder::decodeBlock(size_t index, Coefficients& block) {
  return decode(index, [&](size_t place, int16_t value) { block[place] = value; });
}

bool HuffmanDecoder::decodeBlock(size_t index, BlockLanes<int16_t>& blocks, size_t lane) {
  return decode(index, [&](size_t place, int16_t value) { blocks[place][lane] = value; });
}

template <class Store>
bool HuffmanDecoder::decode(size_t index, Store store) {
  Component& component = components_[index];
  const auto dequantised = [&](int value, size_t place) {
    return static_cast<int16_t>(static_cast<unsigned>(value) * component.steps[place]);
  };

  // A code and its extra bits take at most 31 bits, which the window holds until more than 26 of its bits are used.
  // Reading it again only then keeps the load of the data out of the way from one code to the next.
  constexpr unsigned kUsableBits = 57 - 31;
  size_t position = bitPosition_;  // Of the window's first bit.
  uint64_t window = BitsAt(data_, position);
  unsigned used = 0;
  // The window is shifted as codes are taken, rather than by all the bits used before each one: that keeps one step
  // out of the chain from one code to the next.
  const auto take = [&](unsigned length) {
    used += length;
    window <<= length;
  };
  const auto nextBits = [&] {
    if (used > kUsableBits) {
      position += used;
      window = BitsAt(data_, position);
      used = 0;
    }
    return window;
  };

  uint64_t bits = nextBits();
  const Symbol dc = component.dc.decode(bits);
  if (dc.value > kLargestCategory) {
    isCorrupt_ = true;
    return false;
  }
  take(dc.length + dc.value);
  component.dcPrediction = static_cast<int16_t>(component.dcPrediction + Extend(bits << dc.length, dc.value));
  store(0, dequantised(component.dcPrediction, 0));

  size_t k = 1;
  for (; k < kBlockSize; ++k) {
    bits = nextBits();
    if (const Coefficient coefficient = component.ac.decodeCoefficient(bits); coefficient.length) {
      take(coefficient.length);
      k += coefficient.zeros;
      if (k >= kBlockSize) break;
      store(kNaturalOrder[k], dequantised(coefficient.value, kNaturalOrder[k]));
      continue;
    }
    const Symbol ac = component.ac.decode(bits);
    const unsigned category = ac.value & 15;
    take(ac.length + category);
    if (category == 0 && ac.value != kSixteenZeros) break;
    k += ac.value >> 4;
    if (k >= kBlockSize) break;
    const size_t place = kNaturalOrder[k];
    store(place, dequantised(Extend(bits << ac.length, category), place));
  }
  bitPosition_ = position + used;
  return (k >= kEndRun ? k - kEndRun : k) > 1;
}

bool HuffmanDecoder::finishMCU() {
  const bool overran = bitPosition_ > size_ * 8;
  if (overran) bitPosition_ = size_ * 8;
  return !isCorrupt_ && (!overran || scanner_.isAtMarker());
}

}  // namespace quorix::xie::jpeg
