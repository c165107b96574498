// The two modeless dialogs of the XDM login: the one in which a host is chosen, and the one shown while it is asked.

#ifndef QUORIX_FRONTEND_XDM_XDM_DIALOGS_H
#define QUORIX_FRONTEND_XDM_XDM_DIALOGS_H

#include <span>
#include <string_view>

#include "frontend/xdm/willing_hosts.h"
#include "include/string_ids.h"

namespace quorix {

enum class FindMethod { Broadcast, Indirect };

// The method that the login dialog opens with.
inline FindMethod xdmFindMethod = FindMethod::Broadcast;

// False when neither is open.
bool RaiseXdmDialog();

void OpenXdmBox();
// These do nothing while it is closed.
void PressFindHosts();
void ShowWillingHosts(std::span<const WillingHost> hosts);
void ReportDirectHostNotFound();
void ReportIndirectHostNotFound();
// A running session is never given up for another, nor for a search.
void ReportLoginRefusedForSession();
void ReportSearchRefusedForSession();
void CloseXdmBox();

void OpenXdmStatusDialog(std::string_view host);
// Tells the user why the exchange has ended, in place of the status dialog when that is open. The caption says whether
// hosts were being found or a login asked for.
void ReportXdmFailure(std::string_view text, StringId caption);

}  // namespace quorix

#endif  // QUORIX_FRONTEND_XDM_XDM_DIALOGS_H
