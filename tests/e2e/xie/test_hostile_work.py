"""A few bytes of photoflo that ask for hours of work or for all the memory end with FloAlloc."""

import numpy as np

from harness import wait_for
from xie import builder as b
from xie.builder import Flo
from xie.connection import ACTIVE, DONE, EMPTY, MORE, Code, Xie
from xie.images import check

WIDEST = 65532


def blank(flo, width, height, levels=256):
    return flo.paste_up(width, height, [(flo.image([[1]], levels), 0, 0)])


def last_pixel(flo, src, height):
    return flo.paste_up(1, 1, [(src, 0, 1 - height)])


def huge_windows(flo):
    return flo.geometry(blank(flo, 600, 600), WIDEST, 30000, (0, 0, 0, 0, 300, 300), b.gaussian_geometry(255, 99, 1))


def overlapping_footprints(flo):
    return flo.geometry(blank(flo, 2000, 2000), WIDEST, 1, (0, 2000, 0, 2000, 0, 0), b.ANTIALIAS)


def long_chain(flo):
    image = blank(flo, 8 * WIDEST, 1000, 2)
    for _ in range(50):
        image = flo.paste_up(8 * WIDEST, 1000, [(flo.paste_up(1, 1000, [(image, 0, 0)]), 0, 0)])
    return last_pixel(flo, image, 1000)


def strips_for_a_crowd(flo):
    return flo.paste_up(1, 1, [(blank(flo, 8192, 200000), 0, -199999)] * 1000)


def wide_working_rows(flo, count=100):
    image = blank(flo, 1, 1, 2)
    for _ in range(count):
        image = flo.geometry(image, 8 * WIDEST, 1, technique=b.ANTIALIAS)
    return image


def test_a_flo_that_asks_too_much_fails_and_leaves_nothing_spent(xie):
    for make in huge_windows, overlapping_footprints, long_chain, strips_for_a_crowd, wide_working_rows:
        flo = Flo()
        flo.export_client_histogram(make(flo))
        assert xie.failure(flo).code == Code.Alloc, make.__name__
        flo = Flo()
        check(xie, flo, last_pixel(flo, wide_working_rows(flo, 2), 1), [[1]], make.__name__)


def test_each_request_has_a_budget_of_its_own(xie):
    """The wide image is too much for one request, but the column that paces it comes in many."""
    flo, height = Flo(), 12000
    column = flo.image(np.ones((height, 256), np.uint8), 2)
    check(xie, flo, last_pixel(flo, flo.paste_up(8 * WIDEST, height, [(column, 0, 0)]), height), [[1]])


def test_a_fetch_of_a_heavy_flo_gets_what_its_band_holds_once_half_the_budget_is_spent(xie):
    """Every line of the three bands passes through a long chain, so that a request can make only some hundreds: fewer
    than the first fetch asks for, since the other two bands come along with the one it reads."""
    flo, height, band_bytes = Flo(), 600, 600 * 8192
    pixel = flo.import_client_photo([1] * 3, [1] * 3, [2] * 3, b.decode_triple([24] * 3, interleave=b.BY_PIXEL), 3)
    image = flo.paste_up(WIDEST, height, [(pixel, 0, 0)])
    for _ in range(90):
        image = flo.paste_up(WIDEST, height, [(image, 0, 0)])
    tag = flo.export_client_photo(image, b.encode_triple(1), 3)
    name = xie.immediate(flo)
    xie.put(name, pixel, bytes([7, 0, 0]))
    for band in range(3):
        parts, state = [], MORE
        while state != DONE:
            state, part = xie.get(name, tag, band, 4 << 20)
            parts.append(part)
        assert b"".join(parts) == b"\x01" + bytes(band_bytes - 1), band
    assert xie.query(name)[0] != ACTIVE


def resident_bytes(server):
    with open(f"/proc/{server.process.pid}/status") as status:
        return 1024 * next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


def test_an_export_that_nobody_reads_holds_a_bounded_amount_and_runs_on_as_it_is_read(server, xie):
    flo, width, height = Flo(), 128, 2_000_000
    tag = flo.export_client_photo(flo.paste_up(width, height, [(flo.image(np.full((64, 64), 7, np.uint8)), 0, 0)]))
    before = resident_bytes(server)
    name = xie.immediate(flo)
    for image, bands in flo.inputs.items():
        xie.put(name, image, bands[0])
    xie.sync()
    assert resident_bytes(server) - before < 64 << 20
    state, first = xie.get(name, tag, limit=64 * width)
    assert state == MORE and first == bytes([7] * 64 + [0] * 64) * 64
    fetched = len(first)
    while fetched < 32 << 20:
        state, part = xie.get(name, tag)
        assert state == MORE and part == bytes(len(part))
        fetched += len(part)
    assert resident_bytes(server) - before < 64 << 20
    # A reader that takes a few bytes at a time lets no more be made than it takes.
    before = resident_bytes(server)
    for _ in range(5000):
        state, part = xie.get(name, tag, limit=4)
        assert state == MORE and len(part) == 4
    assert resident_bytes(server) - before < 8 << 20
    # A fetch that asks for everything gets what an export may hold, and the flo makes no more for it.
    before = resident_bytes(server)
    state, part = xie.get(name, tag, limit=(1 << 32) - 1)
    assert state == EMPTY and 4 << 20 <= len(part) < 5 << 20
    assert resident_bytes(server) - before < 32 << 20
    xie.get(name, tag, terminate=True)
    assert xie.query(name)[0] != ACTIVE


def test_a_reader_that_takes_the_bands_one_after_another_gets_each_whole_whatever_the_others_hold(xie):
    # The two bands not yet read grow past what an export may hold unfetched.
    width, height = 2048, 1536
    pixels = np.random.default_rng(5).integers(0, 256, (height, width, 3), np.uint8)
    flo, interleaved = Flo(), b.decode_triple([24] * 3, interleave=b.BY_PIXEL)
    source = flo.import_client_photo([width] * 3, [height] * 3, [256] * 3, interleaved, 3, data=[pixels.tobytes()])
    tag = flo.export_client_photo(source, b.encode_triple(), 3)
    assert xie.run(flo)[tag] == [pixels[:, :, band].tobytes() for band in range(3)]


def test_memory_kept_for_the_next_flos_goes_back_when_the_last_client_of_the_extension_leaves(new_server):
    """Freed strips are kept for the flos that follow, up to a bound, but not once nobody is left to run one. Under the
    sanitizers freed memory is held back for a while, unless told otherwise."""
    server = new_server(asan_options="quarantine_size_mb=0:allocator_release_to_os_interval_ms=0").start()
    xie = Xie(server.client())
    xie.sync()
    before = resident_bytes(server)
    pixels = np.random.default_rng(5).integers(0, 256, (3000, 3000), np.uint8)
    for _ in range(2):
        flo = Flo()
        tag = flo.export_client_photo(flo.image(pixels), b.encode_single(8))
        assert xie.run(flo)[tag] == [pixels.tobytes()]
    xie.client.leave()
    wait_for(lambda: resident_bytes(server) - before < 3 << 20, "the memory to go back")
