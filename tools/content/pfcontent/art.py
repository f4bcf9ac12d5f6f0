"""Pictures: emoji sprites, stage backgrounds, thumbnails, portraits, the splash and the app icon.

Everything is composed as SVG text here and rasterised by rsvg-convert. The emoji come from the
Fluent Emoji Flat icon set (32x32 view boxes); an icon body is embedded as a group, with its
internal ids made unique so that several icons can share one document.
"""
import json
import math
import random
import re
import subprocess

ICON_BOX = 32.0
SPRITE_PX = 256
BG_W, BG_H = 3200, 1800
THUMB_W, THUMB_H = 512, 288


class IconSet:
    def __init__(self, icons_json_path):
        with open(icons_json_path, encoding="utf-8") as f:
            data = json.load(f)
        self._icons = data["icons"]
        self._aliases = data.get("aliases", {})
        self.box = float(data.get("width", ICON_BOX))

    def has(self, name):
        return name in self._icons or name in self._aliases

    def body(self, name):
        """(svg body, mirrored) of an icon; aliases may mirror their parent."""
        flip = False
        while name in self._aliases:
            alias = self._aliases[name]
            flip ^= bool(alias.get("hFlip"))
            name = alias["parent"]
        if name not in self._icons:
            raise KeyError(f"emoji icon '{name}' is not in the icon set")
        return self._icons[name]["body"], flip


_ID_ATTR = re.compile(r'\bid="([^"]+)"')


def _unique_ids(body, prefix):
    ids = _ID_ATTR.findall(body)
    for old in ids:
        new = f"{prefix}{old}"
        body = body.replace(f'id="{old}"', f'id="{new}"')
        body = body.replace(f"url(#{old})", f"url(#{new})")
        body = body.replace(f'href="#{old}"', f'href="#{new}"')
    return body


class Doc:
    """An SVG document under construction."""

    def __init__(self, width, height, icons, prefix="u"):
        self.w, self.h, self.icons = width, height, icons
        self.prefix = prefix
        self.defs, self.parts = [], []
        self._uid = 0

    def uid(self):
        self._uid += 1
        return f"{self.prefix}{self._uid}_"

    def add(self, text):
        self.parts.append(text)

    def icon(self, name, cx, cy, size, rotate=0.0, flip=False, opacity=1.0):
        body, mirrored = self.icons.body(name)
        body = _unique_ids(body, self.uid())
        s = size / self.icons.box
        flip ^= mirrored
        fx = -1 if flip else 1
        op = f' opacity="{opacity:.3f}"' if opacity < 1 else ""
        self.add(f'<g transform="translate({cx:.1f} {cy:.1f}) rotate({rotate:.2f}) scale({fx * s:.4f} {s:.4f}) '
                 f'translate({-self.icons.box / 2} {-self.icons.box / 2})"{op}>{body}</g>')

    def linear(self, stops, vertical=True):
        gid = self.uid() + "g"
        coords = 'x1="0" y1="0" x2="0" y2="1"' if vertical else 'x1="0" y1="0" x2="1" y2="0"'
        st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" {coords}>{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops):
        gid = self.uid() + "r"
        st = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{gid}">{st}</radialGradient>')
        return f"url(#{gid})"

    def text(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}"><defs>{"".join(self.defs)}</defs>{"".join(self.parts)}</svg>')


def rasterise(svg_text, out_path, width, height):
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", out_path],
                   input=svg_text.encode("utf-8"), check=True)
    # The same pixels in fewer bytes (a sixth less for the backgrounds, a third for the sprites):
    # the content is smaller on the disk and on a browser's first visit.
    subprocess.run(["optipng", "-quiet", "-o2", out_path], check=True)


# ---------------------------------------------------------------- sprites

def sprite_svg(icons, name):
    doc = Doc(SPRITE_PX, SPRITE_PX, icons)
    # A little inset keeps antialiased edges off the texture border.
    doc.icon(name, SPRITE_PX / 2, SPRITE_PX / 2, SPRITE_PX * 0.96)
    return doc.text()


def badge_svg(icons, name, color, px=512):
    """A character portrait or vehicle on a soft disc of the character's colour."""
    doc = Doc(px, px, icons)
    fill = doc.radial([(0, _mix(color, "#FFFFFF", 0.55), 1), (1, color, 1)])
    doc.add(f'<circle cx="{px/2}" cy="{px/2}" r="{px*0.48}" fill="{fill}"/>')
    doc.add(f'<circle cx="{px/2}" cy="{px/2}" r="{px*0.465}" fill="none" stroke="#FFFFFF" stroke-width="{px*0.03}"/>')
    doc.icon(name, px / 2, px / 2, px * 0.68)
    return doc.text()


