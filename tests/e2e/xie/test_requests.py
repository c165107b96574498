"""The extension's requests, the life of a photoflo, and what becomes of it when clients and resources go."""

import random

import numpy as np
import pytest
from Xlib import X

from harness import Op, wait_for
from xie import builder as b
from xie.builder import ArithmeticOp, Flo
from xie.connection import ACTIVE, DONE, EMPTY, INACTIVE, MORE, NONEXISTENT, Code, Event, Request, Xie

SUCCESS, ABORTED, FAILED = 1, 2, 3


def echo_flo(width=4, height=2, notify=b.DISABLE, decode=b.decode_single(), encode=b.encode_single(fill=b.MS)):
    """Bytes in at element 1 and out at element 2. The fill orders differ, so they are decoded on the way."""
    flo = Flo()
    flo.export_client_photo(flo.import_client_photo(width, height, 256, decode), encode, notify=notify)
    return flo


def outcomes(xie):
    return [event.detail for event in xie.events(Event.PhotofloDone)]


def techniques(xie, group):
    """The reply's length, and each technique's group, number, name and need of parameters."""
    reply = xie.call(Request.QueryTechniques, "B3x", group)
    length, count = reply.unpack("IH", 4)
    listed, offset = [], 32
    for _ in range(count):
        needs, group, number, speed, size = reply.unpack("BBHBB", offset)
        assert speed == 128
        listed.append((group, number, reply.data[offset + 8 :][:size].decode(), needs))
        offset += 8 + size + -size % 4
    assert offset == len(reply.data)
    return length, listed


def test_the_extension_describes_itself_alike_in_every_generation(new_server, order):
    server = new_server(hold=False).start()
    for _ in range(2):
        xie = wait_for(lambda: connect(server, order), "the server to take clients")
        reply = xie.call(Request.QueryImageExtension, "HH", 4, 1)
        assert reply.unpack("HHBBHii8x4I", 8) == (5, 0, 1, 2, 24, 128, -126, 2, 256, 65536, 1 << 24)
        for group, length, count in (1, 199, 41), (16, 45, 8):
            assert (techniques(xie, group)[0], len(techniques(xie, group)[1])) == (length, count)
        defaults = [(2, 2, "ALLOC-ALL", 1), (10, 2, "CONSTANT", 0), (14, 4, "ORDERED", 0), (18, 1, "NONE", 0)]
        assert techniques(xie, 0) == (25, defaults + [(20, 12, "NEAREST-NEIGHBOR", 0), (24, 1, "NONE", 0)])
        # The reset finds a run in the middle of its data.
        xie.put(xie.immediate(echo_flo(100, 1000)), 1, bytes(30000), final=False)
        xie.sync()
        xie.client.close()
    wait_for(lambda: connect(server, order), "the last reset")
    assert "outstanding" not in server.log


def connect(server, order):
    """None when a reset closes the connection."""
    try:
        return Xie(server.client(order))
    except (EOFError, ConnectionError):
        return None


def test_bad_requests_get_their_errors(either_xie):
    xie = either_xie
    base, missing = xie.error_base, xie.client.new_id()
    cases = [
        ((0,), X.BadRequest),
        ((27,), X.BadRequest),
        ((Request.QueryTechniques, "B3x", 3), X.BadValue),
        ((Request.CreateLUT, "I", xie.photospace), X.BadIDChoice),
        ((Request.CreatePhotoflo, "IH2x", 1, 0), X.BadIDChoice),
        ((Request.PutClientData, "IIHBBI", 0, missing, 1, 0, 0, 4), X.BadLength),
        *(((request,), X.BadLength) for request in Request),
    ]
    for request, code in cases:
        xie.send(*request)
        assert [error.code for error in xie.errors()] == [code], request
    kinds = "DestroyColorList DestroyLUT DestroyPhotoflo DestroyPhotomap DestroyPhotospace DestroyROI".split()
    for code, name in [*enumerate(kinds), (0, "PurgeColorList"), (0, "QueryColorList"), (3, "QueryPhotomap")]:
        xie.send(Request[name], "I", missing)
        (error,) = xie.errors()
        assert (error.code, error.value, error.minor, error.major) == (base + code, missing, Request[name], xie.opcode)
    xie.send(Request.ExecuteImmediate, "IIH2x", missing, 7, 0)
    assert [(error.code, error.name) for error in xie.errors()] == [(Code.ID, (missing, 7))]


