// The windows of a client's save set, in the order they joined it. A window manager's set holds every window it
// manages, so membership and removal take constant time.

#ifndef QUORIX_INCLUDE_SAVE_SET_H
#define QUORIX_INCLUDE_SAVE_SET_H

#include <cstddef>
#include <span>
#include <unordered_map>
#include <vector>

namespace quorix {

struct WindowRec;

class SaveSet {
 public:
  // False when the window is a member already. Memory running out leaves the set as it was.
  bool insert(WindowRec* window) {
    if (where_.contains(window)) return false;
    order_.push_back(window);
    try {
      where_.emplace(window, order_.size() - 1);
    } catch (...) {
      order_.pop_back();
      throw;
    }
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

  // The members, oldest first: the list of those that joined, without the places of those that left.
  class Members {
   public:
    class Iterator {
     public:
      using value_type = WindowRec*;
      using difference_type = std::ptrdiff_t;

      Iterator() = default;
      Iterator(WindowRec* const* at, WindowRec* const* end) : at_(at), end_(end) { skipLeavers(); }

      WindowRec* operator*() const { return *at_; }
      Iterator& operator++() {
        ++at_;
        skipLeavers();
        return *this;
      }
      Iterator operator++(int) {
        const Iterator was = *this;
        ++*this;
        return was;
      }
      bool operator==(const Iterator& other) const { return at_ == other.at_; }

     private:
      void skipLeavers() {
        while (at_ != end_ && !*at_) ++at_;
      }

      WindowRec* const* at_ = nullptr;
      WindowRec* const* end_ = nullptr;
    };

    explicit Members(std::span<WindowRec* const> all) : all_(all) {}
    Iterator begin() const { return {all_.data(), all_.data() + all_.size()}; }
    Iterator end() const { return {all_.data() + all_.size(), all_.data() + all_.size()}; }

   private:
    std::span<WindowRec* const> all_;
  };

  Members members() const { return Members(order_); }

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
