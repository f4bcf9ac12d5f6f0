// Figures of the game in the browser (headless Chromium, software WebGL), for scripts/bench:
// the wasm's size, what a first visit in English fetches (gzipped, as a server that compresses
// would send it), the time to the game's first frame over cold loads, and the intervals between
// the page's frames while a level is autoplayed.
//
//   node --experimental-websocket tests/web/bench.mjs [--level ID] [--loads N] [--out FILE]
//
// Prints the figures; --out writes them as JSON too.
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { launchBrowser, startServer, within } from './cdp.mjs';
import { firstFrame, gameAddress, openGame, playableLevel } from './game.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');
const site = join(root, 'build-web', 'site');

const options = { level: null, loads: 5, out: null };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === '--level') options.level = process.argv[++i];
  else if (a === '--loads') options.loads = Math.max(1, Number(process.argv[++i]));
  else if (a === '--out') options.out = process.argv[++i];
  else {
    console.error(`web bench: unknown argument ${a}`);
    process.exit(2);
  }
}
setTimeout(() => {
  console.error('web bench: ran past its bound of 600 s; stopped');
  process.exit(1);
}, 600000).unref();

const gzipped = (file) => gzipSync(readFileSync(file), { level: 9 }).length;
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor((xs.length - 1) / 2)];
const percentile = (xs, p) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)];
};
const mean = (xs) => xs.reduce((a, b) => a + b, 0) / xs.length;

// The page's frame times, from before its own scripts run.
const SAMPLE_FRAMES = `(() => {
  window.peekfindFrames = [];
  const step = (t) => { window.peekfindFrames.push(t); requestAnimationFrame(step); };
  requestAnimationFrame(step);
})();`;

/// What a first visit fetches until the main menu shows: each same-origin file once, its size
/// on disk and gzipped.
async function firstVisit(browser, server) {
  const page = await browser.newPage({ isolated: true });
  try {
    await page.send('Network.enable');
    const paths = new Set();
    page.on('Network.responseReceived', (p) => {
      const url = new URL(p.response.url);
      if (url.origin === new URL(server.url).origin) paths.add(url.pathname === '/' ? '/index.html' : url.pathname);
    });
    const from = await openGame(page, server, ['--fixed-dt', '0.0333', '--seconds', '14', '--quiet']);
    const summary = await page.summary({ from });
    if (summary.scene !== 'MainScreen') throw new Error(`the first visit ended in ${summary.scene}, not the main menu`);
    const files = [...paths].sort().map((path) => {
      const file = join(site, decodeURIComponent(path));
      return { path, bytes: statSync(file).size, gzipped: gzipped(file) };
    });
    return {
      files,
      bytes: files.reduce((s, f) => s + f.bytes, 0),
      gzipped: files.reduce((s, f) => s + f.gzipped, 0),
    };
  } finally {
    await page.close();
  }
}

/// Milliseconds from the start of loading to the first frame, a cold load each time (a context
/// with no cache, storage or service worker).
async function coldStarts(browser, server, loads) {
  const times = [];
  for (let i = 0; i < loads; i++) {
    const page = await browser.newPage({ isolated: true });
    try {
      const from = await page.goto(gameAddress(server, []));
      times.push(await firstFrame(page, from));
    } finally {
      await page.close();
    }
  }
  return times;
}

/// The page's frame intervals while the level is autoplayed through, at the game's own pace.
async function playedFrames(browser, server, level) {
  const page = await browser.newPage({ isolated: true });
  try {
    await page.addStartScript(SAMPLE_FRAMES);
    const from = await openGame(page, server, ['--level', level, '--autoplay', '--autoplay-levels', '1', '--seconds', '120', '--quiet']);
    await firstFrame(page, from);
    const start = await page.evaluate('performance.now()');
    const summary = await page.summary({ from, ms: 150000 });
    const times = (await page.evaluate('window.peekfindFrames')).filter((t) => t >= start);
    const intervals = times.slice(1).map((t, i) => t - times[i]);
    if (intervals.length < 10) throw new Error(`only ${intervals.length} frames sampled`);
    return {
      level,
      completed: summary.completed,
      frames: intervals.length,
      interval_ms_mean: mean(intervals),
      interval_ms_p99: percentile(intervals, 99),
      game_frame_ms_mean: summary.frame_ms_mean,
      game_frame_ms_p99: summary.frame_ms_p99,
    };
  } finally {
    await page.close();
  }
}

const tmp = mkdtempSync(join(tmpdir(), 'peekfind-web-bench-'));
const server = await startServer(join(root, 'web', 'serve.py'), site);
let browser = null;
try {
  const level = options.level || playableLevel(join(root, 'build-web', 'content'));
  browser = await within(60000, 'Chromium', launchBrowser({ profile: join(tmp, 'profile'), extraFlags: ['--lang=en-US'] }));
  const wasm = join(site, 'peekfind.wasm');
  const figures = {
    wasm_bytes: statSync(wasm).size,
    wasm_gzipped: gzipped(wasm),
    first_visit: await firstVisit(browser, server),
  };
  const starts = await coldStarts(browser, server, options.loads);
  figures.first_frame_ms = { median: median(starts), all: starts };
  if (level) figures.play = await playedFrames(browser, server, level);
  const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
  console.log(`web bench: wasm ${mb(figures.wasm_bytes)}, ${mb(figures.wasm_gzipped)} gzipped`);
  console.log(`web bench: first visit in English ${mb(figures.first_visit.bytes)}, ${mb(figures.first_visit.gzipped)} gzipped ` +
    `(${figures.first_visit.files.map((f) => f.path.slice(1)).join(', ')})`);
  console.log(`web bench: first frame at ${figures.first_frame_ms.median} ms, median of ${starts.length} cold loads (${starts.join(', ')})`);
  if (figures.play) {
    const p = figures.play;
    console.log(`web bench: ${p.level}: ${p.frames} frames, interval ${p.interval_ms_mean.toFixed(1)} ms mean, ` +
      `${p.interval_ms_p99.toFixed(1)} ms 99th percentile; the game's own work ${p.game_frame_ms_mean} / ${p.game_frame_ms_p99} ms`);
  }
  if (options.out) writeFileSync(options.out, JSON.stringify(figures, null, 2) + '\n');
} finally {
  if (browser) await browser.close().catch(() => {});
  await server.stop().catch(() => {});
  rmSync(tmp, { recursive: true, force: true });
}