def test_a_stored_flo_tells_what_it_waits_for_and_runs_again(either_xie):
    xie = either_xie
    name = xie.store(echo_flo(notify=b.FIRST_DATA))
    assert xie.query(name) == (INACTIVE, [], []) and xie.query((0, 1))[0] == NONEXISTENT
    for data in b"abcdefgh", b"ijklmnop":
        xie.execute(name, notify=True)
        xie.put(name, 1, data[:5], final=False)
        assert xie.query(name) == (ACTIVE, [1], []) and xie.get(name, 2) == (EMPTY, b"")
        xie.put(name, 1, data[5:])
        assert xie.query(name) == (ACTIVE, [], [2])
        (event,) = xie.events(Event.ExportAvailable)
        assert event.unpack("IIHH3I", 8) == (*name, 2, b.Type.ExportClientPhoto, 0, 0, 0)
        assert [xie.get(name, 2, limit=3), xie.get(name, 2)] == [(MORE, data[:3]), (DONE, data[3:])]
        assert outcomes(xie) == [SUCCESS]


def test_requests_in_any_order_and_of_any_size_give_the_same_results(either_xie):
    xie, chance = either_xie, random.Random(3)
    for _ in range(10):
        height, width = chance.randint(1, 200), chance.randint(1, 150)
        first, second = (np.frombuffer(chance.randbytes(height * width), "u1").reshape(height, width) for _ in "12")
        flo = Flo()
        inverse = flo.table(range(255, -1, -1))
        one, two = (flo.import_client_photo(width, height, 256, b.decode_single()) for _ in "12")
        inverted_sum = flo.point(flo.arithmetic(one, ArithmeticOp.Add, two), inverse)
        # The flip needs every line of its source before it can make its first.
        flipped = flo.geometry(flo.arithmetic(two, ArithmeticOp.Max, one), width, height, (1, 0, 0, -1, 0, height))
        expected = {
            flo.export_client_photo(inverted_sum): 255 - np.minimum(first.astype(int) + second, 255),
            flo.export_client_photo(flipped): np.maximum(first, second)[::-1],
            flo.export_client_photo(one, b.encode_single(fill=b.MS)): first,
        }
        name = xie.immediate(flo)
        xie.put(name, inverse, flo.inputs[inverse][0])
        unsent = {one: first.tobytes(), two: second.tobytes()}
        received, states = dict.fromkeys(expected, b""), dict.fromkeys(expected, MORE)
        # Bounded, in case a run never ends.
        for _ in range(10000):
            waiting = [tag for tag, state in states.items() if state != DONE]
            if not unsent and not waiting:
                break
            if unsent and chance.random() < 0.6:
                tag = chance.choice(list(unsent))
                data, size = unsent.pop(tag), chance.randint(0, 3000)
                xie.put(name, tag, data[:size], final=size >= len(data))
                if size < len(data):
                    unsent[tag] = data[size:]
            elif waiting:
                tag = chance.choice(waiting)
                states[tag], data = xie.get(name, tag, limit=chance.randint(0, 5000))
                received[tag] += data
        xie.sync()
        assert received == {tag: image.astype("u1").tobytes() for tag, image in expected.items()}
        assert xie.query(name)[0] == NONEXISTENT


def test_exports_are_listed_last_to_first_after_a_pad(either_xie):
    flo = Flo()
    region = flo.region((0, 0, 1, 1))
    exports = [flo.export_client_roi(region) for _ in range(3)]
    name = either_xie.immediate(flo)
    either_xie.put(name, region, flo.inputs[region][0], final=False)
    assert either_xie.query(name) == (ACTIVE, [region], exports[::-1])


