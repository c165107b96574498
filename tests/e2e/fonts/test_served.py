"""Fonts from a font server, over real sockets."""

import contextlib
import threading

import pytest
from Xlib import X

from fonts.font_client import FontClient
from fonts.font_server import EVENT, FontServer, Fs, error, pack, packet
from fonts.formats import Font, bdf, full_name, noisy_glyphs
from harness import wait_for

WIDE = Font(full_name("wide"))
FIRST, SECOND = Font.small(full_name("first"), 1), Font.small(full_name("second"), 2)
SET_UP = [Fs.SetResolution, Fs.CreateAC, Fs.SetAuthorization]
FETCH = [Fs.OpenBitmapFont, Fs.QueryXInfo, Fs.QueryXExtents8, Fs.QueryXBitmaps8]
# The folder where fetched fonts are kept, under names that are no way past the path.
CACHE_SPELLINGS = [
    "FONTS/FONTSRVR.FPE",
    "FONTS/FONTSRVR.FPE/",
    "FONTS/FONTSRVR.FPE/.",
    "FONTS/../FONTS/FONTSRVR.FPE",
    "fonts\\fontsrvr.fpe",
]


@pytest.fixture
def new_peer():
    with contextlib.ExitStack() as peers:
        yield lambda **options: peers.enter_context(contextlib.closing(FontServer(WIDE, FIRST, SECOND, **options)))


@pytest.fixture
def peer(new_peer):
    return new_peer()


def connect(server, element):
    """A client of a server that has sent nothing to the font server yet."""
    fonts = FontClient(server)
    assert fonts.set_path(element) == 0
    return fonts


def hold_back(peer, opcode):
    """The font server stops before this answer until the event that is returned is set."""
    gate = threading.Event()
    peer.filters[opcode] = lambda answer: gate.wait() and answer
    return gate


def cached_files(server):
    return sorted(path.name for path in (server.home / "FONTS/FONTSRVR.FPE").iterdir())


def dismiss_warning(server, peer):
    wait_for(lambda: f"Font server '{peer.address}' is not responding" in server.stderr, "the box")
    server.viewer().press("Return")


@pytest.mark.parametrize("version", [1, 2])
def test_a_served_font_is_fetched_once_while_other_clients_go_on(start, new_peer, version):
    peer, server = new_peer(version=version), start()
    fonts = connect(server, peer.element)
    gate = hold_back(peer, Fs.QueryXBitmaps8)
    font = fonts.begin_open(WIDE.name)
    wait_for(lambda: peer.opcodes == SET_UP + FETCH, "the requests")
    server.client().sync()
    gate.set()
    fonts.check(font, WIDE)
    assert cached_files(server) == ["FS_00000.FON"]

    # Under a name that only the font server knows, it is recognised by its id.
    peer.fonts["nick"] = WIDE
    fonts.check(fonts.open("nick"), WIDE)
    wait_for(lambda: peer.opcodes == [*SET_UP, *FETCH, Fs.OpenBitmapFont, Fs.CloseFont], "the second id to be closed")
    assert fonts.try_open("unknown") == fonts.try_open("n" * 256) == X.BadName
    assert cached_files(server) == ["FS_00000.FON"]


@pytest.mark.parametrize("version", [1, 2])
def test_listings_come_from_the_chosen_catalogues(start, new_peer, version):
    peer = new_peer(version=version)
    fonts = connect(start(), peer.element + "/misc+75dpi")
    assert fonts.names() == [WIDE.name, FIRST.name, SECOND.name]
    assert peer.requests[1:3] == [(Fs.SetCatalogues, b"\4misc\x0575dpi\0"), (Fs.ListCatalogues, bytes(8))]
    assert fonts.names("*-?i*", most=1) == [WIDE.name]
    listed = fonts.infos(most=2)
    assert [name for name, _ in listed] == [WIDE.name, FIRST.name]
    for name, info in listed:
        fonts.check_info(info, peer.fonts[name])

    peer.filters[Fs.SetCatalogues] = lambda _: error(len(peer.requests), Fs.SetCatalogues)
    assert fonts.set_path(*fonts.path()) == 0
    assert (fonts.names(), fonts.try_open(FIRST.name)) == ([], X.BadName)


def element_with_both(source, peer, folder):
    """The path element that offers FIRST and SECOND: the font server, or the folder with them as BDF files."""
    if source == "server":
        return peer.element
    for file, font in ("first.bdf", FIRST), ("second.bdf", SECOND):
        (folder / file).write_bytes(bdf(font))
    return folder


