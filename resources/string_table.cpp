// Every text that the user may see, by number.

#include "include/string_ids.h"
#include "platform/kernel/program_resources.h"

namespace win16 {
namespace {

using enum quorix::StringId;

constexpr struct {
  quorix::StringId id;
  std::string_view text;
} kStrings[] = {
    {BogusPointerEvent, "bogus pointer event from ddx"},
    {ServerIdsExhausted, "FakeClientID: server internal ids exhausted"},
    {ClientNotInUse, "client not in use"},
    {FreeingResource, "Freeing resource id="},
    {WhichIsNotThere, "which isn't there"},
    {FatalError, "Fatal Error"},
    {OutOfMemory, "Out of memory"},
};

}  // namespace

std::string_view FindStringResource(int id) {
  for (const auto& entry : kStrings) {
    if (static_cast<int>(entry.id) == id) return entry.text;
  }
  return {};
}

}  // namespace win16
