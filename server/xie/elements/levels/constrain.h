// What the two techniques of Constrain share: each states its mapping as a function of one pixel, and gets a kernel.

#ifndef QUORIX_SERVER_XIE_ELEMENTS_LEVELS_CONSTRAIN_H
#define QUORIX_SERVER_XIE_ELEMENTS_LEVELS_CONSTRAIN_H

#include "server/xie/elements/lookup.h"
#include "server/xie/elements/pixel_rows.h"

namespace quorix::xie {

// For a source of 32-bit pixels or floats, which have too many values for a table.
template <class P, class Function>
RunKernel ComputedKernel(const FormatRec& out, Function function) {
  return [function, row = ValueRow(out)](Bytes source, Line line, Run) mutable {
    std::ranges::transform(Pixels<P>(source).first(row.values().size()), row.values().begin(), function);
    row.store(line);
  };
}

template <class Function>
RunKernel IntegerKernel(const FormatRec& source, const FormatRec& out, Function function) {
  if (source.dataClass == DataClass::Quad) return ComputedKernel<uint32_t>(out, function);
  return Tabulate(source, out, function);
}

RunKernel ClipScaleKernel(const wire::ClipScale& params, size_t band, const FormatRec& source, const FormatRec& out);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ELEMENTS_LEVELS_CONSTRAIN_H