@pytest.mark.parametrize("ending", ["abort", "terminate"])
def test_data_that_were_not_fetched_do_not_reach_the_next_run(xie, ending):
    name = xie.store(echo_flo())
    xie.execute(name, notify=True)
    xie.put(name, 1, b"abcdefgh")
    if ending == "abort":
        xie.send(Request.Abort, "II", *name)
    else:
        assert xie.get(name, 2, limit=0, terminate=True) == (DONE, b"")
    assert outcomes(xie) == [ABORTED if ending == "abort" else SUCCESS]
    xie.execute(name)
    xie.put(name, 1, b"12345678")
    assert xie.drain(name, 2) == b"12345678"


def test_a_flo_can_be_mended_after_a_failed_run(either_xie):
    xie = either_xie
    name = xie.store(echo_flo(decode=b.decode_single(16)))
    xie.execute(name, notify=True)
    xie.put(name, 1, b"abcdefgh")
    assert [(error.code, error.value) for error in xie.errors()] == [(Code.Value, 2)] and outcomes(xie) == [FAILED]
    xie.modify(name, echo_flo())
    xie.sync()

    other_type, other_source = echo_flo(), echo_flo()
    other_type.elements[1] = echo_flo().elements[0]
    other_source.elements.pop()
    other_source.export_client_photo(2)
    refused = [
        (echo_flo(decode=b.Technique(12)), 1, Code.Technique, 1),
        (other_type, 2, Code.Element, 2),
        (other_source, 2, Code.Source, 2),
        (echo_flo(), 3, Code.Source, 3),
    ]
    for flo, first, code, phototag in refused:
        xie.modify(name, flo, first)
        assert [(error.code, error.phototag) for error in xie.errors()] == [(code, phototag)]
    xie.send(Request.RedefinePhotoflo, "IH2x", name[1], 1, tail=xie.client.pack("HH", 38, 1))
    assert [error.code for error in xie.errors()] == [Code.Element]

    xie.execute(name)
    xie.put(name, 1, b"abcdefgh")
    assert xie.drain(name, 2) == b"abcdefgh"
    xie.send(Request.RedefinePhotoflo, "IH2x", name[1], 2, tail=echo_flo(1, 1).pack(xie.client.order))
    xie.execute(name)
    xie.put(name, 1, b"abcdefgh")
    assert xie.drain(name, 2) == b"a"


def test_misdirected_data_fail_the_run_for_both_clients(server, xie):
    other = Xie(server.client(">"))
    flo = Flo()
    flo.export_client_lut(flo.import_client_lut(4, 1000))
    name = xie.store(flo)
    cases = [
        (lambda: other.put(name, 1, b"abc"), (Code.Value, 1, 3)),
        (lambda: other.put(name, 1, b"ab", band=1), (Code.Value, 1, 1)),
        (lambda: other.put(name, 2, b"ab"), (Code.Element, 2, 0)),
        (lambda: other.send(Request.GetClientData, "IIIHBB", *name, 9, 3, 0, 0), (Code.Element, 3, 0)),
        (lambda: (other.execute(name), other.errors(), other.put(name, 1, b"ab")), (Code.Access, 0, 0)),
    ]
    for misuse, expected in cases:
        xie.execute(name)
        xie.sync()
        misuse()
        for client in other, xie:
            assert [(error.code, error.phototag, error.value) for error in client.errors()] == [expected]
        assert xie.query(name)[0] == INACTIVE


def start_awaiting(xie, watcher, name):
    """Returns once the server has reached the Await: it runs the requests of one packet together."""
    client, marker = xie.client, xie.client.new_id()
    create = client.encode(xie.opcode, "I", marker, data=Request.CreatePhotomap)
    wait = client.encode(xie.opcode, "II", *name, data=Request.Await)
    client.send_bytes(create + wait, requests=2)

    def marked():
        watcher.send(Request.QueryPhotomap, "I", marker)
        return not watcher.errors()

    wait_for(marked)


@pytest.mark.parametrize("ending", ["data", "destroy", "close"])
def test_await_holds_a_client_until_the_run_ends(server, xie, ending):
    waiter, leaver = Xie(server.client()), Xie(server.client())
    name = xie.immediate(echo_flo())
    xie.sync()
    start_awaiting(leaver, xie, name)
    leaver.client.close()
    start_awaiting(waiter, xie, name)
    waiter.send(Request.QueryPhotoflo, "II", *name)
    xie.put(name, 1, b"abcdefgh")
    assert xie.query(name)[0] == ACTIVE
    if ending == "data":
        xie.drain(name, 2)
    elif ending == "destroy":
        xie.send(Request.DestroyPhotospace, "I", xie.photospace)
    else:
        xie.client.close()
    assert waiter.client.reply().detail == NONEXISTENT


