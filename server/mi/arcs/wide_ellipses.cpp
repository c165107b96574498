/*
 * Draws a whole ring by mirroring the rows of its upper half into the lower half. The rows come
 * from a small cache keyed by size, or are computed for the visible range alone when the ring is
 * large. Position plays no part in the key, so equal rings anywhere share an entry.
 */
#include "server/mi/arcs/wide_ellipses.h"

#include <list>
#include <memory>

#include "server/dix/resources.h"
#include "server/mi/arcs/arc_body.h"
#include "server/mi/arcs/ring_rows.h"

namespace quorix {
namespace {

constexpr size_t kCachedRings = 25;
// A larger ring is not kept, and only its rows in sight are worked out.
constexpr int kLargestCachedSize = 1500;

struct ArcCacheEntry {
  RingSize size;
  std::vector<ArcSpanRow> rows;
};

// The most recently used first.
using ArcCache = std::list<ArcCacheEntry>;

// The server's own client owns the cache, so that it goes at a reset.
ArcCache& TheArcCache() {
  static std::weak_ptr<ArcCache> arcCache;
  // Once the resource is freed the lock fails, and the next call builds and registers a new cache.
  if (const auto cache = arcCache.lock()) return *cache;
  const auto cache = std::make_shared<ArcCache>();
  AddResource(FakeClientID(0), CreateNewResourceType<ArcCache>(), cache);
  arcCache = cache;
  return *cache;
}

std::span<const ArcSpanRow> miArcSpanData(RingSize size) {
  ArcCache& cache = TheArcCache();
  if (const auto hit = std::ranges::find(cache, size, &ArcCacheEntry::size); hit != cache.end()) {
    // Splicing relinks the entry without copying its rows. The span returned below is good only
    // until its entry is dropped.
    cache.splice(cache.begin(), cache, hit);
  } else {
    cache.push_front({size, ComputeRingRows(size, 0, size.halfRows())});
    if (cache.size() > kCachedRings) cache.pop_back();
  }
  return cache.front().rows;
}

void AddRow(SpanSink& out, int y, int centre, const ArcSpanRow& row) {
  out.add(y, centre + row.leftX, centre + row.leftX + row.leftWidth);
  out.add(y, centre + row.rightX, centre + row.rightX + row.rightWidth);
}

}  // namespace

void miFillWideEllipse(SpanSink& out, const wire::Arc& arc, int lineWidth) {
  if (!MayBeSeen(out, arc, lineWidth)) return;
  const RingSize size{arc.width, arc.height, lineWidth};
  const int centre = arc.x + (arc.width >> 1);
  const int top = arc.y + (arc.height >> 1) - size.halfRows();
  const int bottom = arc.y + (arc.height >> 1) + (arc.height & 1) + size.halfRows();
  if (size.hasTopPixel()) out.add(top - 1, centre, centre + 1);

  // Row i is drawn at top + i and at bottom - i.
  const BoxRec bounds = out.bounds();
  // Either copy of a row being in sight is enough, hence the inner min. Past `last`, both copies
  // are out. With top -1, bottom 6, three half rows and bounds from 4 to 10, rows 0 to 2 remain
  // and land on 6, 5 and 4.
  const int first = std::max(std::min(bounds.y1 - top, bottom - (bounds.y2 - 1)), 0);
  const int last = std::min({bounds.y2 - 1 - top, bottom - bounds.y1, size.halfRows()});
  if (first > last) return;
  // Width is left out because the number of rows depends on height and line width alone.
  const bool cached = std::max(size.height, size.lineWidth) <= kLargestCachedSize;
  const std::vector<ArcSpanRow> computed = cached ? std::vector<ArcSpanRow>() : ComputeRingRows(size, first, last);
  const std::span<const ArcSpanRow> rows = cached ? miArcSpanData(size).subspan(first) : computed;

  for (int i = first; i <= last; ++i) {
    const ArcSpanRow& row = rows[i - first];
    AddRow(out, top + i, centre, row);
    // An even height has one middle row, which must not be added twice: height 4 and line width 3
    // at y 0 give top -1 and bottom 5, and both meet at 2 for i = 3.
    if (bottom - i != top + i) AddRow(out, bottom - i, centre, row);
    if (row.closesHole) out.add(bottom - i, centre, centre + 1);
  }
}

}  // namespace quorix
