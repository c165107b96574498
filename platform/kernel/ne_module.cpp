#include "platform/kernel/ne_module.h"

#include "platform/kernel/modules.h"

namespace win16 {
namespace {

constexpr size_t kHeaderPointerOffset = 60;
constexpr size_t kTableOffsetsOffset = 36;
constexpr uint16_t kLargestShift = 15;
constexpr uint16_t kNumbered = 0x8000;  // Without this bit a type or id is the offset of a name.
constexpr int kStringsPerBlock = 16;

// From the start of the NE header.
struct TableOffsets {
  uint16_t resources, residentNames;
};

// Follows a type's id.
struct TypeEntry {
  uint16_t count, reserved1, reserved2;
};

struct ResourceEntry {
  uint16_t offset, size, flags, id, reserved1, reserved2;
};
static_assert(sizeof(TypeEntry) == 6 && sizeof(ResourceEntry) == 12);

}  // namespace

std::optional<NeModule> NeModule::parse(std::string image) {
  NeModule module;
  module.image_ = std::move(image);
  ByteReader reader(AsBytes(module.image_));
  if (reader.text(2) != "MZ" || !reader.seek(kHeaderPointerOffset)) return std::nullopt;
  const auto header = reader.read<uint32_t>();
  if (!header || !reader.seek(*header) || reader.text(2) != "NE") return std::nullopt;
  if (!reader.seek(*header + kTableOffsetsOffset)) return std::nullopt;
  const auto tables = reader.read<TableOffsets>();
  if (!tables) return std::nullopt;
  if (tables->resources == tables->residentNames) return module;
  if (!reader.seek(size_t{*header} + tables->resources) || !module.readResourceTable(reader)) return std::nullopt;
  return module;
}

bool NeModule::readResourceTable(ByteReader& reader) {
  const auto shift = reader.read<uint16_t>();
  if (!shift || *shift > kLargestShift) return false;
  const size_t unit = size_t{1} << *shift;
  while (const uint16_t type = reader.read<uint16_t>().value_or(0)) {
    const auto entries = reader.list<ResourceEntry>(reader.read<TypeEntry>().value_or(TypeEntry{}).count);
    if (reader.failed()) return false;
    for (const ResourceEntry& entry : *entries) {
      const size_t offset = entry.offset * unit;
      const size_t size = entry.size * unit;
      // Some linkers do not pad the last resource to a whole unit.
      if (offset > image_.size() || offset + size >= image_.size() + unit) return false;
      if (!(type & entry.id & kNumbered)) continue;
      resources_.push_back({type & ~kNumbered, entry.id & ~kNumbered, offset, std::min(size, image_.size() - offset)});
    }
  }
  return !reader.failed();
}

std::optional<Bytes> NeModule::find(int id, int type) const {
  for (const Resource& resource : resources_) {
    if (resource.id == id && resource.type == type) return AsBytes(image_).subspan(resource.offset, resource.size);
  }
  return std::nullopt;
}

std::vector<int> NeModule::list(int type) const {
  std::vector<int> ids;
  for (const Resource& resource : resources_) {
    if (resource.type == type) ids.push_back(resource.id);
  }
  return ids;
}

std::string_view NeModule::string(int id) const {
  const auto block = id < 0 ? std::nullopt : find(id / kStringsPerBlock + 1, RT_STRING);
  if (!block) return {};
  ByteReader reader(*block);
  std::string_view text;
  for (int i = 0; i <= id % kStringsPerBlock; ++i) text = reader.countedText<uint8_t>().value_or("");
  return reader.failed() ? "" : text;
}

}  // namespace win16
