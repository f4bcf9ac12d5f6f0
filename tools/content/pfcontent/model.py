"""The authored sources (content/*.json, content/texts/*.json) and what follows from them:
stages, level ids, objectives, placements, dialogue keys and the voices the game will ask for."""
import json
import os
import random

from . import art, audio, layout, rules

MODES = rules.MODES
SCENERY_MOTIONS = ("wiggle", "hop", "sway")


class ContentError(Exception):
    """Authored data that the build cannot use; the message names the file and the field."""


def _load(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise ContentError(f"{path}: cannot read ({e.strerror})") from e
    except json.JSONDecodeError as e:
        raise ContentError(f"{path}:{e.lineno}:{e.colno}: not valid JSON ({e.msg})") from e


class Stage:
    def __init__(self, character, segment, entry, is_tutorial=False, index=0):
        self.character = character
        # A character's first stage (and the tutorial) stays easy; its later stages hide things.
        self.harder = index > 0 and not is_tutorial
        self.segment = segment
        self.entry = entry
        self.look = entry["look"]
        self.pool = list(entry["pool"])
        self.is_tutorial = is_tutorial

    @property
    def code(self):
        return rules.CHARACTER_CODES[self.character]

    @property
    def name_key(self):
        return f"Stage_{self.segment}"

    def level_id(self, mode):
        return f"{self.character}_{self.segment}_{mode}"

    @property
    def modes(self):
        return [rules.MAIN_MODE] if self.is_tutorial else MODES

    @property
    def key_stage(self):
        return rules.normalised_stage(self.segment)


class World:
    def __init__(self, source_dir, icons=None, masks=None):
        """With `icons` (an art.IconSet) and `masks` (a masks.Masks), objects are tucked behind
        the foreground by what shows of their pictures."""
        self.source = source_dir
        self._icons, self._masks = icons, masks
        self.world = _load(os.path.join(source_dir, "world.json"))
        self.items = _load(os.path.join(source_dir, "items.json"))["items"]
        self.voices = _load(os.path.join(source_dir, "voices.json"))["languages"]
        self.scenery = _load(os.path.join(source_dir, "scenery.json"))
        self.fallback = self.world.get("fallbackLanguage", "English")
        self.texts = {}
        for lang in rules.LANGUAGES:
            path = os.path.join(source_dir, "texts", f"{lang}.json")
            self.texts[lang] = _load(path) if os.path.exists(path) else {}
        if not self.texts["English"]:
            raise ContentError(f"{os.path.join(source_dir, 'texts', 'English.json')}: the English texts are required")
        self.characters = []
        self.stages = []
        for c in self.world["characters"]:
            name = c["name"]
            if name not in rules.CHARACTER_CODES:
                raise ContentError(f"world.json: character '{name}' is not one of {rules.CHARACTERS}")
            stages = [Stage(name, s["segment"], s, index=i) for i, s in enumerate(c["stages"])]
            self.characters.append((c, stages))
            self.stages.extend(stages)
        t = self.world["tutorial"]
        self.tutorial = Stage(t["character"], t["segment"], t, is_tutorial=True)
        self._validate()
        self.levels = {}
        for stage in self.stages + [self.tutorial]:
            for mode in stage.modes:
                lvl = self._make_level(stage, mode)
                self.levels[lvl["id"]] = lvl

    # ------------------------------------------------------------ validation

    def _validate(self):
        for stage in self.stages + [self.tutorial]:
            where = f"world.json: stage '{stage.segment}'"
            if "_" in stage.segment or not stage.segment:
                raise ContentError(f"{where}: a stage segment must be non-empty and hold no '_'")
            for tid in stage.pool:
                if tid not in self.items:
                    raise ContentError(f"{where}: pool item '{tid}' is not in items.json")
            if not stage.is_tutorial:
                kind, count = stage.entry["counting"]
                if kind not in stage.pool:
                    raise ContentError(f"{where}: counted item '{kind}' must be in the stage's pool")
                if not 2 <= count <= 9:
                    raise ContentError(f"{where}: counting needs 2..9 objects, not {count}")
            pool_icons = {self.items[t]["icon"] for t in stage.pool}
            clash = [s for s in stage.look.get("scenery", []) + stage.look.get("foreground", []) if s in pool_icons]
            if clash:
                raise ContentError(f"{where}: scenery or foreground {clash} looks like objects to find in this stage")
        for tid, entry in self.items.items():
            sound = entry.get("tapSound")
            if sound is not None and sound not in audio.EFFECTS:
                raise ContentError(f"items.json: '{tid}': tapSound '{sound}' is not an effect of the content build")
        self._validate_scenery()
        for tid in self.items:
            if rules.format_item_name(tid).replace(" ", "") != tid:
                raise ContentError(f"items.json: item id '{tid}' does not read back as itself "
                                   f"('{rules.format_item_name(tid)}'); use CamelCase letters only")

    def _validate_scenery(self):
        tables = [("pieces", self.scenery.get("pieces", {}))]
        tables += [(f"byLook.{k}", t) for k, t in self.scenery.get("byLook", {}).items()]
        for where, table in tables:
            for name, answer in table.items():
                at = f"scenery.json: {where}.{name}"
                if answer.get("motion") not in SCENERY_MOTIONS:
                    raise ContentError(f"{at}: motion '{answer.get('motion')}' is not one of {list(SCENERY_MOTIONS)}")
                if answer.get("sound") not in audio.EFFECTS:
                    raise ContentError(f"{at}: sound '{answer.get('sound')}' is not an effect of the content build")
        for stage in self.stages + [self.tutorial]:
            if not self.live_scenery(stage):
                raise ContentError(f"world.json: stage '{stage.segment}': no piece of its scenery answers a tap "
                                   f"(scenery.json names none of {stage.look.get('scenery', [])} nor its clouds)")

    def live_scenery(self, stage):
        """The pieces of a stage's look that answer a tap: name -> {"motion", "sound"}."""
        answers = dict(self.scenery.get("pieces", {}))
        answers.update(self.scenery.get("byLook", {}).get(stage.look["kind"], {}))
        names = set(stage.look.get("scenery", []))
        if stage.look.get("clouds", 0) > 0:
            names.add(art.CLOUD_PIECE)
        return {n: a for n, a in answers.items() if n in names}

    # ------------------------------------------------------------ levels

    def objectives_for(self, stage, mode):
        if stage.is_tutorial:
            return list(stage.entry["objectives"])
        if rules.counts_in_one_slot(mode):
            kind, count = stage.entry["counting"]
            return [kind] * count
        rng = random.Random(f"objectives/{stage.segment}")
        order = rng.sample(stage.pool, len(stage.pool))
        want = self.world["levels"]["objectives"]
        # The modes take their objectives one after another from the stage's shuffled pool, in
        # menu order, so that each mode of a stage asks for other objects where the pool allows.
        start, taken = {}, 0
        for m in MODES:
            if rules.counts_in_one_slot(m):
                continue
            if m not in want:
                raise ContentError(f"world.json: levels.objectives has no count for mode '{m}'")
            start[m] = taken
            taken += want[m]
        s, n = start[mode], want[mode]
        return [order[(s + i) % len(order)] for i in range(n)]

    def _make_level(self, stage, mode):
        level_id = stage.level_id(mode)
        objectives = self.objectives_for(stage, mode)
        rng = random.Random(f"placed/{level_id}")
        if stage.is_tutorial:
            n_placed = stage.entry.get("placed", 14)
        else:
            lo, hi = self.world["levels"]["placedLater" if stage.harder else "placed"]
            n_placed = rng.randint(lo, hi)
        kinds = sorted(set(objectives))
        others = [t for t in stage.pool if t not in kinds]
        rng.shuffle(others)
        fillers = [others[i % len(others)] for i in range(max(0, n_placed - len(objectives)))]
        instances = layout.Instances(list(objectives) + fillers, important=len(objectives))
        # In a room, things lie on shelves and hang on walls as much as on the floor.
        indoor = stage.look["kind"] == "indoor"
        air = {t: indoor or bool(self.items[t].get("air")) for t in stage.pool}
        horizon_y = 9.0 - 18.0 * stage.look.get("horizon", 0.4)
        if stage.look["kind"] == "underwater":
            horizon_y = 9.0
        horizon_y = max(horizon_y, -3.0)
        center = set(objectives) if stage.is_tutorial else set()
        front = layout.foreground(stage.segment, stage.look.get("foreground", []), stage.harder,
                                  horizon_y=horizon_y)
        tucked = len(objectives) // 2 if stage.harder else 0
        shapes = None
        # An unknown emoji leaves the discs in use; the content build names it afterwards.
        known = self._icons and all(self._icons.has(f["name"]) for f in front)
        if tucked and self._masks and known:
            for f in front:
                f["mask"] = self._masks.of(art.scenery_svg(self._icons, f["name"]))
            shapes = {t: self._masks.of(art.sprite_svg(self._icons, self.items[t]["icon"]))
                      for t in set(objectives) if self._icons.has(self.items[t]["icon"])}
        placed = layout.place(level_id, instances, air, horizon_y, center_ids=center, front=front, tucked=tucked,
                              shapes=shapes)
        return {
            "id": level_id,
            "levelName": stage.name_key,
            "bgSprite": f"backgrounds/{stage.segment}.png",
            "levelThumbnail": f"thumbnails/{stage.segment}.png",
            "bgPosition": [0.0, 0.0],
            "bgScale": [1.0, 1.0],
            "bgSize": [art.BG_W, art.BG_H],
            "objectives": objectives,
            "levels": [{"objectTemplate": p["id"], "rotation": p["rotation"], "position": p["position"],
                        "scale": p["scale"], "ordenInLayer": p["ordenInLayer"], "flipX": p["flipX"],
                        "flipY": p["flipY"]} for p in placed],
            "foreground": [{"sprite": f"scenery/{f['name']}.png", "position": [f["x"], f["y"], 0.0],
                            "scale": [round(f["size"] * 100 / art.SCENERY_ICON, 4)] * 2 + [1.0],
                            "flipX": f["flip"]} for f in front],
        }

    # ------------------------------------------------------------ keys and voices

    def table_keys(self):
        """Every localization key in table order: the English file's order."""
        return list(self.texts["English"].keys())

    def dialogue_pages(self):
        """Every dialogue page key any level can show, with the character speaking it."""
        keys = self.table_keys()
        pages = {}
        for level_id in self.levels:
            character = level_id.split("_")[0]
            openings, closing = rules.dialogue_pair(keys, level_id)
            for group in openings + [closing]:
                for k in group:
                    pages[k] = character
        return pages

    def word_items(self, character):
        """Items whose word voices a character needs: every object of its stages."""
        out = set()
        for level_id, lvl in self.levels.items():
            if level_id.split("_")[0] == character:
                out |= {p["objectTemplate"] for p in lvl["levels"]}
                out |= set(lvl["objectives"])
        return sorted(out)

    def max_count(self, character):
        n = 0
        for level_id, lvl in self.levels.items():
            c, _, mode = level_id.split("_")
            if c == character and rules.says_counts(mode):
                n = max(n, len(lvl["objectives"]))
        return n

    def character_voice(self, character):
        for c, _ in self.characters:
            if c["name"] == character:
                return c["voice"]
        raise ContentError(f"world.json: no voice for '{character}'")

    def text(self, lang, key):
        return self.texts[lang].get(key, "")
