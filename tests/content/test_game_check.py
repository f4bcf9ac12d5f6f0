"""`peekfind --check` must name what would break play: each case copies the built content (the
media linked, not copied, and only the fallback voices kept, so a run is quick), breaks one
thing, and expects the check to fail and name the file and the fault.

Needs PEEKFIND_CONTENT (the built content) and PEEKFIND_BIN (the peekfind program);
tests/content_check.sh sets both.
"""
import json
import os
import shutil
import subprocess
import tempfile
import unittest

BUILT = os.path.abspath(os.environ["PEEKFIND_CONTENT"]) if os.environ.get("PEEKFIND_CONTENT") else ""
BIN = os.environ.get("PEEKFIND_BIN", "")
MEDIA = ["sprites", "scenery", "backgrounds", "thumbnails", "sounds", "voices", "icons", "pages", "brand.png", "icon.png"]
LEVEL = "Torvex_SunnyMeadow_Classic"


class Copy:
    """A content folder of links to the built one; a file is made its own before it is changed."""

    def __init__(self, root):
        self.root = root
        for name in MEDIA:
            os.symlink(os.path.join(BUILT, name), os.path.join(root, name))
        for name in ("content.json", "items.json", "localization.csv"):
            shutil.copy(os.path.join(BUILT, name), root)
        shutil.copytree(os.path.join(BUILT, "levels"), os.path.join(root, "levels"))
        sounds = self.read("sounds.json", BUILT)
        sounds["sounds"] = [s for s in sounds["sounds"] if s["language"] == ""]
        self.write("sounds.json", sounds)

    def path(self, rel):
        return os.path.join(self.root, rel)

    def read(self, rel, root=None):
        with open(os.path.join(root or self.root, rel), encoding="utf-8") as f:
            return json.load(f)

    def write(self, rel, data):
        with open(self.path(rel), "w", encoding="utf-8") as f:
            json.dump(data, f)

    def own(self, rel):
        """The path of `rel` with every folder above it real and nothing at it: never the built file."""
        parts = rel.split("/")
        here = self.root
        for part in parts[:-1]:
            nxt = os.path.join(here, part)
            if os.path.islink(nxt):
                target = os.readlink(nxt)
                os.unlink(nxt)
                os.mkdir(nxt)
                for entry in os.listdir(target):
                    os.symlink(os.path.join(target, entry), os.path.join(nxt, entry))
            here = nxt
        p = os.path.join(here, parts[-1])
        if os.path.islink(p) or os.path.isfile(p):
            os.unlink(p)
        return p

    def replace(self, rel, data):
        target = os.path.realpath(self.path(rel))
        with open(self.own(rel), "wb") as f:
            f.write(data(target) if callable(data) else data)

    def level(self, lid, change):
        lvl = self.read(f"levels/{lid}.json")
        change(lvl)
        self.write(f"levels/{lid}.json", lvl)

    def sprite(self):
        return self.read("items.json")["templates"][0]["sprite"]

    def background(self):
        return self.read(f"levels/{LEVEL}.json")["bgSprite"]

    def clip(self, name):
        return next(s["clip"] for s in self.read("sounds.json")["sounds"] if s["name"] == name)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def damage(data, at, size=48):
    """`data` with `size` bytes from `at` on (a fraction of its length) turned over."""
    start = int(len(data) * at)
    return data[:start] + bytes(b ^ 0xA5 for b in data[start:start + size]) + data[start + size:]


def append(path, text):
    with open(path, "a", encoding="utf-8", newline="") as f:
        f.write(text)


def png_header(w, h):
    return (b"\x89PNG\r\n\x1a\n" + b"\x00\x00\x00\x0dIHDR" + w.to_bytes(4, "big") + h.to_bytes(4, "big")
            + b"\x08\x06\x00\x00\x00" + b"\x00" * 4)


def wanted_and_decoy(lvl):
    """A placed objective, and the template name of an object the level does not ask for."""
    target = next(p for p in lvl["levels"] if p["objectTemplate"] == lvl["objectives"][0])
    decoy = next(p["objectTemplate"] for p in lvl["levels"] if p["objectTemplate"] not in lvl["objectives"])
    return target, decoy


def cover_middle(lvl):
    target, decoy = wanted_and_decoy(lvl)
    lvl["levels"].append(dict(target, objectTemplate=decoy, ordenInLayer=target["ordenInLayer"] + 1000))


def objective_at(position):
    """Moves the level's first placed objective to `position`."""
    def move(lvl):
        target, _ = wanted_and_decoy(lvl)
        target["position"] = position
    return move


def place_at(lvl, **fields):
    lvl["levels"][0].update(fields)


def repeated_mode_and_foreign_level(c):
    content = c.read("content.json")
    stage = content["characters"][1]["levelGroup"][0]["levels"]
    stage[2] = stage[1]
    stage[3] = "Torvex_SunnyMeadow_Flashlight"
    c.write("content.json", content)


