#!/usr/bin/env python3
"""Builds the game's runtime content directory from the authored sources.

    build_content.py --source content --out build/content --cache build/content-cache

Pictures, sounds and voices are made in parallel and cached by recipe; a build with nothing
changed only re-hashes recipes and rewrites no file. The format of the output is described in
content/FORMAT.md.
"""
import argparse
import csv
import hashlib
import io
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from pfcontent import art, audio, jobs, rules  # noqa: E402
from pfcontent.masks import Masks  # noqa: E402
from pfcontent.model import ContentError, World  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ICON_PACKAGE = os.path.join("node_modules", "@iconify-json", "fluent-emoji-flat")
MANAGED_DIRS = ["sprites", "scenery", "backgrounds", "thumbnails", "sounds", "voices", "levels", "icons", "pages"]
VOICE_VERSION = "1"


def log(msg):
    print(msg, flush=True)


def ensure_icons(cache_dir):
    """The emoji package, installed from the lock file into the cache (once per lock file)."""
    npm_dir = os.path.join(cache_dir, "npm")
    os.makedirs(npm_dir, exist_ok=True)
    lock_src = os.path.join(HERE, "package-lock.json")
    with open(lock_src, "rb") as f:
        lock_hash = hashlib.sha256(f.read()).hexdigest()
    stamp = os.path.join(npm_dir, "installed-lock")
    icons = os.path.join(npm_dir, ICON_PACKAGE, "icons.json")
    current = open(stamp).read().strip() if os.path.exists(stamp) else ""
    if current != lock_hash or not os.path.exists(icons):
        shutil.copyfile(os.path.join(HERE, "package.json"), os.path.join(npm_dir, "package.json"))
        shutil.copyfile(lock_src, os.path.join(npm_dir, "package-lock.json"))
        log("content: installing the emoji package (npm ci)")
        r = subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"], cwd=npm_dir)
        if r.returncode != 0 or not os.path.exists(icons):
            local = os.path.join(HERE, ICON_PACKAGE, "icons.json")
            if os.path.exists(local):
                log("content: npm ci failed; using tools/content/node_modules")
                return local
            raise ContentError("could not install @iconify-json/fluent-emoji-flat with npm ci "
                               "(is npm installed? run scripts/setup)")
        with open(stamp, "w") as f:
            f.write(lock_hash)
    return icons


def tool_version(cmd):
    try:
        return subprocess.run(cmd, capture_output=True, text=True, check=False).stdout.strip()
    except OSError:
        return ""


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def dump(obj):
    return json.dumps(obj, ensure_ascii=False, indent=1) + "\n"


def localization_csv(world):
    buf = io.StringIO()
    w = csv.writer(buf, lineterminator="\r\n", quoting=csv.QUOTE_MINIMAL)
    w.writerow(["Key"] + rules.LANGUAGES)
    for key in world.table_keys():
        w.writerow([key] + [world.text(lang, key) for lang in rules.LANGUAGES])
    return buf.getvalue()


