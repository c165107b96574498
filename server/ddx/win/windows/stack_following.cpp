#include "server/ddx/win/windows/stack_following.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <span>
#include <unordered_map>

#include "include/screen.h"
#include "server/dix/clients.h"
#include "server/dix/windows/configure.h"
#include "server/dix/windows/window_tree.h"

namespace quorix {
namespace {

using Stack = std::list<WindowRec*>;

// Whether placing the step's window below `above` (or at the top) can change anything: the request is refused
// unless both are the root's children.
bool CanMove(const StackStep& step, const WindowRec* above, const WindowRec& root) {
  return step.follows && step.window->parent == &root && (!above || above->parent == &root);
}

// When every following window already lies directly below the one before it, there is nothing to do.
bool AllInPlace(std::span<const StackStep> steps, const WindowRec& root) {
  const WindowRec* above = nullptr;
  for (const StackStep& step : steps) {
    if (CanMove(step, above, root) && (above ? above->nextSib : TopChild(root)) != step.window) return false;
    above = step.window;
  }
  return true;
}

// The root's children as the steps, taken in turn, would leave them. Only following windows move.
Stack OrderAfter(const std::vector<StackStep>& steps, const WindowRec& root, std::vector<const WindowRec*>& moving) {
  Stack stack;
  std::unordered_map<const WindowRec*, Stack::iterator> at;
  for (WindowRec* child = root.firstChild; child; child = child->nextSib) at[child] = stack.insert(stack.end(), child);
  // Only the first step can go to the top, before anything else has moved.
  WindowRec* const top = TopChild(root);
  const WindowRec* above = nullptr;
  for (const StackStep& step : steps) {
    if (CanMove(step, above, root)) {
      moving.push_back(step.window);
      const auto to = above ? std::next(at.at(above)) : top ? at.at(top) : stack.end();
      stack.splice(to, stack, at.at(step.window));
    }
    above = step.window;
  }
  return stack;
}

// Of the windows that may move, those that can keep their places: the most that lie, among the others, in their
// final order. The others keep their order, so a window kept between two of them must end between them too.
std::unordered_map<const WindowRec*, bool> Staying(const WindowRec& root, const Stack& order,
                                                   const std::vector<const WindowRec*>& moving) {
  std::unordered_map<const WindowRec*, size_t> rank;
  for (const WindowRec* window : order) rank.emplace(window, rank.size());
  std::unordered_map<const WindowRec*, bool> staying;
  for (const WindowRec* window : moving) staying[window] = false;

  std::vector<const WindowRec*> now;
  for (const WindowRec* child = root.firstChild; child; child = child->nextSib) now.push_back(child);
  // The rank of the next window below that does not move, for each place.
  std::vector<size_t> nextFixed(now.size() + 1, order.size());
  for (size_t i = now.size(); i-- > 0;) nextFixed[i] = staying.contains(now[i]) ? nextFixed[i + 1] : rank.at(now[i]);

  // The longest rising run of ranks among those that fit between their fixed neighbours, by patience sorting.
  std::vector<size_t> candidates, tails, previous;
  size_t lastFixed = 0;
  bool fixedSeen = false;
  for (size_t i = 0; i < now.size(); ++i) {
    const size_t own = rank.at(now[i]);
    if (!staying.contains(now[i])) {
      lastFixed = own;
      fixedSeen = true;
      continue;
    }
    if ((fixedSeen && own < lastFixed) || own > nextFixed[i + 1]) continue;
    const auto place = std::ranges::lower_bound(tails, own, {}, [&](size_t c) { return rank.at(now[candidates[c]]); });
    const size_t index = candidates.size();
    candidates.push_back(i);
    previous.push_back(place == tails.begin() ? SIZE_MAX : *std::prev(place));
    if (place == tails.end()) {
      tails.push_back(index);
    } else {
      *place = index;
    }
  }
  for (size_t c = tails.empty() ? SIZE_MAX : tails.back(); c != SIZE_MAX; c = previous[c]) {
    staying[now[candidates[c]]] = true;
  }
  return staying;
}

// Directly below `above`, or at the top.
void Place(WindowRec& window, const WindowRec* above) {
  const ValueList place =
      above ? ValueList{{CWSibling, above->id}, {CWStackMode, Below}} : ValueList{{CWStackMode, Above}};
  ConfigureWindow(window, place, *serverClient);
}

}  // namespace

void FollowSteps(const std::vector<StackStep>& steps) {
  if (!HasRootWindow() || steps.empty()) return;
  const WindowRec& root = RootWindow();
  if (AllInPlace(steps, root)) return;
  // Most often only the restacked window, the last, is out of its place: a raise, a lowering, a click on a frame.
  const WindowRec* above = steps.size() > 1 ? steps[steps.size() - 2].window : nullptr;
  if (AllInPlace(std::span(steps).first(steps.size() - 1), root) && CanMove(steps.back(), above, root)) {
    return Place(*steps.back().window, above);
  }
  std::vector<const WindowRec*> moving;
  const Stack order = OrderAfter(steps, root, moving);
  const auto staying = Staying(root, order, moving);
  // Each goes below the window that will be above it, in order from the top, so that window is in its place first.
  above = nullptr;
  for (WindowRec* window : order) {
    if (const auto found = staying.find(window); found != staying.end() && !found->second) Place(*window, above);
    above = window;
  }
}

}  // namespace quorix
