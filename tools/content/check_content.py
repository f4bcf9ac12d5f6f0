#!/usr/bin/env python3
"""Checks what the content build promises beyond what the game itself checks.

    check_content.py BUILD/content [--quiet]

`peekfind --check` proves that the game reads the content: every file parses and decodes, the
level ids, stages and modes follow their rules, every template exists, every objective is placed,
every placement lies inside its background and no object covers the middle of an object to find.
This check runs after it and only adds what the build promises on top: five characters with every
game mode on every stage and a label for each mode's card, busy but fair levels (counts of objectives and objects, every objective
visible enough), stage names the menus show whole, every text translated; an opening and a
closing dialogue that resolve by the catalogue's key rules with text and a voice on every page;
a word and a word voice for every objective, and a voice for every count a counting level can
reach; living scenery in every level, and the answers to taps (scenery and object kinds) played as
effects; and pages for grown-ups that stand alone, readable on a phone: no script, nothing loaded
or linked from anywhere else. What the game's check reports is skipped here, not reported twice.
Exit status 1 lists every problem found.
"""
import argparse
import csv
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pfcontent import layout, rules  # noqa: E402

# What a shipped page may not hold: each would run code, or reach beyond the page itself.
PAGE_FAULTS = [
    (re.compile(r"<script\b", re.I), "holds a script"),
    (re.compile(r"\son[a-z]+\s*=", re.I), "holds an event handler (a script)"),
    (re.compile(r"javascript:", re.I), "holds a javascript: address"),
    (re.compile(r"\s(src|srcset|data|poster|action)\s*=", re.I), "loads something from outside the page"),
    (re.compile(r"<(link|iframe|object|embed|base|form)\b", re.I), "loads something from outside the page"),
    (re.compile(r"url\s*\(|@import", re.I), "loads something from outside the page in its style"),
    (re.compile(r"http-equiv", re.I), "has the browser load or refresh something"),
    (re.compile(r"\shref\s*=\s*[\"']?[a-z][a-z0-9+.-]*:|\shref\s*=\s*[\"']?//", re.I), "links to another site"),
]
PAGE_NEEDS = [
    (re.compile(r'<meta\s+charset="utf-8"', re.I), "does not say it is UTF-8"),
    (re.compile(r'<meta\s+name="viewport"\s+content="width=device-width', re.I), "has no viewport for a phone"),
    (re.compile(r"<html\s+lang=\"[a-z]", re.I), "does not name its language"),
    (re.compile(r"<title>[^<]+</title>", re.I), "has no title"),
]

MIN_PLACED, MAX_PLACED = 25, 45
MIN_OBJECTIVES, MAX_OBJECTIVES = 5, 8


