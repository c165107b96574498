#include "platform/gdi/core/device_context.h"

namespace win16::gdi {

DeviceContext::DeviceContext(Kind kind) {
  if (kind == Kind::Memory) {
    bitmap_.emplace(kDefaultBitmap);
    surface_ = &bitmap_->object->surface;
  }
  visible_.reset(surface_->bounds());
}

DeviceContext::~DeviceContext() {
  if (bitmap_) bitmap_->object->selected = false;
}

void DeviceContext::attach(POINT origin, const Region& visible) {
  if (bitmap_ || (!visibleSource_ && origin == origin_ && visible == visible_)) return;
  origin_ = origin;
  visible_ = visible;
  visibleSource_ = nullptr;
  writableIsStale_ = true;
}

void DeviceContext::attach(POINT origin, VisibleSource visible) {
  if (bitmap_) return;
  origin_ = origin;
  visibleSource_ = std::move(visible);
  visibleWithin_.reset();
  writableIsStale_ = true;
}

// Only as much of the visible region as the drawing and the clip reach is worked out, since among thousands of
// windows the whole of a large one costs far more than a small piece of it.
void DeviceContext::findVisible(std::optional<RECT> needed) {
  std::optional<RECT> reach;
  if (clip_) reach = Moved(clip_->bounds(), origin_.x, origin_.y);
  if (needed && reach) needed = Intersection(*needed, *reach);
  if (needed && visibleWithin_ && (needed->empty() || Contains(*visibleWithin_, *needed))) return;
  if (needed && visibleWithin_) {
    // A second piece drawn elsewhere tells of more to come, as in a request of many small shapes. The part worked out
    // grows to three times the width and height of both pieces together, so that shapes swept across a window have it
    // worked out a few times only, while a few small pieces among thousands of windows still cost little.
    const RECT& before = *visibleWithin_;
    const RECT both{std::min(before.left, needed->left), std::min(before.top, needed->top),
                    std::max(before.right, needed->right), std::max(before.bottom, needed->bottom)};
    needed = RECT{both.left - both.width(), both.top - both.height(), both.right + both.width(),
                  both.bottom + both.height()};
    if (reach) needed = Intersection(*needed, *reach);
  }
  if (!needed) needed = reach;
  if (!needed) {
    visible_ = std::exchange(visibleSource_, nullptr)(nullptr);
    visibleWithin_.reset();
    writableIsStale_ = true;
    return;
  }
  visible_ = visibleSource_(&*needed);
  visibleWithin_ = *needed;
  writableIsStale_ = true;
}

HBITMAP DeviceContext::select(HBITMAP bitmap) {
  Selection<Bitmap, HBITMAP> next(bitmap);
  if (!bitmap_ || !next.object) return {};
  if (next.object == bitmap_->object) return bitmap;
  if (next->selected) return {};

  bitmap_->object->selected = false;
  next->selected = bitmap != kDefaultBitmap;
  surface_ = &next->surface;
  visible_.reset(surface_->bounds());
  writableIsStale_ = true;
  return std::exchange(*bitmap_, std::move(next)).handle;
}

void DeviceContext::setClip(const Region* region) {
  if (!region && !clip_) return;
  if (region) {
    clip_ = *region;
  } else {
    clip_.reset();
  }
  writableIsStale_ = true;
}

Region DeviceContext::clipOrEverything() const {
  return clip_.value_or(RECT{-kCoordinateLimit, -kCoordinateLimit, kCoordinateLimit, kCoordinateLimit});
}

void DeviceContext::save() { saved_.push_back({*this, clip_}); }

bool DeviceContext::restore() {
  if (saved_.empty()) return false;
  static_cast<Attributes&>(*this) = saved_.back().attributes;
  clip_ = std::move(saved_.back().clip);
  saved_.pop_back();
  writableIsStale_ = true;
  return true;
}

void DeviceContext::reset() {
  saved_.assign(1, {});
  restore();
}

void DeviceContext::findWritable() {
  writable_ = clip_ ? *clip_ : visible_;
  if (clip_) {
    writable_.offset(origin_.x, origin_.y);
    writable_ &= visible_;
  }
  if (Intersection(writable_.bounds(), surface_->bounds()) != writable_.bounds()) writable_ &= surface_->bounds();
  writableIsStale_ = false;
}

}  // namespace win16::gdi
