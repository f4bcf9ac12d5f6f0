#!/usr/bin/env python3
"""The table that scripts/bench prints, made from what it measured (standard library only).

  bench_table.py busiest CONTENT PEEKFIND   the id of the level with the most placed objects
  bench_table.py table RESULTS              the table from a bench-results folder
"""
import json
import os
import re
import statistics
import subprocess
import sys

FRAME_MS = 1000.0 / 60.0
# A drawn frame of the busiest level on the software renderer: the goal for its mean (its 99th
# percentile's is one frame at 60 Hz), and what it was before pictures drawn large were kept
# scaled (on the 15-core development machine, the timed run's median of seven).
FRAME_MEAN_GOAL_MS = 8.0
FRAME_BEFORE = "28.0 ms / 58.7 ms"
DRAWN_BEFORE = "23.4 ms / 42.7 ms; plain SDL 26.1 ms / 51.3 ms"


def busiest(content, game):
    """The first level in play order with the most placed objects (as the level benchmark picks it)."""
    ids = subprocess.run([game, "--list-levels", "--content", content], capture_output=True, text=True).stdout.split()
    best, most = None, -1
    for level_id in ids:
        try:
            with open(os.path.join(content, "levels", level_id + ".json"), encoding="utf-8") as f:
                placed = len(json.load(f).get("levels", []))
        except (OSError, ValueError):
            continue
        if placed > most:
            best, most = level_id, placed
    return best


# ---- reading the results ----

def load_benchmarks(results):
    """name -> the median run (or the only run) of every benchmark of every program."""
    runs = {}
    for file in sorted(os.listdir(results)):
        if not (file.startswith("bench_") and file.endswith(".json")):
            continue
        try:
            with open(os.path.join(results, file), encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError):
            continue
        for b in data.get("benchmarks", []):
            # Fixed iteration counts and minimum times are part of a name; the table does not need them.
            name = re.sub(r"/(iterations|min_time|repeats):[^/]*", "", b.get("run_name") or b.get("name"))
            if b.get("error_occurred"):
                runs.setdefault(name, {"error": b.get("error_message", "failed")})
                continue
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            if b.get("run_type") == "aggregate" or name not in runs:
                runs[name] = b
    return runs


def seconds(run):
    """A run's real time per iteration in seconds."""
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run.get("time_unit", "ns")]
    return run["real_time"] * scale


def read_json_lines(path):
    out = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line.startswith("{"):
                    try:
                        out.append(json.loads(line))
                    except ValueError:
                        pass
    except OSError:
        pass
    return out


def progress_figures(path):
    """(ours, Mono) microseconds for write_us and read_us, from bench-progress.sh's output."""
    ours, mono, side = {}, {}, None
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.startswith("peekfind-progress"):
                    side = ours
                elif line.startswith("Mono"):
                    side = mono
                m = re.match(r"\s+(write_us|read_us)\s+([0-9.]+)", line)
                if m and side is not None:
                    side[m.group(1)] = float(m.group(2))
    except OSError:
        pass
    return ours, mono


# ---- formatting ----

def voice_sizes(content):
    """Bytes of each language's voice files in the built content."""
    root = os.path.join(content, "voices") if content else ""
    sizes = {}
    if not root or not os.path.isdir(root):
        return sizes
    for lang in sorted(os.listdir(root)):
        folder = os.path.join(root, lang)
        if os.path.isdir(folder):
            sizes[lang] = sum(os.path.getsize(os.path.join(folder, f)) for f in os.listdir(folder)
                              if os.path.isfile(os.path.join(folder, f)))
    return sizes


def fmt_time(s):
    if s is None:
        return "n/a"
    if s >= 1:
        return f"{s:.2f} s"
    if s >= 1e-3:
        return f"{s * 1e3:.3g} ms" if s < 0.1 else f"{s * 1e3:.0f} ms"
    if s >= 1e-6:
        return f"{s * 1e6:.3g} µs" if s < 1e-4 else f"{s * 1e6:.0f} µs"
    return f"{s * 1e9:.3g} ns"


def share_of_frame(s):
    return f"{s * 1e3 / FRAME_MS * 100:.2g}% of a 16.7 ms frame"


