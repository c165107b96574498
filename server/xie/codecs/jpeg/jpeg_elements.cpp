// The photo import and export for JPEG-BASELINE: one stream for each band, or one stream of three components.

#include <algorithm>
#include <optional>

#include "server/xie/codecs/jpeg/compressor.h"
#include "server/xie/codecs/jpeg/decompressor.h"
#include "server/xie/codecs/photo/photo_codecs.h"

namespace quorix::xie {
namespace {

// Decodes on demand: each activation pulls lines from the streams until their outputs want no more
// or the input runs dry. The decompressors live in streams_, so decoding goes on where it stopped
// at the next activation.
class JPEGImport : public ElementRuntimeRec {
 public:
  explicit JPEGImport(ElementDefRec& definition) : ElementRuntimeRec(definition) {
    const auto& coding = definition.technique<DecodeParams>();
    const size_t streamCount = definition.inputs[0].bandCount;
    for (size_t number = 0; number < streamCount; ++number) {
      streams_.push_back({&open(0, number), JPEGDecompressor(coding.upsample)});
    }
    // Output i joins stream i % streamCount. With three streams each gets one output; with one
    // stream i % 1 is 0, so all three go to it, and their place in its list is the component
    // number.
    for (size_t i = 0; i < definition.bandCount; ++i) {
      const size_t band = definition.bandCount == 1 ? 0 : OrderedBand(i, coding.bandOrder);
      streams_[i % streamCount].outputs.push_back(&output(band));
    }
  }

 private:
  struct Stream {
    InputBand* in;
    JPEGDecompressor decompressor;
    std::vector<OutputBand*> outputs;  // By component.
  };

  void activate() override {
    for (Stream& stream : streams_) decodeLines(stream);
  }

  void decodeLines(Stream& stream) {
    const OutputBand& first = *stream.outputs[0];
    // The outputs of a stream move on by one line together, so a single band that wants no more
    // holds back the others.
    while (std::ranges::all_of(stream.outputs, &OutputBand::wantsMore)) {
      const DecodeStatus status = DecodeLineFrom(*stream.in, stream.decompressor);
      if (status == DecodeStatus::NeedsInput) return;
      if (status == DecodeStatus::Failed) AbortDecoding(definition(), first);
      // The frame is known only once the headers are read, so the check waits for the first
      // decoded line, yet comes before anything is copied into an output.
      if (first.currentLine() == 0) confirmFormat(stream);
      for (size_t component = 0; component < stream.outputs.size(); ++component) {
        stream.decompressor.readLine(component, stream.outputs[component]->line());
        stream.outputs[component]->advance();
      }
    }
    // While the first output is open the input stays enabled, as the loop may have ended only
    // because no line is wanted for now.
    if (!first.isOpen()) stream.in->disable();
  }

  static void confirmFormat(const Stream& stream) {
    const jpeg::Frame& frame = stream.decompressor.frame();
    const auto fits = [&frame](const OutputBand* band) {
      const FormatRec& format = band->format();
      return format.dataClass == DataClass::Byte && format.width == frame.width && format.height == frame.height;
    };
    if (frame.components.size() != stream.outputs.size() || !std::ranges::all_of(stream.outputs, fits)) {
      throw ElementError(FloErrorCode::Implementation);
    }
  }

  std::vector<Stream> streams_;
};

class JPEGExport : public ElementRuntimeRec {
 public:
  explicit JPEGExport(ElementDefRec& definition) : ElementRuntimeRec(definition), streams_(definition.bandCount) {
    const InputRec& image = definition.inputs[0];
    // Three image bands for one output band (3 != 1) go into a single stream. Equal counts, such
    // as 1 and 1 or 3 and 3, give each band a stream of its own.
    const bool isInterleaved = image.bandCount != definition.bandCount;
    const Orientation order = definition.technique<EncodeParams>().bandOrder;
    // The band order tells which band comes first: as the first component of one stream, or as the first of three.
    for (size_t i = 0; i < image.bandCount; ++i) {
      const size_t band = image.bandCount == 1 ? 0 : OrderedBand(i, order);
      if (isInterleaved) RequireMatch(image.formats[band].sameSize(image.formats[0]));
      streams_[isInterleaved ? 0 : i].inputs.push_back(&open(0, band));
    }
  }

 private:
  struct Stream {
    std::vector<InputBand*> inputs;            // By component.
    std::optional<JPEGCompressor> compressor;  // Started by the first line.
  };

  void activate() override {
    for (size_t number = 0; number < streams_.size(); ++number) {
      Stream& stream = streams_[number];
      OutputBand& out = output(number);
      while (out.isOpen() && std::ranges::all_of(stream.inputs, &InputBand::available)) encodeLine(stream, out);
      if (!out.isOpen()) std::ranges::for_each(stream.inputs, &InputBand::disable);
    }
  }

  void encodeLine(Stream& stream, OutputBand& out) {
    if (!stream.compressor) {
      const FormatRec& format = stream.inputs[0]->format();
      // The first band's format serves for all: the constructor has already required the bands of
      // an interleaved image to have the same size.
      stream.compressor.emplace(definition().technique<EncodeParams>(), stream.inputs.size(), format.width,
                                format.height);
    }
    PerBand<Bytes> lines;
    std::ranges::transform(stream.inputs, lines.begin(), [](const InputBand* band) { return band->line(); });
    // The streams share this buffer, so the bytes of the previous line, perhaps of another stream,
    // must go before this line is coded.
    coded_.clear();
    stream.compressor->encodeLine(lines, coded_);
    for (InputBand* band : stream.inputs) band->advance();
    out.write(coded_);
    // The band is finished only after the write, so that the last coded bytes still reach it.
    if (stream.compressor->isComplete()) out.finish();
  }

  std::vector<Stream> streams_;
  std::vector<uint8_t> coded_;
};

}  // namespace

ElementRuntime AnalyzeImportJPEG(ElementDefRec& definition) { return std::make_unique<JPEGImport>(definition); }

ElementRuntime AnalyzeExportJPEG(ElementDefRec& definition) { return std::make_unique<JPEGExport>(definition); }

}  // namespace quorix::xie
