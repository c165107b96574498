"""Programs find the fonts that they ask for by habit among those we ship."""

import re
import struct
import subprocess
from pathlib import Path

import numpy as np
import pytest

from fonts.font_client import INK, FontClient
from fonts.formats import Font, Glyph, pcf
from harness import Op, wait_for
from harness.viewer import write_png

# Not ours to prevent: the server offers no such extension.
UNAVOIDABLE = re.compile(r'Xlib: +extension "\w+" missing.*\n')

TK_PROGRAM = """
foreach font {TkDefaultFont TkFixedFont {helvetica 12 bold} {times 18 italic} {courier 10}} {
  pack [label .label[incr count] -font $font -text "The quick brown fox"]
}
"""

BOLD_TEXT = ["-e", "sh", "-c", r"printf '\033[1mtext'; read line"]
PROGRAMS = [
    ["xterm", *BOLD_TEXT],
    ["xterm", "-fn", "9x15", *BOLD_TEXT],
    ["xcalc"],
    ["xmessage", "Some text"],
    ["xfd", "-fn", "variable"],
    ["wish", "program.tcl"],
]

HABITUAL_NAMES = {
    "variable": "-Quorix-Sans-Bold-R-Normal--12-",
    "8x13bold": "-Misc-Fixed-Bold-R-Normal--13-120-75-75-C-80-",
    "-misc-fixed-medium-r-*--13-*": "-Misc-Fixed-Medium-R-SemiCondensed--13-",
    "-*-fixed-*-*-*-*-20-*": "-Misc-Fixed-Medium-R-Normal--20-",
    "-*-sans-bold-r-*--10-*": "-Quorix-Sans-Bold-R-Normal--10-",
    "-*-helvetica-medium-r-*-*-*-120-*": "-Quorix-Sans-Medium-R-Normal--12-",
    "-adobe-times-bold-o-normal--24-*": "-Quorix-Serif-Bold-I-Normal--24-",
    "*courier-medium-r*-140-*": "-Quorix-Mono-Medium-R-Normal--14-",
}


@pytest.fixture(params=["C", "C.UTF-8"])
def locale(request):
    return request.param


def start_program(server, locale, *command):
    """Returns the process, and the file that takes all that it prints."""
    output = server.home / "output"
    environment = {**server.environment(), "LANG": locale}
    with open(output, "w") as file:
        options = {"env": environment, "cwd": server.home, "stdout": file, "stderr": subprocess.STDOUT}
        return server.spawn("stdbuf", "-oL", *command, **options), output


def test_programs_start_without_a_font_warning(new_server, locale):
    server = new_server(files={"program.tcl": TK_PROGRAM}).start()
    viewer = server.viewer()
    bare = viewer.screen()
    for command in PROGRAMS:
        program, output = start_program(server, locale, *command)
        wait_for(lambda: program.poll() is not None or not np.array_equal(viewer.screen(), bare), command[0])
        assert (program.poll(), UNAVOIDABLE.sub("", output.read_text())) == (None, ""), command
        program.kill()
        viewer.wait_until(lambda screen: np.array_equal(screen, bare), "its window to go")


def test_twm_finds_every_font_set_that_a_server_can_supply(server, locale):
    client = server.client()
    window = client.create_window(10, 10, 100, 100)
    client.sync()
    _, output = start_program(server, locale, "twm")
    wait_for(lambda: client.tree(window)[0] != client.root, "a frame")

    # It also makes one set of the bare name "fixed", which is a single font and so has a single character set.
    lines = output.read_text().splitlines()
    assert all(re.fullmatch(r"twm: warning: font for charset \S+ is lacking\.", line) for line in lines)
    assert len(lines) == (len(set(lines)) if locale == "C.UTF-8" else 0)


def test_names_that_leave_the_character_set_open_get_latin_1(server):
    fonts = FontClient(server)
    for name, start in HABITUAL_NAMES.items():
        assert re.fullmatch(start + ".*ISO8859-1", fonts.name_of(name)), name


def test_cell_fonts_have_the_line_drawing_that_terminals_use(server):
    fonts = FontClient(server)
    for name, horizontal, width in ("fixed", 18, 6), ("9x15bold", 18, 9), ("-*-fixed-*--13-*-iso10646-1", 0x2500, 6):
        ink = fonts.draw(fonts.open(name), Op.PolyText16, [horizontal] * 3) == INK
        assert set(ink.sum(axis=1)) == {0, 3 * width}, name


def test_xlsfonts_describes_every_name_once(server):
    names, described = (server.run("xlsfonts", *options) for options in ([], ["-l"]))
    assert (names.stderr, described.stderr) == ("", "")
    assert [line.split()[-1] for line in described.stdout.splitlines()[1:]] == names.stdout.split()
    assert {"fixed", "cursor", "5x7", "10x20bold"} <= set(names.stdout.split())
    assert len(set(names.stdout.split())) == len(names.stdout.split())


def test_every_shipped_glyph_lies_within_its_fonts_ascent_and_descent(server):
    for name, info in FontClient(server).infos():
        _, (_, _, _, ascent, descent, _) = info.bounds
        assert ascent <= info.ascent and descent <= info.descent, name


