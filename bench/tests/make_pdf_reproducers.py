#!/usr/bin/python3
"""Writes the two hostile PDF files the compressor must get through within its memory limit and
in bounded time:

  frame.pdf  one image declared 64 x 64 grey, whose data is a progressive JPEG with a frame header
             of 45000 x 45000 (its decoder would hold 4 GB of coefficients)
  bomb.pdf   one 16 x 16 RGB image behind two FlateDecode filters whose data inflates to its
             768 bytes followed by GIB GiB of zeros

Usage: make_pdf_reproducers.py JPEG FOLDER [GIB]
JPEG is a small progressive grey JPEG (made by cjpeg); its frame size is rewritten here.

With --scans, the files of thousands of scans (the decoder goes over the whole frame for each):

  scans.pdf   one 8192 x 8192 grey image behind FlateDecode whose JPEG has 5000 scan headers without
              data before its end marker (a document of about 1.3 KB)
  scans.jpg   the JPEG with its last scan and the table segment in front of it repeated 2000 times
              (about 500 KB)
  hidden.pdf  one 8192 x 8192 grey image behind FlateDecode whose arithmetic-coded JPEG hides 6548
              scans behind a marker (0xFF 0x02) at a restart point of its first scan's data, where a
              walk of the markers takes that marker for a segment with a length (about 1.2 KB)
  hidden.jpg  that JPEG (about 65 KB)

Usage: make_pdf_reproducers.py --scans JPEG ARITHMETIC_JPEG FOLDER
JPEG is an 8192 x 8192 progressive grey JPEG of a flat picture; ARITHMETIC_JPEG a small arithmetic-
coded progressive grey JPEG with a restart interval of one block (both made by cjpeg).

With --layouts, every layout of added scans (hidden behind a marker or in plain sight, Huffman or
arithmetic, grey or colour, with or without a restart interval) over an 8192 x 8192 frame of a flat
picture, each as a JPEG file and as the image of a one-page PDF behind FlateDecode, beside the
same frame with only its own scans (made by cjpeg, which must be installed):

  <layout>.jpg, <layout>.pdf, <layout>-normal.jpg, <layout>-normal.pdf

Usage: make_pdf_reproducers.py --layouts FOLDER [LAYOUT...]
"""
import subprocess
import sys
import zlib


def write_pdf(path, image_dict, data):
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 150] /Resources << /XObject << /Im 5 0 R >> >> "
        b"/Contents 4 0 R >>",
    ]
    content = b"q 200 0 0 150 0 0 cm /Im Do Q\n"
    streams = {4: (b"<< /Length %d >>" % len(content), content),
               5: (b"<< /Type /XObject /Subtype /Image " + image_dict + b" /Length %d >>" % len(data), data)}
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number in range(1, 6):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number
        if number in streams:
            head, body = streams[number]
            out += head + b"\nstream\n" + body + b"\nendstream"
        else:
            out += objects[number - 1]
        out += b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 6\n0000000000 65535 f \n"
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % xref
    with open(path, "wb") as f:
        f.write(out)


def with_frame_size(jpeg, width, height):
    jpeg = bytearray(jpeg)
    i = 2
    while i + 9 < len(jpeg):
        marker = jpeg[i + 1]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            jpeg[i + 5:i + 9] = bytes([height >> 8, height & 0xFF, width >> 8, width & 0xFF])
            return bytes(jpeg)
        i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3])
    raise SystemExit("no frame header in the JPEG")


def inflates_to_zeros_after(prefix, megabytes):
    """A zlib stream of prefix and megabytes MiB of zeros: one fully flushed deflated MiB repeated."""
    compressor = zlib.compressobj(9)
    head = compressor.compress(prefix) + compressor.flush(zlib.Z_FULL_FLUSH)
    block = compressor.compress(bytes(1 << 20)) + compressor.flush(zlib.Z_FULL_FLUSH)
    checksum = zlib.adler32(prefix)
    a, b = checksum & 0xFFFF, checksum >> 16
    b = (b + (megabytes << 20) % 65521 * a) % 65521  # zeros leave a as it is
    return head + block * megabytes + b"\x03\x00" + ((b << 16) | a).to_bytes(4, "big")


def frame_components(jpeg):
    """The component identifiers of the frame header."""
    i = 2
    while i + 9 < len(jpeg):
        marker = jpeg[i + 1]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return jpeg[i + 10:i + 10 + 3 * jpeg[i + 9]:3]
        i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3])
    raise SystemExit("no frame header in the JPEG")


def empty_scan_header(jpeg):
    """The header of an empty refinement scan of the DC coefficients of every component."""
    ids = frame_components(jpeg)
    return (b"\xff\xda" + (6 + 2 * len(ids)).to_bytes(2, "big") + bytes([len(ids)]) +
            b"".join(bytes([c, 0]) for c in ids) + b"\x00\x00\x10")


def with_empty_scans(jpeg, copies):
    """The end marker follows copies headers of empty scans."""
    assert jpeg.endswith(b"\xff\xd9")
    return jpeg[:-2] + empty_scan_header(jpeg) * copies + b"\xff\xd9"


def with_last_scan_repeated(jpeg, copies):
    """The last scan, with the Huffman table segment in front of it when it has one, comes copies
    times."""
    assert jpeg.endswith(b"\xff\xd9")
    body = jpeg[:-2]
    scan = body.rfind(b"\xff\xda")
    table = body.rfind(b"\xff\xc4")
    start = table if table >= 0 and body.find(b"\xff\xda", table) == scan else scan
    return body[:start] + body[start:] * copies + b"\xff\xd9"


