#!/usr/bin/env python3
"""Writes the hand-made seeds of the bar's fuzz corpus (corpus/seed-*).

Each seed is a short scripted session in the byte format that FuzzInput.cpp
decodes; the fuzzer grows the rest of the corpus from them.
"""
import os
import struct

PRESS, DOUBLE, MOVE, RELEASE, CLICK, LEAVE, LOST, RPRESS, RRELEASE, TICK, LAND, RESIZE, ITEM, HEADER, READER = range(15)
FOLDERS = 6


def box(index, x_edge=3, y_edge=3):
    """A point on a box of the view: headers first, then labels, arrows, item area.
    Edges: 0 before, 1 first, 2 second, 3 middle, 4 last but one, 5 last, 6 after."""
    return bytes([1, index, x_edge + 7 * y_edge])


def raw(x, y):
    return bytes([0]) + struct.pack('<hh', x, y)


def same(nudge=0):
    return bytes([3, nudge])


def op(code, *parts):
    return bytes([code]) + b''.join(parts)


def size(w, h):
    return bytes([1]) + struct.pack('<HH', w, h)


def land():
    """Slide ticks until the slide lands: the count byte is taken modulo 40."""
    return op(LAND, bytes([39]))


def header(f):
    return box(f)


def item(i):
    return box(FOLDERS + i)


seeds = {
    # Every folder opened by a click on its header, every item clicked.
    'open-and-click-all': bytes([0]) + b''.join(
        op(CLICK, header(f)) + land() + op(CLICK, item(0)) + op(CLICK, item(1)) +
        op(CLICK, item(2)) + op(CLICK, item(3)) for f in [1, 2, 3, 4, 5, 0]),
    # A clicked label under a still pointer, the platform's repeats, then real moves.
    'clicked-label-and-moves': bytes([0]) + op(MOVE, item(0)) + op(CLICK, item(0)) + op(MOVE, same()) +
        op(LEAVE) + op(MOVE, same()) + op(MOVE, same(1)) + op(MOVE, same(2)) + op(MOVE, raw(20, 74)),
    # Presses released elsewhere, dragged back, lost capture, double press.
    'press-drag-lose': bytes([0]) + op(PRESS, item(0)) + op(MOVE, raw(150, 250)) + op(MOVE, item(0)) +
        op(RELEASE, item(0)) + op(PRESS, item(1)) + op(RELEASE, item(0)) + op(PRESS, item(0)) + op(LOST) +
        op(PRESS, item(0)) + op(RELEASE, same()) + op(DOUBLE, same()) + op(RELEASE, same()) +
        op(PRESS, header(3)) + op(MOVE, raw(150, 250)) + op(RELEASE, header(4)) + land(),
    # Header clicks, double presses and a resize in the middle of slides.
    'slide-interrupted': bytes([0]) + op(CLICK, header(5)) + op(TICK) + op(TICK) + op(DOUBLE, header(2)) +
        op(RELEASE, same()) + op(TICK) + op(RESIZE, size(300, 200)) + op(TICK) + op(CLICK, header(0)) +
        op(TICK) + op(CLICK, header(0)) + land() + op(CLICK, header(3)) + op(TICK) +
        op(RESIZE, size(300, 485)) + land(),
    # Content that overflows: the arrows scroll the list both ways.
    'scroll-arrows': bytes([1]) + b''.join(op(CLICK, box(FOLDERS + 16, 3, 3)) for _ in range(5)) +
        op(CLICK, box(FOLDERS + 16 + 1, 3, 3)) + op(CLICK, box(FOLDERS + 16, 1, 1)) +
        op(CLICK, box(FOLDERS + 16, 5, 5)) + op(CLICK, header(1)) + land() +
        b''.join(op(CLICK, box(FOLDERS + 6, 3, 3)) for _ in range(3)) + op(CLICK, item(2)),
    # Right button, leaves and every edge of the first label and header.
    'edges-and-right-button': bytes([0]) + b''.join(
        op(MOVE, box(b, x, y)) + op(RPRESS, same()) + op(RRELEASE, same())
        for b in [0, FOLDERS] for x in range(7) for y in range(7)) + op(LEAVE),
    # A screen reader's default actions on every child, and item activation.
    'reader-actions': bytes([0]) + b''.join(op(READER, bytes([i + 2])) + op(TICK) for i in range(12)) +
        land() + op(ITEM, bytes([2])) + op(HEADER, bytes([7])) + op(ITEM, bytes([3])) +
        land() + op(MOVE, item(0)) + op(ITEM, bytes([2])) + op(MOVE, same()),
    # An item area shorter than one item: the down arrow shows while the only
    # item is cut off, and the list must stop at its last item however often
    # the arrow is clicked (folder 2 holds one item; its area is 69..109).
    'scroll-past-the-last-item': bytes([3]) + size(300, 178) + op(CLICK, header(2)) + land() +
        op(CLICK, raw(289, 99)) + op(CLICK, raw(289, 99)) + op(CLICK, raw(289, 99)),
    # The last label ends exactly on the item area's bottom edge: nothing is
    # hidden, so no down arrow (folder 2's one label, then folder 4's four).
    'last-label-on-the-edge': bytes([3]) + size(300, 196) + op(CLICK, header(2)) + land() +
        op(MOVE, box(FOLDERS + 1, 3, 3)),
    'last-label-on-the-edge-service': bytes([2]) + size(300, 382) + op(CLICK, header(4)) +
        land() + op(CLICK, item(3)),
    # Sizes from nothing to huge, with folders open in between.
    'sizes': bytes([2]) + size(0, 0) + op(CLICK, header(2)) + op(RESIZE, size(10, 60)) + op(CLICK, header(4)) +
        land() + op(RESIZE, size(1000, 1000)) + op(CLICK, item(1)) + op(RESIZE, bytes([0])),
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')
os.makedirs(here, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(here, 'seed-' + name), 'wb') as f:
        f.write(data)
