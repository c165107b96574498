/*
 * Sets up, resets and updates the state of the core keyboard and pointer, all held in the global
 * inputInfo. InitEvents comes first, since it clears everything and sets the time that the two
 * device initialisers copy into their grab times. InitAndStartDevices then tells from the button
 * count and the bell procedure whether both have run.
 */
#include "server/dix/events/devices.h"

#include <algorithm>
#include <numeric>

#include "platform/kernel/clock.h"
#include "server/dix/clients.h"
#include "server/dix/events/delivery.h"
#include "server/dix/events/freezing.h"
#include "server/dix/events/sprite.h"
#include "server/dix/server_time.h"
#include "server/os/memory.h"

namespace quorix {

InputInfo inputInfo;

namespace {

size_t RowCount(const KeySymsRec& keySyms) { return keySyms.maxKeyCode + 1 - keySyms.minKeyCode; }

// Copies each row of `source` over the start of its keycode's row, and clears the rest of that row.
void CopyRows(KeySymsRec& destination, const KeySymsRec& source) {
  for (size_t row = 0; row < RowCount(source); ++row) {
    const auto from = std::span(source.map).subspan(row * source.mapWidth, source.mapWidth);
    // Rows are matched by keycode: with a source from keycode 10 and a destination from 8, source
    // row 0 lands in row 2. The source's keycodes must lie within the destination's and its rows
    // be no wider, or the spans run past the map.
    const size_t toRow = row + source.minKeyCode - destination.minKeyCode;
    const auto to = std::span(destination.map).subspan(toRow * destination.mapWidth, destination.mapWidth);
    std::fill(std::ranges::copy(from, to.begin()).out, to.end(), NoSymbol);
  }
}

// Turns the per-keycode bits into equal rows, as wide as the busiest modifier needs. If bit 0 is
// set for keys 50 and 62, bit 1 for 66 and no others, the width is 2 and the result of 16 entries
// starts 50, 62, 66, 0.
std::vector<KeyCode> InitModMap(const ModifierMap& modifierMap) {
  constexpr size_t kLowestKeyCode = 8;
  std::array<std::vector<KeyCode>, kModifierCount> rows;
  size_t width = 0;
  for (int modifier = 0; modifier < kModifierCount; ++modifier) {
    for (size_t key = kLowestKeyCode; key < modifierMap.size(); ++key) {
      if (modifierMap[key] >> modifier & 1) rows[modifier].push_back(static_cast<KeyCode>(key));
    }
    width = std::max(width, rows[modifier].size());
  }
  std::vector<KeyCode> keys;
  for (auto& row : rows) {
    row.resize(width);
    keys.insert(keys.end(), row.begin(), row.end());
  }
  return keys;
}

}  // namespace

void InitEvents() {
  CloseDownDevices();
  currentTime = {.milliseconds = win16::GetTickCount()};
}

void InitPointerDeviceStruct(int numButtons) {
  PointerDevice& pointer = inputInfo.pointer;
  pointer.grabTime = currentTime;
  pointer.button.numButtons = static_cast<uint8_t>(numButtons);
  // Maps each button to itself. Entry 0 is filled as well, hence the + 1.
  std::iota(pointer.button.map.begin(), pointer.button.map.begin() + numButtons + 1, 0);
}

void InitKeyboardDeviceStruct(const KeySymsRec& keySyms, const ModifierMap& modifierMap, void (*bell)(int volume)) {
  KeyboardDevice& keyboard = inputInfo.keyboard;
  keyboard.grabTime = keyboard.focus.time = currentTime;
  keyboard.key.curKeySyms = keySyms;
  keyboard.key.modifierMap = modifierMap;
  keyboard.key.modifierKeyMap = InitModMap(modifierMap);
  keyboard.BellProc = bell;
}

bool InitAndStartDevices() { return inputInfo.pointer.button.numButtons > 0 && inputInfo.keyboard.BellProc; }

void CloseDownDevices() {
  // Also zeroes the button count and the bell procedure, so the devices count as undescribed until
  // they are initialised again.
  inputInfo = {};
  sprite = {};
  ResetEventQueue();
}

bool SetKeySymsMap(KeySymsRec& destination, const KeySymsRec& source) {
  if (source.mapWidth > destination.mapWidth) {
    // The wider map is built aside, so a failed allocation leaves the destination untouched. A
    // narrower source never shrinks the map; its rows are padded with NoSymbol.
    KeySymsRec wider{destination.minKeyCode, destination.maxKeyCode, source.mapWidth};
    if (!Xrealloc(wider.map, RowCount(wider) * wider.mapWidth)) return false;
    CopyRows(wider, destination);
    destination = std::move(wider);
  }
  CopyRows(destination, source);
  return true;
}

void SendMappingNotify(uint8_t request, KeyCode firstKeyCode, uint8_t count) {
  const wire::MappingNotifyEvent event{
      .type = MappingNotify, .request = request, .firstKeyCode = firstKeyCode, .count = count};
  for (ClientRec* client : clients) {
    if (client && client->setupDone) SendEventToClient(client, event);
  }
}

}  // namespace quorix
