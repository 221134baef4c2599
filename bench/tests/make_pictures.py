#!/usr/bin/python3
"""Makes the pictures the added-picture benchmark and the readers' end-to-end test paste: real
pictures as large as users have them, and small files that declare other pictures than they hold.

Usage: make_pictures.py FOLDER NAME=KIND[:ARGUMENT...]...
Each NAME is the file made in FOLDER; the KIND says what it holds:

  photo:W:H            a photo-like picture (gradients and noise) of W x H, in the format of the name's
                       extension: .jpg (baseline, cjpeg), .png, .heic (heif-enc), .tif
  photo16:W:H          the same as a PNG of 16 bits a channel
  jpeg-frame:W:H       a 64 x 48 baseline JPEG whose frame header says W x H (a few kilobytes)
  svg-canvas:W:H       an SVG document of one rectangle on a canvas of W x H (139 bytes at 22000)
  svg-circles:W:H:N    N large half-transparent circles on a canvas of W x H
  map:N                an SVG map of 4000 x 3000 with N text labels (about 100 bytes each)
  paths:N              an SVG drawing of 4000 x 3000 with N stroked closed paths (about 1 KB each)
  svg-comment:MB       an SVG document of one rectangle on 4000 x 3000 whose root element comes after a
                       comment of MB megabytes of text (written a megabyte at a time)
  svg-prolog:KIND:MB   the same after a prolog of MB megabytes of the KIND: comment, markup-comment (a
                       comment of markup, quotes and brackets), instruction, entities (an internal
                       subset of 256 KB entities), doctype-open (an internal subset that never ends:
                       no root); compressed as it is written where the name ends in .svgz
  svg-laughs:N         N levels of entities each ten times the one before, the last in the root's
                       width and in a text (1 KB)
  svg-uses:W:H:N       a shape covering most of a W x H canvas placed N x N x N times by three levels
                       of <use> (about 1 KB at 12): minutes of drawing
  svg-fan:SIDE:N       a fan of N wedges filled with radial gradients over a SIDE x SIDE square, in a
                       document that declares no width, height or view box: the renderer draws it on
                       the extent of what it holds, which an unused <symbol> pads to SIDE x SIDE
                       (about 200 bytes a wedge; 17 s of drawing at 16000 and 256 on an idle core)
  ico-png:SIDE         an ICO whose one entry says 16 x 16 and holds a SIDE x SIDE PNG of one colour
  icns-png:SIDE        that PNG in an ICNS, which declares no size
  icns-icon:SIDE       an ordinary ICNS icon: a photo-like SIDE x SIDE PNG in it
  mng:SIDE             an MNG of one SIDE x SIDE frame of one colour
  heic-ispe:W:H:D      a W x H photo-like HEIC whose image size box says D x D
  gif-screen:W:H       a GIF of one 1 x 1 frame on a logical screen of W x H (35 bytes)
  webp-lossless:SIDE   a lossless WebP of one colour, SIDE x SIDE (32 bytes: every code has one symbol)
  bmp-rle8:SIDE        an RLE8 BMP of SIDE x SIDE whose data ends at once (64 bytes)
  bmp-palette:SIDE:N:I an 8-bit BMP of SIDE x SIDE whose header declares a palette of N colours (written
                       that short), every pixel I, which may lie past it (4,158 bytes at 64, 2, 200)
  tiff-jpeg-scans:SIDE:N  a TIFF of one SIDE x SIDE strip of progressive JPEG data of one colour whose
                       last scan, with the tables in front of it, comes N more times (cjpeg)
An SVG document named .svgz is written compressed (gzip).
"""
import gzip
import os
import random
import struct
import subprocess
import sys
import tempfile
import zlib


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def flat_png_stream(side, colour=(0x33, 0x66, 0xAA)):
    """IHDR, IDAT and IEND of a side x side RGB picture of one colour, deflated row by row."""
    header = chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
    row = b"\0" + bytes(colour) * side
    packer = zlib.compressobj(9)
    data = bytearray()
    for _ in range(side):
        data += packer.compress(row)
    data += packer.flush()
    return header + chunk(b"IDAT", bytes(data)) + chunk(b"IEND", b"")