@pytest.mark.parametrize("source", ["server", "folder"])
def test_fonts_leave_with_their_path_element_and_a_held_one_stays_usable(start, peer, folder, tmp_path, source):
    element = element_with_both(source, peer, folder)
    server = start()
    fonts = connect(server, element)
    held = fonts.open(FIRST.name)
    fonts.close(fonts.open(SECOND.name))
    assert {SECOND.name, FIRST.name} <= set(fonts.names())

    (tmp_path / "empty").mkdir()
    assert fonts.set_path(tmp_path / "empty") == 0
    assert (fonts.names(), fonts.infos()) == ([], [])
    # Neither by its full name nor by a pattern, whether a client holds it or not.
    for name in FIRST.name, SECOND.name, "-test-*", "*first*":
        assert fonts.try_open(name) == X.BadName, name
    for spelling in CACHE_SPELLINGS:
        assert fonts.set_path(f"{server.home}/{spelling}") == 0
        assert (fonts.names(), fonts.try_open(SECOND.name)) == ([], X.BadName), spelling
    fonts.check(held, FIRST)

    fonts.close(held)
    assert fonts.set_path(element) == 0
    fonts.check(fonts.open(SECOND.name), SECOND)


@pytest.mark.parametrize("source", ["server", "folder"])
def test_each_font_is_listed_once_however_often_it_was_opened(start, peer, folder, tmp_path, source):
    element = element_with_both(source, peer, folder)
    # A second name of the font, which is then known here by the font's id.
    peer.fonts["nick"] = FIRST
    (tmp_path / "empty").mkdir()
    fonts = connect(start(), element)
    listed = sorted(fonts.names())

    def check(step):
        assert sorted(fonts.names()) == sorted(name for name, _ in fonts.infos()) == listed, step
        assert fonts.names(FIRST.name) == [FIRST.name], step

    opened = [fonts.open(FIRST.name)] + ([fonts.open("nick")] if source == "server" else [])
    check("opened")
    for font in opened:
        fonts.close(font)
    check("closed")
    assert fonts.set_path(tmp_path / "empty") == fonts.set_path(element) == 0
    check("on the path again")


@pytest.mark.parametrize("version", [1, 2])
def test_a_served_font_too_large_to_compile_is_neither_listed_nor_blamed_on_the_server(start, new_peer, version):
    peer = new_peer(version=version)
    fits, too_large = Font.squares(full_name("square40"), 40), Font.squares(full_name("square48"), 48)
    peer.fonts.update({fits.name: fits, too_large.name: too_large})
    server = start()
    fonts = connect(server, peer.element)
    assert fonts.names("*square*") == [name for name, _ in fonts.infos("*square*")] == [fits.name]
    assert fonts.try_open(too_large.name) == X.BadName
    assert f"{too_large.name} cannot be compiled" in server.log and "take 72 KB" in server.log
    assert (server.log_count(peer.address), cached_files(server)) == (0, [])
    wait_for(lambda: peer.opcodes[-1] == Fs.CloseFont, "the font to be closed")
    fonts.open(fits.name)
    assert cached_files(server) == ["FS_00000.FON"]


# The font server stops at the number of fonts asked for, so one left out must not stand in for one that could be had.
def test_a_font_left_out_leaves_room_for_the_next_that_matches(start, peer):
    too_large, fits = Font.squares(full_name("square48"), 48), Font.squares(full_name("square40"), 40)
    peer.fonts = {too_large.name: too_large, fits.name: fits, **peer.fonts}
    fonts = connect(start(), peer.element)
    listed = [fits.name, WIDE.name, SECOND.name]
    for most in 1, 2, 0xFFFF:
        assert fonts.names("*-[sw]*", most) == [name for name, _ in fonts.infos("*-[sw]*", most)] == listed[:most]


def test_an_open_that_waits_on_another_outlasts_that_ones_client(start, peer):
    server = start()
    first, second = connect(server, peer.element), FontClient(server)
    held = []
    peer.filters[Fs.QueryXInfo] = lambda answer: held.append(answer) or b""
    first.begin_open(FIRST.name)
    wait_for(lambda: held, "the first open")
    font = second.begin_open(FIRST.name)
    wait_for(lambda: Fs.CloseFont in peer.opcodes, "the second open")
    first.client.close()
    peer.send(*held)
    second.check(font, FIRST)
    wait_for(lambda: Fs.FreeAC in peer.opcodes, "the first client's context to go")
    assert peer.opcodes.count(Fs.QueryXBitmaps8) == 1


