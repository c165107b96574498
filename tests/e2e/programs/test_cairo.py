"""Cairo drawing on the server. With no Render extension to use, cairo reads the pixels back, composes them itself and
writes them again as images, in the pixel layout that the connection set-up describes."""

import ctypes

import numpy as np
import pytest
from Xlib import X

from harness import Op

WIDTH, HEIGHT = 120, 60
BOX = 10.5, 10.5, 30, 20  # Half of each edge pixel is covered, a quarter of each corner.
TEXT_ROWS = slice(35, HEIGHT)
ANTIALIAS_NONE = 1


def library(name, functions):
    """`functions` maps each name to its result type and argument types."""
    loaded = ctypes.CDLL(name)
    for function, (result, *arguments) in functions.items():
        getattr(loaded, function).restype, getattr(loaded, function).argtypes = result, arguments
    return loaded


POINTER, NUMBER = ctypes.c_void_p, ctypes.c_double
XLIB = {
    "XOpenDisplay": (POINTER, ctypes.c_char_p),
    "XDefaultVisual": (POINTER, POINTER, ctypes.c_int),
    "XSync": (ctypes.c_int, POINTER, ctypes.c_int),
    "XCloseDisplay": (ctypes.c_int, POINTER),
}
CAIRO = {
    "cairo_xlib_surface_create": (POINTER, POINTER, ctypes.c_ulong, POINTER, ctypes.c_int, ctypes.c_int),
    "cairo_create": (POINTER, POINTER),
    "cairo_set_source_rgb": (None, POINTER, NUMBER, NUMBER, NUMBER),
    "cairo_set_antialias": (None, POINTER, ctypes.c_int),
    "cairo_rectangle": (None, POINTER, NUMBER, NUMBER, NUMBER, NUMBER),
    "cairo_fill": (None, POINTER),
    "cairo_set_font_size": (None, POINTER, NUMBER),
    "cairo_font_options_create": (POINTER,),
    "cairo_font_options_set_antialias": (None, POINTER, ctypes.c_int),
    "cairo_set_font_options": (None, POINTER, POINTER),
    "cairo_font_options_destroy": (None, POINTER),
    "cairo_move_to": (None, POINTER, NUMBER, NUMBER),
    "cairo_show_text": (None, POINTER, ctypes.c_char_p),
    "cairo_destroy": (None, POINTER),
    "cairo_surface_flush": (None, POINTER),
    "cairo_surface_destroy": (None, POINTER),
}


def draw_with_cairo(display_name, drawables, antialias):
    """Black text and a black box, on whatever the drawables hold."""
    xlib, cairo = library("libX11.so.6", XLIB), library("libcairo.so.2", CAIRO)
    display = xlib.XOpenDisplay(display_name.encode())
    assert display
    for drawable in drawables:
        surface = cairo.cairo_xlib_surface_create(display, drawable, xlib.XDefaultVisual(display, 0), WIDTH, HEIGHT)
        context, options = cairo.cairo_create(surface), cairo.cairo_font_options_create()
        if not antialias:
            cairo.cairo_set_antialias(context, ANTIALIAS_NONE)
            cairo.cairo_font_options_set_antialias(options, ANTIALIAS_NONE)
        cairo.cairo_set_font_options(context, options)
        cairo.cairo_set_source_rgb(context, 0, 0, 0)
        cairo.cairo_rectangle(context, *(BOX if antialias else map(round, BOX)))
        cairo.cairo_fill(context)
        cairo.cairo_set_font_size(context, 20)
        cairo.cairo_move_to(context, 4, 54)
        cairo.cairo_show_text(context, b"Quorix")
        cairo.cairo_surface_flush(surface)
        cairo.cairo_font_options_destroy(options)
        cairo.cairo_destroy(context)
        cairo.cairo_surface_destroy(surface)
    xlib.XSync(display, 0)
    xlib.XCloseDisplay(display)


def expected_box(antialias):
    """The grey levels of the box's corner, as white minus its cover."""
    box = np.full((HEIGHT, WIDTH), 255.0)
    left, top, width, height = BOX if antialias else map(round, BOX)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            cover_x = max(0, min(x + 1, left + width) - max(x, left))
            cover_y = max(0, min(y + 1, top + height) - max(y, top))
            box[y, x] -= 255 * cover_x * cover_y
    return box[: TEXT_ROWS.start]


# A visual without colour masks, as a palette's is, leads cairo to fill with pixel 0 whatever the colour, and to write
# the blue byte of each composed colour as its pixel: only black and white come out as they should there.
@pytest.mark.parametrize("depth, antialias", [(24, True), (8, False)])
def test_cairo_draws_black_on_white_in_a_window_and_a_pixmap(new_server, depth, antialias):
    server = new_server(screen=f"320x200x{depth}").start()
    client, viewer = server.client(), server.viewer()
    white = (1 << depth) - 1
    window = client.create_window(0, 0, WIDTH, HEIGHT, {X.CWBackPixel: white})
    copy = client.create_window(0, 100, WIDTH, HEIGHT, {X.CWBackPixel: 0})
    pixmap, gc = client.create_pixmap(WIDTH, HEIGHT), client.create_gc(client.root, {X.GCForeground: white})
    client.fill(pixmap, gc, (0, 0, WIDTH, HEIGHT))
    client.sync()

    draw_with_cairo(server.display_name, [window, pixmap], antialias)
    client.copy_area(pixmap, copy, gc, (0, 0), (0, 0), (WIDTH, HEIGHT))
    client.sync()
    screen = viewer.screen()
    for picture in screen[:HEIGHT, :WIDTH], screen[100 : 100 + HEIGHT, :WIDTH]:
        red, green, blue = (picture >> shift & 0xFF for shift in (0, 8, 16))
        assert np.array_equal(red, green) and np.array_equal(green, blue), "only greys, from white to black"
        if not antialias:
            assert set(np.unique(red)) <= {0, 255}
        assert np.abs(red[: TEXT_ROWS.start] - expected_box(antialias)).max() <= 1
        text = red[TEXT_ROWS]
        assert np.count_nonzero(text < 64) > 50 and np.count_nonzero(text == 255) > text.size / 2, "the text"
    assert np.array_equal(screen[:HEIGHT, :WIDTH], screen[100 : 100 + HEIGHT, :WIDTH])
