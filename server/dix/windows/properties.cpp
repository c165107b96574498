#include "server/dix/windows/properties.h"

#include <algorithm>
#include <vector>

#include "server/dix/atoms.h"
#include "server/dix/display_hooks.h"
#include "server/dix/events/delivery.h"
#include "server/dix/server_time.h"
#include "server/dix/window_manager_hooks.h"
#include "server/os/memory.h"

namespace quorix {
namespace {

template <class Window>
auto Position(Window& window, Atom name) {
  return std::ranges::find(window.userProps, name, &PropertyRec::propertyName);
}

void SendPropertyNotify(WindowRec& window, Atom name, uint8_t state) {
  DeliverEvent(
      window,
      wire::PropertyNotifyEvent{
          .type = PropertyNotify, .window = window.id, .atom = name, .time = currentTime.milliseconds, .state = state});
}

void AnnounceDeletion(WindowRec& window, Atom name) {
  WMPropertyChanged(window, PropertyDelete, name);
  SendPropertyNotify(window, name, PropertyDelete);
}

int StoreValue(WindowRec& window, PropertyRec value, uint8_t mode) {
  if (value.data.size() > kLargestBlock) return BadAlloc;
  const auto stored = Position(window, value.propertyName);
  if (stored == window.userProps.end()) {
    window.userProps.push_back(std::move(value));
  } else if (mode == PropModeReplace) {
    *stored = std::move(value);
  } else {
    if (stored->format != value.format || stored->type != value.type) return BadMatch;
    if (stored->data.size() + value.data.size() > kLargestBlock) return BadAlloc;
    stored->data.insert(mode == PropModePrepend ? stored->data.begin() : stored->data.end(), value.data.begin(),
                        value.data.end());
  }
  return Success;
}

}  // namespace

const PropertyRec* FindProperty(const WindowRec& window, Atom name) {
  const auto found = Position(window, name);
  return found == window.userProps.end() ? nullptr : &*found;
}

int ChangeWindowProperty(WindowRec& window, Atom name, Atom type, uint8_t format, uint8_t mode, Bytes data) {
  const int error = StoreValue(window, {name, type, format, {data.begin(), data.end()}}, mode);
  if (error != Success) return error;
  SendPropertyNotify(window, name, PropertyNewValue);
  WMPropertyChanged(window, PropertyNewValue, name);
  if (!window.parent) ClipboardRootPropertyChanged(window, name);
  return Success;
}

void DeleteProperty(WindowRec& window, Atom name) {
  const auto found = Position(window, name);
  if (found == window.userProps.end()) return;
  window.userProps.erase(found);
  AnnounceDeletion(window, name);
}

void DeleteAllWindowProperties(WindowRec& window) {
  while (!window.userProps.empty()) {
    const Atom newest = window.userProps.back().propertyName;
    window.userProps.pop_back();
    AnnounceDeletion(window, newest);
  }
}

Status RotateProperties(WindowRec& window, std::span<const Atom> names, int positions) {
  std::vector<PropertyRec*> properties;
  for (auto name = names.begin(); name != names.end(); ++name) {
    if (!ValidAtom(*name)) return {BadAtom, *name};
    const auto found = Position(window, *name);
    const bool repeated = std::find(name + 1, names.end(), *name) != names.end();
    if (repeated || found == window.userProps.end()) return {BadMatch, window.id};
    properties.push_back(&*found);
  }

  const int count = static_cast<int>(names.size());
  if (count == 0 || positions % count == 0) return {};
  const int shift = positions % count + count;
  for (int i = 0; i < count; ++i) {
    SendPropertyNotify(window, names[i], PropertyNewValue);
    properties[i]->propertyName = names[(i + shift) % count];
  }
  return {};
}

}  // namespace quorix
