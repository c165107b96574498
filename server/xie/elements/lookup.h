// Mapping constrained pixels through a table: a client's, or one that an element works out before the first line.

#ifndef QUORIX_SERVER_XIE_ELEMENTS_LOOKUP_H
#define QUORIX_SERVER_XIE_ELEMENTS_LOOKUP_H

#include "server/xie/engine/runtime/row_element.h"

namespace quorix::xie {

// The table's entries are pixels of the output class, or bytes for a bit output. A pixel past its end gives 0.
using LookUpKernel = void (*)(Bytes table, Bytes source, Line out, Run run);

LookUpKernel ChooseLookUp(DataClass source, DataClass out);

using PixelFunction = std::function<uint32_t(uint32_t pixel)>;

// Evaluates the function once for each value that a bit, byte or pair can have.
RunKernel Tabulate(const FormatRec& source, const FormatRec& out, const PixelFunction& function);

// What selects a pixel's entry in a table for its band's levels. FloAlloc when the band has too many for a table.
uint32_t LevelTableMask(const FormatRec& band);

// A function from a band's levels to the same. A pixel that is no level after masking gives 0.
RunKernel TabulateLevels(const FormatRec& band, const PixelFunction& function);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ELEMENTS_LOOKUP_H
