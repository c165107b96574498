// The numbers of the string table's entries. The texts are in resources/string_table.cpp.

#ifndef QUORIX_INCLUDE_STRING_IDS_H
#define QUORIX_INCLUDE_STRING_IDS_H

namespace quorix {

enum class StringId {
  BogusPointerEvent = 21,
  ServerIdsExhausted = 24,
  ClientNotInUse = 25,
  FreeingResource = 26,
  WhichIsNotThere = 27,
  FatalError = 110,
  OutOfMemory = 113,
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_STRING_IDS_H
