#include "frontend/xdm/xdm_login.h"

#include <optional>
#include <utility>

#include "frontend/settings.h"
#include "frontend/xdm/xdm_dialogs.h"
#include "server/os/access/xdmcp.h"
#include "server/os/frontend_hooks.h"
#include "server/os/log.h"
#include "server/os/network/driver.h"
#include "server/os/network/hosts.h"

namespace quorix {
namespace {

enum class Resolution { Found, Pending, Failed };

// What a name is wanted for.
struct Errand {
  NamedHost& host;
  void (*proceed)();
  void (*reportNotFound)();
};

bool XdmAutoStartPending = true;
bool XdmAutoConnect = false;                   // To the first host that answers.
std::optional<WillingHostTable> willingHosts;  // None before the first search.

void ShowStatus(StringId text) { XdmStatusHook(ResString(text), false); }

// One lookup at a time, so any address of ours serves as its context.
constexpr const void* kLookupContext = &willingHosts;

void ForgetLookup() { NetRemoveLookupHandlersFor(kLookupContext); }

std::vector<NamedHost> ListedHosts() {
  if (!willingHosts) return ReadHostTable();
  std::vector<NamedHost> hosts;
  for (const WillingHost& entry : willingHosts->entries()) hosts.push_back(entry.host);
  return hosts;
}

void XdmLookupCallback(const Errand& errand, NetEvent event, IpAddress address) {
  if (event == NetEvent::LookupDone) {
    errand.host.address = address;
    errand.proceed();
  } else if (event == NetEvent::LookupFailed) {
    ShowStatus(StringId::XdmQueryFailed);
    errand.reportNotFound();
  } else {
    while (const auto message = NetDrvGetLastError()) XdmStatusHook(*message, false);
  }
}

// Stores the name and its address in the errand's host. While it is pending, the rest is left to the callback.
Resolution ResolveXdmHost(const std::string& name, const Errand& errand) {
  ForgetLookup();
  if (name.empty()) {
    ShowStatus(StringId::XdmMustSelectHost);
    return Resolution::Failed;
  }
  if (name == errand.host.name && errand.host.address != IpAddress{}) return Resolution::Found;

  auto address = AddressIn(ListedHosts(), name);
  if (!address) {
    const auto lookup = NetDrvInitConnection(name, std::bind_front(XdmLookupCallback, errand), kLookupContext);
    if (!lookup) {
      ShowStatus(StringId::XdmHostUnknown);
      return Resolution::Failed;
    }
    address = lookup->address;
  }
  errand.host = {address.value_or(IpAddress{}), name};
  if (address) return Resolution::Found;
  ShowStatus(StringId::XdmQueryingNameServer);
  return Resolution::Pending;
}

bool searching = false;  // The exchange finds hosts, rather than asking one for a login.

// A lookup may end after a session has begun.
void RequestXdmLogin() {
  if (RefuseLoginForSession()) return;
  const NamedHost& host = startupSettings.directHost;
  searching = false;
  CloseXdmBox();
  OpenXdmStatusDialog(host.name);
  XdmStatusHook(ResString(StringId::XdmRequestingLogin) + " " + host.name, false);
  XdmcpStop();
  XdmcpStartDirect(host.address);
}

bool BeginSearch() {
  if (RefuseSearchForSession()) return false;
  searching = true;
  willingHosts.emplace();
  ShowWillingHosts({});
  XdmcpStop();
  return true;
}

void FindHostsIndirect() {
  if (BeginSearch()) XdmcpStartIndirect(startupSettings.indirectHost.address);
}

void StartUnattended(XdmOption option) {
  switch (option) {
    case XdmOption::Direct:
      return ConnectToHost(startupSettings.directHost.name);
    case XdmOption::Broadcast:
      FindHostsBroadcast();
      break;
    case XdmOption::Indirect:
      FindHostsVia(startupSettings.indirectHost.name);
      break;
  }
  XdmAutoConnect = true;
}

}  // namespace

// The manager's connection ends a session, and with it the access control that its cookie gives: a new exchange
// would drop that while the session's clients still run.
bool RefuseLoginForSession() {
  if (XdmcpSessionActive()) ReportLoginRefusedForSession();
  return XdmcpSessionActive();
}

bool RefuseSearchForSession() {
  if (XdmcpSessionActive()) ReportSearchRefusedForSession();
  return XdmcpSessionActive();
}

void StartAutoXdm() {
  if (!std::exchange(XdmAutoStartPending, false)) return OpenXdmBox();
  const XdmOption option = startupSettings.xdmOption;
  if (option < XdmOption::Direct || option > XdmOption::Indirect) return;

  xdmFindMethod = option == XdmOption::Indirect ? FindMethod::Indirect : FindMethod::Broadcast;
  if (startupSettings.randomHost) return StartUnattended(option);
  OpenXdmBox();
  if (option != XdmOption::Direct) PressFindHosts();
}

void ShowXdmBox() {
  if (RaiseXdmDialog()) return;
  OpenXdmBox();
  ShowStatus(StringId::XdmWaitingForInput);
}

void ConnectToHost(const std::string& name) {
  if (RefuseLoginForSession()) return;
  const Errand errand{startupSettings.directHost, RequestXdmLogin, ReportDirectHostNotFound};
  if (ResolveXdmHost(name, errand) == Resolution::Found) errand.proceed();
}

void ConnectToListedHost(const NamedHost& host) {
  if (RefuseLoginForSession()) return;
  ForgetLookup();
  startupSettings.directHost = host;
  RequestXdmLogin();
}

void FindHostsBroadcast() {
  if (RefuseSearchForSession()) return;
  XdmAutoConnect = false;
  ForgetLookup();
  if (BeginSearch()) XdmcpStartBroadcast();
}

void FindHostsVia(const std::string& indirectHost) {
  if (RefuseSearchForSession()) return;
  XdmAutoConnect = false;
  const Errand errand{startupSettings.indirectHost, FindHostsIndirect, ReportIndirectHostNotFound};
  const Resolution resolution = ResolveXdmHost(indirectHost, errand);
  if (resolution == Resolution::Found) errand.proceed();
  if (resolution == Resolution::Failed) errand.reportNotFound();
}

void CancelXdmLogin() {
  ForgetLookup();
  ShowStatus(StringId::XdmCancelled);
  if (!XdmcpSessionActive()) XdmcpReset();
}

void AddWillingHost(std::string_view name, std::string_view status, IpAddress address) {
  if (!willingHosts) return;
  const auto addition = willingHosts->add(name, status, address);
  if (addition == WillingHostTable::Addition::Full) ShowStatus(StringId::XdmTooManyResponses);
  if (addition != WillingHostTable::Addition::Added) return;

  const auto hosts = willingHosts->entries();
  if (XdmAutoConnect && hosts.size() == 1) return ConnectToListedHost(hosts.front().host);
  ShowWillingHosts(hosts);
}

// The dialogs have no status line. The end of an exchange is shown, though: the status dialog would otherwise go on
// saying that the login is being asked for.
void XdmStatusHook(std::string_view text, bool fatal) {
  if (fatal) ReportXdmFailure(text, searching ? StringId::XdmFindHostsError : StringId::XdmLoginError);
}

}  // namespace quorix
