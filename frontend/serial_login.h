// The login over a serial line. A separate library, vuradud.dll, runs the terminal dialog; what it reports is handed
// to the serial transport, which takes the network driver's place.

#ifndef QUORIX_FRONTEND_SERIAL_LOGIN_H
#define QUORIX_FRONTEND_SERIAL_LOGIN_H

#include <cstdint>

namespace quorix {

// The library's entry "StartTerminal". It calls back with a value and a block of global memory for the transport.
using SerialLoginProc = void(int16_t value, uint16_t block);
using StartTerminalProc = void(uint16_t instance, int logFile, SerialLoginProc* callback);

// Hands an earlier login's result to the transport, or else starts the library's dialog.
void StartSerialLogin();

// The line has to start over: resets the transport and tells the library's window.
void SerialLoginMessage();

void EndSerialLogin();

}  // namespace quorix

#endif  // QUORIX_FRONTEND_SERIAL_LOGIN_H