class Checker:
    def __init__(self, root):
        self.root = root
        self.problems = []
        self.counts = {"levels": 0, "pages": 0, "words": 0, "counts": 0}
        self.stage_name_key = {}
        self.first_stage = set()  # level ids of each character's first stage

    def fail(self, where, msg):
        self.problems.append(f"{where}: {msg}")

    def load(self, rel):
        """The JSON of a file, or None when it cannot be read (the game's check names it)."""
        try:
            with open(os.path.join(self.root, rel), encoding="utf-8") as f:
                return json.load(f)
        except (OSError, UnicodeDecodeError, json.JSONDecodeError):
            return None

    # ------------------------------------------------------------ table and sounds

    def read_table(self):
        """The table's rows; rows the game would refuse (its check names them) are left out."""
        self.table, self.keys = {}, []
        try:
            with open(os.path.join(self.root, "localization.csv"), encoding="utf-8", newline="") as f:
                rows = list(csv.reader(f))
        except (OSError, UnicodeDecodeError, csv.Error):
            return
        if not rows or rows[0] != ["Key"] + rules.LANGUAGES:
            return
        missing = {}
        for row in rows[1:]:
            if len(row) != len(rules.LANGUAGES) + 1 or row[0] in self.table:
                continue
            key = row[0]
            self.table[key] = dict(zip(rules.LANGUAGES, row[1:]))
            self.keys.append(key)
            for lang, text in self.table[key].items():
                if not text.strip():
                    missing.setdefault(lang, []).append(key)
        for lang, keys in missing.items():
            self.fail("localization.csv", f"{lang} has no text for {len(keys)} keys, e.g. {keys[:4]}")
        for key in ("Settings", "Language_button"):
            if key not in self.table:
                self.fail("localization.csv", f"menu key '{key}' is missing")
        for row in rules.MODE_ROWS.values():
            if row["menuKey"] not in self.table:
                self.fail("localization.csv", f"the card label '{row['menuKey']}' of mode {row['name']} is missing")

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
                continue
            if lang and lang not in rules.LANGUAGES:
                self.fail(where, f"language '{lang}' is not a table language")
            clip = s.get("clip", "")
            if not clip.endswith(".ogg"):
                self.fail(where, f"clip '{clip}' is not an Ogg file")
            self.sounds.setdefault(lang, {}).setdefault(name.lower(), s)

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
            if not t.get("id"):
                self.fail(f"items.json: template '{t.get('name')}'", "carries no Item id")
            self.templates[t.get("name")] = t
            self.check_effect(f"items.json: template '{t.get('name')}'", "tapSound", t.get("tapSound"))
        content = self.load("content.json")
        if not content:
            return self.problems
        if content.get("version") != 1:
            self.fail("content.json", "version must be 1")
        if content.get("fallbackLanguage") not in rules.LANGUAGES:
            self.fail("content.json", f"fallbackLanguage '{content.get('fallbackLanguage')}' is not a table language")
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
            col = c.get("color", [])
            if len(col) != 4 or not all(isinstance(v, (int, float)) and 0 <= v <= 1 for v in col):
                self.fail(where, "color must be four floats within 0..1")
            groups = c.get("levelGroup", [])
            if len(groups) < 3:
                self.fail(where, f"has {len(groups)} stages; at least 3 are wanted")
            for gi, g in enumerate(groups):
                split = []
                for lid in g.get("levels", []):
                    try:
                        split.append((lid, rules.split_level_id(lid)))
                    except ValueError:
                        pass
                if not split:
                    continue
                modes = [m for _, (_, _, m) in split]
                if sorted(modes) != sorted(rules.MODES):
                    self.fail(f"{where} stage {gi}", f"modes {modes} are not the game modes {rules.MODES}")
                for lid, (_, stage, _) in split:
                    stage_of.setdefault(lid, (cname, stage))
                    if gi == 0:
                        self.first_stage.add(lid)
        tutorial = content.get("tutorialLevel", "")
        level_ids = [lid for lid in stage_of if lid != tutorial] + [tutorial]
        on_disk = {fn[:-5] for fn in os.listdir(os.path.join(self.root, "levels"))
                   if fn.endswith(".json")} if os.path.isdir(os.path.join(self.root, "levels")) else set()
        for extra in sorted(on_disk - set(level_ids)):
            self.fail(f"levels/{extra}.json", "is not a level of any stage nor the tutorial")
        for lid in level_ids:
            self.check_level(lid, lid == tutorial, lid == tutorial or lid in self.first_stage)
        self.check_stage_names(stage_of, tutorial)
        self.check_character_names(level_ids)
        self.check_pages()
        return self.problems

    def check_pages(self):
        """Every page for grown-ups stands alone (the game's check names a missing one)."""
        root = os.path.join(self.root, "pages")
        for base, dirs, files in os.walk(root):
            dirs.sort()
            for fn in sorted(files):
                rel = os.path.relpath(os.path.join(base, fn), self.root).replace(os.sep, "/")
                if not fn.endswith(".html"):
                    self.fail(rel, "only HTML pages belong with the pages")
                    continue
                try:
                    with open(os.path.join(base, fn), encoding="utf-8") as f:
                        page = f.read()
                except (OSError, UnicodeDecodeError) as e:
                    self.fail(rel, f"cannot be read as UTF-8 ({e})")
                    continue
                for pattern, fault in PAGE_FAULTS:
                    if pattern.search(page):
                        self.fail(rel, fault)
                for pattern, fault in PAGE_NEEDS:
                    if not pattern.search(page):
                        self.fail(rel, fault)

    def check_effect(self, where, field, name):
        """A sound that answers a tap is an effect: the settings' sound switch silences it. One the
        catalogue lacks is the game's check's to name."""
        entry = self.sounds.get("", {}).get(str(name).lower()) if name else None
        if entry and entry.get("channel") != "SFX":
            self.fail(where, f"{field} '{name}' plays on {entry.get('channel')}, not as an effect (SFX)")

    def check_foreground(self, where, lvl, placed, wanted, easy):
        """The foreground's pieces are scenery pictures on the picture, farthest first. In a
        character's first stage (and the tutorial) they stand clear of every object to find; in its
        later stages some objects to find peek out from behind them (the game's check measures
        how much from the pictures)."""
        pieces = lvl.get("foreground", [])
        if not isinstance(pieces, list):
            self.fail(where, "foreground must be a list")
            return
        front = []
        for i, piece in enumerate(pieces):
            at = f"{where}: foreground[{i}]"
            sprite = piece.get("sprite", "") if isinstance(piece, dict) else ""
            if not sprite.startswith("scenery/") or not os.path.isfile(os.path.join(self.root, sprite)):
                self.fail(at, f"sprite '{sprite}' is no picture of scenery/")
                continue
            x, y = piece.get("position", [0, 0, 0])[:2]
            if not (-16 <= x <= 16 and -9 <= y <= 9):
                self.fail(at, f"stands off the picture at ({x}, {y})")
            size = piece.get("scale", [1, 1, 1])[0] * layout.FRONT_PICTURE_UNITS
            front.append({"x": x, "y": y, "size": size})
        ys = [f["y"] for f in front]
        if ys != sorted(ys, reverse=True):
            self.fail(where, "foreground pieces are not listed farthest (highest) first")
        tucked = 0
        for p in placed:
            if p["id"] in wanted:
                size = abs(p["scale"][0]) * layout.SPRITE_UNITS
                tucked += layout.front_cover(p["position"][0], p["position"][1], size, front) > 0
        if easy and tucked:
            self.fail(where, f"{tucked} objects to find stand behind the foreground in a first stage, which stays easy")
        if not easy and front and not tucked:
            self.fail(where, "no object to find stands behind the foreground in a later stage")

    def check_scenery(self, where, lvl):
        pieces = lvl.get("scenery", [])
        if not pieces:
            self.fail(where, "no scenery answers a tap (every stage needs some)")
        for i, piece in enumerate(pieces if isinstance(pieces, list) else []):
            self.check_effect(f"{where}: scenery[{i}]", "sound", piece.get("sound"))

    def check_stage_names(self, stage_of, tutorial):
        segments = {st for _, st in stage_of.values()}
        try:
            segments.add(rules.split_level_id(tutorial)[1])
        except ValueError:
            pass
        for st in sorted(segments):
            for dark in rules.DARK_MODES:
                if dark in st:
                    self.fail(f"stage '{st}'", f"a stage segment holding '{dark}' turns on the flashlight camera in every mode")
            text = self.table.get(self.stage_name_key.get(st, ""), {})
            for lang, t in text.items():
                if "-" in t:
                    self.fail(f"stage '{st}'", f"{lang} name '{t}' holds '-': the stage list would cut it")

    def check_character_names(self, level_ids):
        """Each character's name plate reads "Name_<character>": every language spells it as that
        character's own dialogues do."""
        pages = {}  # character -> the table keys of its dialogue pages
        for lid in level_ids:
            try:
                character = rules.split_level_id(lid)[0]
            except ValueError:
                continue
            openings, closing = rules.dialogue_pair(self.keys, lid)
            for group in openings + [closing]:
                pages.setdefault(character, set()).update(group)
        for character in rules.CHARACTERS:
            key = f"Name_{character}"
            if key not in self.table:
                self.fail("localization.csv", f"the name plate's '{key}' is missing")
                continue
            for lang, name in self.table[key].items():
                if not name.strip():
                    continue  # an empty cell is reported with the table
                if not any(name in self.table.get(k, {}).get(lang, "") for k in pages.get(character, ())):
                    self.fail("localization.csv", f"{lang} '{key}' is '{name}', which no dialogue of "
                              f"{character} says")

    def check_level(self, lid, is_tutorial, easy):
        where = f"levels/{lid}.json"
        lvl = self.load(where)
        try:
            _, stage, mode = rules.split_level_id(lid)
        except ValueError:
            return
        if lvl is None:
            return
        self.counts["levels"] += 1
        key = lvl.get("levelName", "")
        self.stage_name_key[stage] = key
        if not self.english(key):
            self.fail(where, f"levelName key '{key}' has no text")
        objectives = lvl.get("objectives", [])
        placements = lvl.get("levels", [])
        n_min, n_max = (1, 8) if is_tutorial else (MIN_OBJECTIVES, MAX_OBJECTIVES)
        if not n_min <= len(objectives) <= n_max:
            self.fail(where, f"{len(objectives)} objectives; {n_min}..{n_max} are wanted")
        if not is_tutorial and not MIN_PLACED <= len(placements) <= MAX_PLACED:
            self.fail(where, f"{len(placements)} placed objects; {MIN_PLACED}..{MAX_PLACED} make a busy scene")
        ids_of = {name: t["id"] for name, t in self.templates.items() if t.get("id")}
        obj_ids = [ids_of.get(o) for o in objectives]
        placed = [{"id": ids_of.get(p.get("objectTemplate")), "position": p.get("position", [0, 0, 0]),
                   "scale": p.get("scale", [1, 1, 1]), "ordenInLayer": p.get("ordenInLayer", 0)} for p in placements]
        counting = rules.counts_in_one_slot(mode)
        if counting:
            if len(set(obj_ids)) != 1:
                self.fail(where, f"a {mode} level counts one kind of object")
            elif sum(1 for p in placed if p["id"] == obj_ids[0]) < len(obj_ids):
                self.fail(where, f"fewer '{obj_ids[0]}' placed than the {len(obj_ids)} to count")
        if counting and obj_ids and obj_ids[0]:
            for share in layout.counted_visibility(placed, obj_ids[0]):
                if share < layout.MIN_VISIBLE:
                    self.fail(where, f"a '{obj_ids[0]}' to count is hidden ({share:.0%} visible)")
        else:
            vis = layout.objective_visibility(placed, set(obj_ids))
            for oid, share in vis.items():
                if share < layout.MIN_VISIBLE:
                    self.fail(where, f"objective '{oid}' is hidden under other objects ({share:.0%} visible)")
        self.check_dialogues(where, lid)
        self.check_scenery(where, lvl)
        self.check_foreground(where, lvl, placed, set(obj_ids), easy)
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
        if rules.says_counts(mode):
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
        if rules.has_numbered_groups(mode):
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
