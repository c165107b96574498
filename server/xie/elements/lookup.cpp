/*
 * Turns a function of one pixel into a table and applies tables to runs of pixels. Tabulate
 * evaluates the function for every value the source's stride allows, and returns a kernel that
 * owns the table and the loop ChooseLookUp picked for the two classes. TabulateLevels builds on it
 * for functions that are defined only for a band's levels.
 */
#include "server/xie/elements/lookup.h"

#include <limits>

#include "include/wire/constants.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/memory.h"

namespace quorix::xie {
namespace {

template <class P>
using Entry = std::conditional_t<kIsBit<P>, uint8_t, P>;

template <class Out>
void LookUpBits(Bytes table, Bytes source, Line out, Run run) {
  const auto entries = Pixels<Entry<Out>>(table);
  const Entry<Out> zero = entries[0], one = entries[1];
  if constexpr (kIsBit<Out>) {
    // The source serves as both operands, so only the cases of two set or two clear bits arise.
    // Entries of 1 and 0 select GXcopyInverted, and two nonzero ones set every bit.
    CombineBits((zero ? GXcopyInverted : GXclear) | (one ? GXcopy : GXclear), source, source, out, run);
  } else if (sizeof(Out) == 1 && run.x == 0) {
    BitsToBytes(source, out, run.count, table[0], table[1]);
  } else {
    StoreRun<Out>(out, run, [=](size_t x) { return LoadPixel<Bit>(source, x) ? one : zero; });
  }
}

template <class In, class Out>
void LookUp(Bytes table, Bytes source, Line out, Run run) {
  if constexpr (kIsBit<In>) {
    LookUpBits<Out>(table, source, out, run);
  } else {
    const auto entries = Pixels<Entry<Out>>(table);
    const auto pixels = Pixels<In>(source);
    // A table of 256 entries covers every byte, so the test for its end can be dropped. Shorter
    // tables and 32-bit pixels need it.
    if (sizeof(In) < 4 && entries.size() > std::numeric_limits<In>::max()) {
      StoreRun<Out>(out, run, [=](size_t x) { return entries[pixels[x]]; });
    } else {
      StoreRun<Out>(out, run, [=](size_t x) { return pixels[x] < entries.size() ? entries[pixels[x]] : 0; });
    }
  }
}

}  // namespace

LookUpKernel ChooseLookUp(DataClass source, DataClass out) {
  return ForConstrainedType(source, [out]<class In>(In) {
    return ForConstrainedType(out, []<class Out>(Out) -> LookUpKernel { return &LookUp<In, Out>; });
  });
}

RunKernel Tabulate(const FormatRec& source, const FormatRec& out, const PixelFunction& function) {
  if (source.stride > 16) throw ElementError(FloErrorCode::Implementation);
  const uint32_t count = 1 << source.stride;
  Block<uint8_t> table(count * EntrySize(out.levels));
  ForConstrainedType(out.dataClass, [&]<class P>(P) { StoreRun<Entry<P>>(table, {0, count}, std::cref(function)); });
  const LookUpKernel lookUp = ChooseLookUp(source.dataClass, out.dataClass);
  return [table = std::move(table), lookUp](Bytes pixels, Line line, Run run) { lookUp(table, pixels, line, run); };
}

uint32_t LevelTableMask(const FormatRec& band) {
  const uint64_t size = uint64_t{1} << DepthForLevels(band.levels);
  CheckBlockSize(size, sizeof(uint32_t));
  return size - 1;
}

RunKernel TabulateLevels(const FormatRec& band, const PixelFunction& function) {
  const uint32_t mask = LevelTableMask(band);
  // The function is called for real levels only, since it may itself index an array of just that
  // many. Other entries stay 0.
  std::vector<uint32_t> results(mask + 1);
  for (uint32_t level = 0; level < band.levels; ++level) results[level] = function(level);
  return Tabulate(band, band, [&](uint32_t pixel) { return results[pixel & mask]; });
}

}  // namespace quorix::xie
