#include "platform/user/queue/hooks.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/scoped_value.h"

namespace win16 {
namespace {

// Where a running chain has got to. It outlives the removal of the hook it names.
struct ChainPosition {
  HookKind kind = WH_MSGFILTER;
  uint64_t serial = 0;
};

struct Hook {
  ChainPosition position;
  HOOKPROC procedure;
  HHOOK handle;
};

struct Hooks {
  std::vector<Hook> newestFirst;
  uint64_t lastSerial = 0;
  uint16_t lastHandle = 0;
  ChainPosition running;
} hooks;

bool InUse(HHOOK handle) {
  return std::ranges::find(hooks.newestFirst, handle, &Hook::handle) != hooks.newestFirst.end();
}

// Numbers go round, so that a removed hook's handle stays dead for long; one that a hook still holds is passed over.
HHOOK UnusedHandle() {
  HHOOK handle;
  do {
    hooks.lastHandle = hooks.lastHandle == 0xFFFF ? 1 : hooks.lastHandle + 1;
    handle = {hooks.lastHandle};
  } while (InUse(handle));
  return handle;
}

LRESULT CallHookAfter(ChainPosition previous, int code, WPARAM wParam, LPARAM lParam) {
  const auto next = std::ranges::find_if(hooks.newestFirst, [previous](const Hook& hook) {
    return hook.position.kind == previous.kind && hook.position.serial < previous.serial;
  });
  if (next == hooks.newestFirst.end()) return 0;
  const ScopedValue running(hooks.running, next->position);
  return next->procedure(code, wParam, lParam);
}

}  // namespace

void ResetHooks() { hooks = {}; }

bool CallHooks(HookKind kind, int code, WPARAM wParam, LPARAM lParam) {
  return CallHookAfter({kind, std::numeric_limits<uint64_t>::max()}, code, wParam, lParam) != 0;
}

HHOOK SetWindowsHookEx(HookKind kind, HOOKPROC procedure) {
  const HHOOK handle = UnusedHandle();
  hooks.newestFirst.insert(hooks.newestFirst.begin(), Hook{{kind, ++hooks.lastSerial}, procedure, handle});
  return handle;
}

bool UnhookWindowsHookEx(HHOOK handle) {
  return std::erase_if(hooks.newestFirst, [handle](const Hook& hook) { return hook.handle == handle; }) != 0;
}

LRESULT CallNextHookEx(HHOOK /*hook*/, int code, WPARAM wParam, LPARAM lParam) {
  return CallHookAfter(hooks.running, code, wParam, lParam);
}

bool CallMsgFilter(const MSG& message, int code) { return CallHooks(WH_MSGFILTER, code, 0, ToLParam(message)); }

}  // namespace win16
