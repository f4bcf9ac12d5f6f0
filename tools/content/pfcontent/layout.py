"""Placing hidden objects on a stage: seeded, deterministic, and checked for visibility: no
object drawn above an object to find covers its middle, so a tap there always finds it.

World units are 100 picture pixels. The background is centred on the origin, so a 3200x1800
picture spans x in [-16, 16] and y in [-9, 9] (y up). An object's footprint is approximated by a
disc: emoji fill most of their square, so a disc of 0.42 x the drawn size is a fair stand-in for
the opaque part, and the visibility test samples that disc.
"""
import math
import random

PIXELS_PER_UNIT = 100.0
SPRITE_UNITS = 256 / PIXELS_PER_UNIT
BODY = 0.42          # footprint radius / drawn size
MIN_VISIBLE = 0.65   # an objective must show at least this share of its footprint
# The objective bar sits over the left of the screen and the score over the right: keep objects
# far enough from the picture's edges that the camera can bring every one of them into the open.
MARGIN_LEFT, MARGIN_RIGHT, MARGIN_TOP, MARGIN_BOTTOM = 3.2, 1.8, 1.0, 0.9
# The play screen's two button columns stand in its corners beside the picture's edge: the hint
# button at the top and the zoom buttons at the bottom, at the right, or at the left where the
# interface reads from right to left (the level files are the same in every language, so both
# sides count). Each is (width, height) in 1080ths of the screen's height, its outer edges and
# the hint button's breathing included. At the widest view the picture's height fills the
# screen, and the columns hide the most of it: an object to find keeps out of them there. The
# game's content check holds the same numbers (kButtonCorners) and measures the objects' own
# outlines against them.
BUTTON_CORNERS = {"top": (171, 171), "bottom": (147, 404)}
# The most an object's square reaches out once turned (by at most 14 degrees), per half side.
TURNED_REACH = math.cos(math.radians(14)) + math.sin(math.radians(14))


def quat_z(degrees):
    half = math.radians(degrees) / 2
    return [0.0, 0.0, round(math.sin(half), 6), round(math.cos(half), 6)]


def footprint(p):
    """(x, y, radius) of a placement's disc."""
    size = abs(p["scale"][0]) * SPRITE_UNITS
    return p["position"][0], p["position"][1], size * BODY


def covered_samples(cx, cy, r, discs, samples=12):
    """(how many, of the samples × samples grid points inside the disc at (cx, cy) of radius r, fall
    inside any of `discs` (x, y, radius); how many points are inside it), or (0, 0) when no disc
    reaches it."""
    near = [(x, y, dr) for x, y, dr in discs if (x - cx) ** 2 + (y - cy) ** 2 < (dr + r) ** 2]
    if not near:
        return 0, 0
    total = covered = 0
    for i in range(samples):
        for j in range(samples):
            u = (i + 0.5) / samples * 2 - 1
            v = (j + 0.5) / samples * 2 - 1
            if u * u + v * v > 1:
                continue
            px, py = cx + u * r, cy + v * r
            total += 1
            if any((px - x) ** 2 + (py - y) ** 2 < dr * dr for x, y, dr in near):
                covered += 1
    return covered, total


def visible_share(target, others, samples=12):
    """Share of `target`'s disc not covered by any disc in `others` (those drawn above it)."""
    tx, ty, tr = footprint(target)
    covered, total = covered_samples(tx, ty, tr, [footprint(o) for o in others], samples)
    return (total - covered) / total if total else 1.0


def objective_visibility(placements, objective_ids):
    """For each objective id, the best visible share among the placed objects of that id."""
    best = {}
    for p in placements:
        tid = p["id"]
        if tid not in objective_ids:
            continue
        above = [o for o in placements if o is not p and o["ordenInLayer"] >= p["ordenInLayer"]]
        share = visible_share(p, above)
        best[tid] = max(best.get(tid, 0.0), share)
    return best


def counted_visibility(placements, counted_id):
    """Visible share of every placed object of the counted kind (each one must be findable)."""
    out = []
    for p in placements:
        if p["id"] == counted_id:
            above = [o for o in placements if o is not p and o["ordenInLayer"] >= p["ordenInLayer"]]
            out.append(visible_share(p, above))
    return out


