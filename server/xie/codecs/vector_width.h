// The widest vectors that a hot loop may use on this processor. Such a loop is written once, plainly, and built twice:
// for the baseline instruction set, and through a wrapper marked [[gnu::target("avx2"), gnu::flatten]] for 256-bit
// vectors (with the bit manipulation instructions that come with them, "bmi" and "bmi2", where a loop wants those).
// Its caller picks one of the two once per call, never per row or pixel.

#ifndef QUORIX_SERVER_XIE_CODECS_VECTOR_WIDTH_H
#define QUORIX_SERVER_XIE_CODECS_VECTOR_WIDTH_H

namespace quorix::xie {

enum class VectorWidth { Baseline, Wide };

inline VectorWidth BestVectorWidth() {
  static const bool hasWide =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
  static const VectorWidth best = hasWide ? VectorWidth::Wide : VectorWidth::Baseline;
  return best;
}

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_CODECS_VECTOR_WIDTH_H
