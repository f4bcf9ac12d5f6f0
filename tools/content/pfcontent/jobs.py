"""Incremental, parallel production of generated files.

A job is a recipe (a small dict) plus a worker kind. Its key is a hash of the recipe and of the
worker's own version; finished files live in the cache under that key, and the output tree holds
links to them. A warm build therefore only hashes recipes and compares them with the manifest.
"""
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import tempfile

from . import art, audio


def recipe_key(kind, recipe, salt):
    h = hashlib.sha256()
    h.update(kind.encode())
    h.update(salt.get(kind, "").encode())
    h.update(json.dumps(recipe, sort_keys=True, ensure_ascii=False).encode("utf-8"))
    return h.hexdigest()[:32]


def _work(kind, recipe, dest):
    tmp = f"{dest}.{os.getpid()}.part"
    if kind == "svg":
        art.rasterise(recipe["svg"], tmp, recipe["w"], recipe["h"])
    elif kind == "sound":
        with tempfile.TemporaryDirectory() as d:
            wav = os.path.join(d, "s.wav")
            audio.render(recipe["name"], wav)
            subprocess.run(["sox", wav, "-C", str(recipe.get("quality", 4)), "-t", "ogg", tmp], check=True)
    elif kind == "voice":
        v = recipe
        speak = subprocess.run(["espeak-ng", "-v", f"{v['voice']}+{v['variant']}", "-p", str(v["pitch"]),
                                "-s", str(v["speed"]), "-g", "2", "--stdout", "--stdin"],
                               input=v["text"].encode("utf-8"), capture_output=True, check=True)
        wav = subprocess.run(["sox", "-t", "wav", "-", "-t", "wav", "-"] + audio.VOICE_EFFECTS,
                             input=speak.stdout, capture_output=True, check=True)
        subprocess.run(audio.VOICE_ENCODER + ["-", tmp], input=wav.stdout, capture_output=True, check=True)
    else:
        raise ValueError(kind)
    os.replace(tmp, dest)
    return dest


def _place(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if os.path.lexists(dst):
        os.unlink(dst)
    try:
        os.link(src, dst)
    except OSError:
        shutil.copyfile(src, dst)


class Runner:
    def __init__(self, out_dir, cache_dir, workers, salt):
        self.out, self.cache = out_dir, cache_dir
        self.store = os.path.join(cache_dir, "objects")
        os.makedirs(self.store, exist_ok=True)
        # One manifest per output folder: build folders may share a cache, and each must know
        # what its own output tree holds.
        out_id = hashlib.sha256(os.path.abspath(out_dir).encode()).hexdigest()[:16]
        os.makedirs(os.path.join(cache_dir, "manifests"), exist_ok=True)
        self.manifest_path = os.path.join(cache_dir, "manifests", out_id + ".json")
        try:
            with open(self.manifest_path, encoding="utf-8") as f:
                self.manifest = json.load(f)
        except (OSError, ValueError):
            self.manifest = {}
        self.workers = workers
        self.salt = salt
        self.jobs = {}  # relative output path -> (kind, recipe)
        self.stats = {"reused": 0, "linked": 0, "made": 0}

    def add(self, rel, kind, recipe):
        if rel in self.jobs and self.jobs[rel] != (kind, recipe):
            raise ValueError(f"two different recipes for {rel}")
        self.jobs[rel] = (kind, recipe)

    def run(self, log=print):
        todo = []
        for rel, (kind, recipe) in self.jobs.items():
            key = recipe_key(kind, recipe, self.salt)
            dst = os.path.join(self.out, rel)
            if self.manifest.get(rel) == key and os.path.exists(dst):
                self.stats["reused"] += 1
                continue
            stored = os.path.join(self.store, key + os.path.splitext(rel)[1])
            if os.path.exists(stored):
                _place(stored, dst)
                self.manifest[rel] = key
                self.stats["linked"] += 1
                continue
            todo.append((rel, kind, recipe, key, stored))
        # Several outputs may share one recipe (the same words in two languages): make it once.
        by_key = {}
        for rel, kind, recipe, key, stored in todo:
            by_key.setdefault(key, []).append(rel)
        todo = [t for t in todo if by_key[t[3]][0] == t[0]]
        if todo:
            log(f"content: making {len(todo)} files with {self.workers} workers")
            # Longest jobs first so that the pool does not end on one slow straggler.
            weight = {"sound": 0, "svg": 1, "voice": 2}
            todo.sort(key=lambda t: (weight[t[1]], -len(str(t[2]))))
            failures = []
            with concurrent.futures.ProcessPoolExecutor(max_workers=self.workers) as pool:
                futs = {pool.submit(_work, kind, recipe, stored): (key, stored)
                        for rel, kind, recipe, key, stored in todo}
                done = 0
                for fut in concurrent.futures.as_completed(futs):
                    key, stored = futs[fut]
                    try:
                        fut.result()
                    except Exception as e:  # noqa: BLE001 - report every failed file, then stop
                        detail = getattr(e, "stderr", b"") or b""
                        failures.append(f"{by_key[key][0]}: {e} {detail.decode('utf-8', 'replace').strip()}")
                        continue
                    for rel in by_key[key]:
                        _place(stored, os.path.join(self.out, rel))
                        self.manifest[rel] = key
                    done += 1
                    if done % 2000 == 0:
                        log(f"content: {done}/{len(todo)}")
                    self.stats["made"] += len(by_key[key])
            self.save()
            if failures:
                raise RuntimeError("could not make:\n  " + "\n  ".join(failures[:20]))
        self.save()

    def prune_store(self):
        """Drops cached files that no output folder using this cache refers to any more, so the
        cache does not grow forever."""
        keep = set()
        old_manifest = os.path.join(self.cache, "manifest.json")  # from before per-folder manifests
        if os.path.exists(old_manifest):
            os.unlink(old_manifest)
        folder = os.path.join(self.cache, "manifests")
        for fn in os.listdir(folder):
            try:
                with open(os.path.join(folder, fn), encoding="utf-8") as f:
                    keep |= set(json.load(f).values())
            except (OSError, ValueError):
                continue
        removed = 0
        for fn in os.listdir(self.store):
            if fn.split(".", 1)[0] not in keep:
                os.unlink(os.path.join(self.store, fn))
                removed += 1
        return removed

    def save(self):
        tmp = self.manifest_path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump({k: v for k, v in self.manifest.items() if k in self.jobs}, f)
        os.replace(tmp, self.manifest_path)
