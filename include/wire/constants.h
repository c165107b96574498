// The numbers that the core protocol fixes: errors, events, masks and enumerations.

#ifndef QUORIX_INCLUDE_WIRE_CONSTANTS_H
#define QUORIX_INCLUDE_WIRE_CONSTANTS_H

#include "include/basics.h"

namespace quorix {

// Error codes.
inline constexpr int Success = 0;
// Errors start at 1, which leaves zero to Success, so a result can be tested for failure by
// comparing it with zero. On the wire the code travels in one byte, ErrorEvent's errorCode.
inline constexpr int BadRequest = 1;
inline constexpr int BadValue = 2;
inline constexpr int BadWindow = 3;
inline constexpr int BadPixmap = 4;
inline constexpr int BadAtom = 5;
inline constexpr int BadCursor = 6;
inline constexpr int BadFont = 7;
inline constexpr int BadMatch = 8;
inline constexpr int BadDrawable = 9;
inline constexpr int BadAccess = 10;
inline constexpr int BadAlloc = 11;
inline constexpr int BadColor = 12;
inline constexpr int BadGC = 13;
inline constexpr int BadIDChoice = 14;
inline constexpr int BadName = 15;
inline constexpr int BadLength = 16;
inline constexpr int BadImplementation = 17;

// Values that stand in place of a resource, a time or a key.
inline constexpr uint32_t None = 0, CopyFromParent = 0, CurrentTime = 0, AnyPropertyType = 0;
// ParentRelative and PointerRoot are both 1, and only the field that holds the number tells them
// apart: a background pixmap for the one, a focus window for the other.
inline constexpr uint32_t ParentRelative = 1, PointerRoot = 1, AllTemporary = 0;
// These stand where SendEvent otherwise has a window id, so they must be tested for before the
// number is looked up as a resource.
inline constexpr uint32_t PointerWindow = 0, InputFocus = 1;
// Zero is free to mean any key because real keycodes start at 8, and any button because buttons
// are numbered from 1.
inline constexpr uint8_t AnyKey = 0, AnyButton = 0, NoSymbol = 0;

// The first byte of what the server sends.
inline constexpr uint8_t ErrorPacket = 0;
// Errors and replies take 0 and 1 of the same first byte that holds an event's code, which is why
// the event codes below start at 2.
inline constexpr uint8_t ReplyPacket = 1;
inline constexpr uint8_t KeyPress = 2;
inline constexpr uint8_t KeyRelease = 3;
inline constexpr uint8_t ButtonPress = 4;
inline constexpr uint8_t ButtonRelease = 5;
inline constexpr uint8_t MotionNotify = 6;
inline constexpr uint8_t EnterNotify = 7;
inline constexpr uint8_t LeaveNotify = 8;
inline constexpr uint8_t FocusIn = 9;
inline constexpr uint8_t FocusOut = 10;
// Code that stamps sequence numbers must pass this event over. Its packet has key bits in bytes 2
// and 3, where other events have the sequence, so a stamp would overwrite the state of keycodes 16
// to 31.
inline constexpr uint8_t KeymapNotify = 11;
inline constexpr uint8_t Expose = 12;
inline constexpr uint8_t GraphicsExpose = 13;
inline constexpr uint8_t NoExpose = 14;
inline constexpr uint8_t VisibilityNotify = 15;
inline constexpr uint8_t CreateNotify = 16;
inline constexpr uint8_t DestroyNotify = 17;
inline constexpr uint8_t UnmapNotify = 18;
inline constexpr uint8_t MapNotify = 19;
inline constexpr uint8_t MapRequest = 20;
inline constexpr uint8_t ReparentNotify = 21;
inline constexpr uint8_t ConfigureNotify = 22;
inline constexpr uint8_t ConfigureRequest = 23;
inline constexpr uint8_t GravityNotify = 24;
inline constexpr uint8_t ResizeRequest = 25;
inline constexpr uint8_t CirculateNotify = 26;
inline constexpr uint8_t CirculateRequest = 27;
inline constexpr uint8_t PropertyNotify = 28;
inline constexpr uint8_t SelectionClear = 29;
inline constexpr uint8_t SelectionRequest = 30;
inline constexpr uint8_t SelectionNotify = 31;
inline constexpr uint8_t ColormapNotify = 32;
inline constexpr uint8_t ClientMessage = 33;
// The highest event code here. It leaves bit 7 free for the mark of a client-sent event: 34 with
// 0x80 set is 162, which still fits the byte.
inline constexpr uint8_t MappingNotify = 34;

// Event masks.
inline constexpr Mask KeyPressMask = 1 << 0;
// A mask cannot be had by shifting by the event's code. KeyRelease is code 3 and bit 1, while
// LeaveNotify is code 8 and bit 5, so even the distance between the two varies.
inline constexpr Mask KeyReleaseMask = 1 << 1;
inline constexpr Mask ButtonPressMask = 1 << 2;
inline constexpr Mask ButtonReleaseMask = 1 << 3;
inline constexpr Mask EnterWindowMask = 1 << 4;
inline constexpr Mask LeaveWindowMask = 1 << 5;
inline constexpr Mask PointerMotionMask = 1 << 6;
// Selects no event by itself. It changes how motion selected by the other bits is reported: the
// server may send a single MotionNotify with the detail NotifyHint and then wait for the client to
// ask.
inline constexpr Mask PointerMotionHintMask = 1 << 7;
// Bits 8 to 12 are the same as those of Button1Mask to Button5Mask below, so the state of the
// buttons can be ANDed directly with an event mask to find whether motion with that button is
// wanted.
inline constexpr Mask Button1MotionMask = 1 << 8;
inline constexpr Mask Button2MotionMask = 1 << 9;
inline constexpr Mask Button3MotionMask = 1 << 10;
inline constexpr Mask Button4MotionMask = 1 << 11;
inline constexpr Mask Button5MotionMask = 1 << 12;
// Stands for motion with any button down. Bit 13 has no counterpart among the button states, so it
// needs a test of its own.
inline constexpr Mask ButtonMotionMask = 1 << 13;
inline constexpr Mask KeymapStateMask = 1 << 14;
inline constexpr Mask ExposureMask = 1 << 15;
inline constexpr Mask VisibilityChangeMask = 1 << 16;
inline constexpr Mask StructureNotifyMask = 1 << 17;
inline constexpr Mask ResizeRedirectMask = 1 << 18;
// Selected on a parent, this reports about its children what StructureNotifyMask reports about the
// window it is selected on.
inline constexpr Mask SubstructureNotifyMask = 1 << 19;
// The protocol lets only one client at a time select this on a window, as it does
// ResizeRedirectMask and ButtonPressMask. A second client gets BadAccess.
inline constexpr Mask SubstructureRedirectMask = 1 << 20;
inline constexpr Mask FocusChangeMask = 1 << 21;
inline constexpr Mask PropertyChangeMask = 1 << 22;
inline constexpr Mask ColormapChangeMask = 1 << 23;
// Selects no event either, but affects the grab that a button press starts. It is the highest bit,
// so a valid event mask is at most 0x1FFFFFF.
inline constexpr Mask OwnerGrabButtonMask = 1 << 24;
inline constexpr Mask NoEventMask = 0;

// The state of modifiers and buttons.
inline constexpr uint16_t ShiftMask = 1 << 0;
inline constexpr uint16_t LockMask = 1 << 1;
inline constexpr uint16_t ControlMask = 1 << 2;
inline constexpr uint16_t Mod1Mask = 1 << 3;
inline constexpr uint16_t Mod2Mask = 1 << 4;
inline constexpr uint16_t Mod3Mask = 1 << 5;
inline constexpr uint16_t Mod4Mask = 1 << 6;
inline constexpr uint16_t Mod5Mask = 1 << 7;
inline constexpr uint16_t Button1Mask = 1 << 8;
inline constexpr uint16_t Button2Mask = 1 << 9;
inline constexpr uint16_t Button3Mask = 1 << 10;
inline constexpr uint16_t Button4Mask = 1 << 11;
inline constexpr uint16_t Button5Mask = 1 << 12;
// Lies outside the modifier and button bits, 0 to 12, so it cannot be mistaken for a combination
// of them. It needs the unsigned type: 1 << 15 is 32768, one more than int16_t holds.
inline constexpr uint16_t AnyModifier = 1 << 15;

// Modes and details of crossing and focus events.
inline constexpr uint8_t NotifyNormal = 0, NotifyGrab = 1, NotifyUngrab = 2, NotifyWhileGrabbed = 3;
// A detail of MotionNotify, not of crossing events, where the same number is NotifyVirtual.
inline constexpr uint8_t NotifyHint = 1;
// When the pointer goes from a window down to its grandchild, the window is left with
// NotifyInferior, the child between is entered with NotifyVirtual and the grandchild is entered
// with NotifyAncestor.
inline constexpr uint8_t NotifyAncestor = 0;
inline constexpr uint8_t NotifyVirtual = 1;
inline constexpr uint8_t NotifyInferior = 2;
inline constexpr uint8_t NotifyNonlinear = 3;
inline constexpr uint8_t NotifyNonlinearVirtual = 4;
// This detail and the two after it occur in focus events only, as the pointer is always in some
// window but the focus may be PointerRoot or None.
inline constexpr uint8_t NotifyPointer = 5;
inline constexpr uint8_t NotifyPointerRoot = 6;
inline constexpr uint8_t NotifyDetailNone = 7;

// States that other events report.
inline constexpr uint8_t VisibilityUnobscured = 0, VisibilityPartiallyObscured = 1, VisibilityFullyObscured = 2,
                         VisibilityNotViewable = 3;
inline constexpr uint8_t PlaceOnTop = 0, PlaceOnBottom = 1;
inline constexpr uint8_t PropertyNewValue = 0, PropertyDelete = 1;
inline constexpr uint8_t ColormapUninstalled = 0, ColormapInstalled = 1;
inline constexpr uint8_t MappingModifier = 0, MappingKeyboard = 1, MappingPointer = 2;

// Grabs and focus.
inline constexpr uint8_t GrabModeSync = 0, GrabModeAsync = 1;
// The first two equal the focus values they lead to, None and PointerRoot. RevertToParent has no
// such value, since the parent has to be found when the focus window goes.
inline constexpr uint8_t RevertToNone = 0, RevertToPointerRoot = 1, RevertToParent = 2;
inline constexpr uint8_t GrabSuccess = 0;
// From here on the numbers are refusals, but they go back in the status of a normal reply and are
// not protocol errors.
inline constexpr uint8_t AlreadyGrabbed = 1;
inline constexpr uint8_t GrabInvalidTime = 2;
inline constexpr uint8_t GrabNotViewable = 3;
inline constexpr uint8_t GrabFrozen = 4;

// Modes of AllowEvents.
inline constexpr uint8_t AsyncPointer = 0;
inline constexpr uint8_t SyncPointer = 1;
inline constexpr uint8_t ReplayPointer = 2;
inline constexpr uint8_t AsyncKeyboard = 3;
inline constexpr uint8_t SyncKeyboard = 4;
inline constexpr uint8_t ReplayKeyboard = 5;
inline constexpr uint8_t AsyncBoth = 6;
inline constexpr uint8_t SyncBoth = 7;

// Window attributes.
inline constexpr Mask CWBackPixmap = 1 << 0;
// Values are read lowest bit first, so a pixel comes after the pixmap of the bit below. Applied in
// that order, the pixel wins when a request gives both, as the protocol demands; the border pair
// works alike.
inline constexpr Mask CWBackPixel = 1 << 1;
inline constexpr Mask CWBorderPixmap = 1 << 2;
inline constexpr Mask CWBorderPixel = 1 << 3;
inline constexpr Mask CWBitGravity = 1 << 4;
inline constexpr Mask CWWinGravity = 1 << 5;
inline constexpr Mask CWBackingStore = 1 << 6;
inline constexpr Mask CWBackingPlanes = 1 << 7;
inline constexpr Mask CWBackingPixel = 1 << 8;
inline constexpr Mask CWOverrideRedirect = 1 << 9;
inline constexpr Mask CWSaveUnder = 1 << 10;
inline constexpr Mask CWEventMask = 1 << 11;
inline constexpr Mask CWDontPropagate = 1 << 12;
inline constexpr Mask CWColormap = 1 << 13;
// The highest window attribute. A mask with a bit above 0x7FFF names something that does not
// exist.
inline constexpr Mask CWCursor = 1 << 14;
// Class 0 is absent here because it is CopyFromParent, which has to be resolved to one of these
// two when the window is made.
inline constexpr uint8_t InputOutput = 1, InputOnly = 2;
inline constexpr uint8_t NotUseful = 0, WhenMapped = 1, Always = 2;
inline constexpr uint8_t IsUnmapped = 0, IsUnviewable = 1, IsViewable = 2;

// Gravities.
inline constexpr uint8_t ForgetGravity = 0;
// Shares 0 with ForgetGravity. In a bit gravity zero discards the contents, and in a window
// gravity it unmaps the child.
inline constexpr uint8_t UnmapGravity = 0;
// From here to SouthEastGravity the numbers fill a grid of three by three, row by row: column (g -
// 1) % 3 and row (g - 1) / 3. EastGravity, 6, gives column 2 and row 1.
inline constexpr uint8_t NorthWestGravity = 1;
inline constexpr uint8_t NorthGravity = 2;
inline constexpr uint8_t NorthEastGravity = 3;
inline constexpr uint8_t WestGravity = 4;
inline constexpr uint8_t CenterGravity = 5;
inline constexpr uint8_t EastGravity = 6;
inline constexpr uint8_t SouthWestGravity = 7;
inline constexpr uint8_t SouthGravity = 8;
inline constexpr uint8_t SouthEastGravity = 9;
// Falls outside the grid, for (10 - 1) / 3 would be a fourth row, so it must be handled before any
// such arithmetic.
inline constexpr uint8_t StaticGravity = 10;

// Window configuration and stacking.
inline constexpr Mask CWX = 1 << 0;
// The configuration bits reuse the positions of the window attributes: CWY and CWBackPixel are
// both 1 << 1. A mask can be read only by knowing which request it came with.
inline constexpr Mask CWY = 1 << 1;
inline constexpr Mask CWWidth = 1 << 2;
inline constexpr Mask CWHeight = 1 << 3;
inline constexpr Mask CWBorderWidth = 1 << 4;
// Has a meaning only together with CWStackMode; a sibling without a stack mode is a BadMatch.
inline constexpr Mask CWSibling = 1 << 5;
inline constexpr Mask CWStackMode = 1 << 6;
inline constexpr uint8_t Above = 0;
inline constexpr uint8_t Below = 1;
inline constexpr uint8_t TopIf = 2;
inline constexpr uint8_t BottomIf = 3;
inline constexpr uint8_t Opposite = 4;
// Each direction has the number of the place it leads to, PlaceOnTop and PlaceOnBottom.
inline constexpr uint8_t RaiseLowest = 0, LowerHighest = 1;

// Properties, save sets and close-down.
inline constexpr uint8_t PropModeReplace = 0, PropModePrepend = 1, PropModeAppend = 2;
inline constexpr uint8_t SetModeInsert = 0, SetModeDelete = 1;
inline constexpr uint8_t DestroyAll = 0, RetainPermanent = 1, RetainTemporary = 2;

// Components of a graphics context.
inline constexpr Mask GCFunction = 1 << 0;
inline constexpr Mask GCPlaneMask = 1 << 1;
inline constexpr Mask GCForeground = 1 << 2;
inline constexpr Mask GCBackground = 1 << 3;
inline constexpr Mask GCLineWidth = 1 << 4;
inline constexpr Mask GCLineStyle = 1 << 5;
inline constexpr Mask GCCapStyle = 1 << 6;
inline constexpr Mask GCJoinStyle = 1 << 7;
inline constexpr Mask GCFillStyle = 1 << 8;
inline constexpr Mask GCFillRule = 1 << 9;
inline constexpr Mask GCTile = 1 << 10;
inline constexpr Mask GCStipple = 1 << 11;
inline constexpr Mask GCTileStipXOrigin = 1 << 12;
inline constexpr Mask GCTileStipYOrigin = 1 << 13;
inline constexpr Mask GCFont = 1 << 14;
inline constexpr Mask GCSubwindowMode = 1 << 15;
inline constexpr Mask GCGraphicsExposures = 1 << 16;
inline constexpr Mask GCClipXOrigin = 1 << 17;
inline constexpr Mask GCClipYOrigin = 1 << 18;
inline constexpr Mask GCClipMask = 1 << 19;
inline constexpr Mask GCDashOffset = 1 << 20;
inline constexpr Mask GCDashList = 1 << 21;
// The highest component, so a valid mask is at most 0x7FFFFF.
inline constexpr Mask GCArcMode = 1 << 22;

// Graphics functions.
inline constexpr uint8_t GXclear = 0;
// Each function's number is its truth table. Bit 0 is the result for source 1 and destination 1,
// bit 1 for 1 and 0, bit 2 for 0 and 1, and bit 3 for 0 and 0. GXxor is 6, bits 1 and 2, where the
// two differ.
inline constexpr uint8_t GXand = 1;
inline constexpr uint8_t GXandReverse = 2;
inline constexpr uint8_t GXcopy = 3;
inline constexpr uint8_t GXandInverted = 4;
inline constexpr uint8_t GXnoop = 5;
inline constexpr uint8_t GXxor = 6;
inline constexpr uint8_t GXor = 7;
inline constexpr uint8_t GXnor = 8;
inline constexpr uint8_t GXequiv = 9;
// Since the number is a truth table, 15 minus a function is its inverse: GXnoop, 5, pairs with
// GXinvert, 10, and GXcopy, 3, with GXcopyInverted, 12.
inline constexpr uint8_t GXinvert = 10;
inline constexpr uint8_t GXorReverse = 11;
inline constexpr uint8_t GXcopyInverted = 12;
inline constexpr uint8_t GXorInverted = 13;
inline constexpr uint8_t GXnand = 14;
inline constexpr uint8_t GXset = 15;

// Styles of drawing.
inline constexpr uint8_t LineSolid = 0, LineOnOffDash = 1, LineDoubleDash = 2;
inline constexpr uint8_t CapNotLast = 0, CapButt = 1, CapRound = 2, CapProjecting = 3;
inline constexpr uint8_t JoinMiter = 0, JoinRound = 1, JoinBevel = 2;
inline constexpr uint8_t FillSolid = 0, FillTiled = 1, FillStippled = 2, FillOpaqueStippled = 3;
inline constexpr uint8_t EvenOddRule = 0, WindingRule = 1;
inline constexpr uint8_t ClipByChildren = 0, IncludeInferiors = 1;
inline constexpr uint8_t ArcChord = 0, ArcPieSlice = 1;
// What the client promises about the order of its clip rectangles. Each later value promises more
// than the one before.
inline constexpr uint8_t Unsorted = 0, YSorted = 1, YXSorted = 2, YXBanded = 3;
inline constexpr uint8_t CoordModeOrigin = 0, CoordModePrevious = 1;
inline constexpr uint8_t Complex = 0, Nonconvex = 1, Convex = 2;

// Images, fonts and best sizes.
inline constexpr uint8_t XYBitmap = 0, XYPixmap = 1, ZPixmap = 2;
inline constexpr uint8_t LSBFirst = 0, MSBFirst = 1;
inline constexpr uint8_t FontLeftToRight = 0, FontRightToLeft = 1;
inline constexpr uint8_t CursorShape = 0, TileShape = 1, StippleShape = 2;

// Visuals and colormaps.
inline constexpr uint8_t StaticGray = 0;
// The low bit tells whether clients may change the colormap's cells: the odd classes are writable,
// the even ones fixed.
inline constexpr uint8_t GrayScale = 1;
inline constexpr uint8_t StaticColor = 2;
inline constexpr uint8_t PseudoColor = 3;
inline constexpr uint8_t TrueColor = 4;
inline constexpr uint8_t DirectColor = 5;
// AllocAll needs a writable class; with a fixed one it is a BadMatch.
inline constexpr uint8_t AllocNone = 0, AllocAll = 1;
inline constexpr uint8_t DoRed = 1 << 0, DoGreen = 1 << 1, DoBlue = 1 << 2;

// Keyboard control and mappings.
inline constexpr Mask KBKeyClickPercent = 1 << 0;
inline constexpr Mask KBBellPercent = 1 << 1;
inline constexpr Mask KBBellPitch = 1 << 2;
inline constexpr Mask KBBellDuration = 1 << 3;
// Names one LED, and is a BadMatch without KBLedMode. The mode alone applies to every LED. KBKey
// and KBAutoRepeatMode are paired in the same way.
inline constexpr Mask KBLed = 1 << 4;
inline constexpr Mask KBLedMode = 1 << 5;
inline constexpr Mask KBKey = 1 << 6;
inline constexpr Mask KBAutoRepeatMode = 1 << 7;
inline constexpr uint8_t LedModeOff = 0, LedModeOn = 1;
inline constexpr uint8_t AutoRepeatModeOff = 0, AutoRepeatModeOn = 1, AutoRepeatModeDefault = 2;
inline constexpr uint8_t MappingSuccess = 0, MappingBusy = 1, MappingFailed = 2;

// The screen saver.
inline constexpr uint8_t DontPreferBlanking = 0, PreferBlanking = 1, DefaultBlanking = 2;
inline constexpr uint8_t DontAllowExposures = 0, AllowExposures = 1, DefaultExposures = 2;
inline constexpr uint8_t ScreenSaverReset = 0, ScreenSaverActive = 1;

// Host access.
inline constexpr uint8_t HostInsert = 0, HostDelete = 1;
inline constexpr uint8_t DisableAccess = 0, EnableAccess = 1;
inline constexpr uint8_t FamilyInternet = 0, FamilyDECnet = 1, FamilyChaos = 2;

}  // namespace quorix

#endif  // QUORIX_INCLUDE_WIRE_CONSTANTS_H
