// A small client of Chromium's remote debugging protocol, enough to drive the game's page in
// headless Chromium: one browser process per profile folder, pages attached through flat sessions,
// the console captured, touches, screenshots and the viewport. Every wait has a deadline, and
// every process started here is killed when this process ends, however it ends.
// Needs Node 20's --experimental-websocket (its WebSocket speaks to Chromium; no package needed).
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';

const CHROMIUM = process.env.PEEKFIND_CHROMIUM || '/usr/bin/chromium';

// ---- processes that must not outlive the tests ----
const children = new Set();
function killGroup(child, signal = 'SIGKILL') {
  if (child.exitCode !== null || child.signalCode !== null) return;
  try {
    process.kill(-child.pid, signal);
  } catch {
    try { child.kill(signal); } catch { /* already gone */ }
  }
}
function killAll() {
  for (const child of children) killGroup(child);
  children.clear();
}
process.on('exit', killAll);
for (const [signal, number] of [['SIGINT', 2], ['SIGTERM', 15], ['SIGHUP', 1]]) {
  process.on(signal, () => {
    killAll();
    process.exit(128 + number);
  });
}
// Each child leads its own process group, so that the launcher script and every helper process of
// the browser go with it.
function start(command, args, options = {}) {
  const child = spawn(command, args, { detached: true, stdio: ['ignore', 'pipe', 'pipe'], ...options });
  children.add(child);
  child.on('exit', () => children.delete(child));
  return child;
}

// ---- deadlines ----
export class Timeout extends Error {}

/// Resolves as the promise does, or rejects with a Timeout naming what was awaited after ms.
export function within(ms, what, promise) {
  let timer;
  const expired = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Timeout(`${what}: nothing after ${(ms / 1000).toFixed(0)} s`)), ms);
  });
  return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/// Reads lines from a stream until one matches; rejects if the stream ends first.
function lineMatching(stream, re, what) {
  return new Promise((resolve, reject) => {
    let buffer = '';
    let seen = '';
    const onData = (chunk) => {
      buffer += chunk.toString();
      let nl;
      while ((nl = buffer.indexOf('\n')) >= 0) {
        const line = buffer.slice(0, nl);
        buffer = buffer.slice(nl + 1);
        seen = (seen + line + '\n').slice(-2000);
        const m = line.match(re);
        if (m) {
          stream.off('data', onData);
          stream.off('end', onEnd);
          stream.resume();  // keep draining: a full pipe would stall the child
          resolve(m);
          return;
        }
      }
    };
    const onEnd = () => reject(new Error(`${what} ended before it was ready; its last words:\n${seen}`));
    stream.on('data', onData);
    stream.on('end', onEnd);
  });
}

// ---- the web server ----
/// Serves FOLDER on 127.0.0.1 with the project's own server (a free port unless one is given).
export async function startServer(serveScript, folder, port = 0) {
  const child = start('/usr/bin/python3', [serveScript, folder, String(port)]);
  const m = await within(15000, 'the web server', lineMatching(child.stdout, /(http:\/\/127\.0\.0\.1:(\d+)\/)/, 'the web server'));
  child.stderr.resume();
  const exited = new Promise((resolve) => child.on('exit', resolve));
  return {
    url: m[1],
    port: Number(m[2]),
    async stop() {
      killGroup(child, 'SIGTERM');
      await within(10000, 'stopping the web server', exited);
    },
  };
}

// ---- the browser ----
const BROWSER_FLAGS = [
  '--headless=new',
  '--remote-debugging-port=0',
  '--remote-debugging-address=127.0.0.1',
  '--no-first-run',
  '--no-default-browser-check',
  '--use-angle=swiftshader',
  '--enable-unsafe-swiftshader',
  '--ignore-gpu-blocklist',
  // Nothing reaches beyond this machine: every name but the loopback fails to resolve.
  '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
  '--disable-default-apps',
  '--disable-extensions',
  '--disable-domain-reliability',
  '--metrics-recording-only',
  '--password-store=basic',
  '--use-mock-keychain',
  // A page in a background tab or an occluded window would be slowed down; the tests have one.
  '--disable-background-timer-throttling',
  '--disable-renderer-backgrounding',
  '--disable-backgrounding-occluded-windows',
];

