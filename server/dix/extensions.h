// The registry of protocol extensions, which hands out their opcodes, event codes and error codes for one generation.

#ifndef QUORIX_SERVER_DIX_EXTENSIONS_H
#define QUORIX_SERVER_DIX_EXTENSIONS_H

#include <string>
#include <string_view>

#include "include/client.h"

namespace quorix {

inline constexpr int kFirstExtensionEvent = 64;

struct ExtensionEntry {
  std::string name;
  uint8_t base = 0;  // The major opcode.
  // The first code and one past the last; both 0 when it has none.
  uint8_t eventBase = 0, eventLast = 0;
  uint8_t errorBase = 0, errorLast = 0;
  void (*CloseDown)(ExtensionEntry&) = nullptr;
};

// `dispatch` serves both byte orders, and finds the minor opcode in a request's second byte. Null when codes run out.
ExtensionEntry* AddExtension(std::string_view name, int events, int errors, RequestProc dispatch,
                             void (*closeDown)(ExtensionEntry&));
void CloseDownExtensions();

// Whether an extension has been given this event code.
bool IsExtensionEvent(uint8_t code);

// Of the running request; 0 unless it is an extension's.
uint16_t MinorOpcodeOfRequest(const ClientRec& client);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_EXTENSIONS_H
