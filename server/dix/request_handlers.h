// The handlers of the core requests. Each serves clients of both byte orders and returns an X error code, with
// the client's errorValue set where the error carries one.

#ifndef QUORIX_SERVER_DIX_REQUEST_HANDLERS_H
#define QUORIX_SERVER_DIX_REQUEST_HANDLERS_H

#include <array>

#include "include/client.h"

namespace quorix {

// By major opcode. Extensions fill their slots; every unused one holds ProcBadRequest.
extern std::array<RequestProc, 256> ProcVector;
void InitProcVectors();

int ProcBadRequest(ClientRec& client);
int ProcCreateWindow(ClientRec& client);
int ProcChangeWindowAttributes(ClientRec& client);
int ProcGetWindowAttributes(ClientRec& client);
int ProcDestroyWindow(ClientRec& client);
int ProcDestroySubwindows(ClientRec& client);
int ProcChangeSaveSet(ClientRec& client);
int ProcReparentWindow(ClientRec& client);
int ProcMapWindow(ClientRec& client);
int ProcMapSubwindows(ClientRec& client);
int ProcUnmapWindow(ClientRec& client);
int ProcUnmapSubwindows(ClientRec& client);
int ProcConfigureWindow(ClientRec& client);
int ProcCirculateWindow(ClientRec& client);
int ProcGetGeometry(ClientRec& client);
int ProcQueryTree(ClientRec& client);
int ProcInternAtom(ClientRec& client);
int ProcGetAtomName(ClientRec& client);
int ProcChangeProperty(ClientRec& client);
int ProcDeleteProperty(ClientRec& client);
int ProcGetProperty(ClientRec& client);
int ProcListProperties(ClientRec& client);
int ProcSetSelectionOwner(ClientRec& client);
int ProcGetSelectionOwner(ClientRec& client);
int ProcConvertSelection(ClientRec& client);
int ProcSendEvent(ClientRec& client);
int ProcGrabPointer(ClientRec& client);
int ProcUngrabPointer(ClientRec& client);
int ProcGrabButton(ClientRec& client);
int ProcUngrabButton(ClientRec& client);
int ProcChangeActivePointerGrab(ClientRec& client);
int ProcGrabKeyboard(ClientRec& client);
int ProcUngrabKeyboard(ClientRec& client);
int ProcGrabKey(ClientRec& client);
int ProcUngrabKey(ClientRec& client);
int ProcAllowEvents(ClientRec& client);
int ProcGrabServer(ClientRec& client);
int ProcUngrabServer(ClientRec& client);
int ProcQueryPointer(ClientRec& client);
int ProcGetMotionEvents(ClientRec& client);
int ProcTranslateCoordinates(ClientRec& client);
int ProcWarpPointer(ClientRec& client);
int ProcSetInputFocus(ClientRec& client);
int ProcGetInputFocus(ClientRec& client);
int ProcQueryKeymap(ClientRec& client);
int ProcOpenFont(ClientRec& client);
int ProcCloseFont(ClientRec& client);
int ProcQueryFont(ClientRec& client);
int ProcQueryTextExtents(ClientRec& client);
int ProcListFonts(ClientRec& client);
int ProcListFontsWithInfo(ClientRec& client);
int ProcSetFontPath(ClientRec& client);
int ProcGetFontPath(ClientRec& client);
int ProcCreatePixmap(ClientRec& client);
int ProcFreePixmap(ClientRec& client);
int ProcCreateGC(ClientRec& client);
int ProcChangeGC(ClientRec& client);
int ProcCopyGC(ClientRec& client);
int ProcSetDashes(ClientRec& client);
int ProcSetClipRectangles(ClientRec& client);
int ProcFreeGC(ClientRec& client);
int ProcClearArea(ClientRec& client);
int ProcCopyArea(ClientRec& client);
int ProcCopyPlane(ClientRec& client);
int ProcPolyPoint(ClientRec& client);
int ProcPolyLine(ClientRec& client);
int ProcPolySegment(ClientRec& client);
int ProcPolyRectangle(ClientRec& client);
int ProcPolyArc(ClientRec& client);
int ProcFillPoly(ClientRec& client);
int ProcPolyFillRectangle(ClientRec& client);
int ProcPolyFillArc(ClientRec& client);
int ProcPutImage(ClientRec& client);
int ProcGetImage(ClientRec& client);
int ProcPolyText(ClientRec& client);
int ProcImageText8(ClientRec& client);
int ProcImageText16(ClientRec& client);
int ProcCreateColormap(ClientRec& client);
int ProcFreeColormap(ClientRec& client);
int ProcCopyColormapAndFree(ClientRec& client);
int ProcInstallColormap(ClientRec& client);
int ProcUninstallColormap(ClientRec& client);
int ProcListInstalledColormaps(ClientRec& client);
int ProcAllocColor(ClientRec& client);
int ProcAllocNamedColor(ClientRec& client);
int ProcAllocColorCells(ClientRec& client);
int ProcAllocColorPlanes(ClientRec& client);
int ProcFreeColors(ClientRec& client);
int ProcStoreColors(ClientRec& client);
int ProcStoreNamedColor(ClientRec& client);
int ProcQueryColors(ClientRec& client);
int ProcLookupColor(ClientRec& client);
int ProcCreateCursor(ClientRec& client);
int ProcCreateGlyphCursor(ClientRec& client);
int ProcFreeCursor(ClientRec& client);
int ProcRecolorCursor(ClientRec& client);
int ProcQueryBestSize(ClientRec& client);
int ProcQueryExtension(ClientRec& client);
int ProcListExtensions(ClientRec& client);
int ProcChangeKeyboardMapping(ClientRec& client);
int ProcGetKeyboardMapping(ClientRec& client);
int ProcChangeKeyboardControl(ClientRec& client);
int ProcGetKeyboardControl(ClientRec& client);
int ProcBell(ClientRec& client);
int ProcChangePointerControl(ClientRec& client);
int ProcGetPointerControl(ClientRec& client);
int ProcSetScreenSaver(ClientRec& client);
int ProcGetScreenSaver(ClientRec& client);
int ProcChangeHosts(ClientRec& client);
int ProcListHosts(ClientRec& client);
int ProcSetAccessControl(ClientRec& client);
int ProcSetCloseDownMode(ClientRec& client);
int ProcKillClient(ClientRec& client);
int ProcRotateProperties(ClientRec& client);
int ProcForceScreenSaver(ClientRec& client);
int ProcSetPointerMapping(ClientRec& client);
int ProcGetPointerMapping(ClientRec& client);
int ProcSetModifierMapping(ClientRec& client);
int ProcGetModifierMapping(ClientRec& client);
int ProcNoOperation(ClientRec& client);

}  // namespace quorix

#endif  // QUORIX_SERVER_DIX_REQUEST_HANDLERS_H
