"""The font path: the program's own fonts, directory trees, aliases, listings and SetFontPath."""

import os
import shutil
import tempfile
from pathlib import Path

import pytest
from Xlib import X

from fonts.font_client import INK, FontClient
from fonts.formats import Font, bdf, full_name, pcf
from harness import BUILD, Op, XError, wait_for

SHIPPED = BUILD / "share/quorix"
# Root may write into any folder, so it runs the server of a closed folder's tests as a user who may not.
CLOSED_OUT = 65534 if os.geteuid() == 0 else None


def put(path, name, write=bdf):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(write(Font.small(name)))


def test_the_programs_own_two_fonts_are_enough(start):
    server = start()
    fonts = FontClient(server)
    assert (fonts.names(), fonts.infos()) == ([], [])
    assert INK in fonts.draw(fonts.open("FIXED"), Op.ImageText8, b"text")
    cursors = fonts.open("cursor")
    for code in range(0, 154, 2):
        fonts.client.send(Op.CreateGlyphCursor, "IIIHH12x", fonts.client.new_id(), cursors, cursors, code, code + 1)
    fonts.client.sync()
    cache = server.home / "FONTS/FONTSRVR.FPE"
    assert cache.is_dir()
    server.stop()
    assert not cache.exists()


def test_an_ordinary_font_cannot_stand_in_for_the_programs_own(new_server, folder):
    ordinary = (SHIPPED / "FONTS/6x13.fon").read_bytes()
    server = new_server(settings={"Fonts": {"DirPath": folder}}, files={"FIXED.FON": ordinary}).launch()
    server.expected_status = 1
    wait_for(lambda: "could not open default text font 'fixed'" in server.stderr, "the box")


def test_without_a_cache_the_server_runs_and_deletes_nothing(start, folder):
    put(folder / "mine.bdf", "mine")
    kept = {"FONTS/FONTSRVR.FPE": b"in the way", "FONTS/other.fon": b"mine", "notes.fon": b"mine too"}
    server = start(files=kept)
    FontClient(server).open("mine")
    server.stop()
    assert {name: (server.home / name).read_bytes() for name in kept} == kept
    assert (folder / "mine.fon").exists() and (server.home / "FIXED.FON").exists()


def test_a_tree_gives_the_same_fonts_when_fresh_when_compiled_and_when_cached(start, folder):
    top, deep = full_name("top"), full_name("deep")
    put(folder / "Top.BDF", top.upper())
    put(folder / "b/Inner/DEEP.Pcf", deep, pcf)
    put(folder / "A/x/side.bdf", "side")
    (folder / "A/loop").symlink_to(folder)
    (folder / "FONTS.ALI").write_text(f'! A comment\nnick "{deep}"\r\n"two words" Nick\nlost nowhere\n')
    (folder / "b/Inner/fonts.ali").write_text("FILE_NAMES_ALIASES\n")
    full_names = {top: top.upper(), deep: deep, "side": "side", "nick": deep, "two words": deep, "deep": deep}

    caches = []
    for _ in range(3):
        server = start()
        fonts = FontClient(server)
        caches.append(((folder / "fonts.dir").read_text().splitlines(), (folder / "fonts.dir").stat().st_ino))
        assert fonts.path() == [str(folder / name) for name in ("", "A", "b", "A/x", "b/Inner")]
        for _ in "before opening", "after":
            assert set(fonts.names()) == {*full_names, "lost"}
            assert {name: fonts.text_property(info, "FONT") for name, info in fonts.infos()} == full_names
            assert all(len(fonts.names(most=n)) == len(fonts.infos(most=n)) == n for n in (0, 1, 4))
            assert {name: fonts.name_of(name) for name in full_names} == full_names
        assert fonts.name_of("*-D?ep-*") == deep
        server.stop()

    (fresh, _), compiled, cached = caches
    assert fresh[0].split()[:2] == ["1", str((folder / "Top.BDF").stat().st_size)]
    assert fresh[1:] == [f"top.bdf  {top}"]
    header, private, *public = compiled[0]
    assert header.startswith("2 ") and private.startswith("top.fon  -[x logfont]-x test top #")
    assert public == [f"top.fon  {top}", f"top.bdf  {top}"]
    assert cached == compiled, "not written again"


def test_whoever_may_read_a_directory_may_read_its_fonts_dir(start, folder):
    put(folder / "shared.bdf", "shared")
    folder.chmod(0o750)
    start()
    assert (folder / "fonts.dir").stat().st_mode & 0o777 == 0o640


@pytest.fixture
def open_top():
    """A folder that every user may enter, which the test's own folders are not."""
    top = Path(tempfile.mkdtemp())
    top.chmod(0o755)
    yield top
    # A user other than root removes nothing from a folder that is closed to writing.
    for folder in [top, *top.rglob("*")]:
        if folder.is_dir() and not folder.is_symlink():
            folder.chmod(0o755)
    shutil.rmtree(top)


def test_a_directory_closed_to_the_server_still_serves_its_sources(open_top, new_server):
    folder = open_top / "fonts"
    put(folder / "text.bdf", "text")
    put(folder / "binary.pcf", "binary", pcf)
    folder.chmod(0o555)
    server = new_server(home=open_top / "home", user=CLOSED_OUT, settings={"Fonts": {"DirPath": folder}}).start()
    fonts = FontClient(server)
    for _ in "compiling", "compiled":
        assert sorted(fonts.names()) == sorted(name for name, _ in fonts.infos()) == ["binary", "text"]
        for name in "binary", "text":
            fonts.check(fonts.open(name), Font.small(name))
    # Setting the path anew forgets the compiled fonts, and compiling them again writes over the same files.
    assert fonts.set_path(*fonts.path()) == 0
    fonts.check(fonts.open("text"), Font.small("text"))
    assert sorted(path.name for path in folder.iterdir()) == ["binary.pcf", "text.bdf"]
    compiled = list((open_top / "home").rglob("COMPILED/*.FON"))
    assert len(compiled) == 2
    # The compiled files in the home are the server's alone.
    assert all(path.stat().st_mode & 0o077 == 0 for path in [compiled[0].parent, *compiled])


