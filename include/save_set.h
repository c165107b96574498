// The windows of a client's save set, in the order they joined it. A window manager's set holds every window it
// manages, so membership and removal take constant time.

#ifndef QUORIX_INCLUDE_SAVE_SET_H
#define QUORIX_INCLUDE_SAVE_SET_H

#include <ranges>
#include <unordered_map>
#include <vector>

namespace quorix {

struct WindowRec;

class SaveSet {
 public:
  // False when the window is a member already.
  bool insert(WindowRec* window) {
    if (!where_.try_emplace(window, order_.size()).second) return false;
    order_.push_back(window);
    return true;
  }

  void erase(WindowRec* window) {
    const auto found = where_.find(window);
    if (found == where_.end()) return;
    order_[found->second] = nullptr;
    where_.erase(found);
    if (order_.size() > 2 * where_.size() + kSlack) closeHoles();
  }

  bool contains(WindowRec* window) const { return where_.contains(window); }
  size_t size() const { return where_.size(); }

  void clear() {
    order_.clear();
    where_.clear();
  }

  // Oldest first.
  auto members() const {
    return order_ | std::views::filter([](const WindowRec* window) { return window != nullptr; });
  }

 private:
  static constexpr size_t kSlack = 16;

  void closeHoles() {
    std::erase(order_, nullptr);
    for (size_t at = 0; at < order_.size(); ++at) where_[order_[at]] = at;
  }

  std::vector<WindowRec*> order_;  // Null where a member left.
  std::unordered_map<WindowRec*, size_t> where_;
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_SAVE_SET_H
