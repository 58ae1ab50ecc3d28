#!/usr/bin/env python3
"""Draws the program's pictures: the hand pointer HAND-M.CUR and the program icon.

Run from anywhere: writes HAND-M.CUR and tessolvane.png next to this script. Uses only the
standard library, so the pictures can be remade on any machine.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# The hand: 'X' outline, 'o' fill, anything else transparent. The hot spot is the fingertip.
HAND = [
    "     XX         ",
    "    XooX        ",
    "    XooX        ",
    "    XooX        ",
    "    XooX        ",
    "    XooXXX      ",
    "    XooXooXXX   ",
    "    XooXooXooXX ",
    " XX XooXooXooXoX",
    "XooXXooooooooXoX",
    "XoooXoooooooooooX",
    " XooXoooooooooooX",
    "  XoXoooooooooooX",
    "  XooooooooooooX",
    "   XoooooooooooX",
    "   XooooooooooX",
    "    XoooooooooX",
    "    XooooooooX",
    "     XooooooX",
    "     XXXXXXXX",
]
HAND_HOT_SPOT = (5, 0)
CURSOR_SIZE = 32


def cursor_file():
    size = CURSOR_SIZE
    # Rows of the bitmap are stored bottom-up, pixels as blue, green, red, alpha.
    pixels = bytearray()
    mask = bytearray()
    mask_row_bytes = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        row = HAND[y] if y < len(HAND) else ""
        mask_bits = 0
        for x in range(size):
            c = row[x] if x < len(row) else " "
            if c == "X":
                pixels += bytes((0, 0, 0, 255))
            elif c == "o":
                pixels += bytes((255, 255, 255, 255))
            else:
                pixels += bytes((0, 0, 0, 0))
                mask_bits |= 1 << (mask_row_bytes * 8 - 1 - x)
        mask += mask_bits.to_bytes(mask_row_bytes, "big")
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + bytes(pixels) + bytes(mask)
    directory = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, HAND_HOT_SPOT[0], HAND_HOT_SPOT[1], len(image), 6 + 16)
    return directory + entry + image


def png_file(width, height, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon_pixels(size):
    """A blue tile with a master page, and a stack of smaller pages sliding into it."""
    samples = 4  # supersampling per axis, for smooth edges
    blue, white, grey, orange = (37, 99, 175), (255, 255, 255), (150, 165, 185), (240, 140, 30)

    def colour_at(u, v):  # u, v in [0, 1)
        r = 0.18
        cx, cy = min(max(u, r), 1 - r), min(max(v, r), 1 - r)
        if (u - cx) ** 2 + (v - cy) ** 2 > r * r:
            return None
        # The master page, with text lines and a gap where the documents go in.
        if 0.34 <= u <= 0.84 and 0.14 <= v <= 0.86:
            for line in (0.24, 0.32, 0.40, 0.62, 0.70, 0.78):
                if line <= v <= line + 0.035 and 0.40 <= u <= 0.78:
                    return grey
            if 0.48 <= v <= 0.56 and 0.40 <= u <= 0.78:
                return orange
            return white
        # The arrow carrying the documents into the gap.
        if 0.10 <= u <= 0.34 and abs(v - 0.52) <= 0.16 - max(0.0, u - 0.20) * 1.1 and (u >= 0.22 or abs(v - 0.52) <= 0.05):
            return orange
        return blue

    rgba = bytearray()
    for y in range(size):
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            n = acc[3]
            if n == 0:
                rgba += bytes(4)
            else:
                rgba += bytes((acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (samples * samples)))
    return rgba


def main():
    with open(os.path.join(HERE, "HAND-M.CUR"), "wb") as f:
        f.write(cursor_file())
    size = 128
    with open(os.path.join(HERE, "tessolvane.png"), "wb") as f:
        f.write(png_file(size, size, icon_pixels(size)))


if __name__ == "__main__":
    main()