def test_a_stale_compiled_file_in_a_closed_directory_gives_way_to_its_source(open_top, new_server):
    folder = open_top / "fonts"
    (folder / "text.bdf").parent.mkdir()
    (folder / "text.bdf").write_bytes(bdf(Font.small("text", seed=1)))
    FontClient(new_server(home=open_top / "first", settings={"Fonts": {"DirPath": folder}}).start()).open("text")
    put(folder / "text.bdf", "text")
    os.utime(folder / "text.fon", (0, 0))
    folder.chmod(0o555)
    server = new_server(home=open_top / "home", user=CLOSED_OUT, settings={"Fonts": {"DirPath": folder}}).start()
    fonts = FontClient(server)
    assert fonts.names() == ["text"]
    fonts.check(fonts.open("text"), Font.small("text"))


def test_each_folder_with_compressed_fonts_is_named_once_in_the_log(start, folder):
    put(folder / "plain.bdf", "plain")
    for name in "packed.pcf.gz", "sub/packed.BDF.Z", "other/notes.txt.gz":
        (folder / name).parent.mkdir(exist_ok=True)
        (folder / name).write_bytes(b"\x1f\x8b")
    server = start()
    fonts = FontClient(server)
    for _ in range(2):
        assert fonts.set_path(folder) == 0
    assert fonts.names() == ["plain"]
    named = [line for line in server.log.splitlines() if "ompressed" in line]
    assert len(named) == 2 and any(line.endswith(f"{folder} are not read; unpack them to use them") for line in named)
    assert any(f"{folder / 'sub'} are not read" in line for line in named)


def test_a_hundred_aliases_are_followed_and_a_cycle_ends(start, folder):
    put(folder / "end.bdf", "end")
    FontClient(start()).open("end")
    # The last alias leads from the compiled font's own name to its private one.
    links = [f"link{n} link{n - 1}" for n in range(3, 102)]
    (folder / "fonts.ali").write_text("\n".join(["link2 end", *links, "ping pong", "pong ping", ""]))
    fonts = FontClient(start())
    assert [fonts.try_open(name) for name in ("link100", "link101", "ping")] == [0, X.BadName, X.BadName]
    assert {name for name, _ in fonts.infos()} == {"end", *(f"link{n}" for n in range(2, 101))}


def test_long_listings_arrive_whole_and_long_names_are_refused(start, folder, order):
    names = [f"{n:03}".ljust(255, "x") for n in range(300)]
    (folder / "fonts.ali").write_text("".join(f"{name} fixed\n" for name in ["y" * 256, *names]))
    fonts = FontClient(start(), order)
    assert fonts.names() == names
    for name, error in {"y" * 256: 0, "*y" * 511: X.BadName, "z" * 1024: X.BadAlloc, "": X.BadName}.items():
        assert fonts.try_open(name) == error, len(name)
    for listing in fonts.names, fonts.infos:
        with pytest.raises(XError) as raised:
            listing("*" * 2000)
        assert raised.value.code == X.BadAlloc


def test_a_client_may_set_the_path_and_a_refusal_leaves_it(start, folder, tmp_path):
    other, spoiled = tmp_path / "other", tmp_path / "spoiled"
    put(folder / "first.bdf", "first")
    put(other / "sub/second.bdf", "second")
    put(spoiled / "third.bdf", "third")
    (spoiled / "fonts.ali").write_text("lonely\n")
    fonts = FontClient(start())
    held = fonts.open("first")

    assert fonts.set_path(f" \t{other}\n") == 0
    state = [str(other), str(other / "sub")], ["second"]
    assert (fonts.path(), fonts.names()) == state
    fonts.check(held, Font.small("first"))
    refusals = {tmp_path / "none": X.BadValue, "": X.BadValue, "\\": X.BadValue, spoiled: X.BadAlloc}
    for element, error in refusals.items():
        assert fonts.set_path(folder, element) == error, element
        assert (fonts.path(), fonts.names()) == state
    assert fonts.set_path(*fonts.path()) == 0
    assert (fonts.path(), fonts.names()) == state

    put(folder / "later.bdf", "later")
    assert fonts.set_path() == 0
    assert (fonts.path(), set(fonts.names())) == ([str(folder)], {"first", "later"})


def test_a_directory_whose_name_is_too_long_to_report_still_serves_its_fonts(start, tmp_path):
    top = tmp_path / "deep"
    shown = top / ("x" * (250 - len(str(top))))
    hidden = shown / ("y" * 20)
    put(hidden / "hidden.bdf", "hidden")
    fonts = FontClient(start())
    assert fonts.set_path(top) == 0
    assert fonts.path() == [str(top), str(shown)]
    assert fonts.names() == ["hidden"]


def test_the_settings_decide_the_order_and_empty_pieces_add_nothing(start, folder, tmp_path):
    put(folder / "a.bdf", full_name("same", slant="i"))
    put(tmp_path / "ahead/a.bdf", full_name("same", slant="o"))
    fonts = FontClient(start(DirPath=f"{tmp_path}\\AHEAD;;{folder};"))
    assert fonts.path() == [f"{tmp_path}\\AHEAD", str(folder)]
    assert fonts.name_of("*-same-*") == full_name("same", slant="o")

    # As a whole or not at all.
    fonts = FontClient(start(DirPath=f"{folder};{tmp_path}/none"))
    assert (fonts.path(), fonts.names()) == ([], [])