def vehicle_svg(icons, name, px=512):
    doc = Doc(px, px, icons)
    doc.add(f'<ellipse cx="{px/2}" cy="{px*0.86}" rx="{px*0.36}" ry="{px*0.05}" fill="#000000" opacity="0.18"/>')
    doc.icon(name, px / 2, px / 2, px * 0.92)
    return doc.text()


# ---------------------------------------------------------------- colours

def _rgb(hexcol):
    h = hexcol.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(c))):02X}" for c in rgb)


def _mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def color_floats(hexcol):
    return [round(c / 255.0, 4) for c in _rgb(hexcol)] + [1.0]


# ---------------------------------------------------------------- backgrounds

def _wave_path(rng, width, base_y, amp, bumps, bottom):
    """A closed hill silhouette from the left edge to the right edge."""
    return _wave(rng, width, base_y, amp, bumps, bottom)[0]


def _wave(rng, width, base_y, amp, bumps, bottom):
    """(path, crest points from left to right) of a hill silhouette."""
    pts = []
    n = bumps * 8
    phase = rng.uniform(0, math.tau)
    phase2 = rng.uniform(0, math.tau)
    for i in range(n + 1):
        x = width * i / n
        y = base_y - amp * (0.65 * math.sin(phase + i / n * bumps * math.pi) +
                            0.35 * math.sin(phase2 + i / n * bumps * 2.3 * math.pi))
        pts.append((x, y))
    d = f"M0 {bottom} L" + " L".join(f"{x:.0f} {y:.0f}" for x, y in pts) + f" L{width} {bottom} Z"
    return d, pts


def _hill(doc, rng, base_y, amp, bumps, fill, edge, width=8):
    """A hill band to the picture's bottom, with a drawn edge along its top so that it reads as a
    shape against whatever lies behind it, however close their colours are. Returns its crest."""
    d, pts = _wave(rng, doc.w, base_y, amp, bumps, doc.h)
    doc.add(f'<path d="{d}" fill="{fill}"/>')
    line = "M" + d.split(" L", 1)[1].rsplit(" L", 1)[0]
    doc.add(f'<path d="{line}" fill="none" stroke="{edge}" stroke-width="{width}" stroke-linejoin="round"/>')
    return pts


def _crest_at(pts, x):
    """The height of a crest (points from left to right) at x, between its points."""
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * ((x - x0) / (x1 - x0) if x1 > x0 else 0)
    return pts[0][1] if x < pts[0][0] else pts[-1][1]


# Emoji whose picture ends in a straight cut (a band of grass or sea, sides that drop straight
# down): such a mountain or island stands behind the nearest hills or water instead, sunk until
# they hide the cut, and is drawn larger where only its top shows. Each is (the height where its cut begins, a share of its
# picture's side from the top; how much larger it is drawn).
SUNK_SCENERY = {"mountain": (15.0 / 32, 1.8), "snow-capped-mountain": (19.4 / 32, 1.4),
                "desert-island": (26.0 / 32, 1.0)}


def _sunk_y(cy, size, name, crests, width):
    """The lower of cy and the middle at which the crests in `crests` (each hides what lies below
    it) hide the cut part of the emoji `name`, drawn `size` across over the span `width`."""
    cut = (SUNK_SCENERY[name][0] - 0.5) * size
    xs = [width[0] + (width[1] - width[0]) * k / 32 for k in range(33)]
    cover = max(min(_crest_at(c, x) for c in crests) for x in xs)
    return max(cy, cover - cut)


def _cloud(doc, cx, cy, s, color="#FFFFFF", opacity=0.95, edge=None):
    shape = (f'<ellipse cx="{cx}" cy="{cy}" rx="{1.0*s}" ry="{0.42*s}"/>'
             f'<circle cx="{cx-0.42*s}" cy="{cy-0.18*s}" r="{0.38*s}"/>'
             f'<circle cx="{cx+0.1*s}" cy="{cy-0.34*s}" r="{0.5*s}"/>'
             f'<circle cx="{cx+0.55*s}" cy="{cy-0.12*s}" r="{0.34*s}"/>')
    if edge:
        # The outline drawn under the fill shows only around the whole puff, not between its parts.
        doc.add(f'<g fill="{color}" stroke="{edge}" stroke-width="{max(6, s*0.08):.0f}">{shape}</g>')
        doc.add(f'<g fill="{color}">{shape}</g>')
        return
    doc.add(f'<g opacity="{opacity}" fill="{color}">{shape}</g>')


