// DDEML: named services that take pokes. Every call stays valid during static destruction.

#ifndef QUORIX_PLATFORM_DDE_DDEML_H
#define QUORIX_PLATFORM_DDE_DDEML_H

#include <cstdint>
#include <span>

#include "platform/byte_reader.h"
#include "platform/handles.h"

namespace win16 {

using DdeInstanceId = Handle<struct DdeInstanceTag>;
using HCONV = Handle<struct ConversationTag>;
using HDDEDATA = Handle<struct DdeDataTag>;
using HSZ = Handle<struct DdeStringTag>;

struct HSZPAIR {
  HSZ hszSvc, hszTopic;
};

// Transactions, and what the callback answers to each.
constexpr unsigned XTYP_CONNECT = 0x1062;          // Non-zero accepts.
constexpr unsigned XTYP_WILD_CONNECT = 0x20E2;     // The value of a data handle of HSZPAIRs ended by a zero pair, or 0.
constexpr unsigned XTYP_CONNECT_CONFIRM = 0x8072;  // Nothing.
constexpr unsigned XTYP_DISCONNECT = 0x80C2;       // Nothing.
constexpr unsigned XTYP_POKE = 0x4090;             // DDE_FACK or DDE_FNOTPROCESSED.

constexpr uint32_t DDE_FACK = 0x8000;
constexpr uint32_t DDE_FNOTPROCESSED = 0;

constexpr uint32_t APPCMD_FILTERINITS = 0x20;
constexpr unsigned DNS_REGISTER = 1;
constexpr unsigned DNS_UNREGISTER = 2;

constexpr unsigned DMLERR_NO_ERROR = 0;
constexpr unsigned DMLERR_DLL_NOT_INITIALIZED = 0x4003;
constexpr unsigned DMLERR_INVALIDPARAMETER = 0x4006;

struct DdeTransaction {
  unsigned type = 0;
  HCONV conversation;
  HSZ topic;
  HSZ service;    // In the connection transactions.
  HSZ item;       // In a poke.
  HDDEDATA data;  // In a poke; it lives until the callback returns.
};
using PFNCALLBACK = uint32_t (*)(const DdeTransaction& transaction);

// None on failure.
DdeInstanceId DdeInitialize(PFNCALLBACK callback, uint32_t flags);
// Ends the instance's conversations without calling it back.
bool DdeUninitialize(DdeInstanceId instance);
bool DdeNameService(DdeInstanceId instance, HSZ service, unsigned command);
// Also clears the error.
unsigned DdeGetLastError(DdeInstanceId instance);

// Texts that differ only in case give the same handle. Each creation and each keep needs one free.
HSZ DdeCreateStringHandle(DdeInstanceId instance, std::string_view text);
bool DdeKeepStringHandle(DdeInstanceId instance, HSZ string);
bool DdeFreeStringHandle(DdeInstanceId instance, HSZ string);

// A handle that a callback returns passes to DDEML, which frees it.
HDDEDATA DdeCreateDataHandle(DdeInstanceId instance, Bytes bytes);
// Copies as much as fits, and returns how many bytes that was.
size_t DdeGetData(HDDEDATA data, std::span<uint8_t> buffer);

// The client's side. A missing service or topic matches any. The server is called back before these return.
HCONV DdeConnect(DdeInstanceId instance, HSZ service, HSZ topic);
// True when the server acknowledged it.
bool DdePoke(HCONV conversation, HSZ item, Bytes data);

// Either side may call it; the other gets XTYP_DISCONNECT.
bool DdeDisconnect(HCONV conversation);

}  // namespace win16

#endif  // QUORIX_PLATFORM_DDE_DDEML_H
