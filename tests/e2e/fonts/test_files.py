"""BDF, PCF and compiled files, sound and broken, as a client sees them."""

import os
import random
import struct
import time

import numpy as np
import pytest
from Xlib import X

from fonts.font_client import FontClient
from fonts.formats import Font, Glyph, bdf, full_name, noisy_glyphs, pcf
from harness import Op

PCF_LAYOUTS = [
    (">", "big", 1, 1, False),
    ("<", "little", 4, 4, True),
    ("<", "big", 4, 2, False),
    (">", "little", 8, 4, True),
    ("<", "big", 2, 1, True),
    (">", "big", 1, 1, False, True),
    ("<", "little", 4, 2, True, True),
]


def test_every_kind_of_source_gives_its_own_metrics_and_pixels(start, folder, order):
    sources = [Font(full_name(f"kind{seed}"), noisy_glyphs(seed)) for seed in range(1 + len(PCF_LAYOUTS))]
    (folder / "text.bdf").write_bytes(bdf(sources[0]).replace(b"\n", b"\r\n"))
    for number, layout in enumerate(PCF_LAYOUTS, 1):
        (folder / f"binary{number}.pcf").write_bytes(pcf(sources[number], *layout))
    fonts = FontClient(start(), order)
    for source in sources:
        ((name, info),) = fonts.infos(source.name)
        assert name == source.name
        fonts.check_info(info, source)
        fonts.check(fonts.open(source.name), source)


BLOCK = Glyph(6, 0, 0, np.ones((7, 5), bool))
# By name: the codes that have the one character, and the declared default character.
SPARSE_FONTS = {
    "gap": ([0x41, 0x43], 0x42),
    "zero": ([1, 2], 0),
    "zero-low": ([0x21, 0x22], 0),
    "far": ([0x20, 0x21, 0x22], 1234),
    "full": ([0x41, 0x42, 0x43], 0x42),
    # Eight-bit text reaches only the first row of codes, which this font lacks.
    "high": ([0x2141, 0x2143], 0x2142),
}
BACKWARD = Glyph(-6, -7, 0, np.ones((7, 5), bool))


@pytest.mark.parametrize("write", [bdf, pcf])
def test_missing_characters_and_a_missing_default_are_no_characters_before_and_after_compiling(start, folder, write):
    sources = [Font(name, dict.fromkeys(codes, BLOCK), default=dflt) for name, (codes, dflt) in SPARSE_FONTS.items()]
    # The bounds of a font that runs from right to left are its characters' own, none of them 0.
    backward = Font("backward", {0x41: BACKWARD, 0x42: BACKWARD._replace(advance=-8)}, default=0x41)
    for source in [*sources, backward]:
        (folder / f"{source.name}.{write.__name__}").write_bytes(write(source))
    for _ in "compiling", "compiled":
        fonts = FontClient(start())
        described = dict(fonts.infos())
        for source in [*sources, backward]:
            fonts.check_info(described[source.name], source)
        for source in sources:
            fonts.check(fonts.open(source.name), source)
        info, metrics = fonts.query(fonts.open("backward"))
        assert np.array_equal(metrics, [backward.metrics(code) for code in backward.codes])


def test_fonts_whose_names_differ_only_slightly_keep_their_own_glyphs(start, folder):
    names = [full_name("twin", "iso8859-13"), full_name("twin", "iso8859-15")]
    names += [full_name("twin", slant="i"), full_name("twin", slant="o")]
    sources = [Font.small(name, seed) for seed, name in enumerate(names)]
    for number, source in enumerate(sources):
        (folder / f"twin{number}.bdf").write_bytes(bdf(source))
    for _ in "compiling", "compiled":
        fonts = FontClient(start())
        for font, source in [(fonts.open(source.name), source) for source in sources]:
            fonts.check(font, source)


def test_text_may_use_more_rows_than_there_are_row_handles(start, folder):
    glyphs = {row << 8 | 0x44: noisy_glyphs(row)[0x41] for row in range(256)}
    (folder / "rows.bdf").write_bytes(bdf(Font("rows", glyphs)))
    fonts = FontClient(start())
    font = fonts.open("rows")
    for code in [*glyphs, *glyphs][::3]:
        ink = fonts.draw(font, Op.PolyText16, [code])[11:18, 10:15]
        assert np.array_equal(ink == ink.max(), glyphs[code].bits), hex(code)


def test_a_pcf_file_holds_at_most_16383_glyphs(start, folder):
    dot = Glyph(2, 0, 0, np.ones((1, 1), bool))
    for count in 16383, 16384:
        (folder / f"{count}.pcf").write_bytes(pcf(Font(f"dots{count}", dict.fromkeys(range(count), dot))))
    fonts = FontClient(start())
    assert [fonts.try_open("dots16383"), fonts.try_open("dots16384")] == [0, X.BadName]
    assert fonts.names() == [name for name, _ in fonts.infos()] == ["dots16383"]


# A compiled font keeps the images of each 256 codes within 64 KB: 256 squares of 40 take 50 KB, and of 48, 72 KB.
@pytest.mark.parametrize("write", [bdf, pcf])
def test_a_font_too_large_to_compile_is_neither_listed_nor_blamed_on_memory(start, folder, write):
    fits, too_large = Font.squares("square40", 40), Font.squares("square48", 48)
    for source in fits, too_large:
        (folder / f"{source.name}.{write.__name__}").write_bytes(write(source))
    for _ in "scanned", "from fonts.dir":
        server = start()
        fonts = FontClient(server)
        for _ in "at the start", "after a new path":
            assert fonts.names() == [name for name, _ in fonts.infos()] == ["square40"]
            assert fonts.try_open("square48") == X.BadName
            assert fonts.set_path(folder) == 0
        assert f"{folder / too_large.name}.{write.__name__} cannot be compiled" in server.log
        assert "less than 64 KB" in server.log and "memory" not in server.log
        info, _ = fonts.query(fonts.open("square40"))
        fonts.check_info(info, fits)


