// Touch moves the play camera: two fingers apart zoom in, together zoom out, never past the
// level's limits; one finger pans. Each gesture is made in a run of its own once the level's
// opening dialogue is closed, and the camera is read from the run's summary.
import { tapWhatAutoplayAsks } from './cdp.mjs';
import { check, checkNoProblems, dialoguesClosed, openGame } from './game.mjs';

// Long enough for the dialogue, a gesture and the camera's settling, in game time (30 frames a second).
const RUN = ['--fixed-dt', '0.0333', '--seconds', '12'];
const NEAR = 1e-3;

// Finger paths in CSS pixels from the middle of the canvas: [[from...], [to...]] per finger.
const apart = (from, to) => [[[-from / 2, 0], [from / 2, 0]], [[-to / 2, 0], [to / 2, 0]]];

// Each gesture, and what it must do to the camera that stood still (`before`).
const GESTURES = [
  {
    name: 'two fingers a little apart zoom in, short of the nearest limit',
    fingers: apart(200, 230),
    expect(c, before) {
      check(c.size < before.size - NEAR && c.size > c.size_min + NEAR,
        `the size went from ${before.size} to ${c.size} (limits ${c.size_min} to ${c.size_max})`);
    },
  },
  {
    name: 'two fingers far apart zoom in to the nearest limit and no further',
    fingers: apart(60, 900),
    expect(c) {
      check(Math.abs(c.size - c.size_min) < NEAR, `the size is ${c.size}, the nearest limit ${c.size_min}`);
    },
  },
  {
    name: 'two fingers far together zoom out to the farthest limit and no further',
    fingers: apart(900, 60),
    expect(c) {
      check(Math.abs(c.size - c.size_max) < NEAR, `the size is ${c.size}, the farthest limit ${c.size_max}`);
    },
  },
  {
    // The picture follows the finger: the view goes the other way.
    name: 'one finger dragged left and up pans the view right and down',
    fingers: [[[200, 100]], [[-200, -100]]],
    expect(c, before) {
      check(Math.abs(c.size - before.size) < NEAR, `a drag changed the size from ${before.size} to ${c.size}`);
      check(c.x > before.x + 0.5 && c.y < before.y - 0.5, `the view went from (${before.x}, ${before.y}) to (${c.x}, ${c.y})`);
    },
  },
];

/// The camera at the end of a run of the level, with `gesture` made once its dialogue is closed.
async function cameraAfter(t, fingers) {
  const from = await openGame(t.page, t.server,
    ['--level', t.level, '--autoplay', '--autoplay-finds', '0', '--autoplay-print-taps', ...RUN]);
  const stop = tapWhatAutoplayAsks(t.page, { from });
  await dialoguesClosed(t.page, from);
  let ended = false;
  if (fingers) {
    const box = await t.page.canvasBox();
    const mid = [box.x + box.width / 2, box.y + box.height / 2];
    const at = (points) => points.map(([x, y]) => [mid[0] + x, mid[1] + y]);
    await t.page.gesture(at(fingers[0]), at(fingers[1]));
    ended = t.page.linesMatching(/^\{.*"frames"/, from).length > 0;
  }
  const summary = await t.page.summary({ from });
  await stop();
  check(!ended, 'the run ended before the gesture did');
  check(summary.level === t.level && summary.camera, `the run played ${summary.level} and told no camera`);
  checkNoProblems(t.page, from);
  return summary.camera;
}

let still = null;
export default {
  name: 'camera',
  tests: [
    {
      name: 'without a touch the camera stands within its limits',
      ms: 90000,
      async run(t) {
        still = await cameraAfter(t, null);
        check(still.size_min < still.size && still.size < still.size_max,
          `the size ${still.size} does not lie inside ${still.size_min} to ${still.size_max}`);
        t.note(`size ${still.size.toFixed(3)} in ${still.size_min.toFixed(3)} to ${still.size_max.toFixed(3)} at (${still.x.toFixed(2)}, ${still.y.toFixed(2)})`);
      },
    },
    ...GESTURES.map((g) => ({
      name: g.name,
      ms: 90000,
      async run(t) {
        check(still, 'no camera to compare with (the run without a touch failed)');
        const c = await cameraAfter(t, g.fingers);
        g.expect(c, still);
        t.note(`size ${c.size.toFixed(3)} at (${c.x.toFixed(2)}, ${c.y.toFixed(2)})`);
      },
    })),
  ],
};
