// The game in a page: it starts, reaches its main menu, and a level is played through by touch.
import { tapWhatAutoplayAsks } from './cdp.mjs';
import { check, checkNoProblems, firstFrame, openGame, readPageFile } from './game.mjs';
import { decodePng } from './png.mjs';

// Game time runs at 30 frames a second of it whatever the browser's frame rate: runs are the same
// from one machine to the next, and twice as quick as the screen's rate.
const STEP = ['--fixed-dt', '0.0333'];

export default {
  name: 'play',
  tests: [
    {
      name: 'the page starts the game and reaches the main menu',
      ms: 90000,
      async run(t) {
        const from = await openGame(t.page, t.server, [...STEP, '--seconds', '14']);
        const ms = await firstFrame(t.page, from);
        const summary = await t.page.summary({ from });
        check(summary.scene === 'MainScreen', `after 14 s of game time the scene is ${summary.scene}, not the main menu`);
        checkNoProblems(t.page, from);
        t.note(`first frame at ${ms} ms`);
      },
    },
    {
      name: 'a level is played to the end by touches on the canvas',
      ms: 180000,
      async run(t) {
        const from = await openGame(t.page, t.server,
          ['--level', t.level, '--autoplay', '--autoplay-levels', '1', '--autoplay-print-taps', ...STEP, '--seconds', '240']);
        const stop = tapWhatAutoplayAsks(t.page, { from });
        const summary = await t.page.summary({ from, ms: 170000 });
        const taps = await stop();
        check(summary.level === t.level, `the run played ${summary.level}, not ${t.level}`);
        check(summary.wanted > 0, 'the level wanted nothing');
        check(summary.completed === true && summary.found === summary.wanted,
          `the level ended with ${summary.found} of ${summary.wanted} found (completed: ${summary.completed})`);
        check(summary.levels_completed.includes(t.level), `${t.level} is not among the completed levels`);
        check(taps >= summary.wanted, `${taps} taps found ${summary.wanted} objects`);
        checkNoProblems(t.page, from);
        t.note(`${summary.found} found with ${taps} taps`);
      },
    },
    {
      name: 'the canvas fills the window at the screen\'s pixel density and follows a resize',
      ms: 90000,
      async run(t) {
        const sizes = [[1280, 720, 2], [900, 640, 2], [1024, 768, 1.5]];
        const [w0, h0, r0] = sizes[0];
        await t.page.setViewport(w0, h0, r0);
        try {
          const from = await openGame(t.page, t.server, [...STEP, '--seconds', '60', '--screenshot', '/dense.png@1']);
          await firstFrame(t.page, from);
          // The game draws at the canvas's own resolution, not at its size in CSS pixels.
          let shot = null;
          for (let i = 0; i < 60 && !shot; i++) {
            await t.page.frames(5);
            shot = await readPageFile(t.page, '/dense.png');
          }
          check(shot, 'the game wrote no screenshot after 1 s of game time');
          const frame = decodePng(shot, 'the screenshot');
          check(frame.width === w0 * r0 && frame.height === h0 * r0,
            `at ${w0}x${h0} CSS pixels and ${r0} pixels per CSS pixel the game draws ${frame.width}x${frame.height}`);
          for (const [w, h, ratio] of sizes) {
            await t.page.setViewport(w, h, ratio);
            // The page is told of the change at its next frames.
            let box;
            for (let i = 0; i < 30; i++) {
              await t.page.frames(2);
              box = await t.page.canvasBox();
              if (box.bufferWidth === Math.round(w * ratio) && box.bufferHeight === Math.round(h * ratio)) break;
            }
            check(box.width === w && box.height === h, `at ${w}x${h} the canvas takes ${box.width}x${box.height} CSS pixels`);
            check(box.bufferWidth === Math.round(w * ratio) && box.bufferHeight === Math.round(h * ratio),
              `at ${w}x${h} CSS pixels and ${ratio} pixels per CSS pixel the canvas draws ${box.bufferWidth}x${box.bufferHeight}`);
          }
          checkNoProblems(t.page, from);
        } finally {
          await t.page.setViewport(1280, 720, 1);
        }
      },
    },
  ],
};
