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

  scans.pdf  one 8192 x 8192 grey image behind FlateDecode whose JPEG has 5000 scan headers without
             data before its end marker (a document of about 1.3 KB)
  scans.jpg  the JPEG with its last scan and the table segment in front of it repeated 2000 times
             (about 500 KB)

Usage: make_pdf_reproducers.py --scans JPEG FOLDER
JPEG is an 8192 x 8192 progressive grey JPEG of a flat picture (made by cjpeg).
"""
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
        if 0xC0 <= marker <= 0xC2:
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


def with_empty_scans(jpeg, copies):
    """The end marker follows copies headers of a refinement scan of the DC coefficients of
    component 1, without data."""
    assert jpeg.endswith(b"\xff\xd9")
    return jpeg[:-2] + b"\xff\xda\x00\x08\x01\x01\x00\x00\x00\x10" * copies + b"\xff\xd9"


def with_last_scan_repeated(jpeg, copies):
    """The last scan, with the Huffman table segment in front of it, comes copies times."""
    table = jpeg.rfind(b"\xff\xc4")
    assert table > 0 and jpeg.endswith(b"\xff\xd9") and jpeg.find(b"\xff\xda", table) > 0
    return jpeg[:table] + jpeg[table:-2] * copies + b"\xff\xd9"


def write_scans(jpeg_path, folder):
    with open(jpeg_path, "rb") as f:
        jpeg = f.read()
    write_pdf(folder + "/scans.pdf",
              b"/Width 8192 /Height 8192 /BitsPerComponent 8 /ColorSpace /DeviceGray /Filter [/FlateDecode /DCTDecode]",
              zlib.compress(with_empty_scans(jpeg, 5000), 9))
    with open(folder + "/scans.jpg", "wb") as f:
        f.write(with_last_scan_repeated(jpeg, 2000))


def main():
    if sys.argv[1] == "--scans":
        write_scans(sys.argv[2], sys.argv[3])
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