def stage_inside_another(c):
    lvl = c.read("levels/Torvex_FirstSteps_Classic.json")
    lvl["id"] = "Torvex_Sunny_Classic"
    c.write("levels/Torvex_Sunny_Classic.json", lvl)
    os.unlink(c.path("levels/Torvex_FirstSteps_Classic.json"))
    content = c.read("content.json")
    content["tutorialLevel"] = "Torvex_Sunny_Classic"
    c.write("content.json", content)


def scenery_faults(lvl):
    pieces = lvl["scenery"]
    pieces[0]["sprite"] = "scenery/none.png"
    pieces[1]["position"] = [40.0, 0.0, 0.0]
    pieces[2]["motion"] = "spin"


FRONT_LEVEL = "Kindral_SnowyHill_Classic"


def front_over_objective(lvl):
    """The nearest foreground piece moved onto an objective and made twice its size."""
    target, _ = wanted_and_decoy(lvl)
    piece = lvl["foreground"][-1]
    piece["position"] = list(target["position"])
    piece["scale"] = [target["scale"][0], target["scale"][1], 1.0]
    return lvl["levels"].index(target), target["objectTemplate"]


def objective_not_placed(c):
    def drop(lvl):
        gone = lvl["objectives"][1]
        lvl["levels"] = [p for p in lvl["levels"] if p["objectTemplate"] != gone]
    c.level("Pellam_CoralReef_Words", drop)


