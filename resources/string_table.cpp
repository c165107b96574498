// Every text that the user may see, by number.

#include "include/string_ids.h"
#include "platform/kernel/program_resources.h"

namespace win16 {
namespace {

using enum quorix::StringId;

// Entries are found by id, so their order carries no meaning and a new one can go anywhere; if an
// id stood twice, the search would stop at the first. Being constexpr, the table is complete
// before any code runs, so even the constructor of a static object can look a text up. Some
// messages are kept in pieces under separate ids: Monochrome1 to Monochrome4 make one message, in
// which the first three pieces end in a newline and the last does not. Such trailing newlines and
// spaces belong to the text.
constexpr struct {
  // An enumerator rather than a bare number, so a misspelt name fails to compile.
  quorix::StringId id;
  // The length is measured at compile time up to the first zero character, so a text with a zero
  // inside would be cut short there. In a menu item the ampersand marks the next letter as the
  // access key: "Co&py Window" shows as Copy Window and answers to P. An ampersand meant to be
  // seen in a menu has to be written twice.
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
    {CouldNotResolve, "could not resolve the host name"},
    {HostMayNotBeIn, "The host name may not be in"},
    {HostsFileOrFormat, "'s host's file, or the IP address may be in the wrong format."},
    {UnableToConnect, "was unable to open a connection to the host"},
    {ListenFailed, "Application Starter Network error: network listen failed."},
    {MustSpecifyHost, "You must specify a host to connect to."},
    {MustSpecifyUser, "You must specify a user name to log in as."},
    {MustSpecifyCommand, "You must specify an application or command to execute on the host."},
    {WaitingForInput, "Waiting for user input"},
    {LookingUpHost, "Looking up host name"},
    {AttemptingConnection, "Attempting connection"},
    {SendingCommand, "Sending command"},
    {ApplicationStarted, "Application started"},
    {ConnectionFailed, "Connection failed"},
    {ApplicationCompleted, "Application completed"},
    {RshThenRexec, "RSH then REXEC"},
    {RexecThenRsh, "REXEC then RSH"},
    {RshOnly, "RSH only"},
    {RexecOnly, "REXEC only"},
    {OutputIfReceived, "Display output only if data received."},
    {OutputAlways, "Always display output."},
    {OutputNever, "Never display output."},
    {StartApplicationError, "Start Application Error"},
    {Monochrome1, "Windows is running in a display mode that\n"},
    {Monochrome2, "Quorix does not support. Please restart\n"},
    {Monochrome3, "Windows in a mode other than monochrome,\n"},
    {Monochrome4, "and try again."},
    {CouldNotFind, "Couldn't find"},
    {InProgramDirectory, "in Quorix directory"},
    {NoMemoryToStart, "Not enough memory to start"},
    {CouldNotStart, "Couldn't start"},
    {ErrorEquals, "error = "},
    {InternalError, "Internal Error"},
    {TraceStopped, "Trace Stopped. Saved in"},
    {Trace, "Trace"},
    {AppManagerTitle, "X Application Manager"},
    {ControlPanelTitle, "Quorix Control Panel"},
    {StartApplicationItem, "&Start X Application..."},
    {AppManagerItem, "&X Application Manager..."},
    {ControlPanelItem, "&Control Panel..."},
    {ApplicationsItem, "&X Applications"},
    {XdmLoginItem, "&Login using XDM..."},
    {StartTraceItem, "Start &Trace..."},
    {StopTraceItem, "Stop &Trace..."},
    {ExtendedScreenItem, "&Extended Screen"},
    {HelpItem, "Quorix &Help..."},
    {AboutItem, "&About"},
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
    {HostNotFound, "Host not found!"},
    {XdmFindHostsError, "XDM Find Hosts Error"},
    {XdmLoginError, "XDM Login Error"},
    {XdmRequestingLogin, "Requesting XDM login from host:"},
    {XdmWaitingForInput, "Waiting for user input."},
    {XdmQueryFailed, "ERROR: Name server query failed "},
    {XdmHostUnknown, "ERROR: Host name unknown and no name server is configured"},
    {XdmQueryingNameServer, "Host name not found. Querying name server"},
    {XdmMustSelectHost, "ERROR: You must select a host to connect to."},
    {XdmCancelled, "Cancelled by user"},
    {XdmTooManyResponses, "WARNING: Received too many responses. Some lost."},
    {XdmNoStatus, "no status supplied by host"},
    {FontServer, "Font server"},
    {IsNotResponding, "is not responding"},
    {FontServerConnection, "Font Server Connection"},
    {FatalError, "Fatal Error"},
    {OutOfMemory, "Out of memory"},
    {XdmcpFatalError, "FATAL ERROR:"},
    {CannotLoadSerialDriver, "Cannot load Quorix Skywire driver SKYWIRE.DLL. Error code"},
    {CannotLoadNetworkDriver, "Cannot load Network driver QORIXNET.DLL. Error code"},
    {WrongDriverVersion, "Wrong version number in network driver. it is"},
    {VersionShouldBe, "it should be"},
    {HostLookupInProgress, "Host lookup in progress"},
    {HostLookupFailed, "Host lookup failed"},
    {NewItem, "New Item"},
    {SaveTraceAs, "Save Trace As"},
    {ExtendedScreenTitle, "Extended Screen"},
    {SnapshotItem, "Select and Copy &Graphics"},
    {CopyWindowItem, "Co&py Window"},
    {XdmSessionRunning, "An XDM session is running. Log out of it before asking for another."},
};

}  // namespace

// Answers a view of the literal itself, without a copy, so the result stays valid for the whole
// run and the caller frees nothing. A zero follows the characters of a found text, so its data()
// can also serve as a C string.
std::string_view FindStringResource(int id) {
  for (const auto& entry : kStrings) {
    // The enumerator becomes an int, not the argument a StringId, so a caller may pass any number,
    // even one that names no text.
    if (static_cast<int>(entry.id) == id) return entry.text;
  }
  // An unknown number gives an empty view, whose data() is null. No text in the table is empty, so
  // empty() is enough to tell a miss from a hit.
  return {};
}

}  // namespace win16
