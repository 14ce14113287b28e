#!/usr/bin/env python3
"""Draws the demo project's images and synthesises its sounds.

Run once from anywhere; writes gfx/*.png and sfx/*.wav beside this folder.
Only the standard library is used: PNG through zlib and struct, WAV through
the wave module. The output is deterministic, so re-running changes nothing.
"""
import math
import os
import struct
import wave
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(HERE)


def write_png(path, width, height, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) tuples."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as out:
        out.write(png)


def blank(width, height):
    return [[(0, 0, 0, 0) for _ in range(width)] for _ in range(height)]


def from_art(art, palette):
    return [[palette[c] for c in line] for line in art]


PLAYER_ART = [
    "................",
    ".......aa.......",
    "......abba......",
    "......abba......",
    ".....abccba.....",
    ".....abccba.....",
    "....abbccbba....",
    "...abbbbbbbba...",
    "..abbbbbbbbbba..",
    ".abbbddbbddbbba.",
    ".abbbddbbddbbba.",
    "..abbbbbbbbbba..",
    "...aa.abba.aa...",
    "......aeea......",
    ".......ee.......",
    "................",
]
PLAYER_PALETTE = {
    ".": (0, 0, 0, 0),
    "a": (20, 40, 90, 255),
    "b": (70, 140, 230, 255),
    "c": (200, 240, 255, 255),
    "d": (250, 210, 60, 255),
    "e": (255, 120, 30, 255),
}


def draw_orb(size=16):
    pixels = blank(size, size)
    centre = (size - 1) / 2.0
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - centre, y - centre) / (size / 2.0)
            if d <= 1.0:
                glow = 1.0 - d
                pixels[y][x] = (255, int(120 + 135 * glow), int(60 + 195 * glow), int(255 * min(1.0, glow * 2.5)))
    return pixels


def draw_coin_sheet(frames=8, size=12):
    """A coin turning about its vertical axis, one frame per cell."""
    pixels = blank(frames * size, size)
    centre = (size - 1) / 2.0
    for frame in range(frames):
        squash = abs(math.cos(math.pi * frame / frames))
        half_width = max(0.8, (size / 2.0) * squash)
        for y in range(size):
            for x in range(size):
                dx = (x - centre) / half_width
                dy = (y - centre) / (size / 2.0)
                d = math.hypot(dx, dy)
                if d <= 1.0:
                    rim = d > 0.75
                    colour = (200, 140, 20, 255) if rim else (255, 215, 70, 255)
                    pixels[y][frame * size + x] = colour
    return pixels


# 5 x 7 glyphs; lower-case text is drawn with the capitals.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    ":": ["00000", "01100", "01100", "00000", "01100", "01100", "00000"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    ",": ["00000", "00000", "00000", "00000", "01100", "00100", "01000"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    "+": ["00000", "00100", "00100", "11111", "00100", "00100", "00000"],
    "=": ["00000", "00000", "11111", "00000", "11111", "00000", "00000"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    "?": ["01110", "10001", "00001", "00010", "00100", "00000", "00100"],
    "/": ["00001", "00010", "00010", "00100", "01000", "01000", "10000"],
    "(": ["00010", "00100", "01000", "01000", "01000", "00100", "00010"],
    ")": ["01000", "00100", "00010", "00010", "00010", "00100", "01000"],
    "'": ["00100", "00100", "01000", "00000", "00000", "00000", "00000"],
    "*": ["00000", "10101", "01110", "11111", "01110", "10101", "00000"],
}
FONT_FIRST = 32  # cell i holds character FONT_FIRST + i
FONT_COLUMNS = 16
FONT_ROWS = 4  # characters 32 to 95
CELL_W, CELL_H = 6, 8


def draw_font():
    width, height = FONT_COLUMNS * CELL_W, FONT_ROWS * CELL_H
    pixels = blank(width, height)
    for char, rows in GLYPHS.items():
        index = ord(char) - FONT_FIRST
        cx, cy = (index % FONT_COLUMNS) * CELL_W, (index // FONT_COLUMNS) * CELL_H
        for y, row in enumerate(rows):
            for x, bit in enumerate(row):
                if bit == "1":
                    pixels[cy + y][cx + x] = (255, 255, 255, 255)
    return width, height, pixels


def write_wav(path, rate, bits, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(bits // 8)
        out.setframerate(rate)
        if bits == 8:  # WAV stores 8-bit samples unsigned
            out.writeframes(bytes(max(0, min(255, int(128 + s * 127))) for s in samples))
        else:
            out.writeframes(b"".join(struct.pack("<h", max(-32768, min(32767, int(s * 32767)))) for s in samples))


def blip(rate=22050, seconds=0.12):
    """A falling square-wave chirp: the shot."""
    count = int(rate * seconds)
    phase, out = 0.0, []
    for i in range(count):
        t = i / count
        phase += (900 - 600 * t) / rate
        square = 1.0 if (phase % 1.0) < 0.5 else -1.0
        out.append(square * 0.5 * (1.0 - t))
    return out


def ping(rate=44100, seconds=0.25):
    """A bell-like sine with a fast decay: the mouse click."""
    count = int(rate * seconds)
    return [
        (math.sin(2 * math.pi * 1320 * i / rate) * 0.6 + math.sin(2 * math.pi * 1980 * i / rate) * 0.2)
        * math.exp(-12.0 * i / count * 2)
        for i in range(count)
    ]


def coin(rate=22050, seconds=0.18):
    """Two rising tones: a coin picked up."""
    count = int(rate * seconds)
    out = []
    for i in range(count):
        freq = 988 if i < count // 3 else 1319
        envelope = 1.0 - i / count
        out.append((1.0 if math.sin(2 * math.pi * freq * i / rate) >= 0 else -1.0) * 0.35 * envelope)
    return out


def main():
    gfx, sfx = os.path.join(PROJECT, "gfx"), os.path.join(PROJECT, "sfx")
    os.makedirs(gfx, exist_ok=True)
    os.makedirs(sfx, exist_ok=True)
    write_png(os.path.join(gfx, "player.png"), 16, 16, from_art(PLAYER_ART, PLAYER_PALETTE))
    write_png(os.path.join(gfx, "orb.png"), 16, 16, draw_orb())
    write_png(os.path.join(gfx, "coin.png"), 96, 12, draw_coin_sheet())
    width, height, pixels = draw_font()
    write_png(os.path.join(gfx, "font.png"), width, height, pixels)
    write_wav(os.path.join(sfx, "blip.wav"), 22050, 8, blip())
    write_wav(os.path.join(sfx, "ping.wav"), 44100, 16, ping())
    write_wav(os.path.join(sfx, "coin.wav"), 22050, 8, coin())


if __name__ == "__main__":
    main()