def plan(world, runner, icons, languages):
    """Adds every generated file to the runner; returns the sound catalogue entries."""
    items = world.items
    # Sprites: every item, plus each character's portrait and vehicle.
    for tid, entry in items.items():
        runner.add(f"sprites/{tid}.png", "svg", {"svg": art.sprite_svg(icons, entry["icon"]),
                                                  "w": art.SPRITE_PX, "h": art.SPRITE_PX})
    colors = []
    for c, _ in world.characters:
        col = c["color"]
        colors.append(col)
        runner.add(f"sprites/Character_{c['name']}.png", "svg", {"svg": art.badge_svg(icons, c["portrait"], col), "w": 512, "h": 512})
        runner.add(f"sprites/Vehicle_{c['name']}.png", "svg", {"svg": art.vehicle_svg(icons, c["vehicle"]), "w": 512, "h": 512})
    # Backgrounds and stage cards; the living scenery apart from its background, in every level
    # of the stage. The cards show the whole picture.
    for stage in world.stages + [world.tutorial]:
        pool_icons = [items[t]["icon"] for t in stage.pool]
        live = world.live_scenery(stage)
        bg, pieces = art.background(icons, stage.look, f"bg/{stage.segment}", pool_icons, live)
        runner.add(f"backgrounds/{stage.segment}.png", "svg", {"svg": bg, "w": art.BG_W, "h": art.BG_H})
        whole = art.background_svg(icons, stage.look, f"bg/{stage.segment}", pool_icons)
        feature = [items[t]["icon"] for t in world.levels[stage.level_id(rules.MAIN_MODE)]["objectives"][:3]]
        runner.add(f"thumbnails/{stage.segment}.png", "svg",
                   {"svg": art.thumbnail_svg(icons, whole, feature, stage.segment), "w": art.THUMB_W, "h": art.THUMB_H})
        placed = []
        for piece in pieces:
            name = piece["name"]
            w, h = art.scenery_size(name)
            runner.add(f"scenery/{name}.png", "svg", {"svg": art.scenery_svg(icons, name), "w": w, "h": h})
            placed.append({"sprite": f"scenery/{name}.png",
                           "position": [round((piece["x"] - art.BG_W / 2) / 100, 3),
                                        round((art.BG_H / 2 - piece["y"]) / 100, 3), 0.0],
                           "scale": [round(piece["scale"], 4), round(piece["scale"], 4), 1.0],
                           "flipX": piece["flip"], "motion": live[name]["motion"], "sound": live[name]["sound"]})
        for mode in stage.modes:
            world.levels[stage.level_id(mode)]["scenery"] = placed
        # The foreground's pieces share the pictures of the living scenery.
        for name in sorted(set(stage.look.get("foreground", []))):
            runner.add(f"scenery/{name}.png", "svg", {"svg": art.scenery_svg(icons, name),
                                                      "w": art.SCENERY_PX, "h": art.SCENERY_PX})
    portraits = [c["portrait"] for c, _ in world.characters]
    runner.add("brand.png", "svg", {"svg": art.brand_svg(icons, portraits, colors), "w": 1920, "h": 1080})
    icon_svg = art.app_icon_svg(icons)
    runner.add("icon.png", "svg", {"svg": icon_svg, "w": 256, "h": 256})
    for px in (48, 128, 192, 256, 512):
        runner.add(f"icons/icon_{px}.png", "svg", {"svg": icon_svg, "w": px, "h": px})

    sounds = []
    for name, desc in audio.EFFECTS.items():
        runner.add(f"sounds/{name}.ogg", "sound", {"name": name})
        sounds.append({"name": name, "clip": f"sounds/{name}.ogg", "channel": "SFX", "volume": audio.volume(name),
                       "loop": False, "solapable": True, "delay": 0.0, "description": desc, "language": ""})
    for name, entry in audio.TRACKS.items():
        runner.add(f"sounds/{name}.ogg", "sound", {"name": name, "quality": 3})
        sounds.append({"name": name, "clip": f"sounds/{name}.ogg", "channel": "Music", "volume": audio.volume(name),
                       "loop": True, "solapable": False, "delay": 0.0, "description": entry["description"], "language": ""})

    # Voices: dialogue pages, tutorial lines (spoken by the tutorial's character), words (both
    # look-up forms share one clip), counts.
    pages = world.dialogue_pages()
    tutorial_lines = [k for k in world.table_keys() if k.startswith("Tutorial_")]
    for lang in languages:
        folder = f"voices/{lang}"
        tag = "" if lang == "English" else lang
        voice = world.voices[lang]
        clips = []  # (sound names, text key or literal, description)
        # A language without its own text for a key gets no clip of its own: the game then
        # falls back to the English clip, which at least matches the English text it shows.
        for key, character in pages.items():
            if world.text(lang, key):
                clips.append(([key], character, world.text(lang, key)))
        for key in tutorial_lines:
            if world.text(lang, key):
                clips.append(([key], world.tutorial.character, world.text(lang, key)))
        keys = world.table_keys()
        for c, _ in world.characters:
            ch = c["name"]
            for tid in world.word_items(ch):
                word_key = rules.word_key(keys, tid)
                text = world.text(lang, word_key) if word_key else ""
                if not text:
                    continue
                first, second = rules.word_voice_ids(f"{ch}_x_{rules.MAIN_MODE}", tid)
                clips.append(([first, second], ch, text))
            for n in range(1, world.max_count(ch) + 1):
                clips.append(([rules.counting_voice_id(f"{ch}_x_{rules.MAIN_MODE}", n)], ch, str(n)))
        for names, character, text in clips:
            v = world.character_voice(character)
            rel = f"{folder}/{names[0]}.ogg"
            runner.add(rel, "voice", {"text": text, "voice": voice, "variant": v["variant"],
                                      "pitch": v["pitch"], "speed": v["speed"]})
            for name in names:
                sounds.append({"name": name, "clip": rel, "channel": "Voice", "volume": audio.VOICE_VOLUME, "loop": False,
                               "solapable": False, "delay": 0.0, "description": text, "language": tag})
    return sounds


def copy_pages(source, out):
    """The pages for grown-ups, copied as written (hidden files left out), in a fixed order.
    Returns the paths made and how many files were rewritten."""
    root = os.path.join(source, "pages")
    produced, changed = set(), 0
    for base, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for fn in sorted(f for f in files if not f.startswith(".")):
            path = os.path.join(base, fn)
            rel = "pages/" + os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, "rb") as f:
                changed += write_if_changed(os.path.join(out, rel), f.read())
            produced.add(rel)
    return produced, changed


