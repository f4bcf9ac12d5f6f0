"""Effects and music, synthesised sample by sample (standard library only) and written as WAV.

The content build encodes the WAV files to Ogg Vorbis with sox (and the voices, which espeak-ng
speaks, to Ogg Opus with opusenc). Every sound is a pure function of its name, so the cache can key
it by name and this file's text.
"""
import array
import math
import random
import wave

RATE = 22050

# Mastering. Each file is brought to a peak level (dBFS) and the catalogue's volume then places
# its kind in the mix. Effects and voices keep headroom: a voice, an effect and the music lowered
# under the voice add up to less than full scale, and the game's mixer limits whatever rare
# pile-up still gets there. Voices stand above the music because the game lowers the music while
# one speaks, not because they are mastered hot.
MUSIC_PEAK_DB = -1.0
EFFECT_PEAK_DB = -6.0
VOICE_PEAK_DB = -6.0
# The fanfare sounds alone (the music stops when the last object is found), so it may be louder.
PEAK_DB = {"Sfx_LevelComplete": -3.0}
MUSIC_VOLUME = 0.45
EFFECT_VOLUME = 0.8
VOICE_VOLUME = 1.0
# The answers to taps that find nothing are soft: heard, never a scolding.
SOFT_VOLUME = 0.55
# The calm loop plays for as long as the completion panel waits, all the while under the end
# dialogue's lowering of the music: a little louder than play music, so it is still heard.
VOLUMES = {"Music_Calm": 0.5}
# Voices are encoded for speech: 16 kHz keeps everything up to 8 kHz (the hiss of s, f and t
# included), and Ogg Opus, made for speech, holds that in 16 kbit/s (VBR, tuned for speech, 60 ms
# frames, which cost fewer bits than short ones at this rate). Its headers take about 200 bytes
# where a Vorbis file carries 3.4 KB of codebooks, which at a few hundred short clips per language
# came to a third of the voices. No room is kept for tags nobody writes.
VOICE_RATE = 16000
VOICE_ENCODER = ["opusenc", "--quiet", "--bitrate", "16", "--vbr", "--speech", "--framesize", "60", "--padding", "0"]
# At this rate the encoder keeps about 2 dB less of the band above 4 kHz than it is given: the
# speech is given that back before it is encoded (a shelf from 5 kHz), so the decoded voice keeps
# the balance of hiss and edge that espeak-ng spoke (within half a dB).
VOICE_TREBLE = ["treble", "3", "5000"]
# The encoder lifts a peak by about 1 dB (up to 2 dB in a few files): the speech is mastered that
# much lower, so that the decoded voices peak where the effects do.
VOICE_ENCODER_LIFT_DB = 1.0
# What sox does to espeak-ng's speech: brought to the voice rate, mastered like the effects, with
# a breath of silence before and after.
VOICE_EFFECTS = (["rate", str(VOICE_RATE)] + VOICE_TREBLE
                 + ["norm", str(VOICE_PEAK_DB - VOICE_ENCODER_LIFT_DB), "pad", "0.04", "0.12"])


def peak_db(name):
    """The peak level a sound's file is mastered to."""
    return PEAK_DB.get(name, MUSIC_PEAK_DB if name in TRACKS else EFFECT_PEAK_DB)


def volume(name):
    """The catalogue volume of an effect or a music track."""
    if name in VOLUMES:
        return VOLUMES[name]
    if name in TRACKS:
        return MUSIC_VOLUME
    return SOFT_VOLUME if name in TAP_ANSWERS else EFFECT_VOLUME


