// The user's side of an XDM login: finding display managers, choosing one, and waiting for its answer.
// The exchange itself is in server/os/access/xdmcp.h.

#ifndef QUORIX_FRONTEND_XDM_XDM_LOGIN_H
#define QUORIX_FRONTEND_XDM_XDM_LOGIN_H

#include <string>

#include "platform/kernel/host_file.h"

namespace quorix {

// The start-up action. Only the first call follows the settings; later ones open the dialog.
void StartAutoXdm();

// Opens the login dialog, or brings it or the status dialog to the top.
void ShowXdmBox();

// What the dialogs ask for. A name may first have to be looked up, and then the work goes on when the answer comes.
void ConnectToHost(const std::string& name);
void ConnectToListedHost(const win16::NamedHost& host);
void FindHostsBroadcast();
void FindHostsVia(const std::string& indirectHost);
// While a session runs, these tell the user that nothing is asked for and return true. The dialogs then store nothing.
bool RefuseLoginForSession();
bool RefuseSearchForSession();
// Ends lookups and queries, but never a session that is running.
void CancelXdmLogin();

}  // namespace quorix

#endif  // QUORIX_FRONTEND_XDM_XDM_LOGIN_H
