// The run list that carries a region of interest: a header, then for each band of lines a record and its runs.
// Bands ascend and do not overlap, nor do the runs of a band touch, and two adjacent bands never have the same runs.

#ifndef QUORIX_SERVER_XIE_ENGINE_RUNTIME_ROI_RUN_LIST_H
#define QUORIX_SERVER_XIE_ENGINE_RUNTIME_ROI_RUN_LIST_H

#include <span>
#include <vector>

#include "include/basics.h"
#include "include/wire/xie_elements.h"

namespace quorix::xie {

// The run list of the union of any rectangles. Those that pass the end of the coordinate space are cut there, and
// an empty union is one empty rectangle at the origin. FloAlloc when the list is too large.
std::vector<uint8_t> BuildROIFromRects(std::span<const wire::Rectangle> rectangles);

// One rectangle for each run, in band order.
std::vector<wire::Rectangle> RunListToRects(Bytes runList);

}  // namespace quorix::xie

#endif  // QUORIX_SERVER_XIE_ENGINE_RUNTIME_ROI_RUN_LIST_H
