// Stands in for skywire.dll: a network driver that has no line, and says on standard error what it is told.
// TRANSPORT_VERSION in the environment makes it claim another version of the interface.

#include <cstdio>
#include <cstdlib>

#include "platform/net/driver_interface.h"

namespace {

win16::NetEventQueue ring;
win16::NetDriverBlock description{.name{"SKYWIRE"}, .eventQueue = &ring, .idleHook = true};
win16::NetParamBlock* block = nullptr;

}  // namespace

extern "C" {

int setup_ovl(win16::NetParamBlock* shared) {
  if (const char* version = std::getenv("TRANSPORT_VERSION")) description.version = std::atoi(version);
  block = shared;
  block->result = reinterpret_cast<intptr_t>(&description);
  return 0;
}

int start_net() { return 1; }

int events() { return 0; }

int reset_net() { return std::fputs("transport: reset\n", stderr); }

int message_proc() {
  return std::fprintf(stderr, "transport: %d %d %d %s\n", block->count, block->extra1, block->extra2,
                      reinterpret_cast<const char*>(block->extra3));
}
}
