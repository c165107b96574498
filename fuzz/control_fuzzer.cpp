// Requests on the control socket. The input is the packet, and one that decodes must encode to the same bytes.
// The targets with a live server carry such requests out.

#include "fuzz/support/choices.h"
#include "platform/dde/control_protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const win16::Bytes packet(data, size);
  if (const auto request = win16::DecodeControlRequest(packet)) {
    quorix::fuzz::Require(std::ranges::equal(EncodeControlRequest(*request), packet), "a request has one encoding");
  }
  return 0;
}
