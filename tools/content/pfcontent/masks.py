"""Small opaque masks of the pictures, so that objects are tucked behind the foreground by what
shows of them rather than by a guessed outline. A mask is rasterised from the same SVG as the
picture (by rsvg-convert, at MASK_PX a side) and kept in the content cache by that SVG's hash and
the rasteriser's version."""
import hashlib
import json
import os
import struct
import subprocess
import zlib

MASK_PX = 32
_VERSION = "1"


def png_alpha(data):
    """The alpha rows of an 8-bit RGBA PNG without interlace (what rsvg-convert writes)."""
    rows, channels = png_rows(data)
    if channels != 4:
        raise ValueError("not an 8-bit RGBA PNG without interlace")
    return [row[3::4] for row in rows]


def png_rows(data):
    """(rows of pixels, channels: 4 for RGBA, 3 for RGB) of an 8-bit PNG without interlace."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, w, n = 8, b"", 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("not an 8-bit RGB or RGBA PNG without interlace")
            n = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride, rows, prev = w * n, [], bytearray(w * n)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - n] if i >= n else 0
            b = prev[i]
            c = prev[i - n] if i >= n else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return rows, n


class Masks:
    """Masks by SVG text: rows of 0/1, opaque where alpha is at least half."""

    def __init__(self, cache_dir, salt=""):
        # The rasteriser's version in the key: another version may draw an edge pixel otherwise.
        self.salt = salt
        self.path = os.path.join(cache_dir, "masks.json") if cache_dir else ""
        self.known, self.changed, self.used = {}, False, set()
        if self.path and os.path.exists(self.path):
            try:
                with open(self.path, encoding="utf-8") as f:
                    self.known = json.load(f)
            except (OSError, ValueError):
                self.known = {}

    def of(self, svg_text):
        key = hashlib.sha256((_VERSION + self.salt + svg_text).encode("utf-8")).hexdigest()
        if key not in self.known:
            png = subprocess.run(["rsvg-convert", "-w", str(MASK_PX), "-h", str(MASK_PX), "-f", "png"],
                                 input=svg_text.encode("utf-8"), capture_output=True, check=True).stdout
            self.known[key] = ["".join("1" if v >= 128 else "0" for v in row) for row in png_alpha(png)]
            self.changed = True
        self.used.add(key)
        return self.known[key]

    def save(self):
        """Writes the masks of this build, and only those, when they differ from the file's."""
        if set(self.known) != self.used:
            self.known = {k: v for k, v in self.known.items() if k in self.used}
            self.changed = True
        if self.path and self.changed:
            os.makedirs(os.path.dirname(self.path), exist_ok=True)
            tmp = self.path + ".tmp"
            with open(tmp, "w", encoding="utf-8") as f:
                json.dump(self.known, f)
            os.replace(tmp, self.path)
            self.changed = False
