#!/usr/bin/env python3
"""Checks a built content directory the way the game will read it.

    check_content.py BUILD/content [--quiet]

Walks every level id and asserts: it parses and follows the id grammar; the content invariants
(one stage per character and stage segment, one level per mode, no stage segment inside another
stage's ids, every objective placed and visible); an opening and a closing dialogue resolve by the
catalogue's key rules and every page has text and a voice; every objective has a word and a word
voice; every count a Counting level can reach has a voice; every file named exists. Exit status 1
lists every problem found.
"""
import argparse
import csv
import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pfcontent import layout, rules  # noqa: E402

MIN_PLACED, MAX_PLACED = 25, 45
MIN_OBJECTIVES, MAX_OBJECTIVES = 5, 8


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", head[16:24])


class Checker:
    def __init__(self, root):
        self.root = root
        self.problems = []
        self.counts = {"levels": 0, "pages": 0, "words": 0, "counts": 0}
        self.stage_name_key = {}

    def fail(self, where, msg):
        self.problems.append(f"{where}: {msg}")

    def load(self, rel):
        path = os.path.join(self.root, rel)
        try:
            with open(path, encoding="utf-8") as f:
                return json.load(f)
        except OSError as e:
            self.fail(rel, f"cannot read ({e.strerror})")
        except json.JSONDecodeError as e:
            self.fail(rel, f"line {e.lineno}: not valid JSON ({e.msg})")
        return None

    def exists(self, where, rel, png=False):
        path = os.path.join(self.root, rel) if rel else ""
        if not rel or not os.path.isfile(path):
            self.fail(where, f"file '{rel}' does not exist")
            return None
        if png:
            try:
                return png_size(path)
            except (OSError, ValueError) as e:
                self.fail(where, f"'{rel}' is not a readable PNG ({e})")
        return True

    # ------------------------------------------------------------ table and sounds

    def read_table(self):
        rel = "localization.csv"
        path = os.path.join(self.root, rel)
        self.table, self.keys = {}, []
        try:
            with open(path, encoding="utf-8", newline="") as f:
                rows = list(csv.reader(f))
        except (OSError, UnicodeDecodeError) as e:
            self.fail(rel, f"cannot read ({e})")
            return
        if not rows or rows[0] != ["Key"] + rules.LANGUAGES:
            self.fail(rel, "header must be 'Key' and the 28 table languages in order")
            return
        missing = {}
        for n, row in enumerate(rows[1:], start=2):
            if len(row) != len(rules.LANGUAGES) + 1:
                self.fail(rel, f"line {n}: {len(row)} cells instead of {len(rules.LANGUAGES) + 1}")
                continue
            key = row[0]
            if key in self.table:
                self.fail(rel, f"line {n}: key '{key}' appears twice")
                continue
            self.table[key] = dict(zip(rules.LANGUAGES, row[1:]))
            self.keys.append(key)
            for lang, text in self.table[key].items():
                if not text.strip():
                    missing.setdefault(lang, []).append(key)
        for lang, keys in missing.items():
            self.fail(rel, f"{lang} has no text for {len(keys)} keys, e.g. {keys[:4]}")
        for key in ("Settings", "Language_button"):
            if key not in self.table:
                self.fail(rel, f"menu key '{key}' is missing")

    def english(self, key):
        return self.table.get(key, {}).get("English", "")

    def read_sounds(self):
        data = self.load("sounds.json")
        self.sounds = {}   # language -> {lower-case name: entry}
        if not data:
            return
        for i, s in enumerate(data.get("sounds", [])):
            where = f"sounds.json: sound {i} '{s.get('name')}'"
            name, lang = s.get("name", ""), s.get("language", "")
            if not name:
                self.fail(where, "has no name")
                continue
            if lang and lang not in rules.LANGUAGES:
                self.fail(where, f"language '{lang}' is not a table language")
            if s.get("channel") not in ("Music", "SFX", "Voice"):
                self.fail(where, f"channel '{s.get('channel')}' is not Music, SFX or Voice")
            if not (0 <= float(s.get("volume", -1)) <= 1):
                self.fail(where, "volume must be within 0..1")
            clip = s.get("clip", "")
            if not clip.endswith(".ogg"):
                self.fail(where, f"clip '{clip}' is not an Ogg file")
            self.exists(where, clip)
            bucket = self.sounds.setdefault(lang, {})
            if name.lower() in bucket:
                self.fail(where, f"another sound of language '{lang}' has the same name (letter case ignored)")
            bucket[name.lower()] = s

    def voice(self, name):
        """The fallback-language sound the catalogue finds for `name` (letter case ignored)."""
        return self.sounds.get("", {}).get(name.lower())

    # ------------------------------------------------------------ content and levels

    def run(self):
        self.read_table()
        self.read_sounds()
        items = self.load("items.json") or {}
        self.templates = {}
        for t in items.get("templates", []):
            where = f"items.json: template '{t.get('name')}'"
            if not t.get("id"):
                self.fail(where, "carries no Item id")
            self.templates[t.get("name")] = t
            self.exists(where, t.get("sprite", ""), png=True)
        content = self.load("content.json")
        if not content:
            return self.problems
        if content.get("version") != 1:
            self.fail("content.json", "version must be 1")
        if content.get("fallbackLanguage") not in rules.LANGUAGES:
            self.fail("content.json", f"fallbackLanguage '{content.get('fallbackLanguage')}' is not a table language")
        for key in ("brand", "icon"):
            self.exists(f"content.json: {key}", content.get(key, ""), png=True)
        for key in [content.get("mainTheme")] + list(content.get("gameplayMusic", [])):
            s = self.sounds.get("", {}).get(str(key).lower())
            if not s or s.get("channel") != "Music":
                self.fail("content.json", f"music '{key}' is not a Music sound of sounds.json")
        if len(content.get("gameplayMusic", [])) < 1:
            self.fail("content.json", "gameplayMusic needs at least one track")

        stage_of = {}  # level id -> (character, stage segment) of the stage that holds it
        names = [c.get("CharacterName") for c in content.get("characters", [])]
        if sorted(names) != sorted(rules.CHARACTERS):
            self.fail("content.json", f"characters must be {rules.CHARACTERS}, found {names}")
        for c in content.get("characters", []):
            cname = c.get("CharacterName")
            where = f"content.json: character {cname}"
            self.exists(where, c.get("image", ""), png=True)
            self.exists(where, c.get("carImage", ""), png=True)
            col = c.get("color", [])
            if len(col) != 4 or not all(isinstance(v, (int, float)) and 0 <= v <= 1 for v in col):
                self.fail(where, "color must be four floats within 0..1")
            groups = c.get("levelGroup", [])
            if len(groups) < 3:
                self.fail(where, f"has {len(groups)} stages; at least 3 are wanted")
            for gi, g in enumerate(groups):
                gwhere = f"{where} stage {gi}"
                ids = g.get("levels", [])
                if not ids:
                    self.fail(gwhere, "holds no level (invariant 4)")
                    continue
                split = []
                for lid in ids:
                    try:
                        split.append(rules.split_level_id(lid))
                    except ValueError as e:
                        self.fail(gwhere, str(e))
                if len(split) != len(ids):
                    continue
                if len({(ch, st) for ch, st, _ in split}) != 1:
                    self.fail(gwhere, f"levels {ids} do not share character and stage (invariant 2)")
                modes = [m for _, _, m in split]
                if len(set(modes)) != len(modes):
                    self.fail(gwhere, f"two levels of the same mode in {ids} (invariant 2)")
                if sorted(modes) != sorted(rules.MODES):
                    self.fail(gwhere, f"modes {modes} are not the five game modes")
                if split[0][0] != cname:
                    self.fail(gwhere, f"levels belong to {split[0][0]}, not {cname} (invariant 3)")
                for lid in ids:
                    if lid in stage_of:
                        self.fail(gwhere, f"level '{lid}' is in two stages")
                    stage_of[lid] = (cname, split[0][1])
        tutorial = content.get("tutorialLevel", "")
        level_ids = list(stage_of)
        if tutorial in stage_of:
            self.fail("content.json", f"tutorial level '{tutorial}' must not be in a stage")
        level_ids.append(tutorial)
        on_disk = {fn[:-5] for fn in os.listdir(os.path.join(self.root, "levels"))
                   if fn.endswith(".json")} if os.path.isdir(os.path.join(self.root, "levels")) else set()
        for extra in sorted(on_disk - set(level_ids)):
            self.fail(f"levels/{extra}.json", "is not a level of any stage nor the tutorial")
        for lid in level_ids:
            self.check_level(lid, lid == tutorial)
        self.check_stage_segments(stage_of, tutorial)
        return self.problems

    def check_stage_segments(self, stage_of, tutorial):
        stages = {}
        for lid, (ch, st) in stage_of.items():
            stages.setdefault((ch, st), []).append(lid)
        try:
            tch, tst, _ = rules.split_level_id(tutorial)
            stages.setdefault((tch, tst), []).append(tutorial)
        except ValueError as e:
            self.fail("content.json: tutorialLevel", str(e))
        for (ch, st), _ in stages.items():
            for (ch2, st2), ids in stages.items():
                if (ch2, st2) == (ch, st):
                    continue
                for lid in ids:
                    if st in lid:
                        self.fail(f"stage '{st}' of {ch}", f"its segment occurs in '{lid}' of another stage (invariant 5)")
            if "Flashlight" in st:
                self.fail(f"stage '{st}'", "a stage segment holding 'Flashlight' turns on the flashlight camera in every mode")
            text = self.table.get(self.stage_name_key.get(st, ""), {})
            for lang, t in text.items():
                if "-" in t:
                    self.fail(f"stage '{st}'", f"{lang} name '{t}' holds '-': the stage list would cut it")

    def check_level(self, lid, is_tutorial):
        where = f"levels/{lid}.json"
        lvl = self.load(where)
        if lvl is None:
            return
        self.counts["levels"] += 1
        if lvl.get("id") != lid:
            self.fail(where, f"id '{lvl.get('id')}' differs from the file name")
        try:
            character, stage, mode = rules.split_level_id(lid)
        except ValueError as e:
            self.fail(where, str(e))
            return
        key = lvl.get("levelName", "")
        self.stage_name_key[stage] = key
        if not self.english(key):
            self.fail(where, f"levelName key '{key}' has no text")
        size = self.exists(where, lvl.get("bgSprite", ""), png=True)
        self.exists(where, lvl.get("levelThumbnail", ""), png=True)
        objectives = lvl.get("objectives", [])
        placements = lvl.get("levels", [])
        n_min, n_max = (1, 8) if is_tutorial else (MIN_OBJECTIVES, MAX_OBJECTIVES)
        if not n_min <= len(objectives) <= n_max:
            self.fail(where, f"{len(objectives)} objectives; {n_min}..{n_max} are wanted")
        if not is_tutorial and not MIN_PLACED <= len(placements) <= MAX_PLACED:
            self.fail(where, f"{len(placements)} placed objects; {MIN_PLACED}..{MAX_PLACED} make a busy scene")
        ids_of = {}
        for name in set(objectives) | {p.get("objectTemplate") for p in placements}:
            t = self.templates.get(name)
            if not t or not t.get("id"):
                self.fail(where, f"template '{name}' is not an item template (invariant 6)")
            else:
                ids_of[name] = t["id"]
        obj_ids = [ids_of.get(o) for o in objectives]
        placed = [{"id": ids_of.get(p.get("objectTemplate")), "position": p.get("position", [0, 0, 0]),
                   "scale": p.get("scale", [1, 1, 1]), "ordenInLayer": p.get("ordenInLayer", 0)} for p in placements]
        placed_ids = {p["id"] for p in placed}
        for oid in set(obj_ids):
            if oid not in placed_ids:
                self.fail(where, f"objective '{oid}' is not placed in the scene (invariant 6)")
        if mode == "Counting":
            if len(set(obj_ids)) != 1:
                self.fail(where, "a Counting level counts one kind of object")
            elif sum(1 for p in placed if p["id"] == obj_ids[0]) < len(obj_ids):
                self.fail(where, f"fewer '{obj_ids[0]}' placed than the {len(obj_ids)} to count")
        if size and size is not True:
            sx, sy = (lvl.get("bgScale") or [1, 1])[:2]
            half_w, half_h = size[0] / 200.0 * sx, size[1] / 200.0 * sy
            cx, cy = (lvl.get("bgPosition") or [0, 0])[:2]
            for i, p in enumerate(placed):
                q = dict(p, position=[p["position"][0] - cx, p["position"][1] - cy])
                if not layout.inside_background(q, half_w, half_h):
                    self.fail(where, f"placement {i} ('{p['id']}') reaches outside the background")
        if mode == "Counting" and obj_ids and obj_ids[0]:
            for share in layout.counted_visibility(placed, obj_ids[0]):
                if share < layout.MIN_VISIBLE:
                    self.fail(where, f"a '{obj_ids[0]}' to count is hidden ({share:.0%} visible)")
        else:
            vis = layout.objective_visibility(placed, set(obj_ids))
            for oid, share in vis.items():
                if share < layout.MIN_VISIBLE:
                    self.fail(where, f"objective '{oid}' is hidden under other objects ({share:.0%} visible)")
        self.check_dialogues(where, lid)
        for oid in sorted({o for o in obj_ids if o}):
            self.counts["words"] += 1
            wk = rules.word_key(self.keys, oid)
            want = rules.word_key_search_text(oid)
            if wk is None:
                self.fail(where, f"no '{want}' key for objective '{oid}' (the slot would show '---')")
            elif wk.lower() != want.lower():
                self.fail(where, f"objective '{oid}' reads its word from '{wk}', not '{want}'")
            elif not self.english(wk):
                self.fail(where, f"word key '{wk}' has no text")
            first, second = rules.word_voice_ids(lid, oid)
            if not self.voice(first) and not self.voice(second):
                self.fail(where, f"no word voice '{first}' (nor '{second}') for objective '{oid}'")
        if mode == "Counting":
            for n in range(1, len(objectives) + 1):
                self.counts["counts"] += 1
                vid = rules.counting_voice_id(lid, n)
                if not self.voice(vid):
                    self.fail(where, f"no counting voice '{vid}'")

    def check_dialogues(self, where, lid):
        openings, closing = rules.dialogue_pair(self.keys, lid)
        if not openings or not any(openings):
            self.fail(where, "no opening dialogue resolves")
        if not closing:
            self.fail(where, "no closing dialogue resolves")
        _, _, mode = rules.split_level_id(lid)
        if mode not in ("Classic", "Counting"):
            # The random pick must be able to land on every group: each needs its first page.
            if openings and not openings[0]:
                self.fail(where, "numbered dialogue groups must start at 1")
        for group in openings + [closing]:
            for k in group:
                self.counts["pages"] += 1
                if not self.english(k):
                    self.fail(where, f"dialogue page '{k}' has no text")
                if not self.voice(k):
                    self.fail(where, f"dialogue page '{k}' has no voice")


def check(root):
    c = Checker(root)
    return c.run(), c.counts


def main(argv=None):
    ap = argparse.ArgumentParser(description="Checks a built content directory.")
    ap.add_argument("content")
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args(argv)
    problems, counts = check(a.content)
    for p in problems:
        print(f"content check: {p}", file=sys.stderr)
    if not a.quiet or problems:
        print(f"content check: {counts['levels']} levels, {counts['pages']} dialogue pages, "
              f"{counts['words']} objective words, {counts['counts']} counts; {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