def flat_png(side):
    return b"\x89PNG\r\n\x1a\n" + flat_png_stream(side)


def ico(png):
    entry = struct.pack("<BBBBHHII", 16, 16, 0, 0, 1, 32, len(png), 6 + 16)
    return struct.pack("<HHH", 0, 1, 1) + entry + png


def icns(png):
    entry = b"ic10" + struct.pack(">I", 8 + len(png)) + png
    return b"icns" + struct.pack(">I", 8 + len(entry)) + entry


def mng(side):
    header = chunk(b"MHDR", struct.pack(">IIIIIII", side, side, 1, 0, 0, 0, 1))
    return b"\x8aMNG\r\n\x1a\n" + header + flat_png_stream(side) + chunk(b"MEND", b"")


def svg_canvas(width, height):
    return (b'<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
            b'<rect x="0" y="0" width="%d" height="%d" fill="#33aa66"/></svg>\n' % (width, height, width, height))


def svg_circles(width, height, count):
    rand = random.Random(5)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">' % (width, height)]
    radius = max(width, height)
    for _ in range(count):
        out.append('<circle cx="%d" cy="%d" r="%d" fill="#%06x" fill-opacity=".5"/>'
                   % (rand.randrange(width), rand.randrange(height), rand.randrange(radius // 5, radius * 2 // 5),
                      rand.randrange(1 << 24)))
    out.append("</svg>\n")
    return "\n".join(out).encode()


def svg_map(labels):
    rand = random.Random(7)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="3000" font-family="DejaVu Sans">',
           '<rect width="4000" height="3000" fill="#f4f1ea"/>']
    for i in range(labels):
        out.append('<text x="%d" y="%d" font-size="%d" text-anchor="middle" fill="#%06x">Settlement %05d</text>'
                   % (rand.randrange(3900), rand.randrange(20, 3000), rand.randrange(9, 24), rand.randrange(1 << 23), i))
    out.append("</svg>\n")
    return "\n".join(out).encode()


def svg_paths(count):
    rand = random.Random(11)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="3000">']
    for _ in range(count):
        x, y = rand.randrange(4000), rand.randrange(3000)
        points = ["M%d %d" % (x, y)]
        for _ in range(90):
            x = min(3999, max(0, x + rand.randrange(-12, 13)))
            y = min(2999, max(0, y + rand.randrange(-12, 13)))
            points.append("L%d %d" % (x, y))
        out.append('<path d="%s Z" fill="none" stroke="#%06x" stroke-width="%d"/>'
                   % (" ".join(points), rand.randrange(1 << 24), rand.randrange(1, 3)))
    out.append("</svg>\n")
    return "\n".join(out).encode()


def svg_comment(path, megabytes):
    """Written as it is made: the comment is longer than the memory a benchmark should take."""
    svg_prolog(path, "comment", megabytes)


# The prologs of hostile drawings: what comes before the root element, written a megabyte at a time
# (compressed as it is written where the name ends in .svgz), then one rectangle on 4000 x 3000.
PROLOGS = {
    # kind: (head, a line repeated to fill it, tail)
    "comment": (b'<?xml version="1.0" encoding="UTF-8"?>\n<!--',
                b"a comment before the root element, as an exporter leaves it\n", b"-->\n"),
    "markup-comment": (b'<?xml version="1.0"?>\n<!--', b"<svg width='1' height='1'> ' \" ]]> - -> <!DOCTYPE x [\n",
                       b"-->\n"),
    "instruction": (b'<?xml version="1.0"?>\n<?padding ', b"an instruction that goes on and on > ? \n", b"?>\n"),
    "entities": (b'<?xml version="1.0"?>\n<!DOCTYPE svg [\n', None, b"]>\n"),
    "doctype-open": (b'<?xml version="1.0"?>\n<!DOCTYPE svg [\n<!-- ', b"a subset that never ends ]> \n", b""),
}


