#include "server/xie/engine/runtime/roi_run_list.h"

#include <algorithm>

#include "server/xie/engine/runtime/strips.h"

namespace quorix::xie {
namespace {

struct RunListHeader {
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

struct Area {
  Interval columns, lines;
};

struct Band {
  Interval lines;
  std::vector<Interval> runs;
};

Interval Extent(int32_t start, uint32_t length) { return {start, Saturate<int32_t>(int64_t{start} + length)}; }

// `areas` ascend by their left edges.
std::vector<Interval> RunsOnLine(std::span<const Area> areas, int64_t y) {
  std::vector<Interval> runs;
  for (const Area& area : areas) {
    if (y < area.lines.begin || y >= area.lines.end) continue;
    if (runs.empty() || area.columns.begin > runs.back().end) runs.push_back(area.columns);
    runs.back().end = std::max(runs.back().end, area.columns.end);
  }
  return runs;
}

size_t ListedSize(const Band& band) { return sizeof(BandRecord) + band.runs.size() * sizeof(RunRecord); }

std::vector<Band> UniteAreas(std::vector<Area> areas) {
  std::ranges::sort(areas, {}, [](const Area& area) { return area.columns.begin; });
  std::vector<int64_t> edges;
  for (const Area& area : areas) edges.insert(edges.end(), {area.lines.begin, area.lines.end});
  std::ranges::sort(edges);
  edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

  std::vector<Band> bands;
  size_t size = sizeof(RunListHeader);
  for (size_t i = 1; i < edges.size(); ++i) {
    Band band{{edges[i - 1], edges[i]}, RunsOnLine(areas, edges[i - 1])};
    if (band.runs.empty()) continue;
    if (!bands.empty() && bands.back().lines.end == band.lines.begin && bands.back().runs == band.runs) {
      bands.back().lines.end = band.lines.end;
    } else {
      CheckContiguousSize(size += ListedSize(band));
      bands.push_back(std::move(band));
    }
  }
  return bands;
}

RunListHeader Summarize(std::span<const Band> bands) {
  Interval columns = bands.front().runs.front();
  RunListHeader header{.end = sizeof(RunListHeader)};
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
  std::vector<Area> areas;
  for (const wire::Rectangle& rectangle : rectangles) {
    const Area area{Extent(rectangle.x, rectangle.width), Extent(rectangle.y, rectangle.height)};
    if (area.columns.begin < area.columns.end && area.lines.begin < area.lines.end) areas.push_back(area);
  }
  std::vector<Band> bands = UniteAreas(std::move(areas));
  if (bands.empty()) bands.push_back({{0, 0}, {Interval{0, 0}}});

  const RunListHeader header = Summarize(bands);
  ByteWriter list;
  list.write(header);
  for (const Band& band : bands) {
    list.write(
        BandRecord{int32_t(band.lines.begin), uint32_t(band.lines.end - band.lines.begin), uint32_t(band.runs.size())});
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
  const auto header = reader.read<RunListHeader>().value();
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
