// The browser draws what the desktop draws: the game's own screenshot of a frame, taken in the
// page (WebGL) and by the desktop's headless run (SDL's software renderer) with the same options,
// 1280x720 at one pixel per CSS pixel, and held against each other. The pictures are left in
// build-web/test-pictures/ to look at.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { check, checkNoProblems, openGame, readPageFile } from './game.mjs';
import { compareImages, decodePng, differencePicture, encodePng } from './png.mjs';

// The frames differ where the two renderers put a scaled picture's edge (a pixel either way) and in
// how they blend its antialiased rim; text, flat colours and the placing of everything are the
// same. Measured: a mean difference under 1 (of 255) per channel, and under 0.1 % of pixels that no
// pixel a step away matches to within 48. A missing word ("Play" under the menu's button, 0.15 %
// of the frame) doubles that share; a frame from another moment or another scene, a wrong scale,
// missing text or sprites, or colours blended wrongly go far beyond both limits.
const MAX_MEAN = 2.0;
const MAX_UNMATCHED = 0.002;
const OPTIONS = { threshold: 48, reach: 1 };

// The frames: options, and the game time of the screenshot.
const FRAMES = [
  { name: 'the main menu', args: () => [], at: 14 },
  { name: 'a level with its opening dialogue', args: (t) => ['--level', t.level], at: 3 },
];
const common = (at, file) => ['--fixed-dt', '0.0333', '--seed', '7', '--quiet', '--screenshot', `${file}@${at}`,
  '--seconds', String(at + 0.1)];

/// The browser's frame: the picture the page wrote. `watch(page)`, when given, is called on the new
/// page before the game opens, and `after(page, from)` once the run has ended; `allowed` matches
/// lines the run is expected to print that would otherwise be problems.
export async function browserFrame(t, frame, { watch, after, allowed } = {}) {
  // A context of its own: no saved progress or settings from another test.
  const page = await t.browser.newPage({ width: 1280, height: 720, deviceScaleFactor: 1, isolated: true });
  try {
    if (watch) await watch(page);
    const from = await openGame(page, t.server, [...frame.args(t), ...common(frame.at, '/frame.png')]);
    await page.summary({ from });
    checkNoProblems(page, from, allowed);
    if (after) await after(page, from);
    const bytes = await readPageFile(page, '/frame.png');
    check(bytes, 'the page wrote no screenshot');
    return bytes;
  } finally {
    await page.close();
  }
}

export function desktopFrame(t, frame, file) {
  const game = join(t.desktop, 'bin', 'peekfind');
  check(existsSync(game), `${game} is missing (the desktop build draws the frames to compare with)`);
  const data = join(t.tmp, 'desktop-data');
  rmSync(data, { recursive: true, force: true });
  mkdirSync(data, { recursive: true });
  execFileSync(game, ['--headless', '--window', '1280x720', '--content', t.content, '--data-dir', data,
    ...frame.args(t), ...common(frame.at, file)], { stdio: ['ignore', 'ignore', 'pipe'], timeout: 60000,
    env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  return readFileSync(file);
}

/// Holds the browser's frame against the desktop's one of the same options; both pictures and their
/// difference are left in build-web/test-pictures/. Returns the figures.
export function matchesDesktop(t, frame, browser) {
  const out = join(t.root, 'build-web', 'test-pictures');
  mkdirSync(out, { recursive: true });
  mkdirSync(t.tmp, { recursive: true });
  const stem = frame.name.replace(/[^a-z0-9]+/gi, '-');
  writeFileSync(join(out, `${stem}-browser.png`), browser);
  const desktop = desktopFrame(t, frame, join(out, `${stem}-desktop.png`));
  const a = decodePng(desktop, 'the desktop\'s frame');
  const b = decodePng(browser, 'the browser\'s frame');
  check(a.width === 1280 && a.height === 720 && b.width === 1280 && b.height === 720,
    `the frames are ${a.width}x${a.height} (desktop) and ${b.width}x${b.height} (browser), not 1280x720`);
  const d = compareImages(a, b, OPTIONS);
  writeFileSync(join(out, `${stem}-difference.png`), encodePng(differencePicture(a, b, OPTIONS.threshold)));
  const figures = `mean difference ${d.meanDifference.toFixed(2)}, unmatched ${(d.unmatchedShare * 100).toFixed(3)} %` +
    ` (${(d.farShare * 100).toFixed(2)} % differ by more than ${OPTIONS.threshold})`;
  check(d.meanDifference <= MAX_MEAN && d.unmatchedShare <= MAX_UNMATCHED,
    `${figures}; limits ${MAX_MEAN} and ${MAX_UNMATCHED * 100} % (${out}/${stem}-*.png)`);
  return figures;
}

export default {
  name: 'screenshots',
  tests: FRAMES.map((frame) => ({
    name: `${frame.name} matches the desktop's frame`,
    ms: 120000,
    async run(t) {
      t.note(matchesDesktop(t, frame, await browserFrame(t, frame)));
    },
  })),
};
