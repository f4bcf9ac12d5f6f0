// Progress lives in the browser's storage: every find saved in a level is there after a reload in
// the middle of it and in the next browser process on the same profile; a damaged progress file
// there is kept aside, as on the desktop, and the game starts afresh and saves again. The files
// are read with the desktop's own progress tool: the browser's file is the desktop's.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { tapWhatAutoplayAsks } from './cdp.mjs';
import { check, checkNoProblems, firstFrame, openGame, problems, readPageFile, runtimeReady, writePageFileAndKeep } from './game.mjs';

const STEP = ['--fixed-dt', '0.0333'];
const PROGRESS = '/save/progress.dat';

/// The ids found in `level` according to a progress file's bytes (none without the file); throws
/// when the desktop's tool cannot read the file.
function foundIn(t, bytes, level) {
  if (!bytes) return [];
  const tool = join(t.desktop, 'bin', 'peekfind-progress');
  check(existsSync(tool), `${tool} is missing (the desktop build reads the browser's progress file)`);
  mkdirSync(t.tmp, { recursive: true });
  const file = join(t.tmp, 'progress.dat');
  writeFileSync(file, bytes);
  let out;
  try {
    out = execFileSync(tool, ['dump', file], { encoding: 'utf8', timeout: 10000 });
  } catch (e) {
    throw new Error(`the desktop cannot read the browser's progress file: ${e.stderr || e.message}`);
  }
  const entry = out.split('\n').map((l) => l.split('|')).find((f) => f[0] === level);
  return entry && entry[3] ? entry[3].split(',').filter((id) => id !== '') : [];
}

/// Plays the level by touch until the browser's storage holds a progress file with `finds` finds in
/// it; resolves with that file's bytes and the run's first console line, the level still running.
async function playUntilKept(t, page, finds) {
  const from = await openGame(page, t.server,
    ['--level', t.level, '--autoplay', '--autoplay-finds', String(finds), '--autoplay-print-taps', ...STEP, '--seconds', '120']);
  const stop = tapWhatAutoplayAsks(page, { from });
  // The game has read its saves (and put a damaged one aside) before its first frame; from then on
  // each copy to the browser's storage is told, and the file is looked at after each.
  await firstFrame(page, from);
  let seen = from;
  for (;;) {
    const kept = await page.waitForLine(/^page: data folder kept in the browser's storage/,
      { from: seen, ms: 90000, what: `a progress file with ${finds} finds kept in the browser's storage` });
    seen = kept.index + 1;
    const bytes = await readPageFile(page, PROGRESS);
    const ids = foundIn(t, bytes, t.level);
    if (ids.length >= finds) {
      await stop();
      check(ids.length === finds, `the autoplay was to find ${finds}, the file holds ${ids.length}`);
      return { bytes, from };
    }
  }
}

/// A short run of the level: the files the page read in, and the finds the level shows.
async function lookAgain(t, page, paths = [PROGRESS]) {
  const from = await openGame(page, t.server, ['--level', t.level, ...STEP, '--seconds', '2']);
  await runtimeReady(page);
  const files = {};
  for (const path of paths) files[path] = await readPageFile(page, path);
  const summary = await page.summary({ from });
  return { from, files, found: summary.found };
}

const same = (a, b) => !!a && !!b && a.equals(b);
const told = (bytes) => (bytes ? 'another file' : 'missing');

// Damaged files in the storage, each in a browser context of its own, and how the game's own new
// file is known for a sound one.
const DAMAGED = [
  {
    file: PROGRESS,
    bytes: Buffer.concat([Buffer.from('not a progress file\n'), Buffer.alloc(64, 0xa5)]),
    sound: (t, bytes) => foundIn(t, bytes, t.level).length === 1,
  },
  {
    file: '/save/preferences.json',
    bytes: Buffer.from('{"musicVolume": 0.5, "lang'),
    sound: (t, bytes) => {
      try {
        return typeof JSON.parse(bytes.toString('utf8')) === 'object';
      } catch {
        return false;
      }
    },
  },
];

let kept = null;
export default {
  name: 'saves',
  tests: [
    {
      name: 'finds saved in the middle of a level are there after a reload',
      ms: 150000,
      async run(t) {
        const play = await playUntilKept(t, t.page, 2);
        checkNoProblems(t.page, play.from);
        kept = play.bytes;
        // The level is still being played: the reload comes in the middle of it.
        const again = await lookAgain(t, t.page);
        check(same(again.files[PROGRESS], kept), `after the reload ${PROGRESS} is ${told(again.files[PROGRESS])}`);
        check(again.found === 2, `after the reload the level shows ${again.found} found, not 2`);
        checkNoProblems(t.page, again.from);
      },
    },
    {
      name: 'and in the next browser process on the same profile',
      ms: 90000,
      async run(t) {
        check(kept, 'nothing was kept to look for (the test before failed)');
        await t.relaunch();
        const again = await lookAgain(t, t.page);
        check(same(again.files[PROGRESS], kept), `in the next browser ${PROGRESS} is ${told(again.files[PROGRESS])}`);
        check(again.found === 2, `in the next browser the level shows ${again.found} found, not 2`);
        checkNoProblems(t.page, again.from);
      },
    },
    {
      name: 'an address cannot have a screenshot written over the progress file',
      ms: 90000,
      async run(t) {
        const page = await t.browser.newPage({ isolated: true });
        try {
          const from = await openGame(page, t.server, [...STEP, '--screenshot', `${PROGRESS}@0.5`, '--seconds', '1']);
          await page.summary({ from });
          const told = page.linesMatching(/^page: screenshot .* left out/, from);
          check(told.length === 1, 'the page did not leave the screenshot into the data folder out');
          const bytes = await readPageFile(page, PROGRESS);
          check(!bytes || bytes.subarray(0, 4).toString('latin1') !== '\x89PNG', `${PROGRESS} was written as a picture`);
        } finally {
          await page.close();
        }
      },
    },
    ...DAMAGED.map((damage) => ({
      name: `a damaged ${damage.file.split('/').pop()} in the browser's storage is kept aside and the game saves afresh`,
      ms: 150000,
      async run(t) {
        const page = await t.browser.newPage({ isolated: true });
        try {
          const first = await openGame(page, t.server, [...STEP, '--seconds', '1']);
          await page.summary({ from: first });
          await writePageFileAndKeep(page, damage.file, damage.bytes);
          const aside = `${damage.file}.unreadable`;
          const play = await playUntilKept(t, page, 1);
          // The game says what it found and what it did, naming the file; nothing else goes wrong.
          const name = damage.file.split('/').pop();
          const said = page.linesMatching(/^(warning|error): /, play.from).filter((l) => l.text.includes(name));
          check(said.length > 0, `the game said nothing of the damaged ${name}`);
          const others = problems(page, play.from).filter((l) => !said.includes(l));
          check(others.length === 0, `the page reported: ${others.map((l) => l.text).join(' | ')}`);
          const again = await lookAgain(t, page, [damage.file, aside]);
          check(same(again.files[aside], damage.bytes), `${aside} is ${again.files[aside] ? 'not the damaged file' : 'missing'}`);
          check(again.files[damage.file] && damage.sound(t, again.files[damage.file]),
            `after the game saved again ${damage.file} is ${again.files[damage.file] ? 'not a sound file' : 'missing'}`);
          check(again.found === 1, `after a reload the level shows ${again.found} found, not 1`);
          checkNoProblems(page, again.from);
        } finally {
          await page.close();
        }
      },
    })),
  ],
};
