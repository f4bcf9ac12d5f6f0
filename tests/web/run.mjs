// Runs the browser tests: each *.test.mjs beside this file is a group of tests that share one
// Chromium (on a profile folder of the group's own) and one web server, run in order.
//
//   node --experimental-websocket tests/web/run.mjs [--build DIR] [--only REGEX] [--keep]
//
// --build: the desktop build folder (its bin/peekfind draws the screenshots the browser's are held
// against; default build). --only: the tests whose "group: name" matches. --keep: leave the temporary
// folder (profiles, pictures) in place. PEEKFIND_WEB_VERBOSE=1 echoes every console line.
// One line per test, then a summary; the exit code is 1 when any test failed.
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launchBrowser, startServer, Timeout, within } from './cdp.mjs';
import { playableLevel } from './game.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..', '..');

const options = { build: 'build', only: null, keep: false };
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === '--build') options.build = process.argv[++i];
  else if (a === '--only') options.only = new RegExp(process.argv[++i]);
  else if (a === '--keep') options.keep = true;
  else {
    console.error(`web tests: unknown argument ${a}`);
    process.exit(2);
  }
}

// The whole run has a bound of its own, above the sum of the tests' bounds: nothing may hang it.
const LIMIT_S = Number(process.env.PEEKFIND_WEB_TEST_LIMIT || 1200);
setTimeout(() => {
  console.log(`web: the tests ran past their bound of ${LIMIT_S} s; stopped`);
  process.exit(1);
}, LIMIT_S * 1000).unref();

const site = join(root, 'build-web', 'site');
const content = join(root, 'build-web', 'content');
if (!existsSync(join(site, 'index.html')) || !existsSync(join(content, 'levels'))) {
  console.log(`web: no web build in ${site} (scripts/web site builds it)`);
  process.exit(1);
}

const level = playableLevel(content);
if (!level) {
  console.log(`web: no level in ${content}/levels to play`);
  process.exit(1);
}

const groups = [];
for (const file of readdirSync(here).filter((f) => f.endsWith('.test.mjs')).sort()) {
  const group = (await import(join(here, file))).default;
  groups.push(group);
}

const tmp = mkdtempSync(join(tmpdir(), 'peekfind-web-'));
const started = Date.now();
const results = [];
const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`;

function printFailure(label, error, page, from) {
  const reason = error instanceof Timeout || error.name === 'Failure' ? error.message : (error.stack || String(error));
  console.log(`web: FAIL ${label}: ${reason}`);
  if (page) {
    const tail = page.lines.slice(from).slice(-25);
    if (tail.length) console.log(tail.map((l) => `web:      | ${l.text}`).join('\n'));
  }
}

const server = await startServer(join(root, 'web', 'serve.py'), site);
try {
  for (const group of groups) {
    const tests = group.tests.filter((t) => !options.only || options.only.test(`${group.name}: ${t.name}`));
    if (!tests.length) continue;
    const profile = join(tmp, group.name);
    // What each test sees: the page, the browser, the folders, and ways to start afresh.
    const t = {
      root, site, content, level, server, profile,
      tmp: join(tmp, `${group.name}-files`),
      desktop: resolve(root, options.build),
      browser: null,
      page: null,
      notes: [],
      note(text) { this.notes.push(text); },
      async launch(launchOptions = group.browser || {}) {
        this.browser = await launchBrowser({ profile: this.profile, ...launchOptions });
        this.page = await this.browser.newPage();
        return this.page;
      },
      // A second browser process on the same profile (the first is closed, its storage written out).
      async relaunch(launchOptions) {
        if (this.browser) await this.browser.close();
        return this.launch(launchOptions);
      },
    };
    let groupError = null;
    try {
      await within(60000, `starting Chromium for ${group.name}`, t.launch());
      if (group.setup) await within(120000, `${group.name}: setup`, group.setup(t));
    } catch (e) {
      groupError = e;
    }
    for (const test of tests) {
      const label = `${group.name}: ${test.name}`;
      const begin = Date.now();
      const from = t.page ? t.page.mark() : 0;
      t.notes = [];
      try {
        if (groupError) throw groupError;
        // A browser that died in the test before is started again on the same profile.
        if (t.browser.closed) await within(60000, 'starting Chromium again', t.relaunch());
        await within(test.ms || 120000, label, test.run(t));
        const notes = t.notes.length ? ` — ${t.notes.join('; ')}` : '';
        console.log(`web: ok   ${label} (${seconds(Date.now() - begin)})${notes}`);
        results.push(true);
      } catch (e) {
        printFailure(label, e, t.page, from);
        results.push(false);
        // A test that failed may leave the page anywhere: the next one starts from a blank tab.
        if (t.page && !groupError) {
          await t.page.goto('about:blank', 10000).catch(() => {});
        }
      } finally {
        // Nothing a test left listening (the taps of a test that ran out of time) acts in the next.
        if (t.page) t.page.lineHandlers.clear();
      }
    }
    if (t.browser) await t.browser.close().catch(() => {});
  }
} finally {
  await server.stop().catch(() => {});
  if (!options.keep) rmSync(tmp, { recursive: true, force: true });
  else console.log(`web: files kept in ${tmp}`);
}

const failed = results.filter((r) => !r).length;
console.log(`web: ${results.length - failed} passed, ${failed} failed, in ${seconds(Date.now() - started)}`);
process.exit(failed ? 1 : 0);
