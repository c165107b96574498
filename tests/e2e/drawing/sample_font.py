"""A small font of awkward glyphs, served from a BDF file."""

import numpy as np

from harness import Op

ASCENT, DESCENT = 7, 2

# By code: the advance, then the ink's width, height and lower left corner.
METRICS = {
    0x41: (6, 5, 7, 0, 0),
    0x42: (4, 7, 9, -2, -2),  # Overhangs on both sides.
    0x43: (9, 3, 3, 4, 2),  # Ink well inside its cell.
    0x45: (12, 11, 13, 1, -4),  # Taller and deeper than the font.
    0x46: (0, 4, 2, -5, 6),  # An accent over the letter before.
    0x47: (-5, 4, 5, -4, 0),  # Runs leftwards.
    0x48: (3, 0, 0, 0, 0),  # A space.
    0x241: (8, 9, 6, -1, 0),
    0x243: (5, 4, 8, 1, -1),
}
MISSING = [0x20, 0x44, 0x7A, 0x141, 0x242, 0x341]


def bitmap(code):
    """Noise whose edges all have ink."""
    _, width, height, _, _ = METRICS[code]
    bits = np.random.default_rng(code).integers(0, 2, (height, width)) != 0
    bits[:1, :1] = bits[-1:, -1:] = True
    return bits


def font_file(name, default):
    properties = [f"FONT_ASCENT {ASCENT}", f"FONT_DESCENT {DESCENT}", f"DEFAULT_CHAR {default}"]
    lines = ["STARTFONT 2.1", f"FONT {name}", "SIZE 9 75 75", "FONTBOUNDINGBOX 17 13 -5 -4"]
    lines += ["STARTPROPERTIES 3", *properties, "ENDPROPERTIES", f"CHARS {len(METRICS)}"]
    for code, (advance, *ink) in METRICS.items():
        lines += [f"STARTCHAR c{code}", f"ENCODING {code}", "SWIDTH 500 0", f"DWIDTH {advance} 0"]
        lines += ["BBX " + " ".join(map(str, ink)), "BITMAP"]
        lines += [*(np.packbits(row).tobytes().hex() for row in bitmap(code)), "ENDCHAR"]
    return "\n".join([*lines, "ENDFONT", ""])


def open_font(client, folder, default):
    (folder / "sample.bdf").write_text(font_file("sample", default))
    path = bytes(folder)
    client.send(Op.SetFontPath, "H2x", 1, tail=bytes([len(path)]) + path)
    font = client.open_font("sample")
    client.sync()
    return font
