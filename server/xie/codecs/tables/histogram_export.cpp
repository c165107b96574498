// ExportClientHistogram: counts the pixel values inside the process domain, and lists those that occur.

#include <bit>

#include "server/xie/codecs/bit_rows.h"
#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/events.h"
#include "server/xie/engine/memory.h"
#include "server/xie/engine/runtime/process_domain.h"

namespace quorix::xie {
namespace {

// The number of counters is a power of two.
using CountKernel = void (*)(Bytes line, Run run, std::span<uint32_t> histogram);

// Adds the pixels of one run to the counters. For bits, the ones are counted a word at a time and
// the zeros are what remains of the run; other classes are counted pixel by pixel.
template <class P>
void CountPixels(Bytes line, Run run, std::span<uint32_t> histogram) {
  if constexpr (kIsBit<P>) {
    const auto words = Pixels<uint32_t>(line);
    uint32_t ones = 0;
    ForEachRunWord(run.count, run.x, [&](size_t i, uint32_t mask) { ones += std::popcount(words[i] & mask); });
    histogram[0] += run.count - ones;
    histogram[1] += ones;
  } else {
    // The size is a power of two, so the mask keeps the index inside the table: with 256 counters,
    // a pixel of 0x1FF would count as 0xFF.
    for (const P pixel : Pixels<P>(line).subspan(run.x, run.count)) ++histogram[pixel & (histogram.size() - 1)];
  }
}

class HistogramExport : public ElementRuntimeRec {
 public:
  explicit HistogramExport(ElementDefRec& definition)
      : ElementRuntimeRec(definition),
        in_(open(0, 0)),
        domain_(*this, in_.format().width),
        countKernel_(
            ForConstrainedType(in_.format().dataClass, []<class P>(P) -> CountKernel { return &CountPixels<P>; })),
        histogram_(XieAlloc<uint32_t>(uint64_t{1} << DepthForLevels(in_.format().levels))) {}

 private:
  void activate() override {
    // The domain is asked about a line once that line is available, and its runs are read after
    // startLine has been given the line.
    for (; in_.available() && domain_.startLine(in_.currentLine()); in_.advance()) {
      for (const Run run : domain_.runs()) countKernel_(in_.line(), run, histogram_);
    }
    // Until the input is exhausted, the counts so far wait in histogram_ for the next activation.
    if (in_.isExhausted()) publish();
  }

  void publish() {
    std::vector<wire::HistogramEntry> entries;
    // The table may have more counters than there are levels, since its size is a power of two.
    // Those from `levels` upwards are not listed.
    for (uint32_t value = 0; value < in_.format().levels; ++value) {
      if (histogram_[value] != 0) entries.push_back({value, histogram_[value]});
    }
    if (!entries.empty()) return output(0).writeWhole(AsBytes(entries));

    // There is nothing for the client to fetch, so the photoflo must not wait for it.
    output(0).disable();
    // An empty result writes no data, so the event is sent from here, unless the client has turned
    // notification off.
    if (ExportNotify{definition().notify} != ExportNotify::Disable) SendFloEvent(definition(), wire::ExportAvailable{});
  }

  // Declared first because the members below are initialised from its format.
  InputBand& in_;
  ProcessDomain domain_;
  const CountKernel countKernel_;
  Block<uint32_t> histogram_;
};

}  // namespace

ElementRuntime AnalyzeExportClientHistogram(ElementDefRec& definition) {
  return std::make_unique<HistogramExport>(definition);
}

}  // namespace quorix::xie
