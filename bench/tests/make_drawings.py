#!/usr/bin/python3
"""Makes SVG drawings shaped like the ones users export from map, illustration and layout programs: costly
fills (linear and radial gradients, clip paths, groups drawn at an opacity, a drop-shadow filter,
dashed strokes, symbols placed by <use>, text), the same document at whatever canvas it is exported
at (its view box is fixed, its width and height are the canvas).

Usage: make_drawings.py FOLDER NAME=KIND:W:H...
  town-map:W:H      a town map of about 7 MB: 40 linear and 40 radial gradients, 30 clip paths, a
                    drop shadow, 7,500 gradient-filled areas in clipped groups at opacity 0.9, 9,000
                    stroked roads (some dashed, the larger ones cased), 1,500 symbols placed by
                    <use>, 5,000 labels
  illustration:W:H  a layered illustration of about 1.4 MB: a sky and ground of gradients, 2,400
                    curved shapes in groups at opacities under clip paths, many of them large and
                    overlapping, soft shadows by a blur filter, outlines (some dashed), 300 repeated
                    details by <use>, a few hundred words of text
  poster:W:H        a poster as a layout program exports it with a style sheet, about 3.3 MB: 170
                    classes in a <style> (with its comments) that paint 3,000 shapes and 60 texts,
                    gradients the sheet refers to (half of them taking their stops from another),
                    clip paths, three JPEG photos embedded (2400 x 1600, 1600 x 1200, 1200 x 900)
                    placed by a transform, a title
  page:W:H          a page in an editor's own format, about 2.6 MB: every element with an id and a
                    style attribute, the editor's view settings and RDF metadata, gradients taking
                    their stops from others (some used by nothing), a blur filter, a layer not
                    displayed (500 paths of a sketch), 2,500 gradient-filled shapes, an embedded PNG
                    screenshot (1600 x 1000) and a pattern of an embedded JPEG photo (800 x 800), text
  photo-poster:W:H   a poster of six photos of 6000 x 4000 (JPEG, about 6 MB each) in frames with
                    captions, a title and a gradient ground
  collage:W:H:N     a collage of N photos of 6000 x 4000 in a grid, each in a frame with its caption
                    (of 12: a contact sheet)
  mockup:W:H        a user-interface mock-up of about 124 KB: a style sheet, 300 shapes and four
                    screenshots of 2560 x 1440 embedded as PNG
  embedding:W:H:KIND:PW:PH  one picture of PW x PH over the middle half of a grey ground: a photo-like
                    "jpeg" or "png", or a "flat" PNG of one colour
The pictures embedded are made once and kept in FOLDER (".embedded-*").
The drawings are the same for the same arguments (a fixed seed; the embedded pictures are made by
ffmpeg and cjpeg). A name ending in .svgz is written compressed (gzip).
"""
import base64
import gzip
import math
import os
import random
import struct
import subprocess
import sys
import zlib

# Both documents are drawn in a view box of these units, stretched over the canvas.
VIEW_W, VIEW_H = 2000.0, 1400.0


def colour(rand, base=None, spread=40):
    if base is None:
        return "#%06x" % rand.randrange(1 << 24)
    return "#" + "".join("%02x" % max(0, min(255, c + rand.randrange(-spread, spread + 1))) for c in base)


def number(value):
    text = "%.2f" % value
    return text.rstrip("0").rstrip(".") if "." in text else text


def blob(rand, cx, cy, radius, points):
    """A closed polygon around (cx, cy), its corners at irregular distances."""
    corners = []
    for i in range(points):
        angle = 2 * math.pi * i / points + rand.uniform(-0.15, 0.15)
        r = radius * rand.uniform(0.55, 1.0)
        corners.append("%s,%s" % (number(cx + r * math.cos(angle)), number(cy + r * math.sin(angle))))
    return " ".join(corners)


def curved_blob(rand, cx, cy, radius, lobes):
    """A closed path of cubic curves around (cx, cy)."""
    def at(i):
        angle = 2 * math.pi * i / lobes
        r = radius * rand.uniform(0.6, 1.0)
        return cx + r * math.cos(angle), cy + r * math.sin(angle)

    corners = [at(i) for i in range(lobes)]
    out = ["M%s %s" % (number(corners[0][0]), number(corners[0][1]))]
    for i in range(lobes):
        x0, y0 = corners[i]
        x1, y1 = corners[(i + 1) % lobes]
        bend = radius * 0.35
        out.append("C%s %s %s %s %s %s" % (
            number(x0 + rand.uniform(-bend, bend)), number(y0 + rand.uniform(-bend, bend)),
            number(x1 + rand.uniform(-bend, bend)), number(y1 + rand.uniform(-bend, bend)),
            number(x1), number(y1)))
    return " ".join(out) + "Z"