def covers_point(p, x, y):
    """Whether the drawn square of placement `p` (its picture, rotated) holds the point (x, y).

    The picture's square holds the whole of its touch outline, so this errs on the safe side."""
    qz, qw = p["rotation"][2], p["rotation"][3]
    angle = 2 * math.atan2(qz, qw)
    dx, dy = x - p["position"][0], y - p["position"][1]
    c, s = math.cos(-angle), math.sin(-angle)
    lx, ly = dx * c - dy * s, dx * s + dy * c
    half = abs(p["scale"][0]) * SPRITE_UNITS / 2
    return abs(lx) <= half and abs(ly) <= half


def covered_middles(placements, wanted):
    """(i, j) for every placement i of `wanted` (a predicate on a placement) whose middle lies
    under placement j drawn above it: a tap on that middle would find j instead."""
    out = []
    for i, p in enumerate(placements):
        if not wanted(p):
            continue
        x, y = p["position"][0], p["position"][1]
        for j, q in enumerate(placements):
            if j != i and q["ordenInLayer"] >= p["ordenInLayer"] and covers_point(q, x, y):
                out.append((i, j))
    return out


def under_buttons(x, y, half, half_w, half_h):
    """Whether a square of half side `half` about (x, y) reaches under a button column in a
    corner of a picture spanning [-half_w, half_w] x [-half_h, half_h]."""
    unit = 2 * half_h / 1080
    for corner, (w, h) in BUTTON_CORNERS.items():
        reach_x, reach_y = half_w - w * unit, half_h - h * unit
        in_rows = y + half > reach_y if corner == "top" else y - half < -reach_y
        if in_rows and (x + half > reach_x or x - half < -reach_x):
            return True
    return False


def inside_background(p, half_w, half_h):
    x, y, r = footprint(p)
    half = abs(p["scale"][0]) * SPRITE_UNITS / 2
    return -half_w <= x - half and x + half <= half_w and -half_h <= y - half and y + half <= half_h


