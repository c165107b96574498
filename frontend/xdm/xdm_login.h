// The user's side of an XDM login: choosing a display manager, and waiting for its answer.

#ifndef QUORIX_FRONTEND_XDM_XDM_LOGIN_H
#define QUORIX_FRONTEND_XDM_XDM_LOGIN_H

namespace quorix {

// The start-up action. Only the first call follows the settings; later ones open the dialog.
void StartAutoXdm();

// Opens the login dialog, or brings it or the status dialog to the top.
void ShowXdmBox();

}  // namespace quorix

#endif  // QUORIX_FRONTEND_XDM_XDM_LOGIN_H