def gradients(rand, linear, radial, palette):
    out = []
    for i in range(linear):
        base = palette[i % len(palette)]
        out.append('<linearGradient id="lg%d" x1="0" y1="0" x2="%s" y2="1">'
                   '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s" stop-opacity="0.85"/>'
                   '<stop offset="1" stop-color="%s"/></linearGradient>'
                   % (i, number(rand.uniform(0.2, 1)), colour(rand, base, 20), colour(rand, base, 30),
                      colour(rand, base, 45)))
    for i in range(radial):
        base = palette[(i * 7) % len(palette)]
        out.append('<radialGradient id="rg%d" cx="%s" cy="%s" r="%s" fx="0.4" fy="0.4">'
                   '<stop offset="0" stop-color="%s"/><stop offset="0.7" stop-color="%s"/>'
                   '<stop offset="1" stop-color="%s" stop-opacity="0.6"/></radialGradient>'
                   % (i, number(rand.uniform(0.3, 0.7)), number(rand.uniform(0.3, 0.7)), number(rand.uniform(0.5, 0.9)),
                      colour(rand, base, 15), colour(rand, base, 35), colour(rand, base, 50)))
    return out


def drop_shadow(name, blur):
    return ('<filter id="%s" x="-10%%" y="-10%%" width="120%%" height="120%%">'
            '<feGaussianBlur in="SourceAlpha" stdDeviation="%s"/><feOffset dx="%s" dy="%s" result="shade"/>'
            '<feMerge><feMergeNode in="shade"/><feMergeNode in="SourceGraphic"/></feMerge></filter>'
            % (name, number(blur), number(blur / 2), number(blur / 2)))


def header(width, height):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" version="1.1" '
            'width="%d" height="%d" viewBox="0 0 %d %d">' % (width, height, VIEW_W, VIEW_H))


