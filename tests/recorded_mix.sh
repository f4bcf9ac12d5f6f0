#!/usr/bin/env bash
# A recorded play of a Words and a Counting level, from the start dialogue through the spoken
# finds to the fanfare, and of a whole Classic level (its named finds, the confetti's jingle, the
# fanfare and the end dialogue, until the next level starts), written by SDL's disk writer in step
# with the game's clock (so every run records the same samples). No sample may reach full scale,
# and every voice must stand well above the music under it.
#
# Three recordings of each level tell the parts of the mix apart: everything; the music switched
# off; music and effects switched off (the stored switches of the settings, which apply from the
# start). The last holds only the voices; the first minus the second is the music as it sounded.
set -euo pipefail
build="$1"
bin="$build/bin/peekfind"
out="$build/test-out/recorded_mix"
rm -rf "$out" && mkdir -p "$out"
command -v sox >/dev/null || { echo "sox is missing (scripts/setup installs it)"; exit 1; }
command -v opusdec >/dev/null || { echo "opusdec is missing (scripts/setup installs opus-tools)"; exit 1; }
"$bin" --list-levels > "$out/levels"
words=$(grep -m1 '_Words$' "$out/levels")
counting=$(grep -m1 '_Counting$' "$out/levels")
classic=$(grep -m1 '_Classic$' "$out/levels")
seconds_of() { [ "$1" = "$classic" ] && echo 13 || echo 8; }  # the Classic level played to its end

record() {  # level, name, stored switches
  local dir="$out/$2"
  mkdir -p "$dir/data"
  printf '{"float": {}, "int": {%s}, "string": {}, "version": 1}\n' "$3" > "$dir/data/preferences.json"
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/mix.raw" "$bin" --headless --quiet --data-dir "$dir/data" \
    --level "$1" --autoplay --seconds "$(seconds_of "$1")" --fixed-dt 0.0166667 --seed 5 >"$dir/stdout" 2>"$dir/stderr"
}
# The recordings follow the game's clock, so they may run side by side.
pids=()
for level in "$words" "$counting" "$classic"; do
  record "$level" "$level-all" '' & pids+=($!)
  record "$level" "$level-nomusic" '"Music_Volume": 1' & pids+=($!)
  record "$level" "$level-voices" '"Music_Volume": 1, "SFX_Volume": 1' & pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || { echo "a recorded run failed"; exit 1; }; done
