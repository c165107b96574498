"""What each core request is made of, for tests that go through all of them."""

from .opcodes import Op

# A request's second byte, a space, then one letter for each field after its length.
FIELDS = {
    "N": "I",  # a new id
    "W": "I",  # a window
    "D": "I",  # a drawable
    "P": "I",  # a pixmap
    "G": "I",  # a graphics context
    "F": "I",  # a font
    "C": "I",  # a cursor
    "M": "I",  # a colormap
    "A": "I",  # an atom
    "T": "I",  # a time
    "V": "I",  # a visual
    "I": "I",  # any other number
    "E": "I",  # an event mask
    "h": "h",  # a coordinate
    "H": "H",  # a size
    "n": "H",  # a small number
    "m": "H",  # modifiers
    "e": "H",  # a pointer event mask
    "b": "B",  # a flag
    "c": "B",  # a choice among a few
    "d": "B",  # a depth
    "k": "B",  # a key or button
    "x": "B",  # unused
}

_SHAPES = {
    "d NWhhHHnnVI": "CreateWindow",
    "x WI": "ChangeWindowAttributes",
    "x W": """GetWindowAttributes DestroyWindow DestroySubwindows MapWindow MapSubwindows UnmapWindow UnmapSubwindows
              QueryTree ListProperties QueryPointer ListInstalledColormaps KillClient""",
    "b W": "ChangeSaveSet CirculateWindow",
    "x WWhh": "ReparentWindow TranslateCoordinates",
    "x Wnxx": "ConfigureWindow",
    "x D": "GetGeometry",
    "b nxx": "InternAtom QueryExtension SetFontPath",
    "x A": "GetAtomName GetSelectionOwner",
    "c WAAdxxxI": "ChangeProperty",
    "x WA": "DeleteProperty",
    "b WAAII": "GetProperty",
    "x WAT": "SetSelectionOwner",
    "x WAAAT": "ConvertSelection",
    "b WEkcnWWWWIII": "SendEvent",
    "b WebbWCT": "GrabPointer",
    "x T": "UngrabPointer UngrabKeyboard",
    "b WebbWCkxm": "GrabButton",
    "k Wmxx": "UngrabButton UngrabKey",
    "x CTexx": "ChangeActivePointerGrab",
    "b WTbbxx": "GrabKeyboard",
    "b Wmkbbxxx": "GrabKey",
    "c T": "AllowEvents",
    "c ": """GrabServer UngrabServer GetInputFocus QueryKeymap GetFontPath ListExtensions GetKeyboardControl Bell
             GetPointerControl GetScreenSaver ListHosts SetAccessControl SetCloseDownMode ForceScreenSaver
             SetPointerMapping GetPointerMapping SetModifierMapping GetModifierMapping NoOperation""",
    "x WTT": "GetMotionEvents",
    "x WWhhHHhh": "WarpPointer",
    "c WT": "SetInputFocus",
    "x Nnxx": "OpenFont",
    "b F": "CloseFont QueryFont QueryTextExtents",
    "x nn": "ListFonts ListFontsWithInfo",
    "d NDHH": "CreatePixmap",
    "x P": "FreePixmap",
    "x NDI": "CreateGC",
    "x GI": "ChangeGC",
    "x GGI": "CopyGC",
    "x Gnn": "SetDashes",
    "c Ghh": "SetClipRectangles",
    "x G": "FreeGC",
    "b WhhHH": "ClearArea",
    "x DDGhhhhHH": "CopyArea",
    "x DDGhhhhHHI": "CopyPlane",
    "b DG": "PolyPoint PolyLine PolySegment PolyRectangle PolyArc PolyFillRectangle PolyFillArc",
    "x DGcbxx": "FillPoly",
    "c DGnnhhbdxx": "PutImage",
    "c DhhHHI": "GetImage",
    "c DGhh": "PolyText8 PolyText16 ImageText8 ImageText16",
    "b NWV": "CreateColormap",
    "x M": "FreeColormap InstallColormap UninstallColormap StoreColors QueryColors",
    "x NM": "CopyColormapAndFree",
    "x MHHHxx": "AllocColor",
    "x Mnxx": "AllocNamedColor LookupColor",
    "b Mnn": "AllocColorCells",
    "b Mnnnn": "AllocColorPlanes",
    "x MI": "FreeColors",
    "c MInxx": "StoreNamedColor",
    "x NPPHHHHHHnn": "CreateCursor",
    "x NFFnnHHHHHH": "CreateGlyphCursor",
    "x C": "FreeCursor",
    "x CHHHHHH": "RecolorCursor",
    "c DHH": "QueryBestSize",
    "c kcxx": "ChangeKeyboardMapping GetKeyboardMapping",
    "x I": "ChangeKeyboardControl",
    "x hhhbb": "ChangePointerControl",
    "x hhccxx": "SetScreenSaver",
    "b cxn": "ChangeHosts",
    "x Wnh": "RotateProperties",
}

# For each opcode, the letter of its second byte followed by those of its fields.
SHAPES = {Op[name]: shape.replace(" ", "") for shape, names in _SHAPES.items() for name in names.split()}
assert SHAPES.keys() == set(Op)


def layout_of(opcode):
    """The fixed part's layout, as `Client.send` takes it."""
    return "".join(FIELDS[letter] for letter in SHAPES[opcode][1:])