def town_map(width, height):
    rand = random.Random(62)
    palette = [(0xc8, 0xe6, 0xb0), (0xe8, 0xdc, 0xc8), (0xd8, 0xd0, 0xe8), (0xb8, 0xd8, 0xe8), (0xf0, 0xe0, 0xa8),
               (0xd0, 0xc0, 0xb0), (0xa8, 0xd0, 0x98), (0xe0, 0xc8, 0xc8)]
    out = [header(width, height), "<defs>"]
    out += gradients(rand, 40, 40, palette)
    out.append(drop_shadow("shadow", 3))
    # The map's sheets: 6 x 5 tiles, each a clip path a little larger than its tile.
    columns, rows = 6, 5
    tile_w, tile_h = VIEW_W / columns, VIEW_H / rows
    for t in range(columns * rows):
        x, y = (t % columns) * tile_w, (t // columns) * tile_h
        out.append('<clipPath id="tile%d"><path d="M%s %s H%s V%s H%s Z"/></clipPath>'
                   % (t, number(x - 2), number(y - 2), number(x + tile_w + 2), number(y + tile_h + 2), number(x - 2)))
    # The symbols of points of interest.
    for s in range(24):
        shapes = []
        for _ in range(3):
            shapes.append('<path d="M%s %s L%s %s L%s %s Z" fill="%s"/>'
                          % tuple([number(rand.uniform(-6, 6)) for _ in range(6)] + [colour(rand)]))
        out.append('<g id="poi%d"><circle r="7" fill="#ffffff" stroke="%s" stroke-width="1.2"/>%s</g>'
                   % (s, colour(rand), "".join(shapes)))
    out.append("</defs>")
    out.append('<rect width="%d" height="%d" fill="url(#lg0)"/>' % (VIEW_W, VIEW_H))
    # The areas (land use, buildings, water), tile by tile, under the map's drop shadow.
    out.append('<g filter="url(#shadow)">')
    areas = 7500
    for t in range(columns * rows):
        x0, y0 = (t % columns) * tile_w, (t // columns) * tile_h
        out.append('<g clip-path="url(#tile%d)" opacity="0.9">' % t)
        for a in range(areas // (columns * rows)):
            # Most areas are small (buildings, plots), a few large (parks, lakes): together they cover
            # each tile about twice.
            radius = 4 + 60 * rand.random() ** 3 if a % 25 else rand.uniform(60, 140)
            fill = "url(#%s%d)" % ("lg" if a % 2 else "rg", rand.randrange(40))
            out.append('<polygon points="%s" fill="%s" stroke="%s" stroke-width="0.4"/>'
                       % (blob(rand, x0 + rand.uniform(0, tile_w), y0 + rand.uniform(0, tile_h), radius,
                               rand.randrange(24, 44)), fill, colour(rand, (0x80, 0x80, 0x80))))
        out.append("</g>")
    out.append("</g>")
    # The roads: a few long ones, cased, and many short streets and paths.
    styles = [("#ffffff", 1.2, None), ("#fcd68a", 2.4, None), ("#f7a35c", 3.6, None), ("#9a8f86", 0.8, "3 2"),
              ("#6f6f6f", 1.0, "6 3 1 3"), ("#4a90d9", 1.6, None)]
    out.append('<g stroke-linecap="round" stroke-linejoin="round" fill="none">')
    for r in range(9000):
        x, y = rand.uniform(0, VIEW_W), rand.uniform(0, VIEW_H)
        heading = rand.uniform(0, 2 * math.pi)
        length = rand.uniform(20, 120) if r % 40 else rand.uniform(300, 900)
        steps = rand.randrange(6, 16)
        points = ["M%s %s" % (number(x), number(y))]
        for _ in range(steps):
            heading += rand.uniform(-0.4, 0.4)
            x += length / steps * math.cos(heading)
            y += length / steps * math.sin(heading)
            points.append("L%s %s" % (number(x), number(y)))
        stroke, stroke_width, dashes = styles[r % len(styles)] if r % 40 else styles[2]
        dash = ' stroke-dasharray="%s"' % dashes if dashes else ""
        out.append('<path d="%s" stroke="%s" stroke-width="%s"%s/>' % (" ".join(points), stroke, number(stroke_width),
                                                                         dash))
    out.append("</g>")
    for _ in range(1500):
        out.append('<use xlink:href="#poi%d" transform="translate(%s %s)"/>'
                   % (rand.randrange(24), number(rand.uniform(10, VIEW_W - 10)), number(rand.uniform(10, VIEW_H - 10))))
    words = ["Mill", "Church", "Market", "Bridge", "Green", "Hill", "Park", "Lane", "Road", "Street", "Field", "Brook",
             "North", "South", "Old", "New", "Station", "School", "Wood", "Farm"]
    out.append('<g font-family="DejaVu Sans" fill="#333333">')
    for _ in range(5000):
        out.append('<text x="%s" y="%s" font-size="%s" text-anchor="middle">%s %s</text>'
                   % (number(rand.uniform(20, VIEW_W - 20)), number(rand.uniform(10, VIEW_H - 4)),
                      number(rand.choice((5, 6, 7, 8, 11))), rand.choice(words), rand.choice(words)))
    out.append("</g></svg>\n")
    return "\n".join(out).encode()


def illustration(width, height):
    rand = random.Random(58)
    palette = [(0x2b, 0x4c, 0x7e), (0x56, 0x7e, 0xbb), (0xdc, 0xe6, 0xf0), (0xf2, 0xa6, 0x5a), (0xe0, 0x5d, 0x5d),
               (0x6a, 0xb1, 0x87), (0x3e, 0x6b, 0x48), (0xf6, 0xe0, 0x9c), (0x8e, 0x5a, 0x9b)]
    out = [header(width, height), "<defs>"]
    out += gradients(rand, 60, 60, palette)
    out.append(drop_shadow("soft", 6))
    out.append('<filter id="haze"><feGaussianBlur stdDeviation="4"/></filter>')
    for c in range(12):
        out.append('<clipPath id="frame%d"><path d="%s"/></clipPath>'
                   % (c, curved_blob(rand, rand.uniform(300, 1700), rand.uniform(250, 1150), rand.uniform(350, 700), 9)))
    for d in range(8):
        out.append('<g id="detail%d">%s</g>' % (d, "".join(
            '<path d="%s" fill="url(#rg%d)" stroke="%s" stroke-width="0.5"/>'
            % (curved_blob(rand, rand.uniform(-8, 8), rand.uniform(-8, 8), rand.uniform(5, 14), 6), rand.randrange(60),
               colour(rand)) for _ in range(6))))
    out.append("</defs>")
    out.append('<rect width="%d" height="%d" fill="url(#lg0)"/>' % (VIEW_W, VIEW_H))
    out.append('<rect y="%d" width="%d" height="%d" fill="url(#rg0)"/>' % (VIEW_H * 0.55, VIEW_W, VIEW_H * 0.45))
    # Layers from the back: large soft shapes, then ever smaller ones, each layer a group at an
    # opacity, some under a clip path, some with a shadow.
    shapes = 2400
    layers = 24
    for layer in range(layers):
        attributes = ' opacity="%s"' % number(rand.uniform(0.6, 0.95))
        if layer % 3 == 0:
            attributes += ' clip-path="url(#frame%d)"' % rand.randrange(12)
        if layer % 4 == 1:
            attributes += ' filter="url(#soft)"'
        if layer == 2:
            attributes += ' filter="url(#haze)"'
        out.append("<g%s>" % attributes)
        largest = 180 * (1 - layer / layers) + 15
        for s in range(shapes // layers):
            radius = rand.uniform(0.2, 1.0) * largest
            fill = "url(#%s%d)" % ("lg" if s % 3 else "rg", rand.randrange(60))
            stroke = ""
            if s % 4 == 0:
                stroke = ' stroke="%s" stroke-width="%s"' % (colour(rand), number(rand.uniform(0.5, 3)))
                if s % 12 == 0:
                    stroke += ' stroke-dasharray="%s %s"' % (number(rand.uniform(2, 9)), number(rand.uniform(2, 6)))
            opacity = ' fill-opacity="%s"' % number(rand.uniform(0.5, 1)) if s % 5 == 0 else ""
            out.append('<path d="%s" fill="%s"%s%s/>'
                       % (curved_blob(rand, rand.uniform(0, VIEW_W), rand.uniform(0, VIEW_H), radius,
                                      rand.randrange(7, 16)), fill, stroke, opacity))
        out.append("</g>")
    for _ in range(300):
        out.append('<use xlink:href="#detail%d" transform="translate(%s %s) rotate(%d) scale(%s)"/>'
                   % (rand.randrange(8), number(rand.uniform(0, VIEW_W)), number(rand.uniform(0, VIEW_H)),
                      rand.randrange(360), number(rand.uniform(0.6, 2.5))))
    out.append('<g font-family="DejaVu Serif" fill="#1d2b3a" filter="url(#soft)">')
    out.append('<text x="1000" y="150" font-size="96" text-anchor="middle" fill="url(#lg5)">Harbour Festival</text>')
    for line in range(40):
        out.append('<text x="%d" y="%d" font-size="14">%s</text>'
                   % (120 + (line // 20) * 1000, 980 + (line % 20) * 18,
                      " ".join(rand.choice(["sails", "lanterns", "music", "evening", "boats", "the", "over", "quay",
                                            "lights", "and", "water", "bright"]) for _ in range(9))))
    out.append("</g></svg>\n")
    return "\n".join(out).encode()


# Where the pictures embedded are kept once made (the folder the drawings are written in): a photo of
# 24 megapixels takes seconds to make, and several drawings embed the same ones.
CACHE = None


def cached(name, make):
    if CACHE is None:
        return make()
    path = os.path.join(CACHE, ".embedded-" + name)
    if not os.path.exists(path):
        with open(path + ".part", "wb") as f:
            f.write(make())
        os.replace(path + ".part", path)
    with open(path, "rb") as f:
        return f.read()


def embedded_picture(kind, width, height, seed, noise=14):
    """A photo-like picture (ffmpeg's test pattern with noise) as a data URL: JPEG by cjpeg, or PNG."""
    def make():
        source = ["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=%dx%d" % (width, height), "-frames:v", "1"]
        if noise:
            source += ["-vf", "noise=alls=%d:allf=t:all_seed=%d" % (noise, seed)]
        if kind == "jpeg":
            ppm = subprocess.run(source + ["-pix_fmt", "rgb24", "-f", "image2pipe", "-vcodec", "ppm", "-"],
                                 stdout=subprocess.PIPE, check=True).stdout
            return subprocess.run(["cjpeg", "-quality", "85"], input=ppm, stdout=subprocess.PIPE, check=True).stdout
        return subprocess.run(source + ["-f", "image2pipe", "-vcodec", "png", "-"], stdout=subprocess.PIPE,
                              check=True).stdout

    data = cached("%s-%dx%d-%d-%d" % (kind, width, height, seed, noise), make)
    return "data:image/%s;base64,%s" % (kind, base64.b64encode(data).decode())


def png_data(width, height, rows):
    """A PNG of 8-bit RGB rows (each a bytes of width x 3), deflated as they come."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    packer = zlib.compressobj(9)
    data = bytearray()
    for row in rows:
        data += packer.compress(b"\0" + row)
    data += packer.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", bytes(data)) + chunk(b"IEND", b""))


def flat_picture(width, height):
    """A PNG of one colour as a data URL: a few hundred kilobytes whatever its size."""
    row = bytes((0x28, 0x5a, 0xa0)) * width
    data = cached("flat-%dx%d" % (width, height), lambda: png_data(width, height, (row for _ in range(height))))
    return "data:image/png;base64,%s" % base64.b64encode(data).decode()


def screenshot(width, height, seed):
    """A screenshot of an application as a data URL: a PNG of flat panels, bars, buttons and lines of
    'text', which deflates to a few tens of kilobytes."""
    def make():
        rand = random.Random(seed)
        canvas = [bytearray(bytes((0xf4, 0xf5, 0xf7)) * width) for _ in range(height)]

        def box(x, y, w, h, rgb):
            x, y = max(0, x), max(0, y)
            w, h = min(w, width - x), min(h, height - y)
            if w <= 0 or h <= 0:
                return
            run = bytes(rgb) * w
            for line in range(y, y + h):
                canvas[line][3 * x:3 * (x + w)] = run

        box(0, 0, width, 48, (0x2d, 0x33, 0x3b))
        box(0, 48, width // 6, height - 48, (0xe6, 0xe8, 0xeb))
        for item in range(14):
            box(24, 90 + item * 56, width // 6 - 48, 14, (0x9a, 0xa0, 0xa8))
        for card in range(9):
            x = width // 6 + 40 + (card % 3) * (width * 5 // 18)
            y = 96 + (card // 3) * (height // 3 - 20)
            w, h = width * 5 // 18 - 40, height // 3 - 60
            box(x, y, w, h, (0xff, 0xff, 0xff))
            box(x, y, w, 6, tuple(rand.randrange(60, 220) for _ in range(3)))
            for line in range(rand.randrange(3, 8)):
                box(x + 20, y + 30 + line * 26, rand.randrange(w // 3, w - 40), 10, (0xb8, 0xbd, 0xc4))
            box(x + w - 140, y + h - 50, 120, 34, (0x35, 0x7a, 0xe0))
        return png_data(width, height, (bytes(line) for line in canvas))

    data = cached("screenshot-%dx%d-%d" % (width, height, seed), make)
    return "data:image/png;base64,%s" % base64.b64encode(data).decode()


def poster(width, height):
    rand = random.Random(71)
    palette = [(0x1f, 0x3a, 0x5f), (0xe6, 0x8a, 0x3c), (0xf4, 0xe3, 0xc1), (0x7a, 0xa6, 0x8c), (0xc4, 0x45, 0x36),
               (0x52, 0x3d, 0x6b), (0x2e, 0x86, 0xab)]
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n'
           '<svg id="Layer_1" data-name="Layer 1" xmlns="http://www.w3.org/2000/svg" '
           'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (width, height, VIEW_W, VIEW_H), "<defs>", "<style>"]
    # The sheet: solid fills, gradient fills, outlines, blends, and the text styles.
    gradient_count = 40
    rules = ["/* Generated by the layout program's export: one class a paint. */"]
    shape_classes = 150
    for c in range(shape_classes):
        base = palette[c % len(palette)]
        if c % 3 == 0:
            rule = "fill:url(#linear-gradient%s);" % ("" if c % 40 == 0 else "-%d" % (c % gradient_count + 1))
        elif c % 3 == 1:
            rule = "fill:%s;" % colour(rand, base, 30)
        else:
            rule = "fill:none;stroke:%s;stroke-miterlimit:10;stroke-width:%spx;" % (colour(rand, base, 30),
                                                                                    number(rand.uniform(0.5, 4)))
        if c % 7 == 0:
            rule += "opacity:%s;" % number(rand.uniform(0.5, 0.9))
        if c % 11 == 0:
            rule += "mix-blend-mode:multiply;isolation:isolate;"
        if c % 25 == 0:
            rules.append("/* %s */" % rand.choice(["Background", "Ribbons", "Waves", "Highlights", "Frames"]))
        rules.append(".cls-%d{%s}" % (c + 1, rule))
    for c in range(shape_classes, shape_classes + 20):
        rules.append(".cls-%d{font-size:%spx;font-family:DejaVuSans-Bold, DejaVu Sans;font-weight:700;fill:%s;"
                     "letter-spacing:0.02em;}" % (c + 1, rand.choice((14, 18, 24, 36, 72)), colour(rand)))
    out.append("\n".join(rules))
    out.append("</style>")
    # The gradients: the first of each pair with its stops, the second taking them from it.
    for g in range(gradient_count + 1):
        name = "linear-gradient" if g == 0 else "linear-gradient-%d" % g
        coordinates = 'x1="%s" y1="%s" x2="%s" y2="%s" gradientUnits="userSpaceOnUse"' % tuple(
            number(rand.uniform(0, VIEW_W if i % 2 == 0 else VIEW_H)) for i in range(4))
        if g % 2 == 1:
            out.append('<linearGradient id="%s" %s gradientTransform="translate(%s %s) rotate(%s)" '
                       'xlink:href="#%s"/>' % (name, coordinates, number(rand.uniform(-50, 50)),
                                                number(rand.uniform(-50, 50)), number(rand.uniform(0, 90)),
                                                "linear-gradient" if g == 1 else "linear-gradient-%d" % (g - 1)))
        else:
            base = palette[g % len(palette)]
            out.append('<linearGradient id="%s" %s><stop offset="0" stop-color="%s"/><stop offset="0.5" '
                       'stop-color="%s" stop-opacity="0.8"/><stop offset="1" stop-color="%s"/></linearGradient>'
                       % (name, coordinates, colour(rand, base, 20), colour(rand, base, 40), colour(rand, base, 60)))
    for c in range(12):
        out.append('<clipPath id="clip-path%s"><path d="%s"/></clipPath>'
                   % ("" if c == 0 else "-%d" % (c + 1),
                      curved_blob(rand, rand.uniform(300, 1700), rand.uniform(250, 1150), rand.uniform(300, 600), 8)))
    out.append("</defs>")
    out.append("<title>Summer Festival poster</title>")
    out.append('<rect class="cls-1" width="%d" height="%d"/>' % (VIEW_W, VIEW_H))
    # The shapes, group by group, some groups clipped.
    shapes = 3000
    groups = 20
    for g in range(groups):
        clip = ' clip-path="url(#clip-path%s)"' % ("" if g % 12 == 0 else "-%d" % (g % 12 + 1)) if g % 2 else ""
        out.append('<g%s>' % clip)
        largest = 160 * (1 - g / groups) + 12
        for _ in range(shapes // groups):
            out.append('<path class="cls-%d" d="%s"/>'
                       % (rand.randrange(shape_classes) + 1,
                          curved_blob(rand, rand.uniform(0, VIEW_W), rand.uniform(0, VIEW_H),
                                      rand.uniform(0.2, 1.0) * largest, rand.randrange(6, 12))))
        out.append("</g>")
    # The photos, each in a frame, placed and scaled as the program writes them.
    photos = [(2400, 1600, 0.3, 150, 900), (1600, 1200, 0.35, 900, 850), (1200, 900, 0.4, 1500, 120)]
    for p, (w, h, scale, x, y) in enumerate(photos):
        out.append('<g clip-path="url(#clip-path-%d)">' % (p + 2))
        out.append('<image width="%d" height="%d" transform="translate(%d %d) scale(%s)" xlink:href="%s"/>'
                   % (w, h, x, y, number(scale), embedded_picture("jpeg", w, h, seed=p + 1)))
        out.append("</g>")
    words = ["Summer", "Festival", "Music", "Harbour", "Lights", "Market", "Saturday", "Evening", "Free", "Entry"]
    for t in range(60):
        out.append('<text class="cls-%d" transform="translate(%s %s)">%s <tspan class="cls-%d" x="0" y="%d">%s %s'
                   '</tspan></text>' % (shape_classes + 1 + t % 20, number(rand.uniform(50, 1800)),
                                        number(rand.uniform(60, 1350)), rand.choice(words),
                                        shape_classes + 1 + (t + 7) % 20, 40, rand.choice(words), rand.choice(words)))
    out.append("</svg>\n")
    return "\n".join(out).encode()


def page(width, height):
    rand = random.Random(83)
    ids = iter(range(1000, 10 ** 6))
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="no"?>\n<!-- Created with a vector editor -->\n'
           '<svg width="%d" height="%d" viewBox="0 0 %d %d" version="1.1" id="svg8" '
           'inkscape:version="1.2.2" sodipodi:docname="page.svg" '
           'xmlns:inkscape="http://www.inkscape.org/namespaces/inkscape" '
           'xmlns:sodipodi="http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd" '
           'xmlns:xlink="http://www.w3.org/1999/xlink" xmlns="http://www.w3.org/2000/svg" '
           'xmlns:svg="http://www.w3.org/2000/svg" xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#" '
           'xmlns:cc="http://creativecommons.org/ns#" xmlns:dc="http://purl.org/dc/elements/1.1/">'
           % (width, height, VIEW_W, VIEW_H),
           '<sodipodi:namedview id="namedview7" pagecolor="#ffffff" bordercolor="#666666" borderopacity="1.0" '
           'inkscape:showpageshadow="2" inkscape:pageopacity="0.0" inkscape:pagecheckerboard="0" '
           'inkscape:deskcolor="#d1d1d1" inkscape:document-units="px" showgrid="false" inkscape:zoom="0.35" '
           'inkscape:cx="1000" inkscape:cy="700" inkscape:window-width="1920" inkscape:window-height="1016" '
           'inkscape:window-x="0" inkscape:window-y="27" inkscape:window-maximized="1" '
           'inkscape:current-layer="layer3"/>',
           '<defs id="defs2">']
    # Stops in a few gradients, which the shapes' gradients take by reference with their own
    # placement; some left behind by deleted shapes.
    stop_gradients = []
    for g in range(12):
        name = "linearGradient%d" % next(ids)
        stop_gradients.append(name)
        out.append('<linearGradient inkscape:collect="always" id="%s">%s</linearGradient>'
                   % (name, "".join('<stop style="stop-color:%s;stop-opacity:%s" offset="%s" id="stop%d"/>'
                                    % (colour(rand), number(rand.uniform(0.6, 1)), number(o), next(ids))
                                    for o in (0, 0.5, 1))))
    shape_gradients = []
    for g in range(260):
        name = "linearGradient%d" % next(ids)
        if g < 240:
            shape_gradients.append(name)
        out.append('<linearGradient inkscape:collect="always" xlink:href="#%s" id="%s" x1="%s" y1="%s" x2="%s" '
                   'y2="%s" gradientUnits="userSpaceOnUse" gradientTransform="matrix(%s,0,0,%s,%s,%s)"/>'
                   % (rand.choice(stop_gradients), name, *(number(rand.uniform(0, 400)) for _ in range(4)),
                      number(rand.uniform(0.5, 2)), number(rand.uniform(0.5, 2)), number(rand.uniform(-300, 300)),
                      number(rand.uniform(-300, 300))))
    blur = "filter%d" % next(ids)
    out.append('<filter inkscape:collect="always" style="color-interpolation-filters:sRGB" id="%s" x="-0.1" '
               'y="-0.1" width="1.2" height="1.2"><feGaussianBlur inkscape:collect="always" stdDeviation="2.5" '
               'id="feGaussianBlur%d"/></filter>' % (blur, next(ids)))
    pattern = "pattern%d" % next(ids)
    out.append('<pattern patternUnits="userSpaceOnUse" width="400" height="400" patternTransform="translate(0,0)" '
               'id="%s" inkscape:label="Photo tile"><image width="400" height="400" '
               'preserveAspectRatio="none" xlink:href="%s" id="image%d"/></pattern>'
               % (pattern, embedded_picture("jpeg", 800, 800, seed=11), next(ids)))
    out.append("</defs>")
    out.append('<metadata id="metadata5"><rdf:RDF><cc:Work rdf:about=""><dc:format>image/svg+xml</dc:format>'
               '<dc:type rdf:resource="http://purl.org/dc/dcmitype/StillImage"/><dc:title>Page</dc:title>'
               '<dc:creator><cc:Agent><dc:title>Studio</dc:title></cc:Agent></dc:creator></cc:Work></rdf:RDF>'
               '</metadata>')

    def shape_style(fill):
        return ("fill:%s;fill-opacity:%s;stroke:%s;stroke-width:%s;stroke-linecap:round;stroke-linejoin:round;"
                "stroke-miterlimit:4;stroke-dasharray:none;stroke-opacity:1"
                % (fill, number(rand.uniform(0.5, 1)), colour(rand), number(rand.uniform(0.26, 2))))

    def shape(fill, radius):
        return ('<path style="%s" d="%s" id="path%d" inkscape:connector-curvature="0" sodipodi:nodetypes="%s"/>'
                % (shape_style(fill), curved_blob(rand, rand.uniform(0, VIEW_W), rand.uniform(0, VIEW_H), radius,
                                                  rand.randrange(6, 12)), next(ids), "c" * 8))

    out.append('<g inkscape:label="Background" inkscape:groupmode="layer" id="layer1">')
    out.append('<rect style="fill:url(#%s);fill-opacity:1;stroke:none" id="rect%d" width="%d" height="%d" x="0" '
               'y="0"/>' % (pattern, next(ids), VIEW_W, VIEW_H))
    out.append("</g>")
    out.append('<g inkscape:label="Sketch" inkscape:groupmode="layer" id="layer2" style="display:none">')
    out += [shape(colour(rand), rand.uniform(20, 200)) for _ in range(500)]
    out.append("</g>")
    out.append('<g inkscape:label="Shapes" inkscape:groupmode="layer" id="layer3">')
    for s in range(2500):
        out.append(shape("url(#%s)" % rand.choice(shape_gradients), rand.uniform(8, 150)))
        if s % 500 == 499:
            out.append('<g id="g%d" style="filter:url(#%s)">' % (next(ids), blur))
            out += [shape(colour(rand), rand.uniform(20, 60)) for _ in range(10)]
            out.append("</g>")
    out.append("</g>")
    out.append('<g inkscape:label="Pictures" inkscape:groupmode="layer" id="layer4">')
    out.append('<image width="800" height="500" preserveAspectRatio="none" xlink:href="%s" id="image%d" x="1100" '
               'y="820" inkscape:label="screenshot"/>' % (embedded_picture("png", 1600, 1000, seed=0, noise=0),
                                                         next(ids)))
    out.append("</g>")
    out.append('<g inkscape:label="Text" inkscape:groupmode="layer" id="layer5">')
    for t in range(40):
        x, y = number(rand.uniform(50, 1700)), number(rand.uniform(60, 1350))
        out.append('<text xml:space="preserve" style="font-style:normal;font-weight:bold;font-size:%spx;'
                   'line-height:1.25;font-family:\'DejaVu Sans\';letter-spacing:0px;word-spacing:0px;fill:%s;'
                   'fill-opacity:1;stroke:none" x="%s" y="%s" id="text%d"><tspan sodipodi:role="line" id="tspan%d" '
                   'x="%s" y="%s" style="stroke-width:0.26">%s</tspan></text>'
                   % (rand.choice((18, 24, 42)), colour(rand), x, y, next(ids), next(ids), x, y,
                      rand.choice(["Opening hours", "Gallery", "Workshop", "Programme", "Tickets", "Contact"])))
    out.append("</g></svg>\n")
    return "\n".join(out).encode()


def photo_poster(width, height):
    """The poster with six photos of 6000 x 4000 in its frames, as a layout program embeds photos at
    the resolution they were placed with."""
    rand = random.Random(73)
    out = [header(width, height), "<defs><style>",
           ".frame{fill:#ffffff;stroke:#1f3a5f;stroke-width:3px;}.title{font-size:72px;font-family:DejaVu Sans;"
           "font-weight:700;fill:#1f3a5f;}.caption{font-size:20px;font-family:DejaVu Sans;fill:#333333;}",
           "</style>"]
    out += gradients(rand, 4, 2, [(0xf4, 0xe3, 0xc1), (0xe6, 0x8a, 0x3c)])
    out.append("</defs>")
    out.append('<rect width="%d" height="%d" fill="url(#lg0)"/>' % (VIEW_W, VIEW_H))
    out.append('<text class="title" x="80" y="130">Summer Festival</text>')
    for p in range(6):
        x, y = 80 + (p % 3) * 620, 220 + (p // 3) * 560
        out.append('<rect class="frame" x="%d" y="%d" width="580" height="420"/>' % (x - 10, y - 10))
        out.append('<image x="%d" y="%d" width="560" height="373" preserveAspectRatio="xMidYMid slice" '
                   'xlink:href="%s"/>' % (x, y, embedded_picture("jpeg", 6000, 4000, seed=20 + p)))
        out.append('<text class="caption" x="%d" y="%d">Stage %d</text>' % (x, y + 400, p + 1))
    out.append("</svg>\n")
    return "\n".join(out).encode()


def collage(width, height, count):
    """A collage (or, of many, a contact sheet) of `count` photos of 6000 x 4000 in a grid on a page,
    each in a frame with its caption."""
    columns = 2 if count <= 4 else 4
    rows = (count + columns - 1) // columns
    out = [header(width, height), '<rect width="%d" height="%d" fill="#20242a"/>' % (VIEW_W, VIEW_H)]
    cell_w, cell_h = (VIEW_W - 40) / columns, (VIEW_H - 40) / rows
    for p in range(count):
        x, y = 20 + (p % columns) * cell_w, 20 + (p // columns) * cell_h
        out.append('<rect x="%s" y="%s" width="%s" height="%s" fill="#f0f0f0"/>'
                   % (number(x + 6), number(y + 6), number(cell_w - 12), number(cell_h - 12)))
        out.append('<image x="%s" y="%s" width="%s" height="%s" preserveAspectRatio="xMidYMid meet" '
                   'xlink:href="%s"/>' % (number(x + 12), number(y + 12), number(cell_w - 24), number(cell_h - 54),
                                          embedded_picture("jpeg", 6000, 4000, seed=20 + p)))
        out.append('<text x="%s" y="%s" font-family="DejaVu Sans" font-size="18" fill="#333333">IMG_%04d.JPG</text>'
                   % (number(x + 14), number(y + cell_h - 20), 4100 + p))
    out.append("</svg>\n")
    return "\n".join(out).encode()


def mockup(width, height):
    """A user-interface mock-up: a style sheet, 300 shapes (panels, buttons, icons, lines of text) and
    four screenshots of 2560 x 1440 embedded as PNG (about 124 KB in all)."""
    rand = random.Random(91)
    out = [header(width, height), "<defs><style>",
           "/* The mock-up's colours and type. */",
           ".bg{fill:#eef1f5;}.panel{fill:#ffffff;stroke:#c9d1dc;stroke-width:1px;}.accent{fill:#357ae0;}"
           ".muted{fill:#9aa3ad;}.shot{stroke:#1d2330;stroke-width:2px;}"
           ".label{font-family:DejaVu Sans;font-size:16px;fill:#1d2330;}",
           "</style></defs>",
           '<rect class="bg" width="%d" height="%d"/>' % (VIEW_W, VIEW_H)]
    # The four screens, each in a device's frame.
    for p in range(4):
        x, y = 60 + (p % 2) * 980, 80 + (p // 2) * 640
        out.append('<rect class="panel shot" x="%d" y="%d" width="900" height="540" rx="14"/>' % (x - 10, y - 10))
        out.append('<image x="%d" y="%d" width="880" height="495" preserveAspectRatio="none" xlink:href="%s"/>'
                   % (x, y, screenshot(2560, 1440, seed=p)))
        out.append('<text class="label" x="%d" y="%d">Screen %d</text>' % (x, y + 520, p + 1))
    shapes = 300 - 16
    for i in range(shapes):
        kind = i % 4
        x, y = rand.uniform(0, VIEW_W - 80), rand.uniform(0, VIEW_H - 30)
        if kind == 0:
            out.append('<rect class="accent" x="%s" y="%s" width="%s" height="28" rx="6"/>'
                       % (number(x), number(y), number(rand.uniform(60, 160))))
        elif kind == 1:
            out.append('<circle class="muted" cx="%s" cy="%s" r="%s"/>' % (number(x), number(y), number(rand.uniform(4, 14))))
        elif kind == 2:
            out.append('<rect class="panel" x="%s" y="%s" width="%s" height="%s"/>'
                       % (number(x), number(y), number(rand.uniform(40, 200)), number(rand.uniform(20, 90))))
        else:
            out.append('<path class="muted" d="M%s %sh%sv3h-%sz"/>' % (number(x), number(y), number(rand.uniform(30, 120)),
                                                                       number(rand.uniform(30, 120))))
    out.append("</svg>\n")
    return "\n".join(out).encode()


def embedding(width, height, kind, picture_width, picture_height):
    """A drawing of one picture over the middle half of a grey ground: a photo-like JPEG or PNG, or a
    PNG of one colour ("flat")."""
    if kind == "flat":
        data = flat_picture(picture_width, picture_height)
    else:
        data = embedded_picture(kind, picture_width, picture_height, seed=3, noise=14 if kind == "jpeg" else 0)
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">'
            '<rect width="%d" height="%d" fill="#808080"/><image x="%d" y="%d" width="%d" height="%d" '
            'preserveAspectRatio="none" xlink:href="%s"/></svg>\n'
            % (width, height, width, height, width // 4, height // 4, width // 2, height // 2, data)).encode()


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    global CACHE
    folder = sys.argv[1]
    CACHE = folder
    makers = {"town-map": (town_map, 2), "illustration": (illustration, 2), "poster": (poster, 2), "page": (page, 2),
              "photo-poster": (photo_poster, 2), "collage": (collage, 3), "mockup": (mockup, 2),
              "embedding": (embedding, 5)}
    for item in sys.argv[2:]:
        name, _, spec = item.partition("=")
        kind, *arguments = spec.split(":")
        if kind not in makers or len(arguments) != makers[kind][1]:
            raise SystemExit("unknown drawing " + spec)
        data = makers[kind][0](*(a if a in ("png", "jpeg", "flat") else int(a) for a in arguments))
        if name.lower().endswith(".svgz"):
            data = gzip.compress(data, 9)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


main()