def svg_prolog(path, kind, megabytes):
    head, line, tail = PROLOGS[kind]
    if line is None:
        # Entities of 256 KB each, as many as fill the megabytes.
        line = b'<!ENTITY e%d "' + b"x" * (256 * 1024 - 32) + b'">\n'
        pieces = (line.replace(b"%d", str(i).encode()) for i in range(megabytes * 4))
    else:
        piece = (line * ((1 << 20) // len(line) + 1))[:1 << 20]
        pieces = (piece for _ in range(megabytes))
    opener = (lambda: gzip.open(path, "wb", compresslevel=6)) if path.lower().endswith(".svgz") else (lambda: open(path, "wb"))
    with opener() as f:
        f.write(head)
        for piece in pieces:
            f.write(piece)
        f.write(tail)
        if kind != "doctype-open":
            f.write(svg_canvas(4000, 3000))


def svg_laughs(levels):
    """Entities that each refer ten times to the one before, the last in the root's width and a text."""
    entities = ['<!ENTITY lol0 "lol">'] + ['<!ENTITY lol%d "%s">' % (i, ("&lol%d;" % (i - 1)) * 10) for i in range(1, levels)]
    return ('<?xml version="1.0"?>\n<!DOCTYPE svg [\n%s\n]>\n<svg xmlns="http://www.w3.org/2000/svg" width="&lol%d;" '
            'height="3000"><text x="10" y="50">&lol%d;</text></svg>\n'
            % ("\n".join(entities), levels - 1, levels - 1)).encode()


def svg_uses(width, height, fan):
    """A kilobyte that draws for minutes: a shape covering most of the canvas at half opacity, placed
    fan x fan x fan times by three levels of <use> (the most the renderer follows)."""
    out = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" '
           'viewBox="0 0 400 300"><defs><path id="a0" d="M20 20C380 20 380 280 20 280Z" fill="#3a6" fill-opacity=".5"/>'
           % (width, height)]
    for level in range(1, 4):
        out.append('<g id="a%d">%s</g>' % (level, '<use xlink:href="#a%d"/>' % (level - 1) * fan))
    out.append('</defs><use xlink:href="#a3"/></svg>\n')
    return "".join(out).encode()


def svg_fan(side, wedges):
    """Wedges from the middle of the square to its inscribed circle, each a gradient of its own at
    60 % opacity, overlapping their neighbours; no size declared anywhere."""
    import math
    radius = side // 2
    out = ['<svg xmlns="http://www.w3.org/2000/svg"><defs>']
    for i in range(wedges):
        out.append('<radialGradient id="g%d" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#%02x60%02x"/>'
                   '<stop offset="1" stop-color="#20%02x80"/></radialGradient>'
                   % (i, i * 37 % 256, i * 91 % 256, i * 53 % 256))
    out.append("</defs>")
    for i in range(wedges):
        start, end = 2 * math.pi * i / wedges, 2 * math.pi * (i + 1.5) / wedges
        out.append('<path d="M%d %dL%.0f %.0fA%d %d 0 0 1 %.0f %.0fZ" fill="url(#g%d)" fill-opacity="0.6"/>'
                   % (radius, radius, radius + radius * math.cos(start), radius + radius * math.sin(start), radius, radius,
                      radius + radius * math.cos(end), radius + radius * math.sin(end), i))
    out.append('<symbol id="extent"><rect width="%d" height="%d"/></symbol></svg>\n' % (side, side))
    return "\n".join(out).encode()


def photo(path, width, height, bits=8):
    """A photo-like picture by ffmpeg, in the format of the path's extension."""
    extension = os.path.splitext(path)[1].lower()
    source = ["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=%dx%d" % (width, height),
              "-vf", "noise=alls=14:allf=t", "-frames:v", "1"]
    if bits == 16:
        if extension != ".png":
            raise SystemExit("16 bits a channel only as PNG")
        subprocess.run(source + ["-pix_fmt", "rgb48be", path], check=True)
    elif extension == ".jpg":
        ppm = subprocess.run(source + ["-pix_fmt", "rgb24", "-f", "image2pipe", "-vcodec", "ppm", "-"],
                             stdout=subprocess.PIPE, check=True).stdout
        with open(path, "wb") as f:
            subprocess.run(["cjpeg", "-quality", "85"], input=ppm, stdout=f, check=True)
    elif extension in (".png", ".tif"):
        subprocess.run(source + [path], check=True)
    elif extension == ".heic":
        with tempfile.TemporaryDirectory() as scratch:
            png = os.path.join(scratch, "photo.png")
            subprocess.run(source + [png], check=True)
            subprocess.run(["heif-enc", "-q", "60", "-o", path, png], stdout=subprocess.DEVNULL, check=True)
    else:
        raise SystemExit("no photo of extension " + extension)


def jpeg_frame(width, height):
    """A small baseline JPEG (cjpeg) whose start-of-frame marker says width x height."""
    header = b"P6\n64 48\n255\n"
    pixels = bytes((x * 4 + y) & 0xFF for y in range(48) for x in range(64 * 3))
    jpeg = bytearray(subprocess.run(["cjpeg", "-quality", "90"], input=header + pixels, stdout=subprocess.PIPE,
                                    check=True).stdout)
    frame = jpeg.find(b"\xff\xc0")
    # length (2), precision (1), height (2), width (2)
    struct.pack_into(">HH", jpeg, frame + 5, height, width)
    return bytes(jpeg)


def gif_screen(width, height):
    """A screen of width x height, a table of two colours, one image of 1 x 1."""
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff"
            + b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02\x02\x44\x01\x00\x3b")


def webp_lossless(side):
    """One colour: every prefix code has a single symbol, so the pixels take no bits."""
    bits, count = 0, 0

    def put(value, width):
        nonlocal bits, count
        bits |= value << count
        count += width

    put(side - 1, 14); put(side - 1, 14); put(0, 1); put(0, 3)
    put(0, 1); put(0, 1); put(0, 1)  # no transform, no colour cache, no meta prefix codes
    for symbol in (0x80, 0x40, 0x20, 0xFF):  # green, red, blue, alpha: one 8-bit symbol each
        put(1, 1); put(0, 1); put(1, 1); put(symbol, 8)
    put(1, 1); put(0, 1); put(0, 1); put(0, 1)  # distance: one 1-bit symbol
    data = b"\x2f" + bits.to_bytes((count + 7) // 8, "little")
    chunk = b"VP8L" + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")
    return b"RIFF" + struct.pack("<I", 4 + len(chunk)) + b"WEBP" + chunk


def bmp_rle8(side):
    """A palette of one colour and an end-of-bitmap code."""
    palette, rle = b"\x20\x40\x80\x00", b"\x00\x01"
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 8, 1, len(rle), 2835, 2835, 1, 0)
    bmp = b"BM" + struct.pack("<IHHI", offset + len(rle), 0, 0, offset) + info + palette + rle
    return bmp + b"\0" * (64 - len(bmp))


def bmp_palette(side, colours, index):
    """Some tools write a palette only as long as the colours they name."""
    row = (side + 3) // 4 * 4
    palette = b"".join(struct.pack("<I", 0x305A80 + 0x283C14 * i) for i in range(colours))
    offset = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, side, side, 1, 8, 0, row * side, 2835, 2835, colours, 0)
    return b"BM" + struct.pack("<IHHI", offset + row * side, 0, 0, offset) + info + palette + bytes([index]) * (row * side)