/// Starts Chromium on a profile folder (made if missing). autoplay: sound may start without a
/// gesture (the default); false keeps the browser's own rule, that sound waits for one.
export async function launchBrowser({ profile, autoplay = true, extraFlags = [] } = {}) {
  mkdirSync(profile, { recursive: true });
  const flags = [...BROWSER_FLAGS, `--user-data-dir=${profile}`, ...extraFlags];
  if (autoplay) flags.push('--autoplay-policy=no-user-gesture-required');
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  flags.push('about:blank');
  const child = start(CHROMIUM, flags);
  child.stdout.resume();
  const m = await within(30000, 'Chromium', lineMatching(child.stderr, /DevTools listening on (ws:\/\/\S+)/, 'Chromium'));
  const browser = new Browser(child, m[1]);
  await within(15000, 'the DevTools connection', browser.connect());
  return browser;
}

export class Browser {
  constructor(child, endpoint) {
    this.child = child;
    this.endpoint = endpoint;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Map();  // sessionId -> handler of events
    this.closed = false;
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    this.exited.then(() => {
      this.closed = true;
      this.failPending(new Error('Chromium exited'));
    });
  }

  connect() {
    return new Promise((resolve, reject) => {
      const ws = new WebSocket(this.endpoint);
      this.ws = ws;
      ws.onopen = () => resolve();
      ws.onerror = () => reject(new Error(`cannot reach Chromium at ${this.endpoint}`));
      ws.onclose = () => {
        this.closed = true;
        this.failPending(new Error('the DevTools connection closed'));
      };
      ws.onmessage = (event) => this.receive(JSON.parse(event.data));
    });
  }

  failPending(error) {
    for (const { reject } of this.pending.values()) reject(error);
    this.pending.clear();
  }

  receive(message) {
    if (message.id !== undefined) {
      const waiting = this.pending.get(message.id);
      if (!waiting) return;
      this.pending.delete(message.id);
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
      return;
    }
    const handler = this.listeners.get(message.sessionId || '');
    if (handler) handler(message.method, message.params);
  }

  /// One command, answered within ms.
  send(method, params = {}, sessionId = undefined, ms = 30000) {
    if (this.closed) return Promise.reject(new Error(`${method}: the browser is gone`));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    const answer = new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
    this.ws.send(JSON.stringify(message));
    return within(ms, method, answer).catch((e) => {
      this.pending.delete(id);
      throw e;
    });
  }

  /// A new tab, attached and with its console captured. isolated: in a context of its own, which
  /// starts with no storage, cache or service worker and forgets them when the tab closes.
  async newPage({ width = 1280, height = 720, deviceScaleFactor = 1, isolated = false } = {}) {
    const target = { url: 'about:blank' };
    if (isolated) target.browserContextId = (await this.send('Target.createBrowserContext', { disposeOnDetach: true })).browserContextId;
    const { targetId } = await this.send('Target.createTarget', target);
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId, target.browserContextId);
    this.listeners.set(sessionId, (method, params) => page.event(method, params));
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    await page.send('Log.enable');
    await page.setViewport(width, height, deviceScaleFactor);
    return page;
  }

  /// Closes the browser (its profile written out); killed if it does not go within a few seconds.
  async close() {
    if (this.child.exitCode === null && this.child.signalCode === null) {
      this.send('Browser.close', {}, undefined, 5000).catch(() => {});
      try {
        await within(10000, 'closing Chromium', this.exited);
      } catch {
        killGroup(this.child);
        await within(5000, 'killing Chromium', this.exited);
      }
    }
    // Helpers of the browser left in its group go too.
    try { process.kill(-this.child.pid, 'SIGKILL'); } catch { /* none left */ }
    try { this.ws.close(); } catch { /* already closed */ }
  }
}

