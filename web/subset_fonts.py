#!/usr/bin/python3
"""Cuts fonts to the characters the game's texts use.

    subset_fonts.py CONTENT_DIR OUT_DIR [--text FILE]... FONT...

Each font (a .ttf, or a .ttc collection whose faces all stay, in their order, and keep one glyph
table between them: the game picks a CJK face by region) is written to OUT_DIR under its own name with only the glyphs of the characters
found in the content's texts (localization.csv and every JSON file), in each --text FILE (the
settings menu names the languages from the game's own table) and printable ASCII, with the
layout features that shape them. For the Noto fonts the game uses, the cut is about a fifth of the
whole.
"""
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


def characters(content):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    for folder, _, files in os.walk(content):
        for name in files:
            path = os.path.join(folder, name)
            if name.endswith(".csv"):
                with open(path, encoding="utf-8") as f:
                    chars.update(f.read())
            elif name.endswith(".json"):
                with open(path, encoding="utf-8") as f:
                    for s in strings(json.load(f)):
                        chars.update(s)
    return "".join(sorted(c for c in chars if c.isprintable()))


def cut(faces, text, glyphs=()):
    options = subset.Options()
    options.layout_features = ["*"]  # joining (Arabic), marks (Thai), locale forms (CJK) stay
    options.name_IDs = ["*"]
    options.notdef_outline = True
    for face in faces:
        cutter = subset.Subsetter(options)
        cutter.populate(text=text, glyphs=[g for g in glyphs if g in face.getReverseGlyphMap()])
        cutter.subset(face)


def cut_collection(font, text):
    """The faces of a collection share one glyph table. Cut one by one, each keeps the glyphs its own
    characters reach, and faces that differ in a few regional forms each get a table of their own
    that repeats every glyph they have in common (the CJK regions: four copies). Cut to the union of
    what every face reaches, the faces keep the same glyphs and the collection stores them once."""
    glyphs = set()
    while True:
        collection = TTCollection(font, lazy=False)
        cut(collection.fonts, text, sorted(glyphs))
        reached = [set(face.getGlyphOrder()) for face in collection.fonts]
        if all(r == reached[0] for r in reached):
            return collection
        glyphs = set().union(*reached)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    content, out, rest = sys.argv[1], sys.argv[2], sys.argv[3:]
    extra = set()
    while len(rest) >= 2 and rest[0] == "--text":
        with open(rest[1], encoding="utf-8") as f:
            extra.update(f.read())
        rest = rest[2:]
    text = "".join(sorted(set(characters(content)) | {c for c in extra if c.isprintable()}))
    os.makedirs(out, exist_ok=True)
    for font in rest:
        dest = os.path.join(out, os.path.basename(font))
        tmp = dest + ".tmp"
        if font.endswith(".ttc"):
            cut_collection(font, text).save(tmp, shareTables=True)
        else:
            face = TTFont(font, lazy=False)
            cut([face], text)
            face.save(tmp)
        os.replace(tmp, dest)
        print(f"{os.path.basename(font)}: {os.path.getsize(font) // 1024} KB -> {os.path.getsize(dest) // 1024} KB")
    print(f"{len(text)} characters")


if __name__ == "__main__":
    main()
