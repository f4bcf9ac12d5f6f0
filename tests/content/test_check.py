"""The content build's own check must catch the faults that would break play and that the game's
check (`peekfind --check`, tested in test_game_check.py) leaves to it. Each case copies the built
content's data files (the pictures and sounds are linked, not copied), breaks one thing, and
expects the check to name it.

Needs PEEKFIND_CONTENT: the built content directory (tests/content_check.sh sets it).
"""
import csv
import io
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "content"))

import check_content  # noqa: E402

BUILT = os.path.abspath(os.environ["PEEKFIND_CONTENT"]) if os.environ.get("PEEKFIND_CONTENT") else ""
MEDIA = ["sprites", "scenery", "backgrounds", "thumbnails", "sounds", "voices", "icons", "brand.png", "icon.png"]


@unittest.skipUnless(BUILT and os.path.isdir(BUILT), "PEEKFIND_CONTENT is not a built content directory")
class CheckCatchesFaults(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="content-check-")
        for name in MEDIA:
            os.symlink(os.path.join(BUILT, name), os.path.join(self.dir, name))
        for name in ("content.json", "items.json", "sounds.json", "localization.csv"):
            shutil.copy(os.path.join(BUILT, name), self.dir)
        shutil.copytree(os.path.join(BUILT, "levels"), os.path.join(self.dir, "levels"))
        shutil.copytree(os.path.join(BUILT, "pages"), os.path.join(self.dir, "pages"))

    def tearDown(self):
        shutil.rmtree(self.dir)

    def path(self, rel):
        return os.path.join(self.dir, rel)

    def read(self, rel):
        with open(self.path(rel), encoding="utf-8") as f:
            return json.load(f)

    def write(self, rel, data):
        with open(self.path(rel), "w", encoding="utf-8") as f:
            json.dump(data, f)

    def problems(self):
        found, _ = check_content.check(self.dir)
        return found

    def assertReported(self, fragment):
        found = self.problems()
        self.assertTrue(any(fragment in p for p in found), f"no problem mentions '{fragment}': {found[:5]}")

    def edit_table(self, fn):
        with open(self.path("localization.csv"), encoding="utf-8", newline="") as f:
            rows = list(csv.reader(f))
        rows = fn(rows)
        buf = io.StringIO()
        csv.writer(buf, lineterminator="\r\n").writerows(rows)
        with open(self.path("localization.csv"), "w", encoding="utf-8", newline="") as f:
            f.write(buf.getvalue())

    def drop_sound(self, name):
        data = self.read("sounds.json")
        data["sounds"] = [s for s in data["sounds"] if s["name"] != name]
        self.write("sounds.json", data)

    # ------------------------------------------------------------------ cases

    def test_built_content_is_clean(self):
        self.assertEqual(self.problems(), [])

    def test_objective_covered_by_another_object(self):
        rel = "levels/Torvex_SunnyMeadow_Classic.json"
        lvl = self.read(rel)
        target = next(p for p in lvl["levels"] if p["objectTemplate"] == lvl["objectives"][0])
        cover = dict(target, objectTemplate="Basket", scale=[1.0, 1.0, 1.0], ordenInLayer=999)
        lvl["levels"].append(cover)
        self.write(rel, lvl)
        self.assertReported(f"objective '{lvl['objectives'][0]}' is hidden")

    def test_foreground_stays_clear_in_a_first_stage_and_hides_in_a_later_one(self):
        # A first stage: an objective moved behind an edge prop.
        rel = "levels/Torvex_SunnyMeadow_Classic.json"
        lvl = self.read(rel)
        target = next(p for p in lvl["levels"] if p["objectTemplate"] == lvl["objectives"][0])
        target["position"][:2] = lvl["foreground"][0]["position"][:2]
        self.write(rel, lvl)
        # A later stage: every hiding piece taken away, and the foreground listed nearest first.
        later = "levels/Kindral_SnowyHill_Counting.json"
        lvl = self.read(later)
        lvl["foreground"] = [f for f in lvl["foreground"] if f["position"][1] < -7][::-1]
        self.write(later, lvl)
        # A piece that is no picture of the scenery, and one far off the picture.
        odd = "levels/Grumbek_CozyKitchen_Words.json"
        lvl = self.read(odd)
        lvl["foreground"][0]["sprite"] = "sprites/Apple.png"
        lvl["foreground"][-1]["position"] = [0.0, -30.0, 0.0]
        self.write(odd, lvl)
        self.assertReported(f"{rel}: 1 objects to find stand behind the foreground in a first stage")
        self.assertReported(f"{later}: no object to find stands behind the foreground in a later stage")
        self.assertReported(f"{later}: foreground pieces are not listed farthest (highest) first")
        self.assertReported(f"{odd}: foreground[0]: sprite 'sprites/Apple.png' is no picture of scenery/")
        self.assertReported(f"{odd}: foreground[{len(lvl['foreground']) - 1}]: stands off the picture")

    def test_missing_page_voice_word_voice_and_count_voice(self):
        self.drop_sound("GK_MossyPond_MainStart_2")
        self.drop_sound("WO_Counts8")
        lvl = self.read("levels/Kindral_SnowyHill_Classic.json")
        word = lvl["objectives"][0]
        self.drop_sound(f"KD_Word_{word}")
        self.drop_sound(f"KD_{word}")
        self.assertReported("dialogue page 'GK_MossyPond_MainStart_2' has no voice")
        self.assertReported("no counting voice 'WO_Counts8'")
        self.assertReported(f"no word voice 'KD_Word_{word}'")

    def test_word_found_under_a_longer_key(self):
        def carrot_first(rows):
            car = next(r for r in rows if r[0] == "Word_Car")
            rows.remove(car)
            rows.insert(rows.index(next(r for r in rows if r[0] == "Word_Carrot")) + 1, car)
            return rows
        self.edit_table(carrot_first)
        self.assertReported("reads its word from 'Word_Carrot', not 'Word_Car'")

    def test_untranslated_cell_and_missing_dialogue(self):
        def damage(rows):
            header = rows[0]
            for r in rows:
                if r[0] == "Settings":
                    r[header.index("Korean")] = ""
            return [r for r in rows if r[0] != "PM_Congrats_1"]
        self.edit_table(damage)
        self.assertReported("Korean has no text for 1 keys")
        self.assertReported("no closing dialogue resolves")

    def test_name_plates_spelled_as_the_dialogues_spell_them(self):
        def damage(rows):
            header = rows[0]
            for r in rows:
                if r[0] == "Name_Kindral":
                    r[header.index("Japanese")] = "Kindral"  # the Latin spelling the dialogues never use
                    r[header.index("Arabic")] = "كندرال"  # a letter short
            return [r for r in rows if r[0] != "Name_Whirlo"]
        self.edit_table(damage)
        self.assertReported("Japanese 'Name_Kindral' is 'Kindral', which no dialogue of Kindral says")
        self.assertReported("Arabic 'Name_Kindral' is 'كندرال'")
        self.assertReported("the name plate's 'Name_Whirlo' is missing")

    def test_mode_card_without_its_label(self):
        self.edit_table(lambda rows: [r for r in rows if r[0] != "Mode_Counting"])
        self.assertReported("the card label 'Mode_Counting' of mode Counting is missing")

    def test_a_level_without_living_scenery_and_tap_answers_off_the_effects(self):
        rel = "levels/Kindral_SnowyHill_Words.json"
        lvl = self.read(rel)
        lvl["scenery"] = []
        self.write(rel, lvl)
        rel = "levels/Kindral_SnowyHill_Classic.json"
        lvl = self.read(rel)
        lvl["scenery"][0]["sound"] = "Music_Play1"
        self.write(rel, lvl)
        items = self.read("items.json")
        items["templates"][0]["tapSound"] = "Music_Main"
        self.write("items.json", items)
        self.assertReported("levels/Kindral_SnowyHill_Words.json: no scenery answers a tap")
        self.assertReported("levels/Kindral_SnowyHill_Classic.json: scenery[0]: sound 'Music_Play1' plays on Music")
        self.assertReported(f"template '{items['templates'][0]['name']}': tapSound 'Music_Main' plays on Music")

    def test_what_the_games_check_owns_is_left_to_it(self):
        # A decoy reaching past the edge, a placement of an unknown template, a missing thumbnail
        # and a stage holding a level of another character's stage: `peekfind --check` names
        # each, so this check says nothing of them.
        rel = "levels/Torvex_SunnyMeadow_Classic.json"
        lvl = self.read(rel)
        decoys = [p for p in lvl["levels"] if p["objectTemplate"] not in lvl["objectives"]]
        decoys[0]["position"] = [15.9, 0.0, 0.0]
        decoys[1]["objectTemplate"] = "NoSuchThing"
        lvl["levelThumbnail"] = "thumbnails/none.png"
        # A piece of scenery whose picture, motion and sound the game's check names.
        lvl["scenery"][0].update(sprite="scenery/none.png", motion="spin", sound="Sfx_Nothing")
        self.write(rel, lvl)
        content = self.read("content.json")
        stage = content["characters"][1]["levelGroup"][0]["levels"]
        os.unlink(self.path(f"levels/{stage[3]}.json"))
        stage[3] = "Torvex_SunnyMeadow_Flashlight"
        self.write("content.json", content)
        os.unlink(self.path("pages/privacy-policy/index.html"))
        self.assertEqual(self.problems(), [])

    def test_pages_that_reach_beyond_themselves(self):
        rel = "pages/more-apps/googleplay.html"
        with open(self.path(rel), encoding="utf-8") as f:
            page = f.read()
        cases = [
            ("<script>fetch('/x')</script>", "holds a script"),
            ('<p onclick="go()">hi</p>', "holds an event handler"),
            ('<img src="https://ads.example/pixel.gif">', "loads something from outside the page"),
            ('<link rel="stylesheet" href="style.css">', "loads something from outside the page"),
            ("<style>body { background: url(https://x.example/a.png) }</style>", "loads something from outside the page in its style"),
            ('<a href="https://play.example/store">store</a>', "links to another site"),
            ('<a href="//play.example/store">store</a>', "links to another site"),
            ('<meta http-equiv="refresh" content="0; url=https://x.example">', "has the browser load or refresh"),
        ]
        for extra, fault in cases:
            with self.subTest(extra):
                with open(self.path(rel), "w", encoding="utf-8") as f:
                    f.write(page.replace("</main>", extra + "</main>"))
                self.assertReported(f"{rel}: {fault}")
        with open(self.path(rel), "w", encoding="utf-8") as f:
            f.write(page.replace('<meta name="viewport"', '<meta name="x"'))
        self.assertReported(f"{rel}: has no viewport for a phone")
        with open(self.path("pages/more-apps/logo.png"), "wb") as f:
            f.write(b"\x89PNG")
        self.assertReported("pages/more-apps/logo.png: only HTML pages belong with the pages")



if __name__ == "__main__":
    unittest.main()