function remoteText(arg) {
  if (arg.type === 'string') return arg.value;
  if (arg.value !== undefined) return String(arg.value);
  return arg.description || arg.type;
}

export class Page {
  constructor(browser, targetId, sessionId, contextId) {
    this.browser = browser;
    this.contextId = contextId;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.lines = [];      // {type, text} of every console line and uncaught error since the tab opened
    this.waiters = [];
    this.lineHandlers = new Set();
    this.handlers = new Map();  // event name -> functions
  }

  send(method, params = {}, ms = 30000) {
    return this.browser.send(method, params, this.sessionId, ms);
  }

  on(method, fn) {
    if (!this.handlers.has(method)) this.handlers.set(method, []);
    this.handlers.get(method).push(fn);
    return () => {
      const list = this.handlers.get(method);
      list.splice(list.indexOf(fn), 1);
    };
  }

  event(method, params) {
    if (method === 'Runtime.consoleAPICalled') {
      this.addLine(params.type, params.args.map(remoteText).join(' '));
    } else if (method === 'Runtime.exceptionThrown') {
      const d = params.exceptionDetails;
      this.addLine('exception', (d.exception && d.exception.description) || d.text);
    } else if (method === 'Log.entryAdded') {
      this.addLine(`browser-${params.entry.level}`, params.entry.text + (params.entry.url ? ` (${params.entry.url})` : ''));
    }
    for (const fn of this.handlers.get(method) || []) fn(params);
  }

  addLine(type, text) {
    const line = { type, text, index: this.lines.length };
    this.lines.push(line);
    if (process.env.PEEKFIND_WEB_VERBOSE) console.error(`  [${type}] ${text}`);
    for (const fn of this.lineHandlers) fn(line);
    this.waiters = this.waiters.filter((w) => {
      if (line.index < w.from || !w.test(line)) return true;
      w.resolve(line);
      return false;
    });
  }

  /// Calls fn with every console line from now on; returns the function that stops it.
  onLine(fn) {
    this.lineHandlers.add(fn);
    return () => this.lineHandlers.delete(fn);
  }

  /// The index the next console line will have: waits from a mark see only what comes after it.
  mark() {
    return this.lines.length;
  }

  /// The first console line from `from` on whose text matches re (a RegExp), within ms.
  waitForLine(re, { from = 0, ms = 60000, what } = {}) {
    const test = (line) => re.test(line.text);
    const found = this.lines.slice(from).find(test);
    if (found) return Promise.resolve(found);
    let waiter;
    const seen = new Promise((resolve) => {
      waiter = { from, test, resolve };
      this.waiters.push(waiter);
    });
    return within(ms, what || `a console line like ${re}`, seen).finally(() => {
      this.waiters = this.waiters.filter((w) => w !== waiter);
    });
  }

  /// Console lines from `from` on whose text matches re.
  linesMatching(re, from = 0) {
    return this.lines.slice(from).filter((line) => re.test(line.text));
  }