def test_servers_may_come_first_and_serve_again_after_a_reset(start, peer, folder):
    peer.fonts["fixed"] = Font("fixed", noisy_glyphs(3, range(256)))
    server = start(Servers=peer.element, SearchOrder=1, hold=False)
    for generation, source in enumerate([FIRST, SECOND], 1):
        fonts = FontClient(server)
        assert fonts.path() == [peer.element, str(folder)]
        fonts.check(fonts.open("fixed"), peer.fonts["fixed"])
        fonts.check(fonts.open(source.name), source)
        assert peer.connections == generation
        peer.send(packet(0, bytes(4), EVENT))
        wait_for(lambda: peer.opcodes.count(Fs.Noop) == generation, "the answer to a keep-alive")
        fonts.client.leave()


def test_a_lost_server_fails_its_clients_and_is_found_again_or_replaced(start, new_peer):
    spare = new_peer()
    peer, server = new_peer(alternates=[spare.element]), start()
    fonts = connect(server, peer.element)
    peer.filters[Fs.QueryXExtents8] = lambda _: peer.drop() or b""
    assert fonts.try_open(FIRST.name) == X.BadName
    assert f"Font server '{peer.address}' closed the connection" in server.log
    peer.filters.clear()
    wait_for(lambda: fonts.try_open(FIRST.name) == 0, "the new connection")
    assert peer.opcodes[-7:] == SET_UP + FETCH

    peer.close()
    wait_for(lambda: fonts.try_open(SECOND.name) == 0, "the alternate")
    assert spare.opcodes == SET_UP + FETCH


def test_a_silent_or_absent_server_is_reported_and_its_client_answered(start, new_peer):
    silent, absent, server = new_peer(), new_peer(), start()
    silent.filters[Fs.OpenBitmapFont] = lambda answer: answer[:10]
    absent.close()
    for peer in silent, absent:
        fonts = connect(server, peer.element)
        fonts.begin_open(FIRST.name)
        dismiss_warning(server, peer)
        assert fonts.error() == X.BadName
    fonts.open("fixed")


def test_a_reply_that_breaks_its_bounds_fails_only_its_request(start, peer):
    def put(offset, layout, *values):
        return lambda answer: answer[:offset] + (new := pack(layout, *values)) + answer[offset + len(new) :]

    def as_error(answer):
        return error(int.from_bytes(answer[2:4], "little"), 0)

    server = start()
    fonts = connect(server, peer.element)
    for opcode, spoil in [
        (Fs.OpenBitmapFont, lambda answer: put(4, "I", 2)(answer)[:8]),
        (Fs.QueryXInfo, as_error),
        (Fs.QueryXInfo, put(12, "4B", 0, 9, 0, 8)),  # No columns.
        (Fs.QueryXInfo, put(48, "I", 0x10000000)),  # The count of properties.
        (Fs.QueryXInfo, put(56, "II", 0xFFFFFFFF, 2)),  # A property's name.
        (Fs.QueryXExtents8, as_error),
        (Fs.QueryXExtents8, put(8, "I", 0xFFFFFFFF)),
        (Fs.QueryXExtents8, put(12, "5h", 9, -9, 1, 1, 1)),
        (Fs.QueryXExtents8, put(12, "5h", 0, 30000, 1, 30000, 0)),
        (Fs.QueryXBitmaps8, as_error),
        (Fs.QueryXBitmaps8, put(12, "I", 0x20000000)),
        (Fs.QueryXBitmaps8, put(20, "II", 0xFFFFFFF0, 0x20)),
    ]:
        peer.filters, complaints = {opcode: spoil}, server.log_count(peer.address)
        assert fonts.try_open(FIRST.name) == X.BadAlloc, opcode
        assert server.log_count(peer.address) == complaints + 1
    assert cached_files(server) == []

    peer.filters = {Fs.ListFonts: put(12, "I", 99), Fs.ListFontsWithXInfo: put(52, "I", 999)}
    assert (fonts.names(), fonts.infos()) == ([], [])
    fonts.check(fonts.open(FIRST.name), FIRST)

    peer.filters = {Fs.OpenBitmapFont: put(4, "I", 1)}
    assert fonts.try_open(SECOND.name) == X.BadName
    assert "impossible length" in server.log
    fonts.open("fixed")
