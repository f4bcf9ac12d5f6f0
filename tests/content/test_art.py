"""The stages' pictures: an emoji painted into a picture never shows a straight cut, where its
own picture ends in a band of grass or water, or drops straight down at its sides.

Needs PEEKFIND_CONTENT_CACHE: the content cache, which holds the emoji package (tests/content_check.sh
sets it).
"""
import json
import os
import subprocess
import sys
import unittest

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))

from pfcontent import art, masks  # noqa: E402

CACHE = os.environ.get("PEEKFIND_CONTENT_CACHE", "")
ICONS = os.path.join(CACHE, "npm", "node_modules", "@iconify-json", "fluent-emoji-flat", "icons.json")


def painted_scenery():
    """Every emoji a stage's picture paints in: its scenery, less the living pieces placed apart."""
    with open(os.path.join(ROOT, "content", "world.json"), encoding="utf-8") as f:
        world = json.load(f)
    with open(os.path.join(ROOT, "content", "scenery.json"), encoding="utf-8") as f:
        living = set(json.load(f)["pieces"])
    looks = [s["look"] for c in world["characters"] for s in c["stages"]] + [world["tutorial"]["look"]]
    return sorted({n for look in looks for n in look.get("scenery", []) if n not in living})


def cut_rows(mask):
    """The rows at the foot of a mask whose opaque pixels run across most of it unbroken."""
    rows = [r for r in mask if "1" in r]
    foot = []
    for row in reversed(rows):
        if "1" * (len(row) * 6 // 10) not in row:
            break
        foot.append(row)
    return foot


@unittest.skipUnless(os.path.exists(ICONS), "PEEKFIND_CONTENT_CACHE holds no emoji package")
class PaintedScenery(unittest.TestCase):
    def setUp(self):
        self.icons = art.IconSet(ICONS)
        self.masks = masks.Masks("", "test")

    def test_an_emoji_that_ends_in_a_straight_cut_is_sunk_behind_the_hills(self):
        for name in painted_scenery():
            with self.subTest(name=name):
                cut = cut_rows(self.masks.of(art.scenery_svg(self.icons, name)))
                self.assertEqual(bool(cut), name in art.SUNK_SCENERY,
                                 f"'{name}' {'ends' if cut else 'does not end'} in a straight cut")

    def test_no_stage_picture_shows_the_cut_of_an_emoji(self):
        # The colours of the cuts: the mountains' band of grass, the island's band of sea.
        cuts = {(0x00, 0xD2, 0x6A), (0x00, 0xA6, 0xED)}
        with open(os.path.join(ROOT, "content", "world.json"), encoding="utf-8") as f:
            world = json.load(f)
        with open(os.path.join(ROOT, "content", "scenery.json"), encoding="utf-8") as f:
            living = set(json.load(f)["pieces"])
        for character in world["characters"]:
            for stage in character["stages"]:
                look = stage["look"]
                if not set(look.get("scenery", [])) - living:
                    continue  # nothing painted in
                with self.subTest(stage=stage["segment"]):
                    svg, _ = art.background(self.icons, look, f"bg/{stage['segment']}", (), living | {art.CLOUD_PIECE})
                    png = subprocess.run(["rsvg-convert", "-w", "640", "-h", "360", "-f", "png"],
                                         input=svg.encode("utf-8"), capture_output=True, check=True).stdout
                    rows, n = masks.png_rows(png)
                    shown = sum(1 for row in rows for i in range(0, len(row), n) if tuple(row[i:i + 3]) in cuts)
                    self.assertEqual(shown, 0, "pixels of a cut show")

if __name__ == "__main__":
    unittest.main()