def _write(path, samples, peak_dbfs, rate=RATE):
    peak = max(1e-6, max(abs(s) for s in samples))
    gain = 10 ** (peak_dbfs / 20) / peak
    data = array.array("h", (int(max(-1.0, min(1.0, s * gain)) * 32767) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def _midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


_TONES = {}


def _tone(freq, dur, shape="sine", attack=0.005, decay=None, vib=0.0, vib_rate=6.0, slide=0.0,
          harmonics=(1.0,), rate=RATE):
    # Music repeats the same notes many times; synthesising each one once keeps the build quick.
    key = (freq, dur, shape, attack, decay, vib, vib_rate, slide, harmonics, rate)
    if key not in _TONES:
        _TONES[key] = _synth(*key)
    return _TONES[key]


def _synth(freq, dur, shape, attack, decay, vib, vib_rate, slide, harmonics, rate):
    n = int(dur * rate)
    out = [0.0] * n
    phase = 0.0
    decay = decay if decay is not None else dur
    for i in range(n):
        t = i / rate
        f = freq * (1 + slide * t / dur) * (1 + vib * math.sin(math.tau * vib_rate * t))
        phase += f / rate
        if shape == "square":
            v = 1.0 if (phase % 1.0) < 0.5 else -1.0
            v *= 0.35
        elif shape == "tri":
            x = phase % 1.0
            v = 4 * abs(x - 0.5) - 1
        else:
            v = sum(a * math.sin(math.tau * phase * (k + 1)) for k, a in enumerate(harmonics))
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-t / (decay / 4.0))
        out[i] = v * env
    return out


def _noise(dur, rng, decay=None, lowpass=0.5, rate=RATE):
    n = int(dur * rate)
    out = [0.0] * n
    prev = 0.0
    decay = decay if decay is not None else dur
    for i in range(n):
        t = i / rate
        prev = prev + lowpass * (rng.uniform(-1, 1) - prev)
        out[i] = prev * math.exp(-t / (decay / 4.0))
    return out


def _mix_into(dst, src, at, gain=1.0, rate=RATE):
    start = int(at * rate)
    if start + len(src) > len(dst):
        dst.extend([0.0] * (start + len(src) - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain


def _silence(dur, rate=RATE):
    return [0.0] * int(dur * rate)


BELL = (1.0, 0.5, 0.25, 0.12)
SOFT = (1.0, 0.3, 0.1)


def _arp(notes, step, dur, harm=BELL, gain=1.0):
    out = _silence(step * len(notes) + dur)
    for i, n in enumerate(notes):
        _mix_into(out, _tone(_midi(n), dur, harmonics=harm), i * step, gain)
    return out


def sfx(name):
    rng = random.Random(name)
    if name == "Sfx_Collect":
        return _arp([84, 88, 91, 96], 0.055, 0.35)
    if name == "Sfx_Check":
        out = _arp([88, 93], 0.09, 0.3, harm=(1.0, 0.6, 0.2))
        return out
    if name == "Sfx_Shake":
        out = _tone(520, 0.55, vib=0.08, vib_rate=18, harmonics=SOFT, decay=0.9)
        _mix_into(out, _noise(0.55, rng, lowpass=0.25, decay=0.7), 0, 0.35)
        return out
    if name == "Sfx_FlashlightOn":
        out = _noise(0.04, rng, lowpass=0.9, decay=0.04)
        _mix_into(out, _tone(330, 0.5, slide=0.8, harmonics=SOFT, attack=0.05, decay=1.2), 0.03, 0.7)
        return out
    if name == "Sfx_DialogueOpen":
        return _tone(520, 0.22, slide=0.9, harmonics=SOFT, decay=0.5)
    if name == "Sfx_DialogueClose":
        return _tone(900, 0.22, slide=-0.45, harmonics=SOFT, decay=0.5)
    if name == "Sfx_DialoguePage":
        return _tone(760, 0.12, slide=0.3, harmonics=(1.0, 0.2), decay=0.25)
    if name == "Sfx_MenuMoveLevel":
        out = _noise(0.32, rng, lowpass=0.12, decay=0.5)
        _mix_into(out, _tone(400, 0.3, slide=0.6, harmonics=SOFT, decay=0.4), 0, 0.3)
        return out
    if name == "Sfx_MenuMoveCharacter":
        out = _noise(0.45, rng, lowpass=0.1, decay=0.6)
        _mix_into(out, _tone(300, 0.5, slide=1.2, vib=0.05, vib_rate=10, harmonics=SOFT, decay=0.8), 0.05, 0.45)
        return out
    if name == "Sfx_Button":
        out = _tone(660, 0.09, harmonics=(1.0, 0.4), decay=0.12)
        _mix_into(out, _tone(990, 0.08, harmonics=(1.0,), decay=0.1), 0.03, 0.6)
        return out
    if name == "Sfx_ButtonBack":
        out = _tone(520, 0.09, harmonics=(1.0, 0.4), decay=0.12)
        _mix_into(out, _tone(390, 0.1, harmonics=(1.0,), decay=0.12), 0.04, 0.7)
        return out
    if name == "Sfx_PanelPop":
        return _tone(300, 0.35, slide=1.6, vib=0.06, vib_rate=14, harmonics=SOFT, decay=0.5)
    if name == "Sfx_LevelComplete":
        # Ta-da: two snare taps and a quick run up to a big held chord over a low root, a
        # cymbal swish, and sparkles tumbling down around it.
        out = _silence(2.5)
        for at in (0.0, 0.09):
            _mix_into(out, _noise(0.09, rng, lowpass=0.6, decay=0.1), at, 0.35)
        _mix_into(out, _arp([67, 72, 76, 79], 0.075, 0.4), 0.05)
        chord = 0.38
        for n in (72, 76, 79, 84, 88):
            _mix_into(out, _tone(_midi(n), 2.0, harmonics=BELL, attack=0.01, decay=1.8, vib=0.004), chord, 0.42)
        _mix_into(out, _tone(_midi(48), 2.0, harmonics=SOFT, decay=1.8), chord, 0.6)
        _mix_into(out, _tone(_midi(36), 0.3, slide=-0.4, decay=0.4), chord, 0.7)
        _mix_into(out, _noise(1.4, rng, lowpass=0.9, decay=1.1), chord, 0.16)
        for i, n in enumerate([108, 103, 105, 100, 103, 96, 100, 91]):
            _mix_into(out, _tone(_midi(n), 0.3, harmonics=(1.0, 0.2), decay=0.35), chord + 0.12 + i * 0.1, 0.22)
        return out
    if name == "Sfx_Hint":
        return _arp([91, 96, 93, 98, 100], 0.06, 0.4, harm=(1.0, 0.3))
    if name == "Sfx_Toast":
        return _tone(600, 0.16, slide=0.5, harmonics=SOFT, decay=0.3)
    if name == "Sfx_Locked":
        out = _tone(180, 0.25, harmonics=(1.0, 0.5, 0.3), decay=0.3)
        _mix_into(out, _noise(0.08, rng, lowpass=0.3), 0, 0.3)
        return out
    if name == "Sfx_Toggle":
        return _arp([76, 83], 0.05, 0.15, harm=(1.0, 0.3))
    if name in TAP_ANSWERS or name == "Sfx_Confetti":
        return _answer(name, rng)
    raise KeyError(f"no such effect '{name}'")


def _answer(name, rng):
    """The answers to taps that find nothing, and the jingle of the last find."""
    if name == "Sfx_Wiggle":
        # A rubbery wobble that sinks a little: "boing-oing", never a buzzer.
        return _tone(440, 0.36, vib=0.07, vib_rate=11, slide=-0.25, harmonics=SOFT, attack=0.01, decay=0.5)
    if name == "Sfx_Ripple":
        # A drop in a pond: a quick rising bloop and a smaller echo.
        out = _tone(320, 0.14, slide=1.3, harmonics=(1.0, 0.15), attack=0.004, decay=0.2)
        _mix_into(out, _tone(480, 0.12, slide=1.1, harmonics=(1.0,), attack=0.004, decay=0.16), 0.11, 0.45)
        return out
    if name == "Sfx_Chirp":
        out = _tone(1100, 0.07, slide=0.45, harmonics=(1.0, 0.2), attack=0.003, decay=0.09)
        _mix_into(out, _tone(1300, 0.09, slide=0.4, harmonics=(1.0, 0.2), attack=0.003, decay=0.11), 0.1)
        return out
    if name == "Sfx_Honk":
        out = _silence(0.3)
        for at in (0.0, 0.15):
            _mix_into(out, _tone(523, 0.1, harmonics=(1.0, 0.45, 0.25, 0.12), attack=0.006, decay=0.3), at)
        return out
    if name == "Sfx_Boing":
        return _tone(190, 0.45, vib=0.18, vib_rate=13, slide=0.9, harmonics=(1.0, 0.25), attack=0.005, decay=0.6)
    if name == "Sfx_Chime":
        return _arp([96, 100, 103], 0.045, 0.5, harm=BELL, gain=0.8)
    if name == "Sfx_Rustle":
        # Leaves in a gust: soft noise that swells and settles, with a few brighter flicks in it.
        n = int(0.5 * RATE)
        out = _noise(0.5, rng, lowpass=0.35)
        for i in range(n):
            t = i / n
            out[i] *= math.sin(math.pi * t) ** 1.5 * math.exp(4 * t) / math.exp(4)  # undo the noise's decay
        for k in range(5):
            _mix_into(out, _noise(0.03, rng, lowpass=0.8, decay=0.03), 0.08 + k * 0.07 + rng.uniform(0, 0.03), 0.25)
        return out
    if name == "Sfx_Knock":
        out = _silence(0.35)
        for at in (0.0, 0.15):
            _mix_into(out, _tone(190, 0.12, slide=-0.3, harmonics=(1.0, 0.5, 0.2), attack=0.002, decay=0.1), at)
            _mix_into(out, _noise(0.02, rng, lowpass=0.6, decay=0.02), at, 0.4)
        return out
    if name == "Sfx_Puff":
        out = _noise(0.42, rng, lowpass=0.08, decay=0.5)
        _mix_into(out, _tone(260, 0.35, slide=-0.3, harmonics=SOFT, attack=0.04, decay=0.5), 0, 0.35)
        return out
    if name == "Sfx_Bubble":
        out = _silence(0.4)
        for i, f in enumerate((420, 560, 700)):
            _mix_into(out, _tone(f, 0.09, slide=1.2, harmonics=(1.0,), attack=0.004, decay=0.12), i * 0.09, 0.8 - i * 0.15)
        return out
    if name == "Sfx_Clink":
        out = _tone(1568, 0.3, harmonics=(1.0, 0.0, 0.35, 0.0, 0.2), attack=0.002, decay=0.35)
        _mix_into(out, _tone(2093, 0.25, harmonics=(1.0, 0.0, 0.3), attack=0.002, decay=0.3), 0.07, 0.6)
        return out
    if name == "Sfx_Confetti":
        # Two party-popper pops and a bright run that tumbles down, over in about a second, so
        # the fanfare of the completion panel follows it clear.
        out = _silence(1.1)
        for at in (0.0, 0.07):
            _mix_into(out, _noise(0.06, rng, lowpass=0.9, decay=0.06), at, 0.5)
            _mix_into(out, _tone(900, 0.05, slide=-0.5, harmonics=(1.0,), attack=0.001, decay=0.05), at, 0.3)
        for i, n in enumerate([84, 88, 91, 96, 100, 96, 91, 88]):
            _mix_into(out, _tone(_midi(n), 0.3, harmonics=BELL, attack=0.004, decay=0.35), 0.1 + i * 0.075, 0.45)
        _mix_into(out, _tone(_midi(72), 0.6, harmonics=SOFT, attack=0.01, decay=0.7), 0.1, 0.3)
        return out
    raise KeyError(f"no such effect '{name}'")


EFFECTS = {
    "Sfx_Collect": "a found object starts flying to its slot",
    "Sfx_Check": "tick of a completed objective slot",
    "Sfx_Shake": "the hint shakes an object",
    "Sfx_FlashlightOn": "the flashlight switches on",
    "Sfx_DialogueOpen": "the dialogue popup opens",
    "Sfx_DialogueClose": "the dialogue popup closes",
    "Sfx_DialoguePage": "a dialogue page changes",
    "Sfx_MenuMoveLevel": "the mode selector steps to another stage",
    "Sfx_MenuMoveCharacter": "the mode selector or roulette steps to another character",
    "Sfx_Button": "a menu button",
    "Sfx_ButtonBack": "a back or close button",
    "Sfx_PanelPop": "a panel or picture pops up",
    "Sfx_LevelComplete": "every object found",
    "Sfx_Hint": "the hint button",
    "Sfx_Toast": "the hint bubble next to a locked mode",
    "Sfx_Locked": "a tap on something locked",
    "Sfx_Toggle": "a settings switch",
    "Sfx_Confetti": "the jingle of the confetti when the last object is found",
}

# Answers to taps that find nothing: the common wiggle and ripple, the sounds of kinds of objects
# (items.json) and of living scenery (scenery.json).
TAP_ANSWERS = {
    "Sfx_Wiggle": "a tap on an object that is not wanted (the common sound)",
    "Sfx_Ripple": "a tap on bare picture",
    "Sfx_Chirp": "a tap on an animal that is not wanted",
    "Sfx_Honk": "a tap on a vehicle that is not wanted",
    "Sfx_Boing": "a tap on a toy that is not wanted; scenery that hops",
    "Sfx_Chime": "a tap on something that shines; twinkling scenery",
    "Sfx_Rustle": "trees and plants of the scenery",
    "Sfx_Knock": "houses and buildings of the scenery",
    "Sfx_Puff": "clouds of the scenery",
    "Sfx_Bubble": "scenery under water",
    "Sfx_Clink": "kitchen things and tools of the scenery",
}
EFFECTS.update(TAP_ANSWERS)

# ---------------------------------------------------------------- music

_MAJOR = [0, 2, 4, 5, 7, 9, 11]
_PROGRESSIONS = [[0, 4, 5, 3], [0, 5, 3, 4], [0, 3, 4, 4], [0, 3, 0, 4]]

TRACKS = {
    "Music_Main": {"key": 60, "bpm": 96, "bars": 16, "prog": 0, "lead": BELL, "seed": 11, "drums": False,
                   "description": "main theme of the menus"},
    "Music_Play1": {"key": 62, "bpm": 116, "bars": 16, "prog": 1, "lead": (1.0, 0.45, 0.2), "seed": 21, "drums": True,
                    "description": "cheerful play music 1"},
    "Music_Play2": {"key": 65, "bpm": 124, "bars": 16, "prog": 2, "lead": (1.0, 0.0, 0.3, 0.0, 0.15), "seed": 31, "drums": True,
                    "description": "cheerful play music 2"},
    "Music_Play3": {"key": 67, "bpm": 108, "bars": 16, "prog": 3, "lead": (1.0, 0.6, 0.35, 0.2), "seed": 41, "drums": True,
                    "description": "cheerful play music 3"},
    # In the fanfare's key, slow and without drums, with a music-box lead.
    "Music_Calm": {"key": 60, "bpm": 72, "bars": 8, "prog": 0, "lead": BELL, "seed": 51, "drums": False,
                   "calm": True, "description": "calm loop while the completion panel waits"},
}


def _scale_note(key, degree):
    octave, d = divmod(degree, 7)
    return key + 12 * octave + _MAJOR[d]


def music(name):
    entry = TRACKS[name]
    rng = random.Random(entry["seed"])
    beat = 60.0 / entry["bpm"]
    bars = entry["bars"]
    total = bars * 4 * beat
    out = _silence(total + 1.0)
    prog = _PROGRESSIONS[entry["prog"]]
    key = entry["key"]
    # A two-bar motif repeated with variation keeps the tune singable.
    motif = []
    degree = 4
    for step in range(8):
        if rng.random() < 0.75:
            degree = max(0, min(9, degree + rng.choice([-2, -1, -1, 1, 1, 2, 0])))
        motif.append((degree, rng.choice([1, 1, 0.5]) if step % 2 else 1))
    for bar in range(bars):
        chord = prog[bar % 4]
        t0 = bar * 4 * beat
        # Bass: root on beats 1 and 3, fifth on 2 and 4.
        # (A calm track: the root alone on beats 1 and 3, under a fuller, slower pad.)
        calm = entry.get("calm", False)
        # Its notes ring on into the next one and die away before they end, so it never falls
        # silent nor clicks between notes.
        for b in range(0, 4, 2) if calm else range(4):
            n = _scale_note(key - 24, chord + (4 if b % 2 else 0))
            bass = beat * 2.4 if calm else beat * 0.9
            _mix_into(out, _tone(_midi(n), bass, harmonics=(1.0, 0.3), decay=bass if calm else beat * 1.5),
                      t0 + b * beat, 0.3 if calm else 0.45)
        # Chord pad: soft triad per bar.
        for k in (0, 2, 4):
            n = _scale_note(key - 12, chord + k)
            pad = beat * 4.8 if calm else beat * 3.8
            _mix_into(out, _tone(_midi(n), pad, harmonics=SOFT, attack=0.3 if calm else 0.08,
                                 decay=pad * 1.2 if calm else beat * 8), t0, 0.2 if calm else 0.12)
        # Melody: the motif, shifted onto the chord, every other phrase an octave answer.
        for s in range(8):
            deg, length = motif[(s + (bar % 2) * 4) % 8]
            deg = deg + chord if bar % 4 != 3 else chord + (0 if s == 7 else deg % 3)
            if bar % 8 == 7 and s >= 6:
                deg = chord + 7
            n = _scale_note(key, deg % 10)
            if (length == 0.5 or calm) and s % 2:
                continue
            _mix_into(out, _tone(_midi(n), beat * 0.5 * length * 1.6, harmonics=entry["lead"], decay=beat * 1.2),
                      t0 + s * beat * 0.5, 0.24 if calm else 0.32)
        if entry["drums"]:
            for b in range(4):
                _mix_into(out, _tone(70, 0.18, slide=-0.5, decay=0.25), t0 + b * beat, 0.55 if b % 2 == 0 else 0.25)
                _mix_into(out, _noise(0.05, rng, lowpass=0.9, decay=0.05), t0 + (b + 0.5) * beat, 0.12)
                if b % 2:
                    _mix_into(out, _noise(0.12, rng, lowpass=0.5, decay=0.15), t0 + b * beat, 0.22)
    # Loop cleanly: fold the tail back onto the start, then cut at the bar line.
    n_total = int(total * RATE)
    tail = out[n_total:]
    for i, v in enumerate(tail[:n_total]):
        out[i] += v
    return out[:n_total]


def render(name, wav_path):
    if name in TRACKS:
        samples = music(name)
    else:
        samples = sfx(name)
        # An effect ends on silence even where a tone was cut short: no click at its end.
        fade = min(len(samples), RATE // 100)
        for i in range(fade):
            samples[len(samples) - fade + i] *= 1 - (i + 1) / fade
    _write(wav_path, samples, peak_db(name))
