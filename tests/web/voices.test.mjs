// Voices in the browser: English comes with the game; French arrives as its own package when it is
// the language, a French voice is then opened and played, and sound starts once a child has touched
// the screen (this browser keeps its own rule that sound waits for a gesture). A later visit takes
// the package from the browser's cache.
import { tapWhatAutoplayAsks } from './cdp.mjs';
import { check, checkNoProblems, firstFrame, openGame, runtimeReady } from './game.mjs';

const STEP = ['--fixed-dt', '0.0333'];
const VOICES = '/content/voices/French/';

// Before the page's scripts: every path the game opens in its file system is noted, from the
// moment the runtime's file system exists (it is a global the runtime assigns once).
const NOTE_OPENED_FILES = `(() => {
  window.peekfindOpened = [];
  let fs;
  Object.defineProperty(window, 'FS', { configurable: true, get() { return fs; }, set(value) {
    fs = value;
    const open = value.open;
    value.open = function (path, ...rest) {
      if (typeof path === 'string') window.peekfindOpened.push(path);
      return open.call(this, path, ...rest);
    };
  } });
})();`;

const audioState = (page) => page.evaluate('(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : "none"');

/// Requests the page makes from now on: the path of each, and whether the service worker answered.
function watchRequests(page) {
  const seen = [];
  page.on('Network.responseReceived', (p) => {
    seen.push({ path: new URL(p.response.url).pathname, fromServiceWorker: !!p.response.fromServiceWorker, status: p.response.status });
  });
  return seen;
}

let requests = [];
export default {
  name: 'voices',
  browser: { autoplay: false },
  async setup(t) {
    await t.page.send('Network.enable');
    await t.page.addStartScript(NOTE_OPENED_FILES);
    requests = watchRequests(t.page);
  },
  tests: [
    {
      // Through the menus, as a child goes: the voices arrive while the game starts, before a
      // voice is wanted. (A level opened at once would ask for its first voice before they are there.)
      name: 'French voices arrive as their package and a French voice plays once the screen is touched',
      ms: 150000,
      async run(t) {
        const from = await openGame(t.page, t.server, ['--lang', 'fr', '--autoplay', '--autoplay-print-taps', ...STEP, '--seconds', '150']);
        await runtimeReady(t.page);
        await firstFrame(t.page, from);
        const before = await audioState(t.page);
        check(before === 'suspended', `before any touch the sound is ${before}, not waiting for a gesture`);
        const ready = await t.page.waitForLine(/^page: voices of French ready in (\d+) ms/, { from, ms: 60000 });
        for (const file of ['/voices-French.js', '/voices-French.data']) {
          check(requests.some((r) => r.path === file && r.status === 200), `the page did not fetch ${file}`);
        }
        const stop = tapWhatAutoplayAsks(t.page, { from });
        let state = before;
        let voice = null;
        for (let i = 0; i < 300 && !(state === 'running' && voice); i++) {
          await t.page.frames(5);
          state = await audioState(t.page);
          const opened = await t.page.evaluate('window.peekfindOpened');
          voice = opened.find((p) => p.startsWith(VOICES)) || null;
        }
        const taps = await stop();
        check(taps > 0, 'the game asked for no touch');
        check(state === 'running', `after ${taps} touches the sound is ${state}`);
        check(voice, `no file under ${VOICES} was opened`);
        const unplayed = t.page.linesMatching(/cannot play/, from);
        check(unplayed.length === 0, `the game said: ${unplayed.map((l) => l.text).join(' | ')}`);
        checkNoProblems(t.page, from);
        t.note(`${ready.text.replace(/^page: /, '')}; ${voice} after ${taps} touches`);
      },
    },
    {
      name: 'a later visit takes the French voices from the browser\'s cache',
      ms: 60000,
      async run(t) {
        const mark = requests.length;
        const from = await openGame(t.page, t.server, ['--lang', 'fr', ...STEP, '--seconds', '3']);
        await t.page.waitForLine(/^page: voices of French ready/, { from, ms: 60000 });
        const data = requests.slice(mark).filter((r) => r.path === '/voices-French.data');
        check(data.length === 1 && data[0].fromServiceWorker, `voices-French.data came ${data.length ? 'from the network' : 'not at all'}`);
        await t.page.summary({ from });
        checkNoProblems(t.page, from);
      },
    },
    {
      // A context of its own: the language saved by the visits before is not this one's.
      name: 'in English no other language\'s voices are fetched, nor the word dictionary of Chinese and Japanese',
      ms: 60000,
      async run(t) {
        const page = await t.browser.newPage({ isolated: true });
        try {
          await page.send('Network.enable');
          const seen = watchRequests(page);
          const from = await openGame(page, t.server, ['--lang', 'en', ...STEP, '--seconds', '3']);
          await page.summary({ from });
          check(seen.some((r) => r.path === '/core.data'), 'the page fetched no core package');
          const others = seen.filter((r) => /\/(voices|words)-/.test(r.path));
          check(others.length === 0, `in English the page fetched ${others.map((r) => r.path).join(', ')}`);
          checkNoProblems(page, from);
        } finally {
          await page.close();
        }
      },
    },
  ],
};
