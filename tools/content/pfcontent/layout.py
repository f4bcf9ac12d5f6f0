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


def quat_z(degrees):
    half = math.radians(degrees) / 2
    return [0.0, 0.0, round(math.sin(half), 6), round(math.cos(half), 6)]


def footprint(p):
    """(x, y, radius) of a placement's disc."""
    size = abs(p["scale"][0]) * SPRITE_UNITS
    return p["position"][0], p["position"][1], size * BODY


def visible_share(target, others, samples=12):
    """Share of `target`'s disc not covered by any disc in `others` (those drawn above it)."""
    tx, ty, tr = footprint(target)
    covers = [footprint(o) for o in others]
    covers = [(x, y, r) for x, y, r in covers if (x - tx) ** 2 + (y - ty) ** 2 < (r + tr) ** 2]
    if not covers:
        return 1.0
    total = seen = 0
    for i in range(samples):
        for j in range(samples):
            u = (i + 0.5) / samples * 2 - 1
            v = (j + 0.5) / samples * 2 - 1
            if u * u + v * v > 1:
                continue
            px, py = tx + u * tr, ty + v * tr
            total += 1
            if not any((px - x) ** 2 + (py - y) ** 2 < r * r for x, y, r in covers):
                seen += 1
    return seen / total if total else 1.0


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


def inside_background(p, half_w, half_h):
    x, y, r = footprint(p)
    half = abs(p["scale"][0]) * SPRITE_UNITS / 2
    return -half_w <= x - half and x + half <= half_w and -half_h <= y - half and y + half <= half_h


def place(seed, instances, air, horizon_y, half_w=16.0, half_h=9.0, center_ids=()):
    """Places `instances` (a list of item ids, objectives first) and returns the placements.

    `air` tells which ids may float above the horizon; the others stay below `horizon_y`.
    Ids in `center_ids` go near the middle of the picture, where the camera starts.
    """
    for attempt in range(40):
        rng = random.Random(f"{seed}/{attempt}")
        placed = []
        ok = True
        for idx, tid in enumerate(instances):
            important = idx < _important_count(instances)
            size = rng.uniform(1.05, 1.5) if important else rng.uniform(0.95, 1.55)
            r = size * BODY
            x0, x1 = -half_w + MARGIN_LEFT + size / 2, half_w - MARGIN_RIGHT - size / 2
            y0, y1 = -half_h + MARGIN_BOTTOM + size / 2, half_h - MARGIN_TOP - size / 2
            if not air.get(tid, False):
                y1 = min(y1, horizon_y - size * 0.2)
            if tid in center_ids:
                x0, x1 = max(x0, -6.0), min(x1, 6.0)
                y0, y1 = max(y0, -3.5), min(y1, 2.5)
            best = None
            for tries in range(300):
                x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
                spacing = 1.0 if important else 0.8
                if tries > 200:
                    spacing *= 0.75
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
            flip = rng.random() < 0.5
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


def _important_count(instances):
    return getattr(instances, "important", len(instances))


class Instances(list):
    """A list of ids whose first `important` entries are objectives."""

    def __init__(self, ids, important):
        super().__init__(ids)
        self.important = important
