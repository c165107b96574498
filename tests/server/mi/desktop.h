// A window tree on the memory screen. It stands in for the core: it marks whole families of windows before each
// change, and paints and collects what the change exposes.

#ifndef QUORIX_TESTS_SERVER_MI_DESKTOP_H
#define QUORIX_TESTS_SERVER_MI_DESKTOP_H

#include <deque>
#include <functional>

#include "tests/server/mi/memory_screen.h"

namespace quorix {

class Desktop : public MemoryScreen {
 protected:
  void SetUp() override;
  void TearDown() override;

  WindowRec& root() { return windows_.front(); }
  std::deque<WindowRec>& windows() { return windows_; }

  // Unmapped and on top of its siblings, with a background and a border of colours of its own.
  WindowRec& create(WindowRec& parent, BoxRec inside, int borderWidth = 0);

  void map(WindowRec& window);
  void unmap(WindowRec& window);
  void move(WindowRec& window, int dx, int dy);
  void raise(WindowRec& window);

  // What was left for the client to redraw since the last call, in the window's coordinates.
  RegionRec takeExposed(const WindowRec& window);

 private:
  void change(WindowRec& window, ValidateKind kind, const std::function<void()>& alter);
  void handleExposures(WindowRec& top);

  std::deque<WindowRec> windows_;
};

}  // namespace quorix

#endif  // QUORIX_TESTS_SERVER_MI_DESKTOP_H
