// Reads T.4 codes from a stream that comes in pieces. The bits of a code that straddles two pieces wait in the reader,
// and zeros follow the end of the last piece.

#ifndef QUORIX_SERVER_XIE_CODECS_FAX_CODE_READER_H
#define QUORIX_SERVER_XIE_CODECS_FAX_CODE_READER_H

#include <array>

#include "server/xie/codecs/bit_rows.h"
#include "server/xie/codecs/fax/fax_codes.h"
#include "server/xie/codecs/photo/coded_input.h"

namespace quorix::xie::fax {

constexpr int kLongestCode = 13, kLongestMode = 7;

enum class RunKind : uint8_t { Invalid, Terminating, MakeUp, EOL };
enum class ModeKind : uint8_t { Invalid, Pass, Horizontal, Vertical };

struct RunCode {
  uint16_t run = 0;
  RunKind kind = RunKind::Invalid;
  uint8_t length = 0;
};

struct alignas(4) ModeCode {
  ModeKind kind = ModeKind::Invalid;
  int8_t offset = 0;  // a1 - b1.
  uint8_t length = 0;
};

// Each is indexed by the next bits of the stream.
struct FaxDecodeTables {
  std::array<std::array<RunCode, 1 << kLongestCode>, 2> runs;  // By colour.
  std::array<ModeCode, 1 << kLongestMode> modes;
};

const FaxDecodeTables& DecodeTables();

class CodeReader {
 public:
  explicit CodeReader(Orientation order) : reverses_(order != Orientation::MSFirst) {}

  // Must have given true before each code is read. False asks for the next piece.
  [[nodiscard]] bool prepare(CodedInput& input) {
    if (count_ < kLongestCode) load(input);
    return count_ >= kLongestCode || input.isLast;
  }

  // Whether the next code may lie in the zeros after the end.
  bool isAtEnd() const { return count_ < kLongestCode; }

  // An invalid code is left in the stream.
  RunCode readRun(unsigned colour) { return consumed(tables_.runs[colour][peek(kLongestCode)]); }
  ModeCode readMode() { return consumed(tables_.modes[peek(kLongestMode)]); }

  bool readBit() { return consumed(Code{static_cast<uint16_t>(peek(1)), 1}).bits; }
  void alignToByte() { skip(std::max(count_, 0) % 8); }

  // Skips everything up to the end of the next EOL.
  DecodeStatus findEOL(CodedInput& input);

 private:
  void load(CodedInput& input) {
    if (input.bytes.empty()) return;
    for (const uint8_t byte : input.take((64 - count_) / 8)) {
      count_ += 8;
      bits_ |= uint64_t{reverses_ ? BitReverseTable[byte] : byte} << (64 - count_);
    }
  }

  uint32_t peek(int length) const { return bits_ >> (64 - length); }

  void skip(int length) {
    bits_ <<= length;
    count_ -= length;
  }

  template <class Entry>
  Entry consumed(Entry entry) {
    skip(entry.length);
    return entry;
  }

  const FaxDecodeTables& tables_ = DecodeTables();
  const bool reverses_;
  uint64_t bits_ = 0;  // The next bit is the highest.
  int count_ = 0;      // Negative once a code has reached past the end.
};

}  // namespace quorix::xie::fax

#endif  // QUORIX_SERVER_XIE_CODECS_FAX_CODE_READER_H
