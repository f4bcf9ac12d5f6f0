// After one visit the game starts and plays with the network cut: the service worker keeps what the
// page fetched. The server of this test is its own, stopped after the first visit.
import { join } from 'node:path';

import { startServer, tapWhatAutoplayAsks } from './cdp.mjs';
import { check, checkNoProblems, firstFrame, openGame } from './game.mjs';

const STEP = ['--fixed-dt', '0.0333'];

async function answers(url) {
  try {
    await fetch(url, { signal: AbortSignal.timeout(3000) });
    return true;
  } catch {
    return false;
  }
}

export default {
  name: 'offline',
  tests: [
    {
      name: 'after one visit a reload starts and plays a level with the server stopped',
      ms: 180000,
      async run(t) {
        const server = await startServer(join(t.root, 'web', 'serve.py'), t.site);
        try {
          const from = await openGame(t.page, server, [...STEP, '--seconds', '3']);
          await firstFrame(t.page, from);
          // The worker keeps the files every visit needs when it installs and takes the page in hand
          // once it is active.
          await t.page.evaluate(`navigator.serviceWorker.ready.then(() => new Promise((done) => {
            const look = () => (navigator.serviceWorker.controller ? done(true) : setTimeout(look, 50)); look(); }))`);
          await t.page.summary({ from });
        } finally {
          await server.stop();
        }
        check(!(await answers(server.url)), `${server.url} still answers`);
        const from = await openGame(t.page, server,
          ['--level', t.level, '--autoplay', '--autoplay-levels', '1', '--autoplay-print-taps', ...STEP, '--seconds', '240']);
        const ms = await firstFrame(t.page, from);
        const stop = tapWhatAutoplayAsks(t.page, { from });
        const summary = await t.page.summary({ from, ms: 150000 });
        await stop();
        check(summary.completed === true && summary.found === summary.wanted && summary.wanted > 0,
          `offline the level ended with ${summary.found} of ${summary.wanted} found`);
        checkNoProblems(t.page, from);
        t.note(`first frame at ${ms} ms offline`);
      },
    },
  ],
};
