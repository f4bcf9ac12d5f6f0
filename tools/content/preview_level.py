#!/usr/bin/env python3
"""Draws a built level as the player would see it uncovered (background, its living scenery,
every placed object and the foreground in front of them) into a PNG, for looking at content without starting the game.

    preview_level.py BUILD/content Torvex_SunnyMeadow_Classic out.png [--width 1600] [--mark]

--mark rings the objectives in red.
"""
import argparse
import base64
import functools
import json
import math
import os
import subprocess
import sys


def png_size(path):
    """(width, height) of a PNG, from its header."""
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("content")
    ap.add_argument("level")
    ap.add_argument("out")
    ap.add_argument("--width", type=int, default=1600)
    ap.add_argument("--mark", action="store_true")
    a = ap.parse_args()
    root = os.path.abspath(a.content)
    with open(os.path.join(root, "levels", a.level + ".json"), encoding="utf-8") as f:
        lvl = json.load(f)
    with open(os.path.join(root, "items.json"), encoding="utf-8") as f:
        sprites = {t["name"]: t["sprite"] for t in json.load(f)["templates"]}
    W, H = 3200, 1800

    @functools.lru_cache(maxsize=None)
    def uri(rel):
        with open(os.path.join(root, rel), "rb") as f:
            return "data:image/png;base64," + base64.b64encode(f.read()).decode()

    parts = [f'<image href="{uri(lvl["bgSprite"])}" x="0" y="0" width="{W}" height="{H}"/>']

    def pieces(key):
        for piece in lvl.get(key, []):
            pw, ph = png_size(os.path.join(root, piece["sprite"]))
            x = (piece["position"][0] + 16) * 100
            y = (9 - piece["position"][1]) * 100
            w, h = pw * piece["scale"][0], ph * piece["scale"][1]
            fx = -1 if piece.get("flipX") else 1
            parts.append(f'<g transform="translate({x:.1f} {y:.1f}) scale({fx} 1)">'
                         f'<image href="{uri(piece["sprite"])}" x="{-w/2:.1f}" y="{-h/2:.1f}" '
                         f'width="{w:.1f}" height="{h:.1f}"/></g>')

    pieces("scenery")
    objectives = set(lvl["objectives"])
    marks = []  # drawn over the foreground, so that a tucked objective shows where it is
    for p in sorted(lvl["levels"], key=lambda q: q["ordenInLayer"]):
        x = (p["position"][0] + 16) * 100
        y = (9 - p["position"][1]) * 100
        s = p["scale"][0] * 256
        qz, qw = p["rotation"][2], p["rotation"][3]
        deg = -math.degrees(2 * math.atan2(qz, qw))
        fx = -1 if p["flipX"] else 1
        parts.append(f'<g transform="translate({x:.1f} {y:.1f}) rotate({deg:.1f}) scale({fx} 1)">'
                     f'<image href="{uri(sprites[p["objectTemplate"]])}" x="{-s/2:.1f}" y="{-s/2:.1f}" '
                     f'width="{s:.1f}" height="{s:.1f}"/></g>')
        if a.mark and p["objectTemplate"] in objectives:
            marks.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{s*0.5:.1f}" fill="none" stroke="red" stroke-width="8"/>')
    pieces("foreground")
    parts.extend(marks)
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
           + "".join(parts) + "</svg>")
    h = round(a.width * H / W)
    subprocess.run(["rsvg-convert", "-w", str(a.width), "-h", str(h), "-o", a.out], input=svg.encode(), check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