def machine_line(build):
    cores = subprocess.run(["nproc"], capture_output=True, text=True).stdout.strip() or "?"
    model = "?"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    memory = "?"
    try:
        with open("/proc/meminfo", encoding="utf-8") as f:
            kb = int(re.search(r"MemTotal:\s+(\d+)", f.read()).group(1))
            memory = f"{kb / 1024 / 1024:.1f} GiB"
    except (OSError, AttributeError):
        pass
    compiler = "?"
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            m = re.search(r"^CMAKE_CXX_COMPILER:[A-Z]*=(.*)$", f.read(), re.M)
        if m:
            compiler = subprocess.run([m.group(1), "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    except (OSError, IndexError):
        pass
    return f"machine: {cores} cores (nproc), {model}, {memory} memory, {compiler}, Release build"


class Table:
    def __init__(self):
        self.rows = []

    def add(self, what, ours, peer="", ratio=""):
        self.rows.append((what, ours, peer, ratio))

    def section(self, title):
        self.rows.append((f"**{title}**", "", "", ""))

    def render(self):
        head = ("what", "ours", "peer", "ratio / growth")
        widths = [max(len(r[i]) for r in self.rows + [head]) for i in range(4)]
        line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
        out = [line(head), "|" + "|".join("-" * (w + 2) for w in widths) + "|"]
        out += [line(r) for r in self.rows]
        return "\n".join(out)


def make_table(results):
    runs = load_benchmarks(results)
    t = Table()
    missing = []

    def run(name):
        r = runs.get(name)
        if r is None or "error" in r:
            missing.append(f"{name}: {r['error'] if r else 'not run'}")
            return None
        return r

    def counter(r, key):
        return r.get(key) if r else None

    # Figures beside their peers.
    t.section("beside a peer, measured in the same run")
    ours, mono = progress_figures(os.path.join(results, "progress.txt"))
    for key, what in (("write_us", "progress file write (300 levels)"), ("read_us", "progress file read (300 levels)")):
        a = ours.get(key)
        b = mono.get(key)
        t.add(what, fmt_time(a * 1e-6) if a else "n/a", (fmt_time(b * 1e-6) + " Mono BinaryFormatter") if b else "n/a (no Mono)",
              f"Mono / ours = {b / a:.0f}x" if a and b else "")
    tw, tws, ty = run("BM_Tweens_Float"), run("BM_Tweens_Float_StdFunction"), run("BM_Tweeny_Float")
    for r, what in ((tw, "tween update, 64,000 float tweens (per tween)"),
                    (tws, "tween update, std::function getter/setter (per tween)")):
        a, b = counter(r, "per_tween"), counter(ty, "per_tween")
        t.add(what, fmt_time(a) if a else "n/a", (fmt_time(b) + " tweeny") if b else "n/a",
              f"tweeny / ours = {b / a:.2f}x" if a and b else "")
    fr = run("BM_FrameRatio")
    if fr:
        t.add("a frame: 1920x1080 background, 300 sprites, 20 panels (software renderer)",
              fmt_time(fr["ours_ms"] * 1e-3), fmt_time(fr["plain_ms"] * 1e-3) + " plain SDL", f"ours / plain = {fr['ratio']:.2f}")
    else:
        t.add("a frame: 1920x1080 background, 300 sprites, 20 panels", "n/a", "n/a", "")

    # The game on its busiest level.
    t.section("the game")
    starts = [s["startup_ms"] for s in read_json_lines(os.path.join(results, "startup.jsonl")) if "startup_ms" in s]
    if starts:
        median = statistics.median(starts)
        t.add(f"start to first frame drawn (median of {len(starts)} starts)", fmt_time(median * 1e-3),
              f"goal {START_GOAL_MS} ms; before {START_BEFORE_MS} ms (330 ms at first)",
              f"{met(median <= START_GOAL_MS)}; range {fmt_time(min(starts) * 1e-3)} to {fmt_time(max(starts) * 1e-3)}")
    else:
        t.add("start to first frame drawn", "n/a", f"goal {START_GOAL_MS} ms; before {START_BEFORE_MS} ms (330 ms at first)")
    voices = voice_sizes(os.environ.get("PEEKFIND_CONTENT", ""))
    if voices:
        largest = max(voices, key=voices.get)
        t.add("voices of one language, the largest", f"{voices[largest] / 1e6:.2f} MB ({largest})",
              "goal 2 MB; before 4.3 MB, then 3.0 MB", f"smallest {min(voices.values()) / 1e6:.2f} MB, {len(voices)} languages")
    else:
        t.add("voices of one language, the largest", "n/a", "goal 2 MB; before 4.3 MB, then 3.0 MB")
    cold, warm = run("BM_BusiestLevelBuildCold"), run("BM_BusiestLevelBuildWarm")
    label = ""
    for r in (cold, warm):
        if r and r.get("label"):
            label = f"{r['label']}, {int(r.get('placed', 0))} placed objects"
    t.add(f"building the busiest level, cold ({label or 'busiest level'})", fmt_time(seconds(cold)) if cold else "n/a")
    t.add("building the busiest level, warm (loaded again)", fmt_time(seconds(warm)) if warm else "n/a")
    pf = run("BM_BusiestLevelPlayFrame")
    t.add("one frame of game logic, busiest level, finger dragging", fmt_time(seconds(pf)) if pf else "n/a", "",
          share_of_frame(seconds(pf)) if pf else "")
    ap = run("BM_BusiestLevelAutoplayFrame")
    if ap:
        t.add("one frame of game logic, busiest level, played through by the autoplayer: mean",
              fmt_time(seconds(ap)), "", share_of_frame(seconds(ap)))
        if ap.get("find_us"):
            t.add("  a frame in which a tap finds an object (progress file rewritten): mean",
                  fmt_time(ap["find_us"] * 1e-6), "", share_of_frame(ap["find_us"] * 1e-6))
            t.add("  the same, slowest", fmt_time(ap["find_slowest_us"] * 1e-6), "",
                  share_of_frame(ap["find_slowest_us"] * 1e-6))
        t.add("  slowest frame of a play (with the autoplayer's own search for a spot to tap)",
              fmt_time(ap["slowest_us"] * 1e-6), "", share_of_frame(ap["slowest_us"] * 1e-6))
    play = read_json_lines(os.path.join(results, "play.json"))
    play = play[-1] if play else {}
    window = read_json_lines(os.path.join(results, "window.json"))
    window = window[-1] if window else {}
    what = "a level asked for to its first frame, the slowest frame between (12 level changes from the busiest, window)"
    if "load_frame_ms_max" in window:
        t.add(what, fmt_time(window["load_frame_ms_max"] * 1e-3),
              f"goal {LOAD_FRAME_GOAL_MS:g} ms; before {LOAD_FRAME_BEFORE_MS:g} ms", met(window["load_frame_ms_max"] <= LOAD_FRAME_GOAL_MS))
    else:
        t.add(what, "n/a", f"goal {LOAD_FRAME_GOAL_MS:g} ms; before {LOAD_FRAME_BEFORE_MS:g} ms")
    for name, what, before in (("window.json", "in a window (Xvfb)", MEMORY_WINDOW_BEFORE_MB),
                               ("levels.json", "headless", MEMORY_HEADLESS_BEFORE_MB)):
        lines = read_json_lines(os.path.join(results, name))
        r = lines[-1] if lines else {}
        goal = f"goal {MEMORY_GOAL_MB:g} MB; before {before:g} MB"
        if r.get("peak_rss_mb"):
            n = len(r.get("levels_completed", []))
            t.add(f"peak memory, {n} levels in a row from the busiest, {what}",
                  f"{r['peak_rss_mb']:.0f} MB", goal, met(r["peak_rss_mb"] <= MEMORY_GOAL_MB))
        else:
            t.add(f"peak memory, twelve levels in a row from the busiest, {what}", "n/a", goal)
    if play:
        done = "" if play.get("completed") else " (not completed)"
        t.add(f"peak memory while playing the busiest level, frames drawn{done}", f"{play.get('peak_rss_mb', 0):.0f} MB",
              f"goal {MEMORY_GOAL_MB:g} MB; before {MEMORY_PLAY_BEFORE_MB:g} MB", met(play.get("peak_rss_mb", 0) <= MEMORY_GOAL_MB))
        mean, p99 = play.get('frame_ms_mean', 0), play.get('frame_ms_p99', 0)
        t.add("  the same run: a drawn frame, mean / 99th percentile (software renderer, 1280x720)",
              f"{mean:.1f} ms / {p99:.1f} ms",
              f"goal {FRAME_MEAN_GOAL_MS:g} ms / {FRAME_MS:.1f} ms; before {FRAME_BEFORE}",
              f"mean {'met' if mean <= FRAME_MEAN_GOAL_MS else 'missed'}, 99th percentile {'met' if p99 <= FRAME_MS else 'missed'}")
    else:
        t.add("peak memory while playing the busiest level", "n/a")
    df = run("BM_BusiestLevelDrawnFrame")
    if df:
        t.add("drawn frames of the busiest level, autoplayed (10 s of play, 1280x720): "
              "drawing, mean / 99th percentile", f"{df['draw_ms']:.1f} ms / {df['draw_p99_ms']:.1f} ms",
              f"{df['plain_ms']:.1f} ms / {df['plain_p99_ms']:.1f} ms plain SDL, the same frames",
              f"ours / plain = {df['draw_ms'] / df['plain_ms']:.2f}" if df.get('plain_ms') else "")
        t.add("  the same frames whole (game logic and drawing), mean / 99th percentile",
              f"{df['frame_ms']:.1f} ms / {df['frame_p99_ms']:.1f} ms", f"before {DRAWN_BEFORE}")

    # Growth with the number of placed objects.
    t.section("growth with placed objects (synthetic level)")
    for prefix, what, things in (("BM_PlayFrame", "one frame of game logic", "placed objects"),
                                 ("BM_TapHitTest", "one tap hit test", "colliders")):
        prev = None
        for n in (100, 300, 1000):
            r = run(f"{prefix}/{n}")
            s = seconds(r) if r else None
            growth = ""
            if s and prev:
                growth = f"x{s / prev[1]:.1f} from {prev[0]:,} to {n:,} ({things} x{n / prev[0]:.1f})"
            if prefix == "BM_PlayFrame" and s:
                growth = (growth + "; " if growth else "") + share_of_frame(s)
            t.add(f"{what}, {n:,} {things}", fmt_time(s), "", growth)
            prev = (n, s) if s else None
    bc, bw = run("BM_BuildLevelCold"), run("BM_BuildLevelWarm")
    t.add("building a level of 300 placed objects, cold / warm",
          f"{fmt_time(seconds(bc)) if bc else 'n/a'} / {fmt_time(seconds(bw)) if bw else 'n/a'}")

    # The rest, as absolute figures.
    t.section("engine parts")
    core = run("BM_CoreFrame/2000")
    if core:
        t.add("core frame, 2,000 objects with 3 behaviours each", fmt_time(seconds(core)), "",
              f"{fmt_time(core['ns_per_object'])} per object")
    tr = run("BM_TraceOutline256")
    if tr:
        t.add("outline tracing of a 256 x 256 picture", fmt_time(seconds(tr)), "",
              f"{int(tr.get('paths', 0))} paths, {int(tr.get('points', 0))} points")
    for name, what in (("BM_MeasureLatinLine", "text: measure a Latin line"),
                       ("BM_MeasureHebrewLine", "text: measure a Hebrew line"),
                       ("BM_MeasureWrappedThai", "text: measure a wrapped Thai paragraph"),
                       ("BM_RenderLatinLine", "text: draw a Latin line"),
                       ("BM_RenderWrappedThai", "text: draw a wrapped Thai paragraph")):
        r = run(name)
        t.add(what, fmt_time(seconds(r)) if r else "n/a")
    # A benchmark added later shows up on its own until it is given a row.
    for name, r in sorted(runs.items()):
        if "error" not in r and name.split("/")[0] not in KNOWN:
            t.add(name, fmt_time(seconds(r)))

    web_rows(t, os.path.join(results, "web.json"))

    build = os.path.dirname(os.path.abspath(results))
    text = machine_line(build) + "\n\n" + t.render()
    if missing:
        text += "\n\nnot measured: " + "; ".join(missing)
    return text


met = lambda ok: "met" if ok else "missed"

# Loading's goals, and the figures measured before the work towards them (one run of this script
# on the machine of the table's first line).
START_GOAL_MS, START_BEFORE_MS = 100, 158
LOAD_FRAME_GOAL_MS, LOAD_FRAME_BEFORE_MS = 30, 350
MEMORY_GOAL_MB = 150
MEMORY_WINDOW_BEFORE_MB, MEMORY_HEADLESS_BEFORE_MB, MEMORY_PLAY_BEFORE_MB = 374, 258, 175


# The web build's goals: a first visit's download, the wait for the first frame, and a level at
# the screen's rate (one interval of a 60 Hz screen, with a tenth for the timer's own jitter).
WEB_FIRST_VISIT_MB = 15.0
WEB_FIRST_FRAME_S = 1.5
WEB_FRAME_MS = FRAME_MS * 1.1


def web_rows(t, path):
    """The browser's figures (tests/web/bench.mjs), when scripts/bench found a web build to measure."""
    try:
        with open(path, encoding="utf-8") as f:
            web = json.load(f)
    except (OSError, ValueError):
        return
    t.section("the game in a browser (headless Chromium, software WebGL)")
    mb = lambda n: f"{n / 1e6:.2f} MB"
    t.add("wasm, raw / gzipped", f"{mb(web['wasm_bytes'])} / {mb(web['wasm_gzipped'])}")
    visit = web.get("first_visit")
    if visit:
        t.add(f"first visit in English, gzipped ({len(visit['files'])} files; {mb(visit['bytes'])} raw)",
              mb(visit["gzipped"]), f"goal ≤ {WEB_FIRST_VISIT_MB:g} MB", met(visit["gzipped"] <= WEB_FIRST_VISIT_MB * 1e6))
    start = web.get("first_frame_ms")
    if start:
        runs = start["all"]
        t.add(f"page start to first frame (median of {len(runs)} cold loads, local server)", fmt_time(start["median"] * 1e-3),
              f"goal ≤ {WEB_FIRST_FRAME_S:g} s",
              f"{met(start['median'] <= WEB_FIRST_FRAME_S * 1e3)}; range {fmt_time(min(runs) * 1e-3)} to {fmt_time(max(runs) * 1e-3)}")
    play = web.get("play")
    if play:
        done = "" if play.get("completed") else ", not completed"
        t.add(f"frame interval, {play['level']} autoplayed ({play['frames']} frames{done}): mean / 99th percentile",
              f"{play['interval_ms_mean']:.1f} ms / {play['interval_ms_p99']:.1f} ms", "goal: the screen's rate (16.7 ms at 60 Hz)",
              met(play["interval_ms_mean"] <= WEB_FRAME_MS))
        t.add("  the same run: the game's own work per frame, mean / 99th percentile",
              f"{play['game_frame_ms_mean']:.1f} ms / {play['game_frame_ms_p99']:.1f} ms", "", share_of_frame(play["game_frame_ms_mean"] * 1e-3))


KNOWN = ["BM_Tweens_Float", "BM_Tweens_Float_StdFunction", "BM_Tweeny_Float", "BM_FrameRatio", "BM_EngineFrame",
         "BM_PlainSdlFrame", "BM_BusiestLevelBuildCold", "BM_BusiestLevelBuildWarm", "BM_BusiestLevelPlayFrame",
         "BM_BusiestLevelAutoplayFrame", "BM_BusiestLevelDrawnFrame", "BM_PlayFrame", "BM_TapHitTest", "BM_BuildLevelCold", "BM_BuildLevelWarm",
         "BM_CoreFrame", "BM_TraceOutline256", "BM_MeasureLatinLine", "BM_MeasureHebrewLine", "BM_MeasureWrappedThai",
         "BM_RenderLatinLine", "BM_RenderWrappedThai"]


def main(argv):
    if len(argv) == 4 and argv[1] == "busiest":
        level = busiest(argv[2], argv[3])
        if not level:
            print("bench_table: no levels in " + argv[2], file=sys.stderr)
            return 1
        print(level)
        return 0
    if len(argv) == 3 and argv[1] == "table":
        print(make_table(argv[2]))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
