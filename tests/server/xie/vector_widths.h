// The vector widths that kernels can be built for and run with on this processor, for tests that compare them.

#ifndef QUORIX_TESTS_SERVER_XIE_VECTOR_WIDTHS_H
#define QUORIX_TESTS_SERVER_XIE_VECTOR_WIDTHS_H

#include <vector>

#include "server/xie/codecs/vector_width.h"

namespace quorix::xie {

inline std::vector<VectorWidth> VectorWidthsHere() {
  if (BestVectorWidth() == VectorWidth::Wide) return {VectorWidth::Baseline, VectorWidth::Wide};
  return {VectorWidth::Baseline};
}

}  // namespace quorix::xie

#endif  // QUORIX_TESTS_SERVER_XIE_VECTOR_WIDTHS_H
