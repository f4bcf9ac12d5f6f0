import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';

// What the browser tests know of the game's page: how to start a run with options from the
// address, what the page and the game print, and the page's memory file system.

/// A failed expectation (its message is the test's failure).
export class Failure extends Error {
  constructor(message) {
    super(message);
    this.name = 'Failure';
  }
}

export function check(condition, message) {
  if (!condition) throw new Failure(message);
}

/// The page's address for a run with these options of the game (FROM_ADDRESS in web/page.js).
export function gameAddress(server, args = []) {
  if (!args.length) return `${server.url}index.html`;
  return `${server.url}index.html?args=${encodeURIComponent(args.join(' '))}`;
}

/// Opens the game with these options; resolves with the console mark the run's lines start at.
export function openGame(page, server, args = []) {
  return page.goto(gameAddress(server, args));
}

/// Milliseconds from the start of the page's loading to the game's first frame.
export async function firstFrame(page, from, ms = 60000) {
  const line = await page.waitForLine(/^page: first frame at (\d+) ms/, { from, ms, what: 'the game\'s first frame' });
  return Number(line.text.match(/(\d+) ms/)[1]);
}

/// The game's errors, the page's uncaught exceptions and the browser's errors since `from`.
export function problems(page, from) {
  return page.lines.slice(from).filter((l) => l.type === 'exception' || l.type === 'browser-error' ||
    /^(error: |peekfind: )/.test(l.text) || /^page: .*(failed|could not|no offline)/.test(l.text));
}

/// `allowed`: lines a test expects, left out.
export function checkNoProblems(page, from, allowed = null) {
  const found = problems(page, from).filter((l) => !(allowed && allowed.test(l.text)));
  check(found.length === 0, `the page reported: ${found.slice(0, 5).map((l) => l.text).join(' | ')}`);
}

/// Resolves once every dialogue of a level opened with --autoplay --autoplay-finds 0
/// --autoplay-print-taps is closed: the autoplay asks for a tap on each page of a dialogue, again
/// 1.5 s of game time after each while it is still open, and never once they are all closed. So no
/// request for `quietFrames` frames (longer than that wait) after at least one means they are gone.
export async function dialoguesClosed(page, from, { quietFrames = 60, ms = 90000 } = {}) {
  const taps = () => page.linesMatching(/Autoplay: tap /, from).length;
  await page.waitForLine(/Autoplay: tap /, { from, ms, what: 'the opening dialogue\'s first page' });
  const deadline = Date.now() + ms;
  let seen = taps();
  for (let quiet = 0; quiet < quietFrames; quiet += 10) {
    check(Date.now() < deadline, 'the level\'s dialogues kept asking for taps');
    await page.frames(10);
    if (taps() !== seen) {
      seen = taps();
      quiet = -10;
    }
  }
}

// ---- the page's file system (the game's data folder is /save, kept in IndexedDB) ----

/// The bytes of a file in the page's file system, or null when there is none.
export async function readPageFile(page, path) {
  const b64 = await page.evaluate(`(() => {
    if (!FS.analyzePath(${JSON.stringify(path)}).exists) return null;
    const data = FS.readFile(${JSON.stringify(path)});
    let text = '';
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  })()`);
  return b64 === null ? null : Buffer.from(b64, 'base64');
}

/// Writes a file into the page's file system and copies the data folder to IndexedDB.
export async function writePageFileAndKeep(page, path, bytes) {
  await page.evaluate(`new Promise((done, fail) => {
    const text = atob(${JSON.stringify(Buffer.from(bytes).toString('base64'))});
    const data = new Uint8Array(text.length);
    for (let i = 0; i < text.length; i++) data[i] = text.charCodeAt(i);
    FS.writeFile(${JSON.stringify(path)}, data);
    FS.syncfs(false, (err) => (err ? fail(new Error(String(err))) : done(true)));
  })`);
}

/// Names in a folder of the page's file system (none when it is missing).
export async function listPageFolder(page, path) {
  return page.evaluate(`(() => FS.analyzePath(${JSON.stringify(path)}).exists ?
    FS.readdir(${JSON.stringify(path)}).filter((n) => n !== '.' && n !== '..') : [])()`);
}

/// Resolves once the page's runtime is up and its data folder has been read from IndexedDB.
export async function runtimeReady(page, ms = 60000) {
  await page.evaluate(`new Promise((done) => { const look = () =>
    (window.Module && Module.calledRun ? done(true) : setTimeout(look, 20)); look(); })`, ms);
}

// The first bytes of every progress file: the .NET binary format's header record.
export const NRBF_HEADER = Buffer.from([0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x00]);

/// A level every test may play: the first picture-mode level (a plain find of the objects shown)
/// of the built content, or null.
export function playableLevel(content) {
  const folder = join(content, 'levels');
  if (!existsSync(folder)) return null;
  const file = readdirSync(folder).filter((f) => f.endsWith('_Classic.json')).sort()[0];
  return file ? file.replace(/\.json$/, '') : null;
}
