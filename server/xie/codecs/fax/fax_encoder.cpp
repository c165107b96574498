// The encoder for CCITT-G31D, CCITT-G32D, CCITT-G42D and TIFF-2. A Group 3 stream has an EOL before each line and one
// after the last; no stream gets a return-to-control or end-of-block sequence.

#include <algorithm>
#include <cstdlib>

#include "server/xie/codecs/bit_rows.h"
#include "server/xie/codecs/fax/bitonal_codecs.h"
#include "server/xie/codecs/fax/fax_codes.h"

namespace quorix::xie {
namespace {

using namespace fax;

class FaxEncoder : public BitonalEncoder {
 public:
  FaxEncoder(const EncodeParams& coding, uint32_t width) : coding_(coding), width_(width) {}

  void encodeLine(Bytes line, std::vector<uint8_t>& out) override {
    CountRuns(line, width_, coding_.radiometric, changes_);
    // The searches for a2 and b2 may look two changes past the end of a line.
    changes_.insert(changes_.end(), 2, width_);
    putEOL();
    if (isOneDimensional()) {
      putRuns();
    } else {
      putModes();
    }
    if (coding_.technique == Coding::TIFF2) padToByte();
    std::swap(changes_, reference_);
    ++lineNumber_;
    deliver(out);
  }

  void finish(std::vector<uint8_t>& out) override {
    putEOL();
    padToByte();
    deliver(out);
  }

 private:
  bool isOneDimensional() const {
    if (coding_.technique == Coding::G32D) return lineNumber_ % coding_.kFactor == 0;
    return coding_.technique != Coding::G42D;
  }

  void putEOL() {
    if (coding_.technique != Coding::G31D && coding_.technique != Coding::G32D) return;
    if (coding_.alignEOL) putZeros(-(bitCount_ + kEOL.length) % 8);
    put(kEOL);
    if (coding_.technique == Coding::G32D) put({isOneDimensional(), 1});
  }

  void putRuns() {
    for (uint32_t index = 0, x = 0; x < width_; x = changes_[index++]) putRun(index % 2, changes_[index] - x);
  }

  // The parity of a change's index is the colour of the run that it ends.
  void putModes() {
    size_t a = 0, b = 0;
    for (int a0 = -1; a0 < static_cast<int>(width_);) {
      while (static_cast<int>(reference_[b]) <= a0) b += 2;
      const int a1 = changes_[a], b1 = reference_[b], b2 = reference_[std::min(b + 1, reference_.size() - 1)];
      if (b2 < a1) {
        put(kPassCode);
        a0 = b2;
      } else if (std::abs(b1 - a1) <= kVerticalReach) {
        put(VerticalModeCodes[b1 - a1 + kVerticalReach]);
        a0 = a1;
        ++a;
        b = b > 0 ? b - 1 : 1;
      } else {
        put(kHorizontalCode);
        putRun(a % 2, a1 - std::max(a0, 0));
        a0 = changes_[a + 1];
        putRun(1 - a % 2, a0 - a1);
        a += 2;
      }
    }
  }

  void putRun(unsigned colour, uint32_t run) {
    const auto& codes = FaxEncodeCodeTables[colour];
    for (; run > kLongestMakeUp; run -= kLongestMakeUp) put(codes[MakeUpIndex(kLongestMakeUp)]);
    if (run >= kMakeUpUnit) put(codes[MakeUpIndex(run)]);
    put(codes[run % kMakeUpUnit]);
  }

  void put(Code code) {
    bits_ = bits_ << code.length | code.bits;
    for (bitCount_ += code.length; bitCount_ >= 8; bitCount_ -= 8) {
      bytes_.push_back(static_cast<uint8_t>(bits_ >> (bitCount_ - 8)));
    }
  }

  void putZeros(uint8_t count) { put({0, count}); }
  void padToByte() { putZeros(-bitCount_ % 8); }

  void deliver(std::vector<uint8_t>& out) {
    if (coding_.encodedOrder == Orientation::LSFirst) ReverseBits(bytes_, bytes_);
    out.insert(out.end(), bytes_.begin(), bytes_.end());
    bytes_.clear();
  }

  const EncodeParams coding_;
  const uint32_t width_;
  uint32_t lineNumber_ = 0;
  std::vector<uint32_t> changes_;
  std::vector<uint32_t> reference_{width_, width_, width_};  // A white line stands above the first.
  std::vector<uint8_t> bytes_;
  uint32_t bits_ = 0;
  unsigned bitCount_ = 0;
};

}  // namespace

std::unique_ptr<BitonalEncoder> MakeFaxEncoder(const EncodeParams& coding, uint32_t width) {
  return std::make_unique<FaxEncoder>(coding, width);
}

}  // namespace quorix::xie
