#!/usr/bin/env python3
"""Writes the fuzzers' seed corpus: tiny PNG files of every colour type and
layout the decoder handles, and tiny fonts (one TrueType, one BDF) that the
font loader accepts. Run from anywhere; the files land beside this script.
Seeds are kept small so that mutations stay cheap."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def adam7(rows, width, pixel_bytes):
    """The seven reduced pictures of 8-bit-or-wider rows, each row filtered 0."""
    raw = b""
    for x0, y0, dx, dy in ADAM7:
        for y in range(y0, len(rows), dy):
            pixels = [rows[y][x * pixel_bytes:(x + 1) * pixel_bytes] for x in range(x0, width, dx)]
            if pixels:
                raw += b"\0" + b"".join(pixels)
    return raw


def png(width, height, depth, colour, rows, extra=(), interlace=0):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    if interlace:
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
        raw = adam7(rows, width, channels * depth // 8)
    else:
        raw = b"".join(b"\0" + row for row in rows)
    chunks = [chunk(b"IHDR", header)]
    chunks += [chunk(kind, data) for kind, data in extra]
    chunks += [chunk(b"IDAT", zlib.compress(raw, 9)), chunk(b"IEND", b"")]
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunks)


def png_seeds():
    stripes = [bytes([x * 60, y * 80, (x + y) * 20] if (x + y) % 3 else [0, 0, 0])
               for y in range(3) for x in range(4)]
    rgb_rows = [b"".join(stripes[y * 4:(y + 1) * 4]) for y in range(3)]
    seeds = {
        "grey1": png(8, 2, 1, 0, [b"\xa5", b"\x5a"]),
        "grey8": png(3, 2, 8, 0, [b"\x00\x80\xff", b"\x10\x00\x20"]),
        "grey16-trns": png(2, 1, 16, 0, [b"\x12\x34\xab\xcd"], [(b"tRNS", b"\x12\x34")]),
        "grey-alpha8": png(2, 2, 8, 4, [b"\x00\x00\xff\x80", b"\x40\xff\x00\x10"]),
        "rgb8-black": png(4, 3, 8, 2, rgb_rows),
        "rgb16": png(1, 2, 16, 2, [b"\x00\x00\x80\x80\xff\xff", b"\x12\x34\x56\x78\x9a\xbc"]),
        "rgb8-interlaced": png(4, 3, 8, 2, rgb_rows, interlace=1),
        "rgba8": png(2, 2, 8, 6, [b"\x00\x00\x00\x00\xff\x00\x00\x80",
                                  b"\x00\xff\x00\xff\x00\x00\xff\x40"]),
        "palette4-trns": png(5, 2, 4, 3, [b"\x01\x23\x00", b"\x32\x10\x00"],
                             [(b"PLTE", b"\x00\x00\x00\xff\x00\x00\x00\xff\x00\x00\x00\xff"),
                              (b"tRNS", b"\x00\x80")]),
        "rgb8-ancillary": png(2, 1, 8, 2, [b"\x01\x02\x03\x00\x00\x00"],
                              [(b"gAMA", struct.pack(">I", 45455)),
                               (b"tEXt", b"Title\0seed"),
                               (b"zTXt", b"Note\0\0" + zlib.compress(b"compressed text"))]),
    }
    for name, data in seeds.items():
        with open(os.path.join(HERE, "corpus", "png", name + ".png"), "wb") as out:
            out.write(data)


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def checksum(data):
    data = pad4(data)
    return sum(struct.unpack(">%dI" % (len(data) // 4), data)) & 0xFFFFFFFF


def sfnt(tables):
    tags = sorted(tables)
    count = len(tags)
    search = 1 << (count.bit_length() - 1)
    header = struct.pack(">IHHHH", 0x00010000, count, search * 16,
                         search.bit_length() - 1, count * 16 - search * 16)
    offset = 12 + 16 * count
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += pad4(data)
    return header + directory + body


def glyph(contours, points):
    """A simple glyph: contour end indices and on-curve (x, y) points."""
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    data = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    data += struct.pack(">%dH" % len(contours), *contours) + struct.pack(">H", 0)
    data += bytes([1]) * len(points)  # every point on the curve, 16-bit deltas
    last = 0
    for x in xs:
        data += struct.pack(">h", x - last)
        last = x
    last = 0
    for y in ys:
        data += struct.pack(">h", y - last)
        last = y
    return pad4(data)


def truetype():
    # Glyph 0 .notdef (empty), 1 space (empty), 2 'A' a square ring, 3 'B' a bar.
    outlines = [b"", b"",
                glyph([3, 7], [(100, 0), (100, 700), (600, 700), (600, 0),
                               (200, 100), (500, 100), (500, 600), (200, 600)]),
                glyph([3], [(50, -200), (50, 500), (150, 500), (150, -200)])]
    glyf, loca = b"", [0]
    for outline in outlines:
        glyf += outline
        loca.append(len(glyf))
    units = 1000
    head = struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B,
                       units, 0, 0, 0, -200, 600, 700, 0, 8, 2, 0, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x00010000, 800, -200, 100, 700, 0, 0, 600, 1,
                       0, 0, 0, 0, 0, 0, 0, len(outlines))
    maxp = struct.pack(">IHHHHHHHHHHHHHH", 0x00010000, len(outlines), 8, 2, 0, 0, 2,
                       0, 0, 0, 0, 0, 0, 0, 0)
    hmtx = struct.pack(">" + "Hh" * 4, 500, 0, 300, 0, 700, 100, 200, 50)
    # cmap format 4: space, A and B, then the closing 0xFFFF segment.
    segments = [(0x20, 0x20, 1), (0x41, 0x42, 2), (0xFFFF, 0xFFFF, 0)]
    count = len(segments)
    fmt4 = struct.pack(">HHHH", 2 * count, 4, 1, 2 * count - 4)
    fmt4 += struct.pack(">%dH" % count, *[end for _, end, _ in segments]) + b"\0\0"
    fmt4 += struct.pack(">%dH" % count, *[start for start, _, _ in segments])
    fmt4 += struct.pack(">%dh" % count, *[(g - s) if g else 1 for s, _, g in segments])
    fmt4 += struct.pack(">%dH" % count, *[0] * count)
    fmt4 = struct.pack(">HHH", 4, 6 + len(fmt4), 0) + fmt4
    cmap = struct.pack(">HHHHI", 0, 1, 3, 1, 12) + fmt4
    name_text = "Seed".encode("utf-16-be")
    name = struct.pack(">HHH", 0, 1, 18) + struct.pack(">HHHHHH", 3, 1, 0x409, 1,
                                                        len(name_text), 0) + name_text
    post = struct.pack(">IIhhIIIII", 0x00030000, 0, -100, 50, 0, 0, 0, 0, 0)
    return sfnt({b"head": head, b"hhea": hhea, b"maxp": maxp, b"hmtx": hmtx, b"cmap": cmap,
                 b"loca": struct.pack(">%dH" % len(loca), *[o // 2 for o in loca]),
                 b"glyf": glyf, b"name": name, b"post": post})


BDF = b"""STARTFONT 2.1
FONT -seed-ring-medium-r-normal--10-100-75-75-c-60-iso10646-1
SIZE 10 75 75
FONTBOUNDINGBOX 6 10 0 -2
STARTPROPERTIES 3
FONT_ASCENT 8
FONT_DESCENT 2
CHARSET_REGISTRY "ISO10646"
ENDPROPERTIES
CHARS 2
STARTCHAR A
ENCODING 65
SWIDTH 600 0
DWIDTH 6 0
BBX 4 4 1 0
BITMAP
F0
90
90
F0
ENDCHAR
STARTCHAR B
ENCODING 66
SWIDTH 700 0
DWIDTH 7 0
BBX 1 1 2 -2
BITMAP
80
ENDCHAR
ENDFONT
"""


def font_seeds():
    # The font fuzzer reads its first byte as the size selector.
    for name, selector, data in [("truetype-18", 1, truetype()), ("truetype-14", 0, truetype()),
                                 ("bdf-10", 2, BDF)]:
        with open(os.path.join(HERE, "corpus", "font", name), "wb") as out:
            out.write(bytes([selector]) + data)


png_seeds()
font_seeds()