def with_hidden_scans(jpeg, marker, copies):
    """The first scan is cut at its first restart marker, where marker stands instead, followed by
    copies headers of empty scans in segments of up to a thousand that a walk of the markers takes
    marker to begin; the decoder resynchronises at each header and reads every scan."""
    scan = jpeg.find(b"\xff\xda")
    at = scan + 2 + (jpeg[scan + 2] << 8 | jpeg[scan + 3])
    while True:
        at = jpeg.find(b"\xff", at)
        if 0xD0 <= jpeg[at + 1] <= 0xD7:
            break
        assert jpeg[at + 1] == 0, "a marker before the first restart marker"
        at += 2
    header = empty_scan_header(jpeg)
    out = bytearray(jpeg[:at])
    while copies > 0:
        count = min(copies, 1000)
        out += bytes([0xFF, marker]) + (2 + count * len(header)).to_bytes(2, "big") + header * count
        copies -= count
    return bytes(out) + b"\xff\xd9"


def write_scans(jpeg_path, arithmetic_path, folder):
    with open(jpeg_path, "rb") as f:
        jpeg = f.read()
    write_pdf(folder + "/scans.pdf",
              b"/Width 8192 /Height 8192 /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter [/FlateDecode /DCTDecode]",
              zlib.compress(with_empty_scans(jpeg, 5000), 9))
    with open(folder + "/scans.jpg", "wb") as f:
        f.write(with_last_scan_repeated(jpeg, 2000))
    with open(arithmetic_path, "rb") as f:
        hidden = with_hidden_scans(with_frame_size(f.read(), 8192, 8192), 0x02, 6548)
    write_pdf(folder + "/hidden.pdf",
              b"/Width 8192 /Height 8192 /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter [/FlateDecode /DCTDecode]",
              zlib.compress(hidden, 9))
    with open(folder + "/hidden.jpg", "wb") as f:
        f.write(hidden)


def cjpeg(options, width, height, channels):
    """What cjpeg makes of a flat picture of width x height."""
    header = b"P%d\n%d %d\n255\n" % (5 if channels == 1 else 6, width, height)
    return subprocess.run(["cjpeg"] + options.split(), input=header + b"\x80" * (width * height * channels),
                          stdout=subprocess.PIPE, check=True).stdout


# name: (cjpeg options, channels, how scans are added: ("hidden", marker) or ("empty"|"repeated", None)).
LAYOUTS = {
    "hidden-huffman-grey": ("-progressive -grayscale -restart 1B", 1, ("hidden", 0x02)),
    "hidden-arithmetic-grey": ("-arithmetic -progressive -grayscale -restart 1B", 1, ("hidden", 0xBF)),
    "hidden-huffman-colour": ("-progressive -restart 1B", 3, ("hidden", 0x7F)),
    "hidden-arithmetic-colour": ("-arithmetic -progressive -restart 1B", 3, ("hidden", 0x02)),
    "empty-huffman-grey": ("-progressive -grayscale", 1, ("empty", None)),
    "empty-arithmetic-colour-restart": ("-arithmetic -progressive -restart 1", 3, ("empty", None)),
    "repeated-huffman-grey": ("-progressive -grayscale", 1, ("repeated", None)),
    "repeated-huffman-colour-restart": ("-progressive -restart 32", 3, ("repeated", None)),
    "repeated-arithmetic-grey-restart": ("-arithmetic -progressive -grayscale -restart 32", 1, ("repeated", None)),
}


def write_layouts(folder, names):
    size = 8192
    for name in names or LAYOUTS:
        options, channels, (kind, marker) = LAYOUTS[name]
        normal = cjpeg(options, size, size, channels)
        if kind == "hidden":
            hostile = with_hidden_scans(with_frame_size(cjpeg(options, 64, 64, channels), size, size), marker, 5000)
        elif kind == "empty":
            hostile = with_empty_scans(normal, 5000)
        else:
            hostile = with_last_scan_repeated(normal, 2000)
        space = b"/DeviceGray" if channels == 1 else b"/DeviceRGB"
        for suffix, jpeg in (("", hostile), ("-normal", normal)):
            with open("%s/%s%s.jpg" % (folder, name, suffix), "wb") as f:
                f.write(jpeg)
            write_pdf("%s/%s%s.pdf" % (folder, name, suffix),
                      b"/Width %d /Height %d /BitsPerComponent 8 /ColorSpace %s /Filter [/FlateDecode /DCTDecode]"
                      % (size, size, space), zlib.compress(jpeg, 9))


def main():
    if sys.argv[1] == "--scans":
        write_scans(sys.argv[2], sys.argv[3], sys.argv[4])
        return
    if sys.argv[1] == "--layouts":
        write_layouts(sys.argv[2], sys.argv[3:])
        return
    jpeg_path, folder = sys.argv[1], sys.argv[2]
    gib = int(sys.argv[3]) if len(sys.argv) > 3 else 32
    with open(jpeg_path, "rb") as f:
        jpeg = with_frame_size(f.read(), 45000, 45000)
    write_pdf(folder + "/frame.pdf",
              b"/Width 64 /Height 64 /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter /DCTDecode", jpeg)
    samples = bytes(i * 7 % 256 for i in range(16 * 16 * 3))
    write_pdf(folder + "/bomb.pdf",
              b"/Width 16 /Height 16 /BitsPerComponent 8 /ColorSpace /DeviceRGB /Filter [/FlateDecode /FlateDecode]",
              zlib.compress(inflates_to_zeros_after(samples, gib << 10), 9))


main()