def place(seed, instances, air, horizon_y, half_w=16.0, half_h=9.0, center_ids=(), front=(), tucked=0,
          shapes=None):
    """Places `instances` (a list of item ids, objectives first) and returns the placements.

    `air` tells which ids may float above the horizon; the others stay below `horizon_y`.
    Ids in `center_ids` go near the middle of the picture, where the camera starts.
    `front` are the foreground pieces (see `foreground`): an objective stays clear of them, except
    the first `tucked` objectives, which each peek out from behind one of the hiding pieces, and
    a level with tucked objectives asks for smaller ones. With `shapes` (id -> mask, see masks.py)
    and a mask on every piece, how much of a tucked objective is hidden is measured from the
    masks; otherwise from the discs that stand in for them.
    """
    hiders = [f for f in front if f["hides"]]
    for attempt in range(40):
        rng = random.Random(f"{seed}/{attempt}")
        placed = []
        ok = True
        for idx, tid in enumerate(instances):
            important = idx < _important_count(instances)
            if important and tucked:
                size = rng.uniform(*TUCKED_SIZE)
            else:
                size = rng.uniform(1.05, 1.5) if important else rng.uniform(0.95, 1.55)
            r = size * BODY
            x0, x1 = -half_w + MARGIN_LEFT + size / 2, half_w - MARGIN_RIGHT - size / 2
            y0, y1 = -half_h + MARGIN_BOTTOM + size / 2, half_h - MARGIN_TOP - size / 2
            if not air.get(tid, False):
                y1 = min(y1, horizon_y - size * 0.2)
            if tid in center_ids:
                x0, x1 = max(x0, -6.0), min(x1, 6.0)
                y0, y1 = max(y0, -3.5), min(y1, 2.5)
            hider = hiders[idx % len(hiders)] if important and idx < tucked and hiders else None
            shape = (shapes or {}).get(tid) if hider and all("mask" in f for f in front) else None
            # A tucked object's flip is chosen first: which way it faces decides what shows of it.
            pre_flip = rng.random() < 0.5 if hider else None
            best = None
            for tries in range(300):
                if hider and shape:
                    # Anywhere about the piece: its mask tells what hides the object there.
                    x = hider["x"] + hider["size"] * rng.uniform(-0.6, 0.6)
                    y = hider["y"] + hider["size"] * rng.uniform(-0.3, 0.7)
                    if not (x0 <= x <= x1 and y0 <= y <= y1):
                        continue
                elif hider:
                    x, y = _beside(rng, hider, size)
                    if not (x0 <= x <= x1 and y0 <= y <= y1):
                        continue
                else:
                    x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
                if important and under_buttons(x, y, size / 2 * TURNED_REACH, half_w, half_h):
                    continue
                spacing = 1.0 if important else 0.8
                if tries > 200:
                    spacing *= 0.75
                if important and shape:
                    share, middle = mask_cover(x, y, size, pre_flip, shape, front)
                    if middle or not TUCKED_COVER[0] <= share <= TUCKED_COVER[1]:
                        continue
                elif important:
                    share = front_cover(x, y, size, front)
                    if (share > TUCKED_COVER[1] or share < TUCKED_COVER[0]) if hider else share > 0:
                        continue
                    if hider and middle_in_front(x, y, size, front):
                        continue
                clash = False
                for q in placed:
                    qx, qy, qr = q["_fp"]
                    need = (r + qr) * (spacing if (important or q["_imp"]) else 0.72)
                    if (x - qx) ** 2 + (y - qy) ** 2 < need * need:
                        clash = True
                        break
                if not clash:
                    best = (x, y)
                    break
            if best is None:
                ok = False
                break
            s = round(size / SPRITE_UNITS, 4)
            flip = pre_flip if pre_flip is not None else rng.random() < 0.5
            placed.append({"id": tid, "_fp": (best[0], best[1], r), "_imp": important,
                           "position": [round(best[0], 3), round(best[1], 3), 0.0],
                           "scale": [s, s, 1.0], "rotation": quat_z(rng.uniform(-14, 14)),
                           "flipX": flip, "flipY": False})
        if not ok:
            continue
        # Lower on the picture is nearer the viewer: draw it later.
        for order, p in enumerate(sorted(placed, key=lambda q: (-q["position"][1], q["position"][0])), start=1):
            p["ordenInLayer"] = order
        # A tap right on the middle of an object to find must find it.
        if covered_middles(placed, lambda q: q["_imp"]):
            continue
        rng.shuffle(placed)
        for p in placed:
            del p["_fp"], p["_imp"]
        return placed
    raise RuntimeError(f"could not place {len(instances)} objects for '{seed}'")


# Foreground pieces: where no mask is at hand, an emoji's opaque part is taken as a disc of this
# share of its drawn size. An objective that is not to be tucked keeps out of every such disc,
# which holds nearly all of an emoji (the game's check measures the pictures themselves).
FRONT_BODY = 0.46
# Units across a foreground piece's drawn emoji at scale 1 (a 512 px picture, the emoji 96 % of it).
FRONT_PICTURE_UNITS = 5.12 * 0.96
# A tucked objective shows most of itself: this share of it lies behind a piece (the game's
# check allows 40 %, and turns the object as it is drawn, which the placement leaves out), and
# of its middle (a disc of MIDDLE x its picture's side, more than the check's) none.
TUCKED_COVER = (0.15, 0.32)
TUCKED_SIZE = (0.95, 1.2)
MIDDLE = 0.1


