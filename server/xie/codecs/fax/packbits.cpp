// TIFF-PACKBITS: the bytes of each line as literals and repeats, neither of which crosses into the next line.

#include <algorithm>

#include "server/xie/codecs/bit_rows.h"
#include "server/xie/codecs/fax/bitonal_codecs.h"

namespace quorix::xie {
namespace {

// A header below this one announces header + 1 literal bytes, and one above it 257 - header copies of one byte.
constexpr uint8_t kNoOperation = 128;
constexpr size_t kRepeatBase = 257;
constexpr size_t kLongestRun = 128;
constexpr size_t kShortestRepeat = 3;

class PackBitsDecoder : public BitonalDecoder {
 public:
  PackBitsDecoder(const DecodeParams& coding, uint32_t width)
      : BitonalDecoder(coding, width, true),
        reverses_(coding.encodedOrder == Orientation::MSFirst),
        bytes_((width + 7) / 8) {}

  DecodeStatus decodeLine(CodedInput& input) override {
    while (filled_ < bytes_.size()) {
      if (input.bytes.empty()) return Starved(input);
      if (pending_ > 0) {
        takeData(input);
      } else if (!takeHeader(input.takeByte())) {
        return DecodeStatus::Failed;
      }
    }
    filled_ = 0;
    return DecodeStatus::Ready;
  }

 private:
  bool takeHeader(uint8_t header) {
    repeats_ = header > kNoOperation;
    if (header != kNoOperation) pending_ = repeats_ ? kRepeatBase - header : header + 1;
    return pending_ <= bytes_.size() - filled_;
  }

  void takeData(CodedInput& input) {
    const size_t count = repeats_ ? pending_ : std::min(pending_, input.bytes.size());
    if (repeats_) {
      std::fill_n(&bytes_[filled_], count, input.takeByte());
    } else {
      std::ranges::copy(input.take(count), &bytes_[filled_]);
    }
    filled_ += count;
    pending_ -= count;
  }

  void codedBits(Line line) const override {
    if (reverses_) return ReverseBits(bytes_, line);
    std::ranges::copy(bytes_, line.begin());
  }

  const bool reverses_;
  std::vector<uint8_t> bytes_;
  size_t filled_ = 0;
  size_t pending_ = 0;  // The bytes that the last header still owes.
  bool repeats_ = false;
};

void PutLiterals(Bytes bytes, std::vector<uint8_t>& out) {
  for (size_t start = 0; start < bytes.size(); start += kLongestRun) {
    const Bytes run = bytes.subspan(start, std::min(kLongestRun, bytes.size() - start));
    out.push_back(run.size() - 1);
    out.insert(out.end(), run.begin(), run.end());
  }
}

// The header for one last copy wraps round to 0, which is that of a literal of one byte.
void PutRepeats(uint8_t value, size_t count, std::vector<uint8_t>& out) {
  for (size_t start = 0; start < count; start += kLongestRun) {
    out.push_back(static_cast<uint8_t>(kRepeatBase - std::min(kLongestRun, count - start)));
    out.push_back(value);
  }
}

class PackBitsEncoder : public BitonalEncoder {
 public:
  PackBitsEncoder(const EncodeParams& coding, uint32_t width)
      : size_((width + 7) / 8), reversed_(coding.encodedOrder == Orientation::MSFirst ? size_ : 0) {}

  void encodeLine(Bytes line, std::vector<uint8_t>& out) override {
    line = line.first(size_);
    if (!reversed_.empty()) {
      ReverseBits(line, reversed_);
      line = reversed_;
    }
    size_t literalStart = 0;
    for (size_t start = 0, end = 0; start < size_; start = end) {
      while (end < size_ && line[end] == line[start]) ++end;
      if (end - start < kShortestRepeat) continue;
      PutLiterals(line.subspan(literalStart, start - literalStart), out);
      PutRepeats(line[start], end - start, out);
      literalStart = end;
    }
    PutLiterals(line.subspan(literalStart), out);
  }

 private:
  const size_t size_;
  std::vector<uint8_t> reversed_;  // Empty when the rows are already in the encoded order.
};

}  // namespace

std::unique_ptr<BitonalDecoder> MakePackBitsDecoder(const DecodeParams& coding, uint32_t width) {
  return std::make_unique<PackBitsDecoder>(coding, width);
}

std::unique_ptr<BitonalEncoder> MakePackBitsEncoder(const EncodeParams& coding, uint32_t width) {
  return std::make_unique<PackBitsEncoder>(coding, width);
}

}  // namespace quorix::xie
