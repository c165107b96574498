// The numbers of the string table's entries. The texts are in resources/string_table.cpp.

#ifndef QUORIX_INCLUDE_STRING_IDS_H
#define QUORIX_INCLUDE_STRING_IDS_H

namespace quorix {

// Numbers the string table's entries by name, with every value written out because the numbering
// has gaps and does not rise steadily: FontServer, 107, stands before AlwaysOnTopItem, 83. The
// value alone ties a name to its text, so lines may change places here, but a new number needs the
// table changed with it.
enum class StringId {
  ProductName = 0,
  NoDefaultTextFont = 1,
  NoDefaultCursorFont = 2,
  FontPathError = 3,
  ServerRestarted = 5,
  NoScreens = 10,
  NoDefaultStipple = 12,
  NoCoreDevices = 14,
  BogusPointerEvent = 21,
  ServerIdsExhausted = 24,
  ClientNotInUse = 25,
  FreeingResource = 26,
  WhichIsNotThere = 27,
  FontServer = 107,
  IsNotResponding = 108,
  FontServerConnection = 109,
  AlwaysOnTopItem = 83,
  RemoteWMRunning1 = 84,
  RemoteWMRunning2 = 85,
  RemoteWMRunning3 = 86,
  RemoteWMRunning4 = 87,
  NoExposeWindow = 88,
  OkToExit = 89,
  ApplicationsStillRunning = 90,
  ShutDownAnyway = 91,
  Shutdown = 92,
  FatalError = 110,
  OutOfMemory = 113,
  XdmcpFatalError = 114,
  CannotLoadSerialDriver = 116,
  CannotLoadNetworkDriver = 117,
  WrongDriverVersion = 118,
  VersionShouldBe = 119,
  ExtendedScreenTitle = 129,
  CopyWindowItem = 131,
};

}  // namespace quorix

#endif  // QUORIX_INCLUDE_STRING_IDS_H
