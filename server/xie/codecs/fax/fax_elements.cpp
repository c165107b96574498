// The photo import and export for the fax techniques and TIFF-PACKBITS.

#include <optional>

#include "server/xie/codecs/fax/bitonal_codecs.h"
#include "server/xie/codecs/photo/photo_codecs.h"
#include "server/xie/engine/runtime/run_length_lines.h"

namespace quorix::xie {
namespace {

// The most runs that a line may have in a folded chain.
constexpr size_t kMaxChainedRuns = 4079;

// Decodes lines for as long as the output wants them, and passes each on as bits or, for a
// run-length band, as changes. The decoder's first run value fixes which value the runs start
// with.
class FaxImport : public ElementRuntimeRec {
 public:
  explicit FaxImport(ElementDefRec& definition)
      : ElementRuntimeRec(definition),
        in_(open(0, 0)),
        out_(output(0)),
        decoder_(MakeBitonalDecoder(definition.technique<DecodeParams>(), out_.format().width)) {
    if (out_.format().dataClass == DataClass::RunLength) {
      runs_.emplace(out_, std::array<uint8_t, 2>{decoder_->firstRunValue(), !decoder_->firstRunValue()});
    }
  }

 private:
  void activate() override {
    while (out_.wantsMore()) {
      const DecodeStatus status = DecodeLineFrom(in_, *decoder_);
      // The decoder keeps its place within the line, so the next activation goes on from there
      // with new input.
      if (status == DecodeStatus::NeedsInput) return;
      if (status == DecodeStatus::Failed) throw ValueError(linesDone());
      if (runs_) {
        emitRuns();
      } else {
        emitBits();
      }
    }
  }

  uint32_t linesDone() const { return runs_ ? runs_->currentLine() : out_.currentLine(); }

  void emitBits() {
    decoder_->readBits(out_.line());
    out_.advance();
  }

  void emitRuns() {
    const Changes changes = decoder_->readChanges();
    // The run that reaches the width may be unlisted and then counts as one more: at width 100,
    // both {40, 60} and {40, 60, 100} are three runs.
    const bool isClosed = !changes.empty() && changes.back() == out_.format().width;
    if (changes.size() + !isClosed > kMaxChainedRuns) throw ValueError(linesDone());
    runs_->append(changes);
  }

  InputBand& in_;
  OutputBand& out_;
  const std::unique_ptr<BitonalDecoder> decoder_;
  std::optional<RunLengthWriter> runs_;
};

// Codes one input line at a time and writes it out at once, until the input runs dry or the output
// closes. A closed output also turns off the input.
class FaxExport : public ElementRuntimeRec {
 public:
  explicit FaxExport(ElementDefRec& definition)
      : ElementRuntimeRec(definition),
        in_(open(0, 0)),
        encoder_(MakeBitonalEncoder(definition.technique<EncodeParams>(), in_.format().width)) {}

 private:
  void activate() override {
    OutputBand& out = output(0);
    while (out.isOpen() && in_.available()) encodeLine(out);
    if (!out.isOpen()) in_.disable();
  }

  void encodeLine(OutputBand& out) {
    // The encoder appends, so the bytes of the line before must go first.
    coded_.clear();
    encoder_->encodeLine(in_.line(), coded_);
    in_.advance();
    // This is tested after advance(), when the current line equals the height only if the last
    // line has been coded. What finish() appends then leaves in the same write, before the output
    // is ended.
    const bool isComplete = in_.currentLine() == in_.format().height;
    if (isComplete) encoder_->finish(coded_);
    out.write(coded_);
    if (isComplete) out.finish();
  }

  InputBand& in_;
  const std::unique_ptr<BitonalEncoder> encoder_;
  std::vector<uint8_t> coded_;
};

}  // namespace

ElementRuntime AnalyzeImportFax(ElementDefRec& definition) { return std::make_unique<FaxImport>(definition); }

ElementRuntime AnalyzeExportFax(ElementDefRec& definition) { return std::make_unique<FaxExport>(definition); }

}  // namespace quorix::xie