  /// The run's summary: the JSON line the game prints on stdout when it ends.
  async summary({ from = 0, ms = 120000 } = {}) {
    const line = await this.waitForLine(/^\{.*"frames"/, { from, ms, what: 'the run\'s summary' });
    return JSON.parse(line.text);
  }

  /// Evaluates an expression in the page (a promise is awaited) and returns its value.
  async evaluate(expression, ms = 30000) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true }, ms);
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`in the page: ${(d.exception && d.exception.description) || d.text}`);
    }
    return r.result.value;
  }

  /// Opens an address and waits until the page has loaded (its scripts run; the game may still be
  /// starting). Resolves with the mark of the new document's first console line: whatever the
  /// page before it still printed comes before that.
  async goto(url, ms = 60000) {
    let mark = this.mark();
    const offCleared = this.on('Runtime.executionContextsCleared', () => {
      mark = this.mark();
    });
    const loaded = new Promise((resolve) => {
      const off = this.on('Page.loadEventFired', () => {
        off();
        resolve();
      });
    });
    try {
      const r = await this.send('Page.navigate', { url }, ms);
      if (r.errorText) throw new Error(`${url}: ${r.errorText}`);
      await within(ms, `loading ${url}`, loaded);
    } finally {
      offCleared();
    }
    return mark;
  }

  async reload(ms = 60000) {
    const loaded = new Promise((resolve) => {
      const off = this.on('Page.loadEventFired', () => {
        off();
        resolve();
      });
    });
    await this.send('Page.reload', { ignoreCache: false }, ms);
    await within(ms, 'reloading the page', loaded);
  }

  setViewport(width, height, deviceScaleFactor = 1) {
    return this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor, mobile: false });
  }

  /// Runs a script in every document this tab opens from now on, before the page's own scripts.
  addStartScript(source) {
    return this.send('Page.addScriptToEvaluateOnNewDocument', { source });
  }

  /// Waits for n more frames of the page (its own animation frames).
  frames(n = 1) {
    return this.evaluate(`new Promise((done) => { let left = ${n};
      const next = () => (--left <= 0 ? done(true) : requestAnimationFrame(next)); requestAnimationFrame(next); })`);
  }

  /// The canvas's place on the page, in CSS pixels, and its drawing buffer's size.
  canvasBox() {
    return this.evaluate(`(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height, bufferWidth: c.width, bufferHeight: c.height }; })()`);
  }

  /// Touch points in CSS pixels: [[x, y], ...], one per finger (ids by position in the list).
  touch(type, points) {
    const touchPoints = points.map(([x, y], id) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 }));
    return this.send('Input.dispatchTouchEvent', { type, touchPoints });
  }

  /// A tap of one finger: down, held for two frames, up.
  async tap(x, y) {
    await this.touch('touchStart', [[x, y]]);
    await this.frames(2);
    await this.touch('touchEnd', []);
    await this.frames(1);
  }

  /// Fingers moving together from their `from` points to their `to` points in `steps` moves, a
  /// frame apart, then lifted.
  async gesture(from, to, steps = 12) {
    await this.touch('touchStart', from);
    await this.frames(2);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await this.touch('touchMove', from.map(([x, y], k) => [x + (to[k][0] - x) * t, y + (to[k][1] - y) * t]));
      await this.frames(1);
    }
    await this.frames(2);
    await this.touch('touchEnd', []);
    await this.frames(2);
  }

  /// A PNG of what the tab shows.
  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  async close() {
    this.browser.listeners.delete(this.sessionId);
    await this.browser.send('Target.closeTarget', { targetId: this.targetId }).catch(() => {});
    if (this.contextId) await this.browser.send('Target.disposeBrowserContext', { browserContextId: this.contextId }).catch(() => {});
  }
}

/// Makes every "Autoplay: tap X Y" the game prints (fractions of the screen from its top left)
/// a real tap of one finger on the canvas, one after another. Returns a function that stops it
/// and resolves with the number of taps made.
export function tapWhatAutoplayAsks(page, { from = page.mark() } = {}) {
  let queue = Promise.resolve();
  let taps = 0;
  let stopped = false;
  let failure = null;
  const re = /Autoplay: tap (-?[0-9.]+) (-?[0-9.]+)\s*$/;
  const handle = (line) => {
    if (stopped || line.index < from) return;
    const m = line.text.match(re);
    if (!m) return;
    queue = queue.then(async () => {
      if (stopped) return;
      try {
        const box = await page.canvasBox();
        await page.tap(box.x + Number(m[1]) * box.width, box.y + Number(m[2]) * box.height);
        taps++;
      } catch (e) {
        if (!stopped) failure = failure || e;
      }
    });
  };
  for (const line of page.lines.slice(from)) handle(line);
  const off = page.onLine(handle);
  return async () => {
    stopped = true;
    off();
    await within(15000, 'the last tap', queue);
    if (failure) throw failure;
    return taps;
  };
}
