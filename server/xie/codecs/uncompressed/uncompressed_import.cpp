// Decodes UNCOMPRESSED-SINGLE and UNCOMPRESSED-TRIPLE data, by plane or interleaved.

#include <algorithm>

#include "server/xie/codecs/photo/photo_codecs.h"
#include "server/xie/codecs/uncompressed/pixel_fields.h"

namespace quorix::xie {
namespace {

class UncompressedImport : public ElementRuntimeRec {
 public:
  explicit UncompressedImport(ElementDefRec& definition) : ElementRuntimeRec(definition) {
    const auto& coding = definition.technique<DecodeParams>();
    for (size_t stream = 0; stream < definition.inputs[0].bandCount; ++stream) {
      InputBand& in = open(0, stream);
      if (in.format().isCanonic()) {
        bypass(in, output(BandOfPlane(coding, stream)));  // A photomap that holds the rows themselves.
      } else {
        auto fields = FieldsOfStream(coding, definition.outputBands(), in.format(), stream);
        const auto triple = ByteTriple::Of(fields, in.format());
        streams_.push_back({&in, std::move(fields), triple});
      }
    }
  }

 private:
  struct PhotoImportBandState {
    InputBand* in;
    std::vector<BandField> fields;
    std::optional<ByteTriple> triple;  // Moves all the fields at once.
    size_t remainder = 0;              // Without a scanline pad, a line can start inside a byte.
  };

  void activate() override {
    for (PhotoImportBandState& stream : streams_) unpackLines(stream);
  }

  void unpackLines(PhotoImportBandState& stream) {
    const auto wantsMore = [this](const BandField& field) { return output(field.band).wantsMore(); };
    while (std::ranges::all_of(stream.fields, wantsMore)) {
      const size_t bits = stream.remainder + stream.in->format().pitch;
      const Bytes coded = stream.in->peek((bits + 7) / 8);
      if (coded.empty() && stream.in->isFinal()) {
        AbortDecoding(definition(), output(stream.fields.size() == 1 ? stream.fields[0].band : 0));
      }
      if (coded.empty()) return;
      if (stream.triple) {
        std::array<Line, 3> rows;
        for (size_t k = 0; k < rows.size(); ++k) rows[k] = output(stream.fields[k].band).line();
        stream.triple->unpack(coded, rows);
      } else {
        for (const auto& [band, field] : stream.fields) field.unpack(coded, stream.remainder, output(band).line());
      }
      for (const BandField& field : stream.fields) output(field.band).advance();
      stream.in->advance(bits / 8);
      stream.remainder = bits % 8;
    }
    if (!output(stream.fields[0].band).isOpen()) stream.in->disable();
  }

  std::vector<PhotoImportBandState> streams_;
};

}  // namespace

ElementRuntime AnalyzeImportUncompressed(ElementDefRec& definition) {
  return std::make_unique<UncompressedImport>(definition);
}

}  // namespace quorix::xie
