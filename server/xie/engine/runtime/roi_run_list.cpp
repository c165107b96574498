/*
 * Converts rectangles to the serialized run list of their union, and such a list back to
 * rectangles. Building cuts each rectangle to the coordinate range, sweeps the boxes into bands,
 * sums these up in a header and then writes header, bands and runs in that order. Reading takes
 * the records in the same order, so a change to a record or to how gaps are counted must be made
 * on both sides.
 */
#include "server/xie/engine/runtime/roi_run_list.h"

#include <algorithm>

#include "server/xie/engine/runtime/strips.h"

namespace quorix::xie {
namespace {

struct ROIRunListHeader {
  int32_t x, y;
  uint32_t width, height;
  uint32_t rectangleCount;
  uint32_t end;  // The size of the whole list.
};

struct BandRecord {
  int32_t y;
  uint32_t height;
  uint32_t runCount;
};

struct RunRecord {
  uint32_t gap;  // From the end of the run before, or from the header's x.
  uint32_t length;
};

struct Interval {
  int64_t begin, end;
  bool operator==(const Interval&) const = default;
};

struct RoiBox {
  Interval columns, lines;
};

struct Band {
  Interval lines;
  std::vector<Interval> runs;
};

// Adds in 64 bits, so the sum cannot wrap before it is cut: start 2147483640 with length 100 ends
// at 2147483647, leaving 7.
Interval Extent(int32_t start, uint32_t length) { return {start, Saturate<int32_t>(int64_t{start} + length)}; }

RoiBox RectToRoiBox(const wire::Rectangle& rectangle) {
  return {Extent(rectangle.x, rectangle.width), Extent(rectangle.y, rectangle.height)};
}

// `boxes` ascend by their left edges.
std::vector<Interval> RoiRegionUnionBand(std::span<const RoiBox> boxes) {
  std::vector<Interval> runs;
  for (const RoiBox& box : boxes) {
    // A box that merely touches the last run extends it: columns 0 to 5 and 5 to 9 give one run, 0
    // to 9.
    if (runs.empty() || box.columns.begin > runs.back().end) runs.push_back(box.columns);
    runs.back().end = std::max(runs.back().end, box.columns.end);
  }
  return runs;
}

// The lines at which a box starts or ends, ascending.
std::vector<int64_t> EdgesOf(std::span<const RoiBox> boxes) {
  std::vector<int64_t> edges;
  for (const RoiBox& box : boxes) edges.insert(edges.end(), {box.lines.begin, box.lines.end});
  std::ranges::sort(edges);
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
  return edges;
}

size_t ListedSize(const Band& band) { return sizeof(BandRecord) + band.runs.size() * sizeof(RunRecord); }

// Sweeps down from edge to edge, looking only at the boxes that the current band crosses.
std::vector<Band> UniteBoxes(std::vector<RoiBox> boxes) {
  const auto left = [](const RoiBox& box) { return box.columns.begin; };
  std::ranges::sort(boxes, {}, [](const RoiBox& box) { return std::pair(box.lines.begin, box.columns.begin); });
  const std::vector<int64_t> edges = EdgesOf(boxes);

  std::vector<Band> bands;
  std::vector<RoiBox> crossed;
  auto next = boxes.begin();
  size_t size = sizeof(ROIRunListHeader);
  for (size_t i = 1; i < edges.size(); ++i) {
    const int64_t y = edges[i - 1];
    // Every end is itself an edge, so testing for equality misses no box.
    std::erase_if(crossed, [y](const RoiBox& box) { return box.lines.end == y; });
    for (; next != boxes.end() && next->lines.begin == y; ++next) {
      // Keeps `crossed` ascending by left edge, as RoiRegionUnionBand needs.
      crossed.insert(std::ranges::upper_bound(crossed, left(*next), {}, left), *next);
    }
    Band band{{y, edges[i]}, RoiRegionUnionBand(crossed)};
    if (band.runs.empty()) continue;
    // Lines that no box crosses give no band, so equal runs alone are not enough to merge: the
    // bands must also meet.
    if (!bands.empty() && bands.back().lines.end == band.lines.begin && bands.back().runs == band.runs) {
      bands.back().lines.end = band.lines.end;
    } else {
      // Checked as each band is added, so a list that grows too large is given up during the
      // sweep. A merged band adds nothing.
      CheckContiguousSize(size += ListedSize(band));
      bands.push_back(std::move(band));
    }
  }
  return bands;
}

// Needs at least one band, each with a run. Squares of side 10 at (0,0) and (5,5) give three bands
// of one run each, so width and height are 15, rectangleCount is 3 and end is 24 + 3 * (12 + 8) =
// 84.
ROIRunListHeader Summarize(std::span<const Band> bands) {
  Interval columns = bands.front().runs.front();
  ROIRunListHeader header{.end = sizeof(ROIRunListHeader)};
  for (const Band& band : bands) {
    columns = {std::min(columns.begin, band.runs.front().begin), std::max(columns.end, band.runs.back().end)};
    header.rectangleCount += band.runs.size();
    header.end += ListedSize(band);
  }
  header.x = columns.begin;
  header.y = bands.front().lines.begin;
  header.width = columns.end - columns.begin;
  header.height = bands.back().lines.end - header.y;
  return header;
}

}  // namespace

std::vector<uint8_t> BuildROIFromRects(std::span<const wire::Rectangle> rectangles) {
  std::vector<RoiBox> boxes;
  for (const wire::Rectangle& rectangle : rectangles) {
    const RoiBox box = RectToRoiBox(rectangle);
    // A box without lines would enter `crossed` after the erase at its own end, and stay there for
    // the rest of the sweep.
    if (box.columns.begin < box.columns.end && box.lines.begin < box.lines.end) boxes.push_back(box);
  }
  std::vector<Band> bands = UniteBoxes(std::move(boxes));
  if (bands.empty()) bands.push_back({{0, 0}, {Interval{0, 0}}});

  const ROIRunListHeader header = Summarize(bands);
  ByteWriter list;
  list.write(header);
  for (const Band& band : bands) {
    list.write(
        BandRecord{int32_t(band.lines.begin), uint32_t(band.lines.end - band.lines.begin), uint32_t(band.runs.size())});
    // Gaps restart from the header's x in each band. With x 10, runs 12 to 15 and 20 to 24 are
    // written as gap 2, length 3 and gap 5, length 4.
    int64_t x = header.x;
    for (const Interval& run : band.runs) {
      list.write(RunRecord{uint32_t(run.begin - x), uint32_t(run.end - run.begin)});
      x = run.end;
    }
  }
  return list.take();
}

std::vector<wire::Rectangle> RunListToRects(Bytes runList) {
  ByteReader reader(runList);
  const auto header = reader.read<ROIRunListHeader>().value();
  std::vector<wire::Rectangle> rectangles;
  rectangles.reserve(header.rectangleCount);
  while (const auto band = reader.read<BandRecord>()) {
    int64_t x = header.x;
    for (uint32_t i = 0; i < band->runCount; ++i) {
      const auto run = reader.read<RunRecord>().value();
      rectangles.push_back({int32_t(x + run.gap), band->y, run.length, band->height});
      x += int64_t{run.gap} + run.length;
    }
  }
  return rectangles;
}

}  // namespace quorix::xie