def prune(out_dir, produced):
    removed = 0
    for d in MANAGED_DIRS:
        root = os.path.join(out_dir, d)
        for base, _, files in os.walk(root):
            for fn in files:
                rel = os.path.relpath(os.path.join(base, fn), out_dir).replace(os.sep, "/")
                if rel not in produced:
                    os.unlink(os.path.join(base, fn))
                    removed += 1
    return removed


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--source", default=os.path.join(HERE, "..", "..", "content"))
    ap.add_argument("--out", required=True)
    ap.add_argument("--cache", required=True)
    ap.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)) or 2)
    ap.add_argument("--languages", default="all",
                    help="voice languages: 'all' or a comma list (English is always made)")
    args = ap.parse_args(argv)
    t0 = time.time()
    try:
        icons_path = ensure_icons(args.cache)
        icons = art.IconSet(icons_path)
        masks = Masks(args.cache, tool_version(["rsvg-convert", "--version"]))
        world = World(os.path.abspath(args.source), icons, masks)
        masks.save()
        for tid, entry in world.items.items():
            if not icons.has(entry["icon"]):
                raise ContentError(f"items.json: '{tid}' uses unknown emoji '{entry['icon']}'")
        for stage in world.stages + [world.tutorial]:
            for name in stage.look.get("foreground", []):
                if not icons.has(name):
                    raise ContentError(f"world.json: stage '{stage.segment}': foreground uses unknown emoji '{name}'")
        if args.languages == "all":
            languages = list(rules.LANGUAGES)
        else:
            languages = ["English"] + [l for l in args.languages.split(",") if l and l != "English"]
        unknown = [l for l in languages if l not in world.voices]
        if unknown:
            raise ContentError(f"no espeak-ng voice for {unknown} in voices.json")
        salt = {
            "svg": tool_version(["rsvg-convert", "--version"]) + tool_version(["optipng", "-v"]),
            "sound": hashlib.sha256(open(audio.__file__, "rb").read()).hexdigest()
                     + tool_version(["sox", "--version"]),
            "voice": VOICE_VERSION + " ".join(audio.VOICE_EFFECTS + audio.VOICE_ENCODER)
                     + tool_version(["espeak-ng", "--version"])
                     + tool_version(["sox", "--version"]) + tool_version(["opusenc", "--version"]),
        }
        runner = jobs.Runner(args.out, args.cache, args.jobs, salt)
        sounds = plan(world, runner, icons, languages)
        runner.run(log)

        out = args.out
        changed = 0
        for lvl in world.levels.values():
            changed += write_if_changed(os.path.join(out, "levels", f"{lvl['id']}.json"), dump(lvl))
        templates = [dict({"name": tid, "id": tid, "sprite": f"sprites/{tid}.png"},
                          **({"tapSound": e["tapSound"]} if "tapSound" in e else {}))
                     for tid, e in world.items.items()]
        changed += write_if_changed(os.path.join(out, "items.json"), dump({"templates": templates}))
        changed += write_if_changed(os.path.join(out, "sounds.json"), dump({"sounds": sounds}))
        changed += write_if_changed(os.path.join(out, "localization.csv"), localization_csv(world))
        characters = []
        for c, stages in world.characters:
            characters.append({
                "CharacterName": c["name"],
                "image": f"sprites/Character_{c['name']}.png",
                "carImage": f"sprites/Vehicle_{c['name']}.png",
                "color": art.color_floats(c["color"]),
                "levelGroup": [{"levels": [s.level_id(m) for m in s.modes]} for s in stages],
            })
        content = {
            "version": 1,
            "fallbackLanguage": world.fallback,
            "tutorialLevel": world.tutorial.level_id(rules.MAIN_MODE),
            "mainTheme": world.world["music"]["mainTheme"],
            "gameplayMusic": world.world["music"]["gameplay"],
            "brand": "brand.png",
            "webHosts": world.world.get("webHosts", []),
            "icon": "icon.png",
            "characters": characters,
        }
        changed += write_if_changed(os.path.join(out, "content.json"), dump(content))
        page_files, pages_changed = copy_pages(os.path.abspath(args.source), out)
        changed += pages_changed
        produced = set(runner.jobs) | {f"levels/{i}.json" for i in world.levels} | page_files
        removed = prune(out, produced) + runner.prune_store()
    except ContentError as e:
        print(f"content: error: {e}", file=sys.stderr)
        return 1
    s = runner.stats
    log(f"content: {len(world.levels)} levels, {len(sounds)} sounds, {len(runner.jobs)} files "
        f"(made {s['made']}, from cache {s['linked']}, unchanged {s['reused']}; {changed} data files "
        f"rewritten, {removed} stale removed) in {time.time() - t0:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
