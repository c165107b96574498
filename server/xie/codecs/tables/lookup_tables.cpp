// ImportClientLUT and ExportClientLUT. Their data are already in the server's byte order here.

#include <algorithm>

#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/memory.h"

namespace quorix::xie {
namespace {

// The table leaves when the client's data end: entries that it did not send are 0, and surplus bytes are dropped.
class ClientLUTImport : public ElementRuntimeRec {
 public:
  explicit ClientLUTImport(ElementDefRec& definition) : ElementRuntimeRec(definition) {
    const Orientation order = definition.raw<wire::ImportClientLUT>().bandOrder;
    for (size_t band = 0; band < definition.bandCount; ++band) {
      // A single band goes to output 0 whatever the order says; otherwise bandOrder maps the
      // client's stream to its band.
      OutputBand& out = output(definition.bandCount == 1 ? 0 : OrderedBand(band, order));
      const uint64_t size = uint64_t{out.format().height} * EntrySize(out.format().levels);
      // The check takes the size rounded up to a power of two, so 600 bytes are checked as 1024.
      // It precedes the allocation of the table.
      CheckContiguousSize(std::bit_ceil(size));
      tables_.push_back({&open(0, band), &out, XieAlloc<uint8_t>(size)});
    }
  }

 private:
  struct ClientLUTBandState {
    InputBand* in;
    OutputBand* out;
    Block<uint8_t> entries;
  };

  void activate() override {
    for (auto& [in, out, entries] : tables_) {
      for (Bytes piece = in->peek(); !piece.empty(); piece = in->peek()) {
        // Since advance is given byte counts, currentLine is the number of bytes taken so far.
        // With a table of 256 bytes, 250 taken and a piece of 10, `rest` has 6 bytes and 6 are
        // copied. The position then becomes 260, and the minimum keeps later subspans at the end
        // of the table, where they are empty.
        const Line rest = Line(entries).subspan(std::min(in->currentLine(), entries.size()));
        std::copy_n(piece.begin(), std::min(piece.size(), rest.size()), rest.begin());
        // The whole piece is taken, surplus included, or the loop would be offered the same bytes
        // again.
        in->advance(piece.size());
      }
      // A closed output is skipped, so a later activation does not write the table again.
      if (in->isFinal() && out->isOpen()) out->writeWhole(entries);
    }
  }

  std::vector<ClientLUTBandState> tables_;
};

class ClientLUTExport : public ElementRuntimeRec {
 public:
  explicit ClientLUTExport(ElementDefRec& definition) : ElementRuntimeRec(definition) {
    for (size_t band = 0; band < definition.bandCount; ++band) tables_.push_back(&open(0, band));
  }

 private:
  void activate() override {
    const auto& raw = definition().raw<wire::ExportClientLUT>();
    for (size_t band = 0; band < tables_.size(); ++band) {
      const InputBand& in = *tables_[band];
      OutputBand& out = output(tables_.size() == 1 ? 0 : OrderedBand(band, raw.bandOrder));
      // A band whose table is not there yet, or whose output is closed, is passed over without
      // holding up the others.
      if (!in.available() || !out.isOpen()) continue;
      const size_t entrySize = EntrySize(in.format().levels);
      // A length of 0 stands for the rest of the table: with a height of 256 and a start of 16,
      // 240 entries are sent.
      const size_t count = raw.length[band] ? raw.length[band] : in.format().height - raw.start[band];
      // Start and count are in entries, and become bytes here.
      out.writeWhole(in.whole().subspan(raw.start[band] * entrySize, count * entrySize));
    }
  }

  std::vector<InputBand*> tables_;
};

}  // namespace

ElementRuntime AnalyzeImportClientLUT(ElementDefRec& definition) {
  return std::make_unique<ClientLUTImport>(definition);
}

ElementRuntime AnalyzeExportClientLUT(ElementDefRec& definition) {
  return std::make_unique<ClientLUTExport>(definition);
}

}  // namespace quorix::xie
