// The sockets of the live server's peers. None of them ever waits, and all leave nothing behind in the host's tables.

#ifndef QUORIX_FUZZ_SUPPORT_LOOPBACK_H
#define QUORIX_FUZZ_SUPPORT_LOOPBACK_H

#include <vector>

#include "include/basics.h"
#include "platform/kernel/descriptor.h"

namespace quorix::fuzz {

using win16::Descriptor;

Descriptor ConnectTo(uint16_t port);
// On any free port.
Descriptor NewListener();
Descriptor NewDatagramSocket();
uint16_t PortOf(const Descriptor& socket);
// None when nobody is waiting.
Descriptor Accept(const Descriptor& listener);

// Of the one TCP socket of this process that listens and was not made here.
uint16_t FindListeningPort();

// False when not all of it went.
bool Send(const Descriptor& socket, Bytes bytes);
// Appends whatever has arrived. False at the stream's end.
bool Receive(const Descriptor& socket, std::vector<uint8_t>& received);

// Drops the datagrams that have arrived, and makes the last one's sender the peer for Send.
void AnswerLastSender(const Descriptor& socket);

}  // namespace quorix::fuzz

#endif  // QUORIX_FUZZ_SUPPORT_LOOPBACK_H