for dir in "$out"/*/; do
  if grep -qiE '^(error|warning)' "$dir/stderr"; then echo "$dir: the game complained:"; cat "$dir/stderr"; exit 1; fi
done

# The files leave headroom: effects and voices peak near -6 dBFS (the fanfare, which sounds alone
# after the music has stopped, may be louder).
peak_of() { sox "$@" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}'; }
effects=$(peak_of $(ls "$build"/content/sounds/Sfx_*.ogg | grep -v Sfx_LevelComplete))
# The voices are Ogg Opus, which sox does not read: decoded first, as the game plays them.
mkdir -p "$out/voices"
for f in "$build"/content/voices/English/*.ogg; do opusdec --quiet "$f" "$out/voices/$(basename "$f" .ogg).wav"; done
voices=$(peak_of "$out"/voices/*.wav)
echo "peaks of the files: effects $effects dBFS, English voices $voices dBFS"
for p in "$effects" "$voices"; do
  awk -v p="$p" 'BEGIN { exit !(p <= -5) }' || { echo "FAIL: a file peaks at $p dBFS, above -5"; exit 1; }
done

status=0
for level in "$words" "$counting" "$classic"; do
  raw=(-t raw -r 44100 -e signed -b 16 -c 2)
  peak=$(sox "${raw[@]}" "$out/$level-all/mix.raw" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')
  python3 - "$level" "$peak" "$out/$level-all/mix.raw" "$out/$level-nomusic/mix.raw" "$out/$level-voices/mix.raw" <<'PY' || status=1
import array, math, sys

level, peak = sys.argv[1], sys.argv[2]
RATE, WIN = 44100, 441  # 10 ms windows
MARGIN_DB = 12.0        # every voice at least this far above the music under it


def read(path):
    a = array.array("h")
    with open(path, "rb") as f:
        a.frombytes(f.read())
    if sys.byteorder != "little":
        a.byteswap()
    return a


def db(energy):
    return 10 * math.log10(energy) if energy > 0 else -math.inf


def aligned(ref, other):
    """`other` cut so that its samples line up with `ref`'s. SDL writes a few blocks of silence
    (1024 frames each) before the game's first, and how many differs from run to run: the right
    shift is the one under which the sounds both recordings hold cancel out."""
    block, step = 2048, 16

    def residual(shift):
        if shift >= 0:
            pairs = zip(ref[0::step], other[shift::step])
        else:
            pairs = zip(ref[-shift::step], other[0::step])
        total = count = 0
        for a, b in pairs:
            total += (a - b) * (a - b)
            count += 1
        return total / max(1, count)

    shift = min((k * block for k in range(-8, 9)), key=residual)
    return other[shift:] if shift >= 0 else array.array("h", bytes(-2 * shift)) + other


def without_leading_silence(a):
    """`a` from its first block that holds a sound. How many silent blocks SDL writes before the
    game's first depends on how busy the machine is, and can be far more than `aligned` searches;
    the game's own silence before its first sound is a few blocks at most, which it finds."""
    block = 2048
    first = next((i for i, v in enumerate(a) if v != 0), len(a))
    return a[first // block * block:]


full, no_music, voices = (without_leading_silence(read(p)) for p in sys.argv[3:6])
no_music, voices = aligned(full, no_music), aligned(full, voices)
n = min(len(full), len(no_music), len(voices)) // 2 * 2
clipped = sum(1 for i in range(n) if full[i] >= 32767 or full[i] <= -32767)
# Energy per window of the left channel (the game's sounds are mono) of the voices and the music.
ev, em = [], []
for start in range(0, n - 2 * WIN, 2 * WIN):
    sv = sm = 0.0
    for k in range(start, start + 2 * WIN, 2):
        v = voices[k] / 32768
        m = (full[k] - no_music[k]) / 32768
        sv += v * v
        sm += m * m
    ev.append(sv / WIN)
    em.append(sm / WIN)
# A voice is a run of windows above -50 dBFS in the voice recording, gaps under 90 ms bridged.
speaking = [db(e) > -50 for e in ev]
voices_found, run = [], []
for i, s in enumerate(speaking + [False] * 10):
    if s:
        run.append(i)
    elif run and i - run[-1] > 8:
        if len(run) >= 10:
            voices_found.append(run)
        run = []
music_alone = [em[i] for i in range(len(em)) if not speaking[i] and em[i] > 0]
print(f"{level}: peak {peak} dBFS, {clipped} samples at full scale, music alone {db(sum(music_alone) / max(1, len(music_alone))):.1f} dBFS")
ok = clipped == 0
if len(voices_found) < 3 or not music_alone:
    print(f"  FAIL: the recording should hold music and at least three voices ({len(voices_found)} found)")
    ok = False
for run in voices_found:
    voice = db(sum(ev[i] for i in run) / len(run))
    music = db(sum(em[i] for i in run) / len(run))
    verdict = "ok" if voice - music >= MARGIN_DB else f"FAIL: under {MARGIN_DB} dB"
    print(f"  voice at {run[0] / 100:5.2f}-{(run[-1] + 1) / 100:5.2f} s: {voice:6.1f} dBFS over music at {music:6.1f} dBFS: {voice - music:5.1f} dB {verdict}")
    ok = ok and voice - music >= MARGIN_DB
if clipped:
    print(f"  FAIL: {clipped} samples at full scale")
sys.exit(0 if ok else 1)
PY
done
exit $status
