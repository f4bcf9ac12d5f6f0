"""The naming rules the game applies to content: level ids, item words, dialogue keys, voice ids.

They are written out here a second time (the game has them in C++) because the content build has
to produce names the game will find, and the check has to prove that it does. Each function
mirrors one lookup of the game exactly, including its quirks (substring search, case folding).
The game modes are read from modes.json beside this file, which a test of the game holds equal to
the game's own table of modes.
"""
import json
import os
import re

CHARACTERS = ["Torvex", "Kindral", "Pellam", "Grumbek", "Whirlo"]
CHARACTER_CODES = {"Torvex": "TX", "Kindral": "KD", "Pellam": "PM", "Grumbek": "GK", "Whirlo": "WO"}


def _read_modes():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "modes.json")
    try:
        with open(path, encoding="utf-8") as f:
            rows = json.load(f)["modes"]
        for row in rows:
            for column in ("name", "dialogueKey", "menuKey", "bar", "voice", "dialogues", "lighting"):
                if not isinstance(row[column], str):
                    raise TypeError(f"'{column}' of mode {row.get('name')} is not a string")
        return {row["name"]: row for row in rows}
    except (OSError, ValueError, KeyError, TypeError) as e:
        raise RuntimeError(f"{path}: cannot read the game modes ({e})") from e


# Each mode's row by its name, in menu order.
MODE_ROWS = _read_modes()
MODES = list(MODE_ROWS)
# The first mode is every stage's main mode (and the tutorial's only one).
MAIN_MODE = MODES[0]
MODE_KEY_NAMES = {name: row["dialogueKey"] for name, row in MODE_ROWS.items()}
# The modes played in the dark; the game turns the drag around wherever one's name is in a level id.
DARK_MODES = [name for name, row in MODE_ROWS.items() if row["lighting"] == "Dark"]


def counts_in_one_slot(mode):
    """A mode whose objectives are one kind of object, counted in one slot."""
    return MODE_ROWS[mode]["bar"] == "OneCountingSlot"


def says_counts(mode):
    """A mode whose finds say their count (a voice per count reached)."""
    return MODE_ROWS[mode]["voice"] == "Count"


def has_numbered_groups(mode):
    """A mode whose opening dialogue is one of the character's numbered groups."""
    return MODE_ROWS[mode]["dialogues"] == "NumberedGroups"


STAGE_NAME_EXCEPTIONS = {"LanternsonDisplay": "LanternsOnDisplay",
                         "AlongtheKestrelsRidge": "AlongTheKestrelRidge",
                         "HarborPup": "HarborPups"}
# The table languages in number order, from the list a test holds to the game's language table.
with open(os.path.join(os.path.dirname(__file__), "languages.json"), encoding="utf-8") as _file:
    LANGUAGES = json.load(_file)["languages"]

_CAPITAL_AFTER_WORD = re.compile(r"(\B[A-Z])")


def format_item_name(name):
    """Item id or stage segment -> words ("12_WaterBucket-2 (Clone)" -> "Water Bucket")."""
    if "_" in name:
        name = name[name.index("_"):]
    name = name.replace("_", " ").replace("-", " ")
    name = re.sub(r"\d", "", name)
    name = _CAPITAL_AFTER_WORD.sub(r" \1", name)
    if "(" in name:
        name = name[:name.index("(")]
    return name.strip(" ")


def split_level_id(level_id):
    """(character, stage, mode) of a level id; raises ValueError when it breaks the grammar."""
    parts = level_id.split("_")
    if len(parts) != 3:
        raise ValueError(f"level id '{level_id}' must have exactly three '_'-separated segments")
    character, stage, mode = parts
    if character not in CHARACTER_CODES:
        raise ValueError(f"level id '{level_id}': '{character}' is not a character")
    if mode not in MODE_KEY_NAMES:
        raise ValueError(f"level id '{level_id}': '{mode}' is not a game mode")
    if not stage:
        raise ValueError(f"level id '{level_id}': empty stage segment")
    return character, stage, mode


def normalised_stage(stage):
    text = format_item_name(stage)
    for ch in (" ", "'", "`", "\ufffd"):
        text = text.replace(ch, "")
    return STAGE_NAME_EXCEPTIONS.get(text, text)


def level_part(character, stage, mode):
    return CHARACTER_CODES[character], normalised_stage(stage), MODE_KEY_NAMES[mode]


def key_search(all_keys, text):
    """Every key containing `text`, ignoring letter case, in table order."""
    needle = text.casefold()
    return [k for k in all_keys if needle in k.casefold()]


def numbered_groups(candidates):
    """Groups 1..9 of a numbered-group mode: group n = candidates whose last segment ends in n."""
    groups = []
    for n in range(1, 10):
        group = [k for k in candidates if k.split("_")[-1].endswith(str(n))]
        if not group:
            break
        groups.append(group)
    return groups


def dialogue_pair(all_keys, level_id):
    """(opening dialogues, closing dialogue) for a level id.

    The opening of a numbered-group mode is picked at random among groups by the game, so it is
    returned as the list of every group it may pick; the other modes return a one-element list.
    """
    character, stage, mode = split_level_id(level_id)
    p0, p1, p2 = level_part(character, stage, mode)
    whole = f"{p0}_{p1}_{p2}"
    kind = MODE_ROWS[mode]["dialogues"]
    if kind == "StartAndEnd":
        return [key_search(all_keys, whole + "Start")], key_search(all_keys, whole + "End")
    closing = key_search(all_keys, p0 + "_Congrats")
    if kind == "LevelAndCongrats":
        return [key_search(all_keys, whole)], closing
    return numbered_groups(key_search(all_keys, f"{p0}_{p2}")), closing


def word_key_search_text(item_id):
    return "Word_" + format_item_name(item_id).replace(" ", "")


def word_key(all_keys, item_id):
    """The table key the objective slots read an item's word from, or None ("---")."""
    found = key_search(all_keys, word_key_search_text(item_id))
    return found[0] if found else None


def word_voice_ids(level_id, item_id):
    code = CHARACTER_CODES[level_id.split("_")[0]]
    word = format_item_name(item_id).replace(" ", "")
    return f"{code}_Word_{word}", f"{code}_{word}"


def counting_voice_id(level_id, count):
    return f"{CHARACTER_CODES[level_id.split('_')[0]]}_Counts{count}"


def stage_list_name(text):
    """What the stage list shows of a stage name: the piece between the first two '-', if any."""
    if "-" in text:
        return text.split("-")[1]
    return text
