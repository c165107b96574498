// Arithmetic: one of nine operators between a source and either a second source or a constant.

#include <cmath>

#include "server/xie/elements/lookup.h"
#include "server/xie/elements/pixel_rows.h"
#include "server/xie/engine/analyzers.h"

namespace quorix::xie {
namespace {

using enum ArithmeticOp;

// The operators that take a second source. Integer results stay in the pixel's width, so that many fit a vector.
template <ArithmeticOp op, class P>
P Apply(P a, P b, P top) {
  // With floats, a NaN on either side fails the comparison, so both Min and Max then return b.
  if constexpr (op == Min) {
    return a < b ? a : b;
  } else if constexpr (op == Max) {
    return a > b ? a : b;
  } else if constexpr (op == SubRev) {
    // Swapping the operands turns b - a into Sub, so the clamp at zero exists in one place.
    return Apply<Sub>(b, a, top);
  } else if constexpr (std::is_floating_point_v<P>) {
    // Floats are neither clamped nor limited, and top plays no part.
    return op == Add ? a + b : a - b;
  } else if constexpr (op == Add) {
    // Limits the sum without overflowing P. With top 255, a 200 and b 100, room is 155 and the
    // result 155 + 100 = 255. Limiting b to top first keeps the subtraction from wrapping.
    const P room = top - std::min(b, top);
    return std::min(a, room) + std::min(b, top);
  } else {
    // Stops at 0 instead of wrapping: 10 - 30 becomes 30 - 30 = 0, while 30 - 10 stays 20.
    return std::max(a, b) - b;
  }
}

// Carries an operator in a type, so that a visitor's lambda can take it as a template argument.
template <ArithmeticOp op>
using Operator = std::integral_constant<ArithmeticOp, op>;

// Turns the operator known at run time into an Operator tag and hands it to the visitor. The
// visitor must return the same type for each tag, as the function pointers used here do. Mul, Div,
// DivRev and Gamma have no two-source form and end in the exception.
template <class Visitor>
auto ForDyadicOperator(ArithmeticOp op, Visitor visit) {
  switch (op) {
    case Add:
      return visit(Operator<Add>{});
    case Sub:
      return visit(Operator<Sub>{});
    case SubRev:
      return visit(Operator<SubRev>{});
    case Min:
      return visit(Operator<Min>{});
    case Max:
      return visit(Operator<Max>{});
    default:
      throw ElementError(FloErrorCode::Implementation);
  }
}

// For floats, top is converted too but Apply ignores it.
template <ArithmeticOp op, class P>
void DyadicRun(Bytes first, Bytes second, Line out, Run run, uint32_t top) {
  StoreRun<P>(out, run, [a = Pixels<P>(first), b = Pixels<P>(second), top = static_cast<P>(top)](size_t x) {
    return Apply<op>(a[x], b[x], top);
  });
}

// Operator and pixel type are settled once, when the element is built. What remains for each run
// is a single call through a pointer, with the loop inside it compiled for that pair.
DyadicKernel ChooseDyadicKernel(ArithmeticOp op, const FormatRec& band) {
  const auto kernel = ForNumberType(band.dataClass, [op]<class P>(P) {
    return ForDyadicOperator(op, []<ArithmeticOp chosen>(Operator<chosen>) { return &DyadicRun<chosen, P>; });
  });
  return [kernel, top = band.levels - 1](Bytes a, Bytes b, Line out, Run run) { kernel(a, b, out, run, top); };
}

// Each lambda passed in has its own type, so the loop is compiled around the function itself and
// not around a call through a pointer.
template <class Function>
RunKernel FloatKernel(Function function) {
  return [function](Bytes source, Line out, Run run) {
    StoreRun<float>(out, run, [function, a = Pixels<float>(source)](size_t x) { return function(a[x]); });
  };
}

RunKernel FloatConstantKernel(ArithmeticOp op, float c) {
  switch (op) {
    case Add:
      return FloatKernel([c](float a) { return a + c; });
    case Sub:
      return FloatKernel([c](float a) { return a - c; });
    case SubRev:
      return FloatKernel([c](float a) { return c - a; });
    case Mul:
      return FloatKernel([c](float a) { return a * c; });
    case Div:
      return FloatKernel([c](float a) { return a / c; });
    case DivRev:
      // A zero pixel gives the constant itself, not an infinity; Scale treats level 0 in the same
      // way.
      return FloatKernel([c](float a) { return a != 0 ? c / a : c; });
    case Min:
      // A NaN pixel fails the comparison and stays as it is, here and in Max. Apply would return
      // its second operand instead.
      return FloatKernel([c](float a) { return c < a ? c : a; });
    case Max:
      return FloatKernel([c](float a) { return c > a ? c : a; });
    default:
      // Only Gamma gets here. Unlike in Scale, the pixel is raised to the power directly, as a
      // float band has no top level to measure it against.
      return FloatKernel([c](float a) { return std::pow(double{a}, double{c}); });
  }
}

// The operators that use their constant unrounded.
float Scale(ArithmeticOp op, float level, float c, double top) {
  switch (op) {
    case Mul:
      return level * c;
    case Div:
      return level / c;
    case DivRev:
      return level != 0 ? c / level : c;
    default:
      // The level is taken as a fraction of top, raised to the power and scaled back, so 0 and top
      // keep their places under a positive exponent. With top 255 and exponent 0.5, level 64
      // becomes 255 * sqrt(0.251), about 127.8.
      return static_cast<float>(top * std::pow(level / top, double{c}));
  }
}

// The kernel comes from one of three places: a table made with the unrounded constant, the
// two-source kernel run against a line of constants, or a table made with Apply.
RunKernel LevelConstantKernel(ArithmeticOp op, const FormatRec& band, double constant) {
  const uint32_t top = band.levels - 1;
  // These four need the fraction of their constant, such as a factor of 1.5, and ForDyadicOperator
  // would throw for them, so they must be dealt with before the code below.
  if (op == Mul || op == Div || op == DivRev || op == Gamma) {
    return TabulateLevels(band, [&](uint32_t level) {
      return NearestLevel(Scale(op, static_cast<float>(level), static_cast<float>(constant), top), band.levels);
    });
  }
  // When every byte is a level, computing whole vectors gives what the table would, several times as fast.
  if (top == UINT8_MAX) {
    // The lambda owns the line of constants, which has to live as long as the kernel because each
    // run reads it as the second source.
    return [kernel = ChooseDyadicKernel(op, band), line = ConstantLine(band, constant)](
               Bytes source, Line out, Run run) { kernel(source, line, out, run); };
  }
  const auto apply =
      ForDyadicOperator(op, []<ArithmeticOp chosen>(Operator<chosen>) { return &Apply<chosen, uint32_t>; });
  // The constant is brought to a level first, since Apply works on unsigned integers here and
  // could take neither a fraction nor a negative number.
  return TabulateLevels(band, [&](uint32_t level) { return apply(level, NearestLevel(constant, band.levels), top); });
}

RunKernel ChooseConstantKernel(ArithmeticOp op, const FormatRec& band, double constant) {
  // The test is made on the float because that is what divides later: 1e-60 is not zero as a
  // double but becomes zero as a float. Dividing by 1 leaves the pixels unchanged.
  if (op == Div && static_cast<float>(constant) == 0) constant = 1;
  if (band.isConstrained()) return LevelConstantKernel(op, band, constant);
  return FloatConstantKernel(op, static_cast<float>(constant));
}

}  // namespace

// Kernels are chosen for each band separately, as formats and constants may differ between bands.
// A band outside the mask is bypassed before any kernel is chosen for it.
ElementRuntime AnalyzeArithmetic(ElementDefRec& definition) {
  const auto& raw = definition.raw<wire::Arithmetic>();
  auto element = std::make_unique<RowElement>(definition);
  for (size_t band = 0; band < definition.bandCount; ++band) {
    const FormatRec& format = definition.outputFormats[band];
    if (!Selects(raw.bandMask, band)) {
      element->bypassBand(band);
    } else if (raw.src2) {
      element->combineRuns(band, ChooseDyadicKernel(raw.op, format));
    } else {
      element->mapRuns(band, ChooseConstantKernel(raw.op, format, raw.constant[band].value()));
    }
  }
  return element;
}

}  // namespace quorix::xie
