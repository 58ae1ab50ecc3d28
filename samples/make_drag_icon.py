#!/usr/bin/python3
"""Writes drag.ico, the pointer shown while an entry of the document list is dragged.

Usage: make_drag_icon.py FILE
A 32 x 32 icon (32-bit BMP entry with its mask): a dark arrow with a small stack of pages.
"""
import struct
import sys

SIZE = 32


def pixel(x, y):
    """RGBA of one pixel, y counted from the top."""
    # Arrow: a triangle from the top-left corner with a short stem.
    if x <= 11 and y <= 16 and x <= y and y - x <= 16 - (x // 3):
        edge = x == 0 or x == y or y == 16
        return (255, 255, 255, 255) if edge else (20, 20, 20, 255)
    if 5 <= x <= 8 and 16 < y <= 21 and x - 5 <= (y - 16) // 2 + 1:
        return (20, 20, 20, 255)
    # Two pages, the front one with lines of text.
    for dx, dy, shade in ((0, 0, 250), (3, 3, 200)):
        left, top = 14 + dx, 12 + dy
        if left <= x <= left + 13 and top <= y <= top + 16:
            border = x in (left, left + 13) or y in (top, top + 16)
            if border:
                return (60, 60, 60, 255)
            if dx == 0 and (y - top) % 3 == 0 and left + 2 <= x <= left + 11:
                return (40, 90, 170, 255)
            return (shade, shade, shade, 255)
    return (0, 0, 0, 0)


def icon():
    colours = bytearray()
    mask_rows = []
    for y in reversed(range(SIZE)):  # BMP rows go bottom-up
        mask = 0
        for x in range(SIZE):
            r, g, b, a = pixel(x, y)
            colours += bytes((b, g, r, a))
            if a == 0:
                mask |= 1 << (SIZE - 1 - x)
        mask_rows.append(struct.pack(">I", mask))
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0,
                         len(colours) + 4 * SIZE, 0, 0, 0, 0)
    image = header + bytes(colours) + b"".join(mask_rows)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "wb") as out:
        out.write(icon())


if __name__ == "__main__":
    main()
