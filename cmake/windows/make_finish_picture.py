"""Draws the installer's welcome and finish page picture from the menu's art.

    python3 make_finish_picture.py SPLASH.png ICON.png OUT.bmp

A strip of the menu's background (the fairground at dusk), scaled to the
page's 164 x 314 pixels, with the program's icon near its top, written as
the 24-bit BMP NSIS wants. Only the Python standard library is used: the
Windows build has Python for meson, but not its imaging packages.
"""
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 164, 314   # the Modern UI's wizard picture at 96 dpi
ICON_TOP = 36
# The fairground's lights are right of the background's centre; the strip
# starts here, in pixels of the background scaled to the page's height.
STRIP_LEFT = 200


def read_png(path):
    """Returns (width, height, channels, rows of bytes) of an 8-bit RGB or
    RGBA PNG, not interlaced: what the art generator writes."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk)
        elif kind == b"IDAT":
            idat += chunk
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[x] = (line[x] + pred) & 255
        rows.append(line)
        previous = line
    return width, height, channels, rows


def scaled_strip(png):
    """The background scaled to the page's height (each page pixel the mean
    of the background pixels it covers), cut to the page's width."""
    width, height, channels, rows = png
    scale = height / HEIGHT
    picture = []
    for y in range(HEIGHT):
        y0, y1 = int(y * scale), max(int((y + 1) * scale), int(y * scale) + 1)
        line = []
        for x in range(STRIP_LEFT, STRIP_LEFT + WIDTH):
            x0, x1 = int(x * scale), max(int((x + 1) * scale), int(x * scale) + 1)
            sums = [0, 0, 0]
            for sy in range(y0, y1):
                row = rows[sy]
                for sx in range(x0, min(x1, width)):
                    for c in range(3):
                        sums[c] += row[sx * channels + c]
            count = (y1 - y0) * (min(x1, width) - x0)
            line.append([s // count for s in sums])
        picture.append(line)
    return picture


def draw_icon(picture, png):
    """The icon over the strip, centred across it, by its own alpha."""
    width, height, channels, rows = png
    left = (WIDTH - width) // 2
    for y in range(height):
        for x in range(width):
            pixel = rows[y][x * channels:(x + 1) * channels]
            alpha = pixel[3] if channels == 4 else 255
            under = picture[ICON_TOP + y][left + x]
            for c in range(3):
                under[c] = (pixel[c] * alpha + under[c] * (255 - alpha) + 127) // 255


def write_bmp(picture, path):
    """A bottom-up 24-bit BMP; each row is 492 bytes, already a multiple of 4."""
    pixels = bytearray()
    for line in reversed(picture):
        for r, g, b in line:
            pixels += bytes((b, g, r))
        pixels += b"\0" * (-len(pixels) % 4)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path + ".partial", "wb") as f:
        f.write(header + info + pixels)
    os.replace(path + ".partial", path)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    background, icon = read_png(sys.argv[1]), read_png(sys.argv[2])
    if icon[0] > WIDTH or ICON_TOP + icon[1] > HEIGHT:
        sys.exit(f"{sys.argv[2]} does not fit on the {WIDTH} x {HEIGHT} picture")
    picture = scaled_strip(background)
    draw_icon(picture, icon)
    write_bmp(picture, sys.argv[3])


main()