# (what, how to break a copy, fragments the check's output must hold)
CASES = [
    ("a sprite that is not a picture",
     lambda c: c.replace(c.sprite(), b"not a picture\n"),
     ["items.json: template", "does not decode"]),
    ("a background cut short",
     lambda c: c.replace(c.background(), lambda src: read_bytes(src)[:1000]),
     [f"levels/{LEVEL}.json: bgSprite", "does not decode"]),
    ("a background that is a folder",
     lambda c: os.mkdir(c.own(c.background())),
     [f"levels/{LEVEL}.json: bgSprite", "it is a folder, not a picture file"]),
    ("a background of 20000x20000",
     lambda c: c.replace(c.background(), png_header(20000, 20000)),
     ["it is a picture of 20000x20000 pixels"]),
    ("a background of another size than the level says",
     lambda c: c.level(LEVEL, lambda lvl: lvl.update(bgSize=[3000, 1800])),
     [f"levels/{LEVEL}.json: bgSize: is 3000x1800 but"]),
    ("a sound that is not audio",
     lambda c: c.replace(c.clip("Sfx_Collect"), b"not a sound at all\n" * 20),
     ["Sfx_Collect.ogg: the sound does not decode"]),
    # A voice whose sound is damaged part way must not pass for whole: the decoder skips the page.
    ("a voice damaged in its middle",
     lambda c: c.replace(c.clip("TX_Counts3"), lambda src: damage(read_bytes(src), 0.6)),
     ["TX_Counts3.ogg: the sound does not decode: ", "damaged"]),
    ("a voice whose headers are damaged",
     lambda c: c.replace(c.clip("TX_Counts2"), lambda src: damage(read_bytes(src), 0.0, 40)),
     ["TX_Counts2.ogg: the sound does not decode"]),
    ("a voice file missing",
     lambda c: c.own(c.clip("TX_Counts3")),  # leaves nothing there
     ["sounds.json", "TX_Counts3", "clip file not found"]),
    ("no localization table",
     lambda c: os.unlink(c.path("localization.csv")),
     ["localization.csv: cannot read"]),
    ("an empty localization table",
     lambda c: open(c.path("localization.csv"), "w").close(),
     ["localization.csv:1: the table is empty"]),
    ("a badly quoted localization table",
     lambda c: append(c.path("localization.csv"), 'Broken_Key,"an open quote\r\n'),
     ["localization.csv:", "quote"]),
    ("an object reaching past the edge of the background",
     lambda c: c.level(LEVEL, lambda lvl: place_at(lvl, position=[15.9, 0, 0])),
     [f"levels/{LEVEL}.json: levels[0]", "reaches outside the background"]),
    ("an object far outside the background",
     lambda c: c.level(LEVEL, lambda lvl: place_at(lvl, position=[1e7, 0, 0])),
     [f"levels/{LEVEL}.json: levels[0]", "reaches outside the background"]),
    ("an object at an infinite place",
     lambda c: c.level(LEVEL, lambda lvl: place_at(lvl, position=[1e39, 0, 0])),
     [f"levels/{LEVEL}.json: levels[0]: position: must be finite numbers"]),
    ("an object of scale 0",
     lambda c: c.level(LEVEL, lambda lvl: place_at(lvl, scale=[0, 0, 1])),
     [f"levels/{LEVEL}.json: levels[0]: scale: must be finite, with x and y other than 0"]),
    ("a placement of an unknown template",
     lambda c: c.level(LEVEL, lambda lvl: place_at(lvl, objectTemplate="NoSuchThing")),
     ["names no item template 'NoSuchThing'"]),
    ("an objective under the zoom buttons",
     lambda c: c.level(LEVEL, objective_at([14.3, -6.0, 0.0])),
     [f"levels/{LEVEL}.json: levels[", "an object to find, lies under the zoom buttons in a corner of the picture"]),
    ("an objective under the hint button where it stands for a right-to-left language",
     lambda c: c.level(LEVEL, objective_at([-14.3, 7.6, 0.0])),
     [f"levels/{LEVEL}.json: levels[", "an object to find, lies under the hint button in a corner of the picture"]),
    ("a decoy over the middle of an objective",
     lambda c: c.level(LEVEL, cover_middle),
     [f"levels/{LEVEL}.json", "an object to find, has its middle under", "a tap there finds nothing"]),
    ("an objective placed nowhere", objective_not_placed,
     ["levels/Pellam_CoralReef_Words.json: objectives:", "is placed nowhere in the level"]),
    ("a stage with a repeated mode and a level of another stage", repeated_mode_and_foreign_level,
     ["levelGroup[0]: mode Silhouette appears twice", "has another stage segment"]),
    ("a page for grown-ups missing",
     lambda c: c.own("pages/privacy-policy/index.html"),  # leaves nothing there
     ["pages/privacy-policy/index.html: missing: the main screen opens this page"]),
    ("a page for grown-ups that is a folder",
     lambda c: os.mkdir(c.own("pages/more-apps/googleplay.html")),
     ["pages/more-apps/googleplay.html:", "a folder"]),
    ("a piece of scenery that is not a picture",
     lambda c: c.replace(c.read(f"levels/{LEVEL}.json")["scenery"][0]["sprite"], b"not a picture\n"),
     [f"levels/{LEVEL}.json: scenery[0]", "does not decode"]),
    ("a piece of scenery missing its picture, off the background, moving in no known way",
     lambda c: c.level(LEVEL, scenery_faults),
     [f"levels/{LEVEL}.json: scenery[0]: sprite: names no file scenery/none.png",
      f"levels/{LEVEL}.json: scenery[1] ('", "') stands outside the background",
      f"levels/{LEVEL}.json: scenery[2]: motion: must be wiggle, hop or sway, not 'spin'"]),
    ("sounds of taps the catalogue lacks",
     lambda c: (c.level(LEVEL, lambda lvl: lvl["scenery"][0].update(sound="Sfx_Nothing")),
                c.write("items.json", dict(templates=[dict(c.read("items.json")["templates"][0], tapSound="Sfx_None")]
                                           + c.read("items.json")["templates"][1:]))),
     [f"levels/{LEVEL}.json: scenery[0]: sound: 'Sfx_Nothing' is not a sound of sounds.json",
      "tapSound: 'Sfx_None' is not a sound of sounds.json"]),
    ("a foreground piece over an objective",
     lambda c: c.level(FRONT_LEVEL, front_over_objective),
     [f"levels/{FRONT_LEVEL}.json: levels[", "an object to find, is ", "% behind the foreground (at most 40%)",
      "an object to find, has its middle behind the foreground"]),
    ("a foreground piece of no picture, and one that does not decode",
     lambda c: (c.level(LEVEL, lambda lvl: lvl["foreground"][0].update(sprite="scenery/none.png")),
                c.replace("scenery/ice.png", b"not a picture\n")),  # only the snowy hill's foreground has ice
     [f"levels/{LEVEL}.json: foreground[0]: sprite: names no file scenery/none.png",
      f"levels/{FRONT_LEVEL}.json: foreground[", "]: scenery/ice.png does not decode"]),
    ("a stage segment inside another stage's ids", stage_inside_another,
     ["stage segment 'Sunny' occurs inside level id 'Torvex_SunnyMeadow_"]),
]


@unittest.skipUnless(BUILT and os.path.isdir(BUILT) and BIN and os.access(BIN, os.X_OK),
                     "PEEKFIND_CONTENT and PEEKFIND_BIN are needed")
class GameCheckNamesFaults(unittest.TestCase):
    def check(self, root):
        r = subprocess.run([BIN, "--content", root, "--check"], capture_output=True, text=True, timeout=300)
        return r.returncode, r.stdout + r.stderr

    def test_a_copy_of_the_built_content_is_clean(self):
        with tempfile.TemporaryDirectory(prefix="game-check-") as root:
            Copy(root)
            code, out = self.check(root)
            self.assertEqual(code, 0, out[-2000:])
            self.assertIn("content ok: 76 levels, 0 problems", out)

    def test_each_fault_is_named(self):
        for what, breakit, fragments in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory(prefix="game-check-") as root:
                breakit(Copy(root))
                code, out = self.check(root)
                self.assertEqual(code, 1, f"--check passed: {out[-1500:]}")
                for fragment in fragments:
                    self.assertIn(fragment, out)


if __name__ == "__main__":
    unittest.main()