def _ground_pattern(doc, rng, kind, top, look):
    W, H = doc.w, doc.h
    g0, g1 = look["ground"]
    if kind == "flowers":
        for _ in range(260):
            x, y = rng.uniform(0, W), rng.uniform(top + 40, H)
            r = rng.uniform(6, 13) * (0.6 + (y - top) / (H - top))
            c = rng.choice(["#FFFFFF", "#FFE066", "#FF8FB1", "#FFB347", "#C3A6FF"])
            doc.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.1f}" fill="{c}" opacity="0.85"/>')
            doc.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r*0.35:.1f}" fill="#F5B700"/>')
        for _ in range(160):
            x, y = rng.uniform(0, W), rng.uniform(top + 30, H)
            doc.add(f'<path d="M{x:.0f} {y:.0f} q6 -26 14 -34 M{x:.0f} {y:.0f} q-4 -22 -12 -28" stroke="{_mix(g1, "#1E5A1E", 0.3)}" stroke-width="5" fill="none" stroke-linecap="round" opacity="0.6"/>')
    elif kind == "road":
        ry = top + (H - top) * 0.45
        doc.add(f'<rect x="0" y="{ry:.0f}" width="{W}" height="260" fill="#5E6270"/>')
        doc.add(f'<rect x="0" y="{ry-24:.0f}" width="{W}" height="24" fill="#D9D9E3"/>')
        doc.add(f'<rect x="0" y="{ry+260:.0f}" width="{W}" height="24" fill="#D9D9E3"/>')
        for x in range(40, W, 220):
            doc.add(f'<rect x="{x}" y="{ry+122:.0f}" width="120" height="16" rx="8" fill="#FFE45C"/>')
        for x in range(300, W, 900):
            for k in range(6):
                doc.add(f'<rect x="{x + k*46}" y="{ry+20:.0f}" width="28" height="220" fill="#F4F4F8" opacity="0.9"/>')
        for _ in range(40):
            x, y = rng.uniform(0, W), rng.uniform(ry + 300, H)
            doc.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(20,40):.0f}" fill="#7DBE5A" opacity="0.8"/>')
    elif kind == "leaves":
        for _ in range(300):
            x, y = rng.uniform(0, W), rng.uniform(top + 20, H)
            c = rng.choice(["#E4572E", "#F3A712", "#C0392B", "#E67E22", "#8E5A2B"])
            a = rng.uniform(0, 180)
            doc.add(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(10,22):.0f}" ry="{rng.uniform(5,9):.0f}" fill="{c}" opacity="0.8" transform="rotate({a:.0f} {x:.0f} {y:.0f})"/>')
    elif kind == "snow":
        for _ in range(200):
            x, y = rng.uniform(0, W), rng.uniform(top + 20, H)
            doc.add(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(30,90):.0f}" ry="{rng.uniform(8,16):.0f}" fill="#9DBCE4" opacity="0.7"/>')
        for _ in range(260):
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            doc.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(3,8):.1f}" fill="#FFFFFF" opacity="0.9"/>')
    elif kind == "lights":
        for row in range(3):
            y0 = top - 340 + row * 120
            pts = " ".join(f"{x},{y0 + 40*math.sin(x/260.0 + row):.0f}" for x in range(0, W + 40, 40))
            doc.add(f'<polyline points="{pts}" fill="none" stroke="#2A2045" stroke-width="4" opacity="0.7"/>')
            for x in range(30, W, 80):
                c = ["#FFD166", "#EF476F", "#06D6A0", "#8EC5FF"][(x // 80 + row) % 4]
                y = y0 + 40 * math.sin(x / 260.0 + row) + 14
                glow = doc.radial([(0, c, 0.9), (1, c, 0)])
                doc.add(f'<circle cx="{x}" cy="{y:.0f}" r="26" fill="{glow}"/><circle cx="{x}" cy="{y:.0f}" r="9" fill="{c}"/>')
        for _ in range(90):
            x, y = rng.uniform(0, W), rng.uniform(top + 40, H)
            doc.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(4,9):.0f}" fill="#FFE8A3" opacity="0.5"/>')
    elif kind == "bubbles":
        for _ in range(160):
            x, y = rng.uniform(0, W), rng.uniform(0, H)
            r = rng.uniform(6, 26)
            doc.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.0f}" fill="#FFFFFF" fill-opacity="0.12" stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="3"/>')
    elif kind == "sand":
        for _ in range(220):
            x, y = rng.uniform(0, W), rng.uniform(top + 120, H)
            doc.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(3,7):.0f}" fill="{_mix(g1, "#8A6A30", 0.3)}" opacity="0.5"/>')
        for _ in range(14):
            x, y = rng.uniform(0, W), rng.uniform(top + 200, H - 60)
            doc.add(f'<path d="M{x:.0f} {y:.0f} q40 -20 80 0 t80 0" stroke="#FFFFFF" stroke-width="6" fill="none" opacity="0.5"/>')
    elif kind == "planks":
        for y in range(int(top + 90), H, 90):
            doc.add(f'<rect x="0" y="{y}" width="{W}" height="6" fill="#7A5534" opacity="0.6"/>')
            off = rng.randint(0, 300)
            for x in range(off, W, 420):
                doc.add(f'<rect x="{x}" y="{y-84}" width="5" height="84" fill="#7A5534" opacity="0.5"/>')
        for x in range(120, W, 520):
            doc.add(f'<rect x="{x}" y="{top-40:.0f}" width="44" height="{H-top+40:.0f}" fill="#6E4A2C" opacity="0.0"/>')
    elif kind == "rows":
        for i, y in enumerate(range(int(top + 60), H, 110)):
            c = _mix(g1, "#6B4A2B", 0.45) if i % 2 else _mix(g0, "#FFFFFF", 0.1)
            doc.add(f'<rect x="0" y="{y}" width="{W}" height="50" rx="25" fill="{c}" opacity="0.55"/>')
    elif kind == "reeds":
        for _ in range(140):
            x, y = rng.uniform(0, W), rng.uniform(top, H)
            h = rng.uniform(40, 110)
            doc.add(f'<path d="M{x:.0f} {y:.0f} l{rng.uniform(-10,10):.0f} {-h:.0f}" stroke="#3E7D34" stroke-width="7" stroke-linecap="round" opacity="0.7"/>')
    elif kind == "craters":
        for _ in range(60):
            x, y = rng.uniform(0, W), rng.uniform(top + 40, H)
            r = rng.uniform(30, 110)
            doc.add(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{r:.0f}" ry="{r*0.4:.0f}" fill="{_mix(g1, "#3B3D52", 0.4)}" opacity="0.55"/>')
    elif kind == "puffs":
        for _ in range(40):
            x, y, cs = rng.uniform(0, W), rng.uniform(top + 60, H), rng.uniform(90, 170)
            # A lilac shadow under each puff of the cloud floor gives it depth on a white ground.
            doc.add(f'<ellipse cx="{x + 0.1*cs:.0f}" cy="{y + 0.3*cs:.0f}" rx="{1.05*cs:.0f}" ry="{0.26*cs:.0f}" fill="#B7A3E3" opacity="0.55"/>')
            _cloud(doc, x, y, cs, "#FFFFFF", edge="#C8B8EE")
    elif kind == "ferns":
        for _ in range(110):
            x, y = rng.uniform(0, W), rng.uniform(top + 30, H)
            s = rng.uniform(30, 70)
            doc.add(f'<path d="M{x:.0f} {y:.0f} q{s*0.2:.0f} {-s:.0f} {s:.0f} {-s*1.2:.0f} M{x:.0f} {y:.0f} q{-s*0.2:.0f} {-s:.0f} {-s:.0f} {-s*1.1:.0f}" stroke="#4F8A2F" stroke-width="8" fill="none" stroke-linecap="round" opacity="0.7"/>')
    elif kind == "boards":
        for i, y in enumerate(range(int(top), H, 70)):
            doc.add(f'<rect x="0" y="{y}" width="{W}" height="4" fill="#7A4E28" opacity="0.5"/>')
            off = (i * 173) % 600
            for x in range(off, W, 600):
                doc.add(f'<rect x="{x}" y="{y}" width="4" height="70" fill="#7A4E28" opacity="0.4"/>')
    elif kind == "tiles":
        for y in range(int(top), H, 120):
            for x in range(0 if (y // 120) % 2 else 120, W, 240):
                doc.add(f'<rect x="{x}" y="{y}" width="120" height="120" fill="#FFFFFF" opacity="0.25"/>')


def background_svg(icons, look, seed, pool_icons=()):
    """The whole picture of a stage, its scenery drawn in (the stage cards show it so)."""
    return background(icons, look, seed, pool_icons)[0]


SCENERY_PX = 512
SCENERY_ICON = SCENERY_PX * 0.96
CLOUD_W, CLOUD_H, CLOUD_S = 512, 336, 240  # a cloud's picture and the puff size it is drawn at


def scenery_svg(icons, name):
    """The picture of one piece of living scenery: an emoji, or the sky's cloud puff."""
    if name == CLOUD_PIECE:
        doc = Doc(CLOUD_W, CLOUD_H, icons)
        _cloud(doc, CLOUD_W / 2, CLOUD_H / 2 + 0.21 * CLOUD_S, CLOUD_S, edge=CLOUD_EDGE)
        return doc.text()
    doc = Doc(SCENERY_PX, SCENERY_PX, icons)
    doc.icon(name, SCENERY_PX / 2, SCENERY_PX / 2, SCENERY_ICON)
    return doc.text()


def scenery_size(name):
    return (CLOUD_W, CLOUD_H) if name == CLOUD_PIECE else (SCENERY_PX, SCENERY_PX)


# A sky's puffs have a pale blue rim, so that they stand out on a pale sky too.
CLOUD_EDGE = "#BFD3EA"
# The name the sky's cloud puffs go by among the pieces of scenery.
CLOUD_PIECE = "clouds"


def _piece(name, cx, cy, scale, flip):
    """A piece of scenery left out of the picture: its picture's middle in picture pixels."""
    return {"name": name, "x": cx, "y": cy, "scale": scale, "flip": flip}


def background(icons, look, seed, pool_icons=(), live=()):
    """(svg, pieces): the picture of a stage without the pieces of scenery named in `live` (emoji
    names, and CLOUD_PIECE for the sky's clouds), and where each of those pieces stands, farthest
    first. The same seed gives the same picture and places whatever is live."""
    rng = random.Random(seed)
    pieces = []
    doc = Doc(BG_W, BG_H, icons)
    W, H = BG_W, BG_H
    kind = look["kind"]
    top = H * look.get("horizon", 0.4)

    if kind == "indoor":
        w0, w1 = look["wall"]
        doc.add(f'<rect width="{W}" height="{H}" fill="{doc.linear([(0, w0), (1, w1)])}"/>')
        for x in range(0, W, 160):
            doc.add(f'<rect x="{x}" y="0" width="70" height="{top:.0f}" fill="{look["stripe"]}" opacity="0.45"/>')
        f0, f1 = look["floor"]
        doc.add(f'<rect x="0" y="{top:.0f}" width="{W}" height="{H-top:.0f}" fill="{doc.linear([(0, f0), (1, f1)])}"/>')
        doc.add(f'<rect x="0" y="{top-30:.0f}" width="{W}" height="40" fill="{_mix(f1, "#FFFFFF", 0.35)}"/>')
        _ground_pattern(doc, rng, look.get("pattern", ""), top, {"ground": look["floor"]})
        # Shelves along the wall give the room depth and a place for scenery.
        for sx in (260, 1500, 2500):
            doc.add(f'<rect x="{sx}" y="{top*0.55:.0f}" width="520" height="26" rx="8" fill="#8B5A2B"/>')
        # The rug: a woven oval with a border and a stitched inner ring, its edge a clear line.
        rx, ry, rcy = W * 0.28, (H - top) * 0.28, top + (H - top) * 0.58
        doc.add(f'<ellipse cx="{W*0.5:.0f}" cy="{rcy + 14:.0f}" rx="{rx:.0f}" ry="{ry:.0f}" fill="#000000" opacity="0.15"/>')
        doc.add(f'<ellipse cx="{W*0.5:.0f}" cy="{rcy:.0f}" rx="{rx:.0f}" ry="{ry:.0f}" fill="#E85A7F" stroke="#B23A5E" stroke-width="10"/>')
        doc.add(f'<ellipse cx="{W*0.5:.0f}" cy="{rcy:.0f}" rx="{rx*0.86:.0f}" ry="{ry*0.8:.0f}" fill="#FF8FA3"/>')
        doc.add(f'<ellipse cx="{W*0.5:.0f}" cy="{rcy:.0f}" rx="{rx*0.7:.0f}" ry="{ry*0.6:.0f}" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-dasharray="34 22" opacity="0.8"/>')
        scenery = list(look.get("scenery", []))
        spots = [(420, top * 0.42), (1650, top * 0.42), (2700, top * 0.42), (980, top * 0.34),
                 (2180, top * 0.38), (3000, top * 0.7), (150, top * 0.75), (1250, top * 0.78)]
        for name, (x, y) in zip(scenery, spots):
            size = rng.uniform(220, 300)
            if name in live:
                pieces.append(_piece(name, x, y, size / SCENERY_ICON, False))
            else:
                doc.icon(name, x, y, size)
    else:
        s0, s1 = look["sky"]
        crests = []  # of the hills in front of the far range, each hiding what lies below it
        doc.add(f'<rect width="{W}" height="{H}" fill="{doc.linear([(0, s0), (1, s1)])}"/>')
        if kind in ("night", "space"):
            for _ in range(420 if kind == "space" else 220):
                x, y = rng.uniform(0, W), rng.uniform(0, H if kind == "space" else top)
                r = rng.uniform(1.5, 5.0)
                doc.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.1f}" fill="#FFFFFF" opacity="{rng.uniform(0.4, 1):.2f}"/>')
        if kind == "space":
            # Far planets: plain, pale discs, so they read as sky and not as things to find.
            for _ in range(4):
                x, y, r = rng.uniform(200, W - 200), rng.uniform(150, top * 0.8), rng.uniform(60, 150)
                c = rng.choice(["#6C5CE7", "#00B894", "#E17055", "#74B9FF", "#FD79A8"])
                doc.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.0f}" fill="{c}" opacity="0.35"/>')
                doc.add(f'<circle cx="{x - r*0.3:.0f}" cy="{y - r*0.3:.0f}" r="{r*0.45:.0f}" fill="#FFFFFF" opacity="0.12"/>')
        if kind == "underwater":
            for i in range(7):
                x = rng.uniform(0, W)
                doc.add(f'<path d="M{x:.0f} 0 L{x+160:.0f} 0 L{x+520:.0f} {H} L{x+260:.0f} {H} Z" fill="#FFFFFF" opacity="0.06"/>')
        sun = look.get("sun")
        if sun:
            sx, sy = W * rng.uniform(0.72, 0.88), top * 0.36 if kind != "space" else H * 0.2
            glow = doc.radial([(0, "#FFFFFF", 0.55), (1, "#FFFFFF", 0)])
            doc.add(f'<circle cx="{sx:.0f}" cy="{sy:.0f}" r="360" fill="{glow}"/>')
            doc.icon(sun, sx, sy, 380)
        for _ in range(look.get("clouds", 0)):
            cx, cy, cs = rng.uniform(100, W - 100), rng.uniform(90, max(120, top * 0.7)), rng.uniform(110, 200)
            if CLOUD_PIECE in live:
                pieces.append(_piece(CLOUD_PIECE, cx, cy - 0.21 * cs, cs / CLOUD_S, False))
            else:
                _cloud(doc, cx, cy, cs, edge=CLOUD_EDGE)
        if kind == "underwater":
            # Sea floor dunes and procedural coral so the reef reads as a reef.
            h0, h1 = look["hills"]
            doc.add(f'<path d="{_wave_path(rng, W, H*0.62, 90, 3, H)}" fill="{h0}" opacity="0.8"/>')
            g0, g1 = look["ground"]
            doc.add(f'<path d="{_wave_path(rng, W, H*0.80, 60, 4, H)}" fill="{doc.linear([(0, g0), (1, g1)])}"/>')
            for _ in range(16):
                x = rng.uniform(0, W)
                base = H * rng.uniform(0.78, 0.95)
                c = rng.choice(["#FF6F91", "#FF9671", "#FFC75F", "#C34A36", "#D65DB1"])
                for k in range(5):
                    ang = -90 + rng.uniform(-45, 45)
                    ln = rng.uniform(80, 220)
                    ex = x + ln * math.cos(math.radians(ang))
                    ey = base + ln * math.sin(math.radians(ang))
                    doc.add(f'<path d="M{x:.0f} {base:.0f} Q{(x+ex)/2 + rng.uniform(-40,40):.0f} {(base+ey)/2:.0f} {ex:.0f} {ey:.0f}" stroke="{c}" stroke-width="{rng.uniform(18,30):.0f}" stroke-linecap="round" fill="none" opacity="0.9"/>')
            for _ in range(18):
                x = rng.uniform(0, W)
                base = H * rng.uniform(0.7, 0.98)
                hgt = rng.uniform(180, 420)
                doc.add(f'<path d="M{x:.0f} {base:.0f} q40 {-hgt*0.3:.0f} 0 {-hgt*0.55:.0f} t0 {-hgt*0.45:.0f}" stroke="#2E9E5B" stroke-width="16" fill="none" stroke-linecap="round" opacity="0.85"/>')
            top = H * 0.6
        else:
            h0, h1 = look["hills"]
            # A far range in the sky's haze, then the near hills, each with a drawn edge: the
            # horizon is a line even where ground, hills and sky are all pale.
            far = _mix(_mix(h0, look["sky"][1], 0.35), "#4A6FA5", 0.28)
            _hill(doc, rng, top - 170, 150, 2, far, _mix(far, "#1E2A4A", 0.25), 6)
            _hill(doc, rng, top - 40, 110, 3, h0, _mix(h0, "#1E2A4A", 0.25))
            behind_hills = len(doc.parts)
            crests.append(_hill(doc, rng, top + 10, 60, 5, h1, _mix(h1, "#1E2A4A", 0.25)))
            g0, g1 = look["ground"]
            if kind in ("beach", "harbor", "pond"):
                # Water band between the far hills and the near ground.
                crests.append([(0, top - 20), (W, top - 20)])
                doc.add(f'<rect x="0" y="{top-20:.0f}" width="{W}" height="{H-top+20:.0f}" fill="{doc.linear([(0, h0), (1, h1)])}"/>')
                for _ in range(30):
                    x, y = rng.uniform(0, W), rng.uniform(top, top + (H - top) * 0.35)
                    doc.add(f'<path d="M{x:.0f} {y:.0f} q30 -14 60 0 t60 0" stroke="#FFFFFF" stroke-width="5" fill="none" opacity="0.55"/>')
                shore = top + (H - top) * 0.38
                _hill(doc, rng, shore, 40, 4, doc.linear([(0, g0), (1, g1)]), _mix(g0, "#5A3E1E", 0.35))
                if kind == "harbor":
                    for x in range(0, W, 46):
                        doc.add(f'<rect x="{x}" y="{shore-30:.0f}" width="40" height="{H-shore+30:.0f}" fill="{_mix(g0, "#FFFFFF", 0.1) if (x//46)%2 else g0}"/>')
                    for x in range(80, W, 400):
                        doc.add(f'<rect x="{x}" y="{shore-90:.0f}" width="36" height="90" rx="10" fill="#6E4A2C"/>')
                ground_top = shore
            else:
                crests.append(_hill(doc, rng, top + 60, 30, 4, doc.linear([(0, g0), (1, g1)]), _mix(g0, "#1E2A4A", 0.3)))
                ground_top = top + 60
            _ground_pattern(doc, rng, look.get("pattern", ""), ground_top, look)
        scenery = list(look.get("scenery", []))
        n = len(scenery)
        for i, name in enumerate(scenery):
            x = (i + 0.5) * W / n + rng.uniform(-120, 120)
            y = top - rng.uniform(60, 140) if kind != "underwater" else H * rng.uniform(0.55, 0.7)
            size, flip = rng.uniform(260, 420), rng.random() < 0.5
            if name in live:
                pieces.append(_piece(name, x, y, size / SCENERY_ICON, flip))
            elif name in SUNK_SCENERY and crests:
                size *= SUNK_SCENERY[name][1]
                y = _sunk_y(y, size, name, crests, (x - 0.45 * size, x + 0.45 * size))
                parts = doc.parts
                doc.parts = []
                doc.icon(name, x, y, size, flip=flip)
                parts[behind_hills:behind_hills] = doc.parts
                behind_hills += len(doc.parts)
                doc.parts = parts
            else:
                doc.icon(name, x, y, size, flip=flip)
    # Soft vignette keeps the eye on the middle where the camera starts.
    vig = doc.radial([(0, "#000000", 0), (0.75, "#000000", 0), (1, "#000000", 0.18)])
    doc.add(f'<rect width="{W}" height="{H}" fill="{vig}"/>')
    return doc.text(), pieces


def thumbnail_svg(icons, background_svg_text, feature_icons, seed):
    """A stage card: the stage's own background with three of its objects in front."""
    rng = random.Random(seed)
    inner = background_svg_text
    doc = Doc(THUMB_W, THUMB_H, icons, prefix="t")
    inner = inner.replace('<svg xmlns="http://www.w3.org/2000/svg"', '<svg', 1)
    inner = re.sub(r'^<svg width="\d+" height="\d+"', f'<svg x="0" y="0" width="{THUMB_W}" height="{THUMB_H}"', inner)
    doc.add(inner)
    for i, name in enumerate(feature_icons[:3]):
        x = THUMB_W * (0.25 + 0.25 * i)
        y = THUMB_H * (0.62 if i != 1 else 0.55)
        doc.add(f'<ellipse cx="{x:.0f}" cy="{y+58:.0f}" rx="52" ry="10" fill="#000000" opacity="0.18"/>')
        doc.icon(name, x, y, 130 if i == 1 else 112, rotate=rng.uniform(-8, 8))
    doc.add(f'<rect x="3" y="3" width="{THUMB_W-6}" height="{THUMB_H-6}" rx="22" fill="none" stroke="#FFFFFF" stroke-width="6"/>')
    return doc.text()


# ---------------------------------------------------------------- brand and icon

TITLE_FONT = "Noto Sans, DejaVu Sans, sans-serif"


def brand_svg(icons, portraits, colors, px_w=1920, px_h=1080):
    rng = random.Random(7)
    doc = Doc(px_w, px_h, icons)
    doc.add(f'<rect width="{px_w}" height="{px_h}" fill="{doc.linear([(0, "#6FD3FF"), (0.6, "#B8ECFF"), (1, "#FFF3C9")])}"/>')
    for _ in range(6):
        _cloud(doc, rng.uniform(80, px_w - 80), rng.uniform(60, 330), rng.uniform(70, 130))
    doc.add(f'<path d="{_wave_path(rng, px_w, px_h*0.80, 40, 3, px_h)}" fill="#9BE07A"/>')
    doc.add(f'<path d="{_wave_path(rng, px_w, px_h*0.88, 25, 4, px_h)}" fill="#74C857"/>')
    for _ in range(70):
        x, y = rng.uniform(0, px_w), rng.uniform(0, px_h * 0.75)
        c = rng.choice(["#FF6F91", "#FFC75F", "#845EC2", "#00C9A7", "#FF9671", "#4D8076"])
        doc.add(f'<rect x="{x:.0f}" y="{y:.0f}" width="{rng.uniform(10,20):.0f}" height="{rng.uniform(6,10):.0f}" rx="3" fill="{c}" opacity="0.8" transform="rotate({rng.uniform(0,180):.0f} {x:.0f} {y:.0f})"/>')
    # Title: a chunky two-tone word mark with a magnifier standing in for the "o"-shaped pause.
    title_y = px_h * 0.40
    for dx, dy, col in ((10, 12, "#1B3A6B"),):
        doc.add(f'<text x="{px_w/2+dx:.0f}" y="{title_y+dy:.0f}" text-anchor="middle" font-family="{TITLE_FONT}" '
                f'font-weight="900" font-size="190" fill="{col}" opacity="0.35">Peek &amp; Find</text>')
    doc.add(f'<text x="{px_w/2:.0f}" y="{title_y:.0f}" text-anchor="middle" font-family="{TITLE_FONT}" font-weight="900" '
            f'font-size="190" fill="#FFFFFF" stroke="#1B3A6B" stroke-width="16" paint-order="stroke" stroke-linejoin="round">'
            f'<tspan fill="#FF6B4A">Peek</tspan> <tspan fill="#FFC531">&amp;</tspan> <tspan fill="#3FA9F5">Find</tspan></text>')
    doc.icon("magnifying-glass-tilted-left", px_w * 0.5, px_h * 0.57, 220, rotate=-10)
    doc.icon("sparkles", px_w * 0.57, px_h * 0.48, 90)
    # The splash covers the screen, so a 4:3 screen sees only the middle three quarters of the
    # width and a 2.2:1 one loses 100 px at the top and the bottom: the friends stand inside both.
    n = len(portraits)
    for i, (name, col) in enumerate(zip(portraits, colors)):
        x = px_w * (0.2 + 0.6 * i / max(1, n - 1))
        y = px_h * 0.78 - (30 if i % 2 else 0)
        doc.add(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="104" fill="{col}" stroke="#FFFFFF" stroke-width="12"/>')
        doc.icon(name, x, y, 158)
    return doc.text()


def app_icon_svg(icons, px=512):
    doc = Doc(px, px, icons)
    fill = doc.linear([(0, "#5AC8FA"), (1, "#2F7DE1")])
    doc.add(f'<rect x="{px*0.03}" y="{px*0.03}" width="{px*0.94}" height="{px*0.94}" rx="{px*0.22}" fill="{fill}"/>')
    doc.add(f'<circle cx="{px*0.5}" cy="{px*0.5}" r="{px*0.34}" fill="#FFFFFF" opacity="0.25"/>')
    doc.icon("magnifying-glass-tilted-left", px * 0.5, px * 0.5, px * 0.66, rotate=-8)
    doc.icon("sparkles", px * 0.74, px * 0.25, px * 0.24)
    return doc.text()
