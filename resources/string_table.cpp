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
    {ProductName, "Quorix"},
    {NoDefaultTextFont, "could not open default text font"},
    {NoDefaultCursorFont, "could not open default cursor font"},
    {FontPathError, "Font Path Error"},
    {ServerRestarted, "server restarted. Jumped through uninitialized pointer?"},
    {NoScreens, "no screens found"},
    {NoDefaultStipple, "failed to create default stipple"},
    {NoCoreDevices, "failed to initialize core devices"},
    {BogusPointerEvent, "bogus pointer event from ddx"},
    {ServerIdsExhausted, "FakeClientID: server internal ids exhausted"},
    {ClientNotInUse, "client not in use"},
    {FreeingResource, "Freeing resource id="},
    {WhichIsNotThere, "which isn't there"},
    {FontServer, "Font server"},
    {IsNotResponding, "is not responding"},
    {FontServerConnection, "Font Server Connection"},
    {AlwaysOnTopItem, "Always on &Top..."},
    {RemoteWMRunning1, "A remote window manager is currently\n"},
    {RemoteWMRunning2, "running. The local window manager\n"},
    {RemoteWMRunning3, "won't restart until the remote window\n"},
    {RemoteWMRunning4, "manager exits."},
    {NoExposeWindow, "Failed to create Expose window"},
    {OkToExit, "OK to exit"},
    {ApplicationsStillRunning, "One or more X applications are still running.  "},
    {ShutDownAnyway, "Shut down anyway?"},
    {Shutdown, "Shutdown"},
    {FatalError, "Fatal Error"},
    {OutOfMemory, "Out of memory"},
    {XdmcpFatalError, "FATAL ERROR:"},
    {CannotLoadSerialDriver, "Cannot load Quorix Skywire driver SKYWIRE.DLL. Error code"},
    {CannotLoadNetworkDriver, "Cannot load Network driver QORIXNET.DLL. Error code"},
    {WrongDriverVersion, "Wrong version number in network driver. it is"},
    {VersionShouldBe, "it should be"},
    {ExtendedScreenTitle, "Extended Screen"},
    {CopyWindowItem, "Co&py Window"},
};

}  // namespace

std::string_view FindStringResource(int id) {
  for (const auto& entry : kStrings) {
    if (static_cast<int>(entry.id) == id) return entry.text;
  }
  return {};
}

}  // namespace win16