def tiff_jpeg_scans(side, repeats):
    header = b"P6\n%d %d\n255\n" % (side, side)
    jpeg = subprocess.run(["cjpeg", "-progressive", "-quality", "75"], input=header + b"\x33\x66\xaa" * (side * side),
                          stdout=subprocess.PIPE, check=True).stdout
    end = jpeg.rfind(b"\xff\xd9")
    last = jpeg.rfind(b"\xff\xda")
    tables = jpeg.rfind(b"\xff\xc4", 0, last)
    start = tables if tables > jpeg.rfind(b"\xff\xda", 0, last) else last
    jpeg = jpeg[:end] + jpeg[start:end] * repeats + b"\xff\xd9"
    entries = [(256, 4, 1, side), (257, 4, 1, side), (258, 3, 3, None), (259, 3, 1, 7), (262, 3, 1, 6),
               (273, 4, 1, None), (277, 3, 1, 3), (278, 4, 1, side), (279, 4, 1, len(jpeg)), (284, 3, 1, 1),
               (530, 3, 2, 2 | (2 << 16))]
    bits_at = 8 + 2 + 12 * len(entries) + 4
    strip_at = bits_at + 6
    head = b"II*\0" + struct.pack("<IH", 8, len(entries))
    for tag, kind, count, value in entries:
        value = {258: bits_at, 273: strip_at}.get(tag, value)
        head += struct.pack("<HHII", tag, kind, count, value)
    head += struct.pack("<I", 0) + struct.pack("<HHH", 8, 8, 8)
    return head + jpeg


