#!/usr/bin/env python3
"""Draws verbolux.ico: one 32 x 32 image in 16 colours, a speech bubble holding
a pair of quotation marks."""
import os
import struct

SIZE = 32
# The classic 16-colour palette (B, G, R, 0).
PALETTE = [(0, 0, 0), (0, 0, 128), (0, 128, 0), (0, 128, 128), (128, 0, 0), (128, 0, 128),
           (128, 128, 0), (192, 192, 192), (128, 128, 128), (0, 0, 255), (0, 255, 0),
           (0, 255, 255), (255, 0, 0), (255, 0, 255), (255, 255, 0), (255, 255, 255)]
TRANSPARENT, BLACK, WHITE, GREEN, DARK_GREEN = None, 0, 15, 10, 2


def inside_bubble(x, y):
    # A rounded rectangle with a tail at its lower left.
    left, top, right, bottom, radius = 2, 3, 29, 22, 6
    if left <= x <= right and top <= y <= bottom:
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return 22 < y <= 28 and 7 <= x <= 13 - (y - 22)


def quote_mark(x, y, left):
    # A filled dot with a tail curling down to the left: one "6"-shaped mark.
    cx, cy = left + 3, 11
    if (x - cx) ** 2 + (y - cy) ** 2 <= 9:
        return True
    return 11 <= y <= 17 and left + 1 + (y - 11) // 2 <= x <= left + 3 + (y - 11) // 2 and y > 13


def pixel(x, y):
    if quote_mark(x, y, 8) or quote_mark(x, y, 17):
        return DARK_GREEN
    if inside_bubble(x, y):
        edge = not all(inside_bubble(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        return GREEN if edge else WHITE
    return TRANSPARENT


def icon_bytes():
    rows_bottom_up = range(SIZE - 1, -1, -1)
    xor = bytearray()
    mask = bytearray()
    for y in rows_bottom_up:
        colours = [pixel(x, y) for x in range(SIZE)]
        for x in range(0, SIZE, 2):
            hi, lo = (c or 0 for c in colours[x:x + 2])
            xor.append(hi << 4 | lo)
        bits = 0
        for x, c in enumerate(colours):
            if c is None:
                bits |= 1 << (SIZE - 1 - x)
        mask += struct.pack('>I', bits)
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for b, g, r in PALETTE)
    image = header + palette + bytes(xor) + bytes(mask)
    directory = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == '__main__':
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'verbolux.ico')
    with open(path, 'wb') as f:
        f.write(icon_bytes())
