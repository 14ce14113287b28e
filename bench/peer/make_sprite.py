#!/usr/bin/env python3
"""Writes sprite.png: the 16 x 16 RGBA ball both benchmark scenes draw
(run.py copies it into each scene's working copy).

Standard library only (zlib + struct); the output is deterministic.
"""
import os
import struct
import sys
import zlib

SIZE = 16


def pixel(x, y):
    dx, dy = x - 7.5, y - 7.5
    d2 = dx * dx + dy * dy
    if d2 > 7.5 * 7.5:
        return (0, 0, 0, 0)
    shade = max(0, 255 - int(d2 * 3))
    return (255, shade, 80 + shade // 3, 255)


def png_bytes():
    raw = bytearray()
    for y in range(SIZE):
        raw.append(0)
        for x in range(SIZE):
            raw += bytes(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


if __name__ == "__main__":
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "sprite.png")
    with open(out, "wb") as handle:
        handle.write(png_bytes())
