// The resources of a file in the new-executable format. Every offset is checked when the file is parsed, and code
// segments are never looked at.

#ifndef QUORIX_PLATFORM_KERNEL_NE_MODULE_H
#define QUORIX_PLATFORM_KERNEL_NE_MODULE_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_reader.h"

namespace win16 {

class NeModule {
 public:
  // Nothing for a file that is cut short or is no such module.
  static std::optional<NeModule> parse(std::string image);

  std::optional<Bytes> find(int id, int type) const;
  std::vector<int> list(int type) const;
  // Empty when the string table lacks the entry.
  std::string_view string(int id) const;

 private:
  struct Resource {
    int type, id;
    size_t offset, size;
  };

  bool readResourceTable(ByteReader& reader);

  std::string image_;
  std::vector<Resource> resources_;
};

}  // namespace win16

#endif  // QUORIX_PLATFORM_KERNEL_NE_MODULE_H
