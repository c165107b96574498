/*
 * Drives kernels line by line. The map and combine methods wrap a kernel in a pass, addPass gives
 * the pass its process domain and line buffers, and activate moves each pass on until an input
 * line is lacking or an output wants no more.
 */
#include "server/xie/engine/runtime/row_element.h"

#include <algorithm>

namespace quorix::xie {

void RowElement::mapBand(size_t band, RowKernel kernel) {
  addPass({.inputs = {&open(0, band)},
           .outputs = {&output(band)},
           .kernel = [kernel = std::move(kernel)](const Rows& rows) { kernel(rows.in[0], rows.out[0]); }});
}

void RowElement::mapRuns(size_t band, RunKernel kernel) {
  addPass({.inputs = {&open(0, band)},
           .outputs = {&output(band)},
           .copiesOutsideDomain = true,
           .kernel = [kernel = std::move(kernel)](const Rows& rows) {
             for (const Run run : rows.runs) kernel(rows.in[0], rows.out[0], run);
           }});
}

void RowElement::combineRuns(size_t band, DyadicKernel kernel) {
  InputBand& second = open(1, band);
  const uint32_t secondWidth = second.format().width;
  const uint32_t width = output(band).format().width;
  addPass({.inputs = {&open(0, band), &second},
           .outputs = {&output(band)},
           .copiesOutsideDomain = true,
           .kernel = [kernel = std::move(kernel), secondWidth, width](const Rows& rows) {
             // Past the last line of the second source its span is empty, so no run reaches the
             // kernel. With widths 60 and 100, a run of 20 at 50 is cut to 10.
             const uint32_t end = rows.in[1].empty() ? 0 : secondWidth;
             // The pass copies nothing when the domain covers the line, so pixels beyond the
             // second source get their values here.
             if (end < width) std::ranges::copy(rows.in[0], rows.out[0].begin());
             for (const Run run : rows.runs) {
               if (run.x < end) kernel(rows.in[0], rows.in[1], rows.out[0], {run.x, std::min(run.count, end - run.x)});
             }
           }});
}

void RowElement::mapAllBands(std::function<void(const Rows&)> kernel) {
  std::vector<OutputBand*> outputs;
  for (size_t band = 0; band < definition().bandCount; ++band) outputs.push_back(&output(band));
  addPass({.inputs = openAll(0), .outputs = std::move(outputs), .kernel = std::move(kernel)});
}

void RowElement::addPass(RowPass pass) {
  // Needs at least one output, and must read it before `pass` is moved from below.
  ProcessDomain domain(*this, pass.outputs[0]->format().width);
  std::vector<Bytes> in(pass.inputs.size());
  std::vector<Line> out(pass.outputs.size());
  passes_.push_back({std::move(pass), std::move(domain), std::move(in), std::move(out)});
}

void RowElement::activate() {
  for (Pass& pass : passes_) {
    if (!std::ranges::all_of(pass.tables, &InputBand::available)) continue;
    while (std::ranges::all_of(pass.outputs, &OutputBand::wantsMore)) {
      const size_t y = pass.outputs[0]->currentLine();
      // Nothing has advanced yet, so the next activation tries the same line again.
      if (!fetchLines(pass, y)) break;
      if (pass.copiesOutsideDomain && !pass.domain.coversLine()) std::ranges::copy(pass.in[0], pass.out[0].begin());
      pass.kernel({y, pass.in, pass.out, pass.domain.runs()});
      for (InputBand* band : pass.inputs) band->advance();
      for (OutputBand* band : pass.outputs) band->advance();
    }
  }
}

bool RowElement::fetchLines(Pass& pass, size_t y) {
  for (size_t i = 0; i < pass.inputs.size(); ++i) {
    pass.in[i] = pass.inputs[i]->line(y);
    // An empty line within the input's height has yet to come; beyond that height it is passed on
    // empty.
    if (pass.in[i].empty() && y < pass.inputs[i]->format().height) return false;
  }
  if (!pass.domain.startLine(y)) return false;
  for (size_t i = 0; i < pass.outputs.size(); ++i) pass.out[i] = pass.outputs[i]->line();
  return true;
}

}  // namespace quorix::xie
