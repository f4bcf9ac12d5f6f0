// Chinese and Japanese words: ICU ends their lines only between words with a dictionary that is a
// package of its own, fetched with those languages (in English none is: voices.test.mjs). In
// Chinese it arrives, ICU reads it before the frame is drawn, and the opening dialogue's lines end
// where the desktop's do. Without it the words run together and a line ends at the last punctuation
// that fits: here "你好，我是金德拉！树叶 / 飘落了。" would become "你好，我是金德拉！ / 树叶飘落了。".
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { check } from './game.mjs';
import { decodePng } from './png.mjs';
import { browserFrame, desktopFrame } from './screenshots.test.mjs';

const DICTIONARY = '/icu/icudt72l/brkitr/cjdict.dict';
const LEVEL = 'Kindral_AutumnForest_Classic';
const FRAME = { name: 'a level with its opening dialogue in Chinese', args: () => ['--lang', 'zh-Hans', '--level', LEVEL], at: 3 };
// A level opened at once asks for its first voice before the Chinese voices are in (voices.test.mjs
// goes through the menus to hear them).
const VOICE_NOT_YET_IN = /^error: Audio: cannot play \/content\/voices\/Simplified_Chinese\//;

// Before the page's scripts: the paths the game has opened in its file system, in order (a file
// asked for before it is there is not one of them).
const NOTE_OPENED_FILES = `(() => {
  window.peekfindOpened = [];
  let fs;
  Object.defineProperty(window, 'FS', { configurable: true, get() { return fs; }, set(value) {
    fs = value;
    const open = value.open;
    value.open = function (path, ...rest) {
      const stream = open.call(this, path, ...rest);
      if (typeof path === 'string') window.peekfindOpened.push(path);
      return stream;
    };
  } });
})();`;

// The dialogue's card at 1280x720, right of the speaker's picture and above the page count. The
// browser has no bold CJK face and thickens the regular one, so the glyphs differ by a pixel or two
// from the desktop's: the lines are compared by where their dark text starts and ends.
const CARD = { x: 430, y: 110, width: 770, height: 450 };
const SLACK = 8;

/// The text lines on the card: top, bottom, left and right of the dark pixels of each.
function textLines(picture) {
  const { width, rgba } = picture;
  const dark = (x, y) => {
    const i = (y * width + x) * 4;
    return 0.3 * rgba[i] + 0.59 * rgba[i + 1] + 0.11 * rgba[i + 2] < 90;
  };
  const lines = [];
  let line = null;
  let blank = 0;
  for (let y = CARD.y; y < CARD.y + CARD.height; y++) {
    let left = -1;
    let right = -1;
    for (let x = CARD.x; x < CARD.x + CARD.width; x++) {
      if (!dark(x, y)) continue;
      if (left < 0) left = x;
      right = x;
    }
    if (left < 0) {
      if (line && ++blank > 12) line = null;
      continue;
    }
    blank = 0;
    if (!line) lines.push((line = { top: y, bottom: y, left, right }));
    line.bottom = y;
    line.left = Math.min(line.left, left);
    line.right = Math.max(line.right, right);
  }
  return lines;
}

const shown = (lines) => lines.map((l) => `${l.left}..${l.right}@${l.top}`).join(', ');

export default {
  name: 'words',
  tests: [
    {
      name: 'in Chinese the word dictionary arrives and a dialogue\'s lines end where the desktop\'s do',
      ms: 150000,
      async run(t) {
        check(existsSync(join(t.content, 'levels', `${LEVEL}.json`)), `the content has no level ${LEVEL}`);
        const responses = [];
        let ready = null;
        let opened = [];
        const browser = await browserFrame(t, FRAME, {
          allowed: VOICE_NOT_YET_IN,
          async watch(page) {
            await page.send('Network.enable');
            page.on('Network.responseReceived', (p) => {
              responses.push({ path: new URL(p.response.url).pathname, status: p.response.status });
            });
            await page.addStartScript(NOTE_OPENED_FILES);
          },
          async after(page, from) {
            ready = page.linesMatching(/^page: word dictionary ready in \d+ ms/, from)[0] || null;
            opened = await page.evaluate('window.peekfindOpened');
          },
        });
        for (const file of ['/words-cj.js', '/words-cj.data']) {
          check(responses.some((r) => r.path === file && r.status === 200), `the page did not fetch ${file}`);
        }
        check(ready, 'the page never said the word dictionary was in');
        const read = opened.indexOf(DICTIONARY);
        const drawn = opened.indexOf('/frame.png');
        check(read >= 0, `ICU never opened ${DICTIONARY}`);
        check(drawn >= 0 && read < drawn, `the frame was written ${drawn < 0 ? 'nowhere' : 'before ICU read the word dictionary'}`);

        const out = join(t.root, 'build-web', 'test-pictures');
        mkdirSync(out, { recursive: true });
        mkdirSync(t.tmp, { recursive: true });
        const stem = FRAME.name.replace(/[^a-z0-9]+/gi, '-');
        writeFileSync(join(out, `${stem}-browser.png`), browser);
        const desktop = textLines(decodePng(desktopFrame(t, FRAME, join(out, `${stem}-desktop.png`)), 'the desktop\'s frame'));
        const lines = textLines(decodePng(browser, 'the browser\'s frame'));
        check(desktop.length >= 2, `the desktop's dialogue shows ${desktop.length} lines, not two or more (${out}/${stem}-*.png)`);
        const apart = (a, b) => Math.max(Math.abs(a.left - b.left), Math.abs(a.right - b.right), Math.abs(a.top - b.top));
        check(lines.length === desktop.length && lines.every((l, i) => apart(l, desktop[i]) <= SLACK),
          `the browser's lines are ${shown(lines)}, the desktop's ${shown(desktop)} (${out}/${stem}-*.png)`);
        t.note(`${ready.text.replace(/^page: /, '')}; lines ${shown(lines)}`);
      },
    },
  ],
};
