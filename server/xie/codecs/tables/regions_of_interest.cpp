// ImportClientROI and ExportClientROI: between the client's rectangles and a run list.

#include "server/xie/engine/analyzers.h"
#include "server/xie/engine/memory.h"
#include "server/xie/engine/runtime/roi_run_list.h"

namespace quorix::xie {
namespace {

// The region leaves as soon as the announced rectangles are there; any more are dropped.
class ClientROIImport : public ElementRuntimeRec {
 public:
  explicit ClientROIImport(ElementDefRec& definition)
      : ElementRuntimeRec(definition), in_(open(0, 0)), count_(definition.raw<wire::ImportClientROI>().rectangles) {
    CheckBlockSize(count_, sizeof(wire::Rectangle));
  }

 private:
  void activate() override {
    const size_t size = count_ * sizeof(wire::Rectangle);
    if (in_.available() >= size) {
      output(0).writeWhole(BuildROIFromRects(ByteReader(in_.peek(size)).list<wire::Rectangle>(count_).value()));
    } else if (in_.isFinal()) {
      throw ValueError(count_);
    }
  }

  InputBand& in_;
  const uint32_t count_;
};

class ClientROIExport : public ElementRuntimeRec {
 public:
  explicit ClientROIExport(ElementDefRec& definition) : ElementRuntimeRec(definition), in_(open(0, 0)) {}

 private:
  void activate() override {
    if (in_.available()) output(0).writeWhole(AsBytes(RunListToRects(in_.whole())));
  }

  InputBand& in_;
};

}  // namespace

ElementRuntime AnalyzeImportClientROI(ElementDefRec& definition) {
  return std::make_unique<ClientROIImport>(definition);
}

ElementRuntime AnalyzeExportClientROI(ElementDefRec& definition) {
  return std::make_unique<ClientROIExport>(definition);
}

}  // namespace quorix::xie
