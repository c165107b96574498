// Encodes UNCOMPRESSED-SINGLE and UNCOMPRESSED-TRIPLE data, by plane or interleaved. A stream leaves when it is whole.

#include <algorithm>

#include "server/xie/codecs/photo/photo_codecs.h"
#include "server/xie/codecs/uncompressed/pixel_fields.h"

namespace quorix::xie {
namespace {

// Whether a photomap can hold the rows themselves, since the coding differs from them in its padding at most.
bool KeepsRows(const ElementDefRec& definition, const FormatRec& band, const FormatRec& stream) {
  const auto& coding = definition.technique<EncodeParams>();
  return definition.type == ElementType::ExportPhotomap && coding.interleave == Interleave::BandByPlane &&
         coding.fillOrder == Orientation::LSFirst && band.stride == stream.stride && band.dataClass != DataClass::Byte;
}

class UncompressedExport : public ElementRuntimeRec {
 public:
  explicit UncompressedExport(ElementDefRec& definition) : ElementRuntimeRec(definition) {
    const InputRec& image = definition.inputs[0];
    for (size_t number = 0; number < definition.bandCount; ++number) {
      FormatRec& format = definition.outputFormats[number];
      PhotoExportBandState stream{&output(number),
                                  FieldsOfStream(definition.technique<EncodeParams>(), image.bands(), format, number)};
      for (const BandField& field : stream.fields) stream.inputs.push_back(&open(0, field.band));
      stream.triple = ByteTriple::Of(stream.fields, format);
      if (KeepsRows(definition, stream.inputs[0]->format(), format)) {
        format = stream.inputs[0]->format();
        bypass(*stream.inputs[0], *stream.out);
      } else {
        CheckContiguousSize((format.pitch + 7) / 8);
        stream.coded.resize(format.pitch / 8 + 2);
        stream.out->holdBack();
        streams_.push_back(std::move(stream));
      }
    }
  }

 private:
  struct PhotoExportBandState {
    OutputBand* out;
    std::vector<BandField> fields;
    std::vector<InputBand*> inputs;
    std::optional<ByteTriple> triple;  // Moves all the fields at once.
    std::vector<uint8_t> coded;        // Between two lines, zeros but for the `bitOffset` bits of the first byte.
    size_t bitOffset = 0;
  };

  void activate() override {
    for (PhotoExportBandState& stream : streams_) {
      while (stream.out->isOpen() && std::ranges::all_of(stream.inputs, &InputBand::available)) packLine(stream);
      if (stream.inputs[0]->isExhausted()) {
        stream.out->writeTogether(Bytes(stream.coded).first(stream.bitOffset ? 1 : 0));
        stream.out->finish();
      }
      if (!stream.out->isOpen()) std::ranges::for_each(stream.inputs, &InputBand::disable);
    }
  }

  static void pack(const PhotoExportBandState& stream, Line coded) {
    if (stream.triple) {
      stream.triple->pack({stream.inputs[0]->line(), stream.inputs[1]->line(), stream.inputs[2]->line()}, coded);
      return;
    }
    for (size_t i = 0; i < stream.fields.size(); ++i) {
      stream.fields[i].field.pack(stream.inputs[i]->line(), stream.bitOffset, coded);
    }
  }

  static void packLine(PhotoExportBandState& stream) {
    const size_t pitch = stream.out->format().pitch;
    // Lines of whole bytes are packed where they go.
    if (pitch % 8 == 0) {
      const Line coded = stream.out->appendTogether(pitch / 8);
      if (!coded.empty()) pack(stream, coded);
      for (InputBand* input : stream.inputs) input->advance();
      return;
    }
    pack(stream, stream.coded);
    for (InputBand* input : stream.inputs) input->advance();
    const size_t bits = stream.bitOffset + pitch;
    stream.out->writeTogether(Bytes(stream.coded).first(bits / 8));
    const uint8_t pendingByte = stream.coded[bits / 8];
    std::ranges::fill(stream.coded, uint8_t{0});
    stream.coded[0] = pendingByte;
    stream.bitOffset = bits % 8;
  }

  std::vector<PhotoExportBandState> streams_;
};

}  // namespace

ElementRuntime AnalyzeExportUncompressed(ElementDefRec& definition) {
  return std::make_unique<UncompressedExport>(definition);
}

}  // namespace quorix::xie