def foreground(seed, names, hard, half_w=16.0, half_h=9.0, horizon_y=1.8):
    """The pieces drawn in front of every object: props along the bottom edge and in the two
    bottom corners (all stages), and in a harder stage hiding pieces among the objects too.
    Each is {"name", "x", "y", "size" (drawn width in units), "flip", "hides"}, farthest first."""
    if not names:
        return []
    rng = random.Random(f"front/{seed}")
    pieces = []
    # Hiding pieces stand on the ground, one in each quarter of the picture's width.
    if hard:
        top = min(horizon_y - 1.2, 1.5)
        xs = [-9.0, -3.0, 3.0, 9.0]
        for k, x in enumerate(xs):
            size = rng.uniform(1.9, 2.4)
            y = rng.uniform(-6.2, max(-6.0, top - size / 2))
            pieces.append({"name": names[(k + 1) % len(names)], "x": round(x + rng.uniform(-1.2, 1.2), 3),
                           "y": round(y, 3), "size": round(size, 3), "flip": rng.random() < 0.5, "hides": True})
    # Edge props: their lower half below the picture's bottom edge.
    n = 6
    for k in range(n):
        size = rng.uniform(2.2, 2.8)
        x = -half_w + (k + 0.5) * 2 * half_w / n + rng.uniform(-0.8, 0.8)
        pieces.append({"name": names[k % len(names)], "x": round(x, 3), "y": round(-half_h + 0.08 * size, 3),
                       "size": round(size, 3), "flip": rng.random() < 0.5, "hides": False})
    for side in (-1, 1):
        size = rng.uniform(3.0, 3.4)
        pieces.append({"name": names[0], "x": round(side * (half_w - 0.1 * size), 3),
                       "y": round(-half_h + 0.3 * size, 3), "size": round(size, 3), "flip": side > 0,
                       "hides": False})
    pieces.sort(key=lambda p: -p["y"])
    return pieces


def _beside(rng, piece, size):
    """A point near a hiding piece's rim, mostly above or beside it, for an object of `size`."""
    angle = math.radians(rng.uniform(15, 165))
    reach = piece["size"] * FRONT_BODY + size * BODY * rng.uniform(0.2, 0.7)
    return piece["x"] + reach * math.cos(angle), piece["y"] + reach * math.sin(angle)


def front_cover(x, y, size, front, samples=12):
    """Share of the footprint of an object of `size` at (x, y) lying behind the pieces `front`."""
    discs = [(f["x"], f["y"], f["size"] * FRONT_BODY) for f in front]
    covered, total = covered_samples(x, y, size * BODY, discs, samples)
    return covered / total if total else 0.0


def mask_cover(x, y, side, flip, mask, front):
    """(share, middle hidden) of an object whose picture is `side` units square at (x, y), by its
    mask against the masks of the pieces `front` (their pictures 1/0.96 of their drawn size)."""
    n = len(mask)
    pieces = [(f["x"], f["y"], f["size"] / 0.96, f["flip"], f["mask"]) for f in front
              if abs(f["x"] - x) < (f["size"] / 0.96 + side) / 2 and abs(f["y"] - y) < (f["size"] / 0.96 + side) / 2]

    def hidden(px, py):
        for fx, fy, fs, ff, fm in pieces:
            u = (px - fx) / fs
            if ff:
                u = -u
            m = len(fm)
            col, row = math.floor((u + 0.5) * m), math.floor((0.5 - (py - fy) / fs) * m)
            if 0 <= col < m and 0 <= row < m and fm[row][col] == "1":
                return True
        return False

    if not pieces:
        return 0.0, False
    sx = -side if flip else side
    total = covered = 0
    for j, row in enumerate(mask):
        for i, c in enumerate(row):
            if c == "1":
                total += 1
                covered += hidden(x + ((i + 0.5) / n - 0.5) * sx, y + (0.5 - (j + 0.5) / n) * side)
    reach = side * MIDDLE
    middle = any(hidden(x + reach * math.cos(k * math.pi / 4), y + reach * math.sin(k * math.pi / 4))
                 for k in range(8)) or hidden(x, y)
    return (covered / total if total else 0.0), middle


def middle_in_front(x, y, size, front):
    """Whether the middle of an object of `size` at (x, y) may lie behind a piece: within the
    disc that the piece's square picture holds, which reaches past most of an emoji."""
    reach = size * MIDDLE
    return any((f["x"] - x) ** 2 + (f["y"] - y) ** 2 < (f["size"] * 0.5 + reach) ** 2 for f in front)


def _important_count(instances):
    return getattr(instances, "important", len(instances))


class Instances(list):
    """A list of ids whose first `important` entries are objectives."""

    def __init__(self, ids, important):
        super().__init__(ids)
        self.important = important