@pytest.mark.parametrize("end", [b"ENDFONT\n", b"\nENDFONT\n"])
def test_a_bdf_file_that_stops_after_a_character_is_whole(start, folder, end):
    source = Font.small("open")
    (folder / "open.bdf").write_bytes(bdf(source).removesuffix(end))
    for _ in "compiling", "compiled":
        fonts = FontClient(start())
        assert [name for name, _ in fonts.infos()] == ["open"]
        fonts.check(fonts.open("open"), source)


NOW = time.time()
YEAR = 365 * 24 * 3600


# Times of the compiled file and of its source, whether the source was cut in a bitmap since, and whether the font
# then has the source's new glyphs.
@pytest.mark.parametrize(
    "compiled, edited, cut, again",
    [
        (NOW - 6 * YEAR, NOW - 7 * YEAR, False, True),
        (NOW - 100, NOW, False, True),
        (NOW, NOW - 100, False, False),
        (NOW - 100, NOW, True, False),
    ],
    ids=["before-the-compiler-changed", "before-the-source-changed", "after-both", "source-broken-since"],
)
def test_a_compiled_file_older_than_its_source_or_compiler_is_redone(start, folder, compiled, edited, cut, again):
    before, after = Font.small("again", seed=1), Font.small("again", seed=2)
    (folder / "again.bdf").write_bytes(bdf(before))
    FontClient(start()).open("again")
    (folder / "again.bdf").write_bytes(bdf(after).rpartition(b"ENDCHAR")[0] if cut else bdf(after))
    os.utime(folder / "again.fon", (compiled, compiled))
    os.utime(folder / "again.bdf", (edited, edited))
    for _ in "first start", "next start":
        fonts = FontClient(start())
        assert fonts.names() == ["again"]
        fonts.check(fonts.open("again"), after if again else before)


def test_a_broken_file_is_not_listed_gives_an_error_and_a_log_line_and_stays_as_it_is(start, folder):
    def spoiled(name, old, new):
        return bdf(Font.small(name)).replace(old, new, 1)

    def with_word(name, table, offset, value):
        data = bytearray(pcf(Font.small(name), "<", "little"))
        struct.pack_into("<I", data, struct.unpack_from("<I", data, 20 + 16 * table)[0] + offset, value)
        return data

    files = {
        "cut.bdf": bdf(Font.small("cut")).rpartition(b"ENDCHAR")[0],
        "negative.bdf": spoiled("negative", b"BBX 5 7", b"BBX -5 7"),
        "huge.bdf": spoiled("huge", b"BBX 5 7", b"BBX 30000 30000"),
        "tall.bdf": spoiled("tall", b"BBX 5 7 0 0", b"BBX 5 7 0 32000"),
        "unknown.bdf": spoiled("unknown", b"SWIDTH", b"SWIDE"),
        "many.bdf": spoiled("many", b"STARTPROPERTIES ", b"STARTPROPERTIES 90"),
        "short.pcf": pcf(Font.small("short"))[:-20],
        "string.pcf": with_word("string", 0, 8, 0x7FFFFFFF),
        "metrics.pcf": with_word("metrics", 2, 4, 0xFFFFFFFF),
        "bitmap.pcf": with_word("bitmap", 3, 12, 0xFFFFFF00),
        "range.pcf": with_word("range", 4, 4, 0xFFFF0000),
        "empty.fon": b"",
    }
    for name, content in files.items():
        (folder / name).write_bytes(content)
    server = start()
    fonts = FontClient(server)
    assert fonts.names() == fonts.infos() == []
    for name, content in files.items():
        assert fonts.try_open(name.partition(".")[0]) == X.BadName, name
        assert str(folder / name) in server.log
        assert (folder / name).read_bytes() == content
    assert {path.name for path in folder.iterdir()} == {*files, "fonts.dir"}
    fonts.open("fixed")


def test_files_damaged_at_random_open_and_draw_or_are_refused(start, folder):
    source = Font("victim", noisy_glyphs(0, [0x20, 0x41, 0x42, 0x44]) | {0x141: noisy_glyphs(1)[0x47]})
    (folder / "victim.bdf").write_bytes(bdf(source))
    fonts = FontClient(start())
    fonts.close(fonts.open("victim"))
    originals = {"bdf": bdf(source), "pcf": pcf(source), "fon": (folder / "victim.fon").read_bytes()}
    chance = random.Random(1)
    for kind, original in originals.items():
        outcomes = set()
        for step in range(120):
            data = bytearray(original[: chance.randrange(len(original))] if step % 10 == 0 else original)
            for at in chance.sample(range(len(data)), min(len(data), 3)):
                data[at] = chance.choice(b"-0189 \n" if kind == "bdf" else b"\0\1\x7f\x80\xff")
            for path in folder.iterdir():
                path.unlink()
            (folder / f"victim.{kind}").write_bytes(data)
            assert fonts.set_path(folder) == 0
            fonts.infos()
            font = fonts.begin_open("victim")
            outcomes.add(error := fonts.error())
            if not error:
                fonts.query(font)
                for opcode in Op.PolyText16, Op.ImageText16:
                    fonts.draw(font, opcode, [*source.glyphs, 0x43, 0x4141])
                fonts.close(font)
        assert outcomes == {0, X.BadName}, kind
    fonts.open("fixed")
