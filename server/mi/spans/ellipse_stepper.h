// Walks the rows of an ellipse from its top to its middle with an integer error term. A pixel belongs to the ellipse
// when its centre is inside, or on the left half of the outline.

#ifndef QUORIX_SERVER_MI_SPANS_ELLIPSE_STEPPER_H
#define QUORIX_SERVER_MI_SPANS_ELLIPSE_STEPPER_H

#include <cstdint>

namespace quorix {

class EllipseStepper {
 public:
  static EllipseStepper ForEllipse(int64_t width, int64_t height) {
    if (width == height) return ForCircle(width, width % 2 != 0);
    EllipseStepper stepper(height >> 1, width % 2 == 0, 8 * height * height, 8 * width * width);
    if (height % 2 == 0) stepper.yk_ -= stepper.ym_ / 2;
    if (width % 2 != 0) {
      stepper.e_ = -(stepper.xm_ / 8);
    } else {
      ++stepper.y_;
      stepper.yk_ += stepper.ym_;
      stepper.xk_ = -(stepper.xm_ / 2);
      stepper.e_ = stepper.xk_ - stepper.yk_;
    }
    return stepper;
  }

  // `betweenPixels` tells whether the centre lies half a pixel off the grid both ways.
  static EllipseStepper ForCircle(int64_t diameter, bool betweenPixels) {
    EllipseStepper stepper(diameter >> 1, !betweenPixels, 8, 8);
    const bool odd = diameter % 2 != 0;
    if (betweenPixels) {
      stepper.e_ = odd ? -1 : -(4 * stepper.y_ + 2);
    } else {
      ++stepper.y_;
      stepper.yk_ += 4;
      stepper.xk_ = -4;
      stepper.e_ = odd ? -(4 * stepper.y_ + 3) : -8 * stepper.y_;
    }
    return stepper;
  }

  bool done() const { return y_ <= 0; }

  void step() {
    for (e_ += yk_; e_ >= 0; e_ += xk_) {
      ++x_;
      xk_ -= xm_;
    }
    --y_;
    yk_ -= ym_;
  }

  // How far the row lies above the middle, and how far it starts left of it.
  int64_t y() const { return y_; }
  int64_t x() const { return x_; }

  int64_t width() const {
    const int64_t full = 2 * x_ + centreColumn_;
    return onOutline() && full > 1 ? full - 1 : full;
  }

  // Whether the row is a single pixel that only touches the outline. Such a pixel counts at the top, not at the bottom.
  bool isTangent() const { return onOutline() && width() <= 1; }

 private:
  EllipseStepper(int64_t y, bool centreColumn, int64_t xm, int64_t ym)
      : y_(y), centreColumn_(centreColumn), xm_(xm), ym_(ym), yk_(y * ym) {}

  bool onOutline() const { return e_ == xk_; }

  int64_t x_ = 0, y_;
  int centreColumn_;
  int64_t xm_, ym_;
  int64_t xk_ = 0, yk_;
  int64_t e_ = 0;
};

}  // namespace quorix

#endif  // QUORIX_SERVER_MI_SPANS_ELLIPSE_STEPPER_H