# The families that the shipped faces have the widths of, by the file that holds each style.
# The build takes them from the first of these folders that holds them.
OUTLINE_FOLDERS = [Path("/usr/share/fonts/truetype/liberation2"), Path("/usr/share/fonts/truetype/liberation")]
OUTLINES = next(path for path in OUTLINE_FOLDERS if (path / "LiberationSans-Regular.ttf").exists())
WIDTH_MODELS = {"helvetica": "LiberationSans", "times": "LiberationSerif"}
STYLES = {("medium", "r"): "Regular", ("bold", "r"): "Bold", ("medium", "i"): "Italic", ("medium", "o"): "Italic"}
STYLES |= {("bold", "i"): "BoldItalic", ("bold", "o"): "BoldItalic"}
SAMPLE = "Hello, quick brown fox: 0123456789 AVWM iljft"


def advances_of(path, text):
    """The advance of each character in the face's units, and the units to the em, from its own tables."""
    data = path.read_bytes()
    count = struct.unpack_from(">H", data, 4)[0]
    tables = {}
    for i in range(count):
        tables[data[12 + 16 * i : 16 + 16 * i].decode()] = struct.unpack_from(">I", data, 20 + 16 * i)[0]
    units = struct.unpack_from(">H", data, tables["head"] + 18)[0]
    metrics = struct.unpack_from(">H", data, tables["hhea"] + 34)[0]
    cmap = tables["cmap"]
    for i in range(struct.unpack_from(">H", data, cmap + 2)[0]):
        platform, encoding, offset = struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
        if (platform, encoding) == (3, 1):
            at = cmap + offset
    segments = struct.unpack_from(">H", data, at + 6)[0] // 2
    # Four arrays, with two bytes between the first and the second.
    arrays = (struct.unpack_from(f">{segments}H", data, at + 14 + 2 * segments * k + 2 * (k > 0)) for k in range(4))
    ends, starts, deltas, ranges = arrays
    advances = []
    for character in map(ord, text):
        k = next(k for k in range(segments) if ends[k] >= character)
        assert starts[k] <= character
        if ranges[k] == 0:
            glyph = (character + deltas[k]) & 0xFFFF
        else:
            place = at + 14 + 6 * segments + 2 + 2 * k + ranges[k] + 2 * (character - starts[k])
            glyph = (struct.unpack_from(">H", data, place)[0] + deltas[k]) & 0xFFFF
        advances.append(struct.unpack_from(">H", data, tables["hmtx"] + 4 * min(glyph, metrics - 1))[0])
    return advances, units


def test_the_shipped_families_have_the_widths_that_their_names_promise(server):
    fonts = FontClient(server)
    checked = 0
    for name in fonts.names("-adobe-*-iso8859-1"):
        _, family, weight, slant, _, _, pixels, _, _, _, spacing, average, *_ = name.split("-")[1:]
        font = fonts.open(name)
        info, metrics = fonts.query(font)
        widths = [metrics[ord(c) - info.columns.start][2] for c in SAMPLE]
        if spacing == "m":
            # A monospaced font's average is its pitch.
            assert widths == [int(average) // 10] * len(SAMPLE), name
        elif family in WIDTH_MODELS:
            advances, units = advances_of(OUTLINES / f"{WIDTH_MODELS[family]}-{STYLES[weight, slant]}.ttf", SAMPLE)
            exact = [advance * int(pixels) / units for advance in advances]
            assert all(abs(width - value) <= 0.5 + 1e-9 for width, value in zip(widths, exact)), (name, widths, exact)
            checked += 1
        fonts.close(font)
    assert checked >= 40


def longest_dark_run(screen):
    dark = (screen & 0xFF) < 0x80
    runs = [max((len(run) for run in "".join("1" if d else "0" for d in row).split("0")), default=0) for row in dark]
    return max(runs)


def test_xterm_draws_the_line_characters_that_its_font_lacks(new_server, tmp_path):
    ring = np.zeros((13, 6), bool)
    ring[2:9, 1:5], ring[3:8, 2:4] = True, False
    cell = Glyph(6, 0, -3, ring)
    # The font's codes run from 1, so those of the lines lie within its range, and it has none of them.
    codes = [0x01, *range(0x20, 0x7F)]
    folder = tmp_path / "cells"
    folder.mkdir()
    font = Font("cells", dict.fromkeys(codes, cell), ascent=10, descent=3, default=0x20)
    (folder / "cells.pcf").write_bytes(pcf(font))
    server = new_server(settings={"Fonts": {"DirPath": folder}}).start()
    viewer = server.viewer()
    lines = r"printf '\033(0qqqqqqqqqqqq\033(B'; read line"
    start_program(server, "C", "xterm", "-geometry", "20x2+0+0", "-fn", "cells", "-e", "sh", "-c", lines)
    # Twelve cells of a line drawn by xterm itself, where the font's own glyphs would leave gaps. The first row of
    # text lies below the window's border and its own.
    screen = viewer.wait_until(lambda screen: longest_dark_run(screen[4:16, :200]) >= 12 * 6, "a line")
    write_png(tmp_path / "xterm.png", screen[:60, :200])
