// The band and line loop for every element that makes line y of its output from line y of its inputs. An analyse
// routine makes a RowElement and gives each output band a kernel, or bypassBand()s it; Unconstrain is the
// smallest example. Kernels own their tables and state by capture. Output lines start zeroed and never overlap inputs.

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_ROW_ELEMENT_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_ROW_ELEMENT_H

#include <functional>
#include <span>
#include <vector>

#include "server/xie/engine/runtime/element_runtime.h"
#include "server/xie/engine/runtime/process_domain.h"

namespace quorix::xie {

using RowKernel = std::function<void(Bytes source, Line out)>;
using RunKernel = std::function<void(Bytes source, Line out, Run run)>;
using DyadicKernel = std::function<void(Bytes first, Bytes second, Line out, Run run)>;

struct Rows {
  size_t y;
  std::span<const Bytes> in;  // Empty where an input has fewer lines than the output.
  std::span<const Line> out;
  std::span<const Run> runs;  // Inside the process domain.
};

// Any number of input and output bands that move together, until the outputs, all of one height, are complete.
struct RowPass {
  std::vector<InputBand*> inputs;
  std::vector<OutputBand*> outputs;
  std::vector<InputBand*> tables;    // The kernel is first called when each of these has its whole().
  bool copiesOutsideDomain = false;  // From the first input to the first output, before the kernel is called.
  std::function<void(const Rows&)> kernel;
};

class RowElement : public ElementRuntimeRec {
 public:
  using ElementRuntimeRec::ElementRuntimeRec;

  // Makes each line of an output band from the same band of the first source.
  void mapBand(size_t band, RowKernel kernel);

  // The same for the runs inside the process domain; the other pixels are copied.
  void mapRuns(size_t band, RunKernel kernel);

  // The same with input 1 as second source. Where that is narrower or shorter, the first source is copied.
  void combineRuns(size_t band, DyadicKernel kernel);

  // Makes all the output bands together from all the bands of the first source.
  void mapAllBands(std::function<void(const Rows&)> kernel);

  void addPass(RowPass pass);

 protected:
  void activate() override;

 private:
  struct Pass : RowPass {
    ProcessDomain domain;
    std::vector<Bytes> in;
    std::vector<Line> out;
  };

  static bool fetchLines(Pass& pass, size_t y);

  std::vector<Pass> passes_;
};

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_ROW_ELEMENT_H