def test_a_run_outlives_the_client_that_started_it(server, xie):
    name = xie.store(echo_flo(notify=b.NEW_DATA))
    xie.sync()
    runner = Xie(server.client())
    runner.execute(name, notify=True)
    pixmap = runner.client.create_pixmap(1, 1)
    runner.sync()
    runner.client.close()
    wait_for(lambda: xie.client.send(Op.GetGeometry, "I", pixmap) or xie.errors())
    successor = Xie(server.client())
    xie.put(name, 1, b"abcdefgh")
    assert xie.drain(name, 2) == b"abcdefgh" and successor.client.events() == []


def test_a_run_keeps_the_contents_that_its_resources_had_at_its_start(xie):
    def store_table(entries):
        flo = Flo()
        flo.export_lut(flo.table(entries), lut)
        xie.run(flo)

    lut = xie.create(Request.CreateLUT)
    store_table([1, 2, 3])
    flo = Flo()
    table = flo.export_client_lut(flo.import_lut(lut))
    flo.export_client_roi(region := flo.import_client_roi(0))
    name = xie.immediate(flo)
    store_table([4, 5])
    xie.send(Request.DestroyLUT, "I", lut)
    xie.send(Request.CreateLUT, "I", lut)
    store_table([6])
    xie.put(name, region, b"")
    assert xie.drain(name, table) == bytes([1, 2, 3])
    xie.send(Request.Abort, "II", *name)
    flo = Flo()
    table = flo.export_client_lut(flo.import_lut(lut))
    assert xie.run(flo)[table] == [bytes([6])]


def test_a_failed_run_leaves_its_resources_as_they_were(xie):
    photomap = xie.create(Request.CreatePhotomap)
    assert not xie.query_photomap(photomap).populated
    flo = Flo()
    flo.export_photomap(flo.image(np.ones((2, 3))), photomap)
    xie.run(flo)
    flo = Flo()
    flo.export_photomap(flo.image(np.ones((5, 5))), photomap)
    flo.export_client_roi(flo.import_client_roi(1, data=b""))
    assert xie.failure(flo).code == Code.Value
    assert xie.query_photomap(photomap).width == [3, 0, 0]


def test_a_long_chain_of_elements_runs(xie):
    flo = Flo()
    last = flo.image([[7]])
    for _ in range(1000):
        last = flo.band_select(flo.band_combine(last, last, last), 1)
    assert xie.compute(flo, last, (1, 1)) == 7


def test_requests_that_find_a_flo_in_the_wrong_state(xie):
    def errors():
        return [(error.code, error.phototag, error.type) for error in xie.errors()]

    name = xie.store(echo_flo())
    for request in Request.Abort, Request.Await:
        xie.send(request, "II", *name)
    xie.send(Request.ModifyPhotoflo, "IHH", name[1], 2, 0)
    assert errors() == []
    xie.send(Request.ModifyPhotoflo, "IHH", name[1], 2, 2)
    xie.put(name, 1, b"ab")
    xie.put((0, 1), 1, b"ab")
    assert errors() == [(Code.Element, 2, 0), (Code.Access, 0, 0), (Code.ID, 0, 0)]

    running = xie.immediate(echo_flo(), notify=True)
    xie.send(Request.ExecuteImmediate, "IIH2x", *running, 0)
    assert errors() == [(Code.ID, 0, 0)] and xie.query(running)[0] == ACTIVE

    # Destroying ends a run without a word.
    xie.execute(name, notify=True)
    xie.send(Request.DestroyPhotoflo, "I", name[1])
    xie.send(Request.DestroyPhotospace, "I", xie.photospace)
    assert errors() == [] and outcomes(xie) == []
    assert xie.query(name)[0] == xie.query(running)[0] == NONEXISTENT