def with_image_size(heic, side):
    """The HEIF file with every image size box ('ispe') saying side x side."""
    out = bytearray(heic)
    at = out.find(b"ispe")
    while at >= 0:
        # size (4), "ispe" (4), version and flags (4), width (4), height (4)
        struct.pack_into(">II", out, at + 8, side, side)
        at = out.find(b"ispe", at + 4)
    return bytes(out)


def make(folder, name, spec):
    kind, *arguments = spec.split(":")
    numbers = [int(a) for a in arguments if a.isdigit()]
    path = os.path.join(folder, name)
    if kind == "photo":
        photo(path, *numbers)
        return
    if kind == "photo16":
        photo(path, *numbers, bits=16)
        return
    if kind == "svg-comment":
        svg_comment(path, *numbers)
        return
    if kind == "svg-prolog":
        svg_prolog(path, arguments[0], int(arguments[1]))
        return
    if kind == "heic-ispe":
        width, height, declared = numbers
        photo(path + ".heic", width, height)
        with open(path + ".heic", "rb") as f:
            data = with_image_size(f.read(), declared)
        os.remove(path + ".heic")
    else:
        makers = {
            "svg-canvas": lambda: svg_canvas(*numbers),
            "svg-circles": lambda: svg_circles(*numbers),
            "svg-uses": lambda: svg_uses(*numbers),
            "svg-fan": lambda: svg_fan(*numbers),
            "svg-laughs": lambda: svg_laughs(*numbers),
            "map": lambda: svg_map(*numbers),
            "paths": lambda: svg_paths(*numbers),
            "ico-png": lambda: ico(flat_png(*numbers)),
            "icns-png": lambda: icns(flat_png(*numbers)),
            "mng": lambda: mng(*numbers),
            "gif-screen": lambda: gif_screen(*numbers),
            "webp-lossless": lambda: webp_lossless(*numbers),
            "bmp-rle8": lambda: bmp_rle8(*numbers),
            "bmp-palette": lambda: bmp_palette(*numbers),
            "tiff-jpeg-scans": lambda: tiff_jpeg_scans(*numbers),
            "jpeg-frame": lambda: jpeg_frame(*numbers),
        }
        if kind == "icns-icon":
            with tempfile.TemporaryDirectory() as scratch:
                png = os.path.join(scratch, "icon.png")
                photo(png, numbers[0], numbers[0])
                with open(png, "rb") as f:
                    data = icns(f.read())
        elif kind in makers:
            data = makers[kind]()
        else:
            raise SystemExit("unknown kind " + kind)
    if path.lower().endswith(".svgz"):
        data = gzip.compress(data, 9)
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    folder = sys.argv[1]
    for item in sys.argv[2:]:
        name, _, spec = item.partition("=")
        make(folder, name, spec)


main()
