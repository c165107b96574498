/*
 * Converts, combines and copies rows of pixels for the process elements. Dispatch on the data
 * class picks a typed loop, while bit rows are handled in 32-bit words, with a mask that protects
 * the pixels outside the run. ValueRow carries a constrained line to and from plain 32-bit numbers
 * by the same dispatch.
 */
#include "server/xie/elements/pixel_rows.h"

#include <new>

namespace quorix::xie {
namespace {

constexpr uint64_t kMaxMadeBytes = uint64_t{1} << 31;

template <class Value>
void LoadValues(DataClass dataClass, Bytes line, std::span<Value> values) {
  ForConstrainedType(dataClass, [=]<class P>(P) {
    for (size_t x = 0; x < values.size(); ++x) values[x] = static_cast<Value>(LoadPixel<P>(line, x));
  });
}

void MoveBits(Bytes source, size_t sourceX, Line out, Run run) {
  const auto from = Pixels<uint32_t>(source);
  const auto to = Pixels<uint32_t>(out);
  // The window below takes two neighbouring words, and the second may lie past the end of the
  // source.
  const auto wordAt = [from](size_t index) -> uint64_t { return index < from.size() ? from[index] : 0; };
  ForEachRunWord(run.count, run.x, [&](size_t word, uint32_t mask) {
    const int first = std::countr_zero(mask);
    const size_t x = sourceX + (word * 32 + first - run.x);
    // Moves source bit x to bit `first`. With sourceX 10 and a run from 4, word 0 has first 4 and
    // x 10: shifting right by 10 and left by 4 brings source bit 10 to bit 4. The 64-bit window
    // supplies the bits that cross into the next source word.
    const uint64_t bits = (wordAt(x / 32) | wordAt(x / 32 + 1) << 32) >> x % 32 << first;
    to[word] = (to[word] & ~mask) | (bits & mask);
  });
}

}  // namespace

Block<uint8_t> ConstantLine(const FormatRec& format, double constant) {
  Block<uint8_t> line(format.pitchBytes());
  const double value = format.isConstrained() ? NearestLevel(constant, format.levels) : constant;
  ForPixelType(format.dataClass, [&]<class P>(P) {
    StoreRun<P>(line, {0, format.width}, [pixel = static_cast<P>(value)](size_t) { return pixel; });
  });
  return line;
}

void CombineBits(uint8_t function, Bytes source, Bytes destination, Line out, Run run) {
  // The function's number is its truth table.
  const auto entry = [function](int bit) { return function >> bit & 1 ? ~0u : 0u; };
  // For GXcopy, which is 3, bits 0 and 1 are set, so `both` and `sourceAlone` are all ones and the
  // result is the source.
  const uint32_t both = entry(0), sourceAlone = entry(1), destinationAlone = entry(2), neither = entry(3);
  const auto sources = Pixels<uint32_t>(source), destinations = Pixels<uint32_t>(destination);
  const auto words = Pixels<uint32_t>(out);
  ForEachRunWord(run.count, run.x, [=](size_t i, uint32_t mask) {
    // Both words are read before the same index is written, so `out` may be the line of either
    // operand.
    const uint32_t s = sources[i], d = destinations[i];
    const uint32_t bits = (s & ((d & both) | (~d & sourceAlone))) | (~s & ((d & destinationAlone) | (~d & neither)));
    words[i] = (words[i] & ~mask) | (bits & mask);
  });
}

void MovePixels(const FormatRec& format, Bytes source, size_t sourceX, Line out, Run run) {
  if (format.dataClass == DataClass::Bit) return MoveBits(source, sourceX, out, run);
  const size_t size = format.stride / 8;
  std::ranges::copy(source.subspan(sourceX * size, run.count * size), out.subspan(run.x * size).begin());
}

void LoadFloats(DataClass dataClass, Bytes line, std::span<float> values) {
  if (dataClass != DataClass::Unconstrained) return LoadValues(dataClass, line, values);
  std::ranges::copy(Pixels<float>(line).first(values.size()), values.begin());
}

void CheckMadeSize(const FormatRec& format) {
  // The product is taken in 64 bits so that it cannot wrap. Exactly 2^31 bytes still pass.
  if (uint64_t{format.height} * format.pitchBytes() > kMaxMadeBytes) throw std::bad_alloc();
}

std::span<uint32_t> ValueRow::load(Bytes line) {
  // The returned span is the row's own storage, which the next load overwrites.
  LoadValues(dataClass_, line, values());
  return values_;
}

void ValueRow::store(Line line) const {
  const Run whole{0, static_cast<uint32_t>(values_.size())};
  ForConstrainedType(dataClass_, [&]<class P>(P) {
    StoreRun<P>(line, whole, [values = std::span(values_)](size_t x) { return values[x]; });
  });
}

std::vector<ValueRow> ValueRows(std::span<const FormatRec> bands) {
  std::vector<ValueRow> rows;
  for (const FormatRec& band : bands) rows.emplace_back(band);
  return rows;
}

}  // namespace quorix::xie
