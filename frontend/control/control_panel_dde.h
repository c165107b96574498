// The DDE service "QuorixCtrl", through whose topic "SetDesk" the control panel changes settings of the running server.
// Each setting is an item that takes a 16-bit poke. The settings file is left alone.

#ifndef QUORIX_FRONTEND_CONTROL_CONTROL_PANEL_DDE_H
#define QUORIX_FRONTEND_CONTROL_CONTROL_PANEL_DDE_H

namespace quorix {

void InitControlPanelDDE();
void EndControlPanelDDE();

}  // namespace quorix

#endif  // QUORIX_FRONTEND_CONTROL_CONTROL_PANEL_DDE_H
