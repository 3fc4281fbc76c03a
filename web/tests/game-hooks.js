'use strict';
// Reading the game from a browser test, through the test page's hooks (web/test_hooks.cpp),
// and waiting on the page with a bound that names what did not happen.
const { errors } = require('playwright-core');

const LIMIT = 60000; // ms: a bound on a hung page, not a measure of speed

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Waits until `test(arg)`, run in the page, gives a truthy value; returns that value. After
// `timeout` ms it fails with "WHAT after N s", followed by what `report(arg)`, also run in the
// page, finds there then. An async `test` is polled from here (every `polling` ms, 100 unless
// a number is given): the browser's own polling takes the promise it returns as true.
async function waitInPage(page, what, test, arg, { timeout = LIMIT, report, polling = 'raf' } = {}) {
  const end = Date.now() + timeout;
  if (test.constructor.name !== 'AsyncFunction') {
    try {
      return await (await page.waitForFunction(test, arg, { timeout, polling })).jsonValue();
    } catch (error) {
      if (!(error instanceof errors.TimeoutError)) throw error;
    }
  } else {
    for (;;) {
      const left = end - Date.now();
      const value = left > 0 ? await Promise.race([page.evaluate(test, arg), sleep(left)]) : undefined;
      if (value) return value;
      if (Date.now() >= end) break;
      await sleep(typeof polling === 'number' ? polling : 100);
    }
  }
  const seen = !report ? '' : await Promise.race([
    page.evaluate(report, arg).then(JSON.stringify, (e) => `(unreadable: ${e.message})`),
    sleep(5000).then(() => '(the page did not answer)')]);
  throw new Error(`${what} after ${timeout / 1000} s${seen ? ': ' + seen : ''}`);
}

// How far the page's load has come, for a wait on it that failed.
function loadingReport() {
  const m = window.Module;
  const status = document.getElementById('status');
  return m ? { running: !!m.calledRun, firstFrame: !!m.zbFirstFrame, later: m.zbLater || null,
    status: status ? status.textContent : null } : 'no Module on the page';
}

// A bounded wait on the test's side, for what only Node can read: `probe()` until `done` holds
// of what it gives; fails with "WHAT after N s: <the last value>".
async function waitFor(what, probe, done, { timeout = LIMIT, pause = async () => {} } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (done(value)) return value;
    if (Date.now() > end) throw new Error(`${what} after ${timeout / 1000} s: ${JSON.stringify(value)}`);
    await pause();
  }
}

// The game's state (DumpState); null until the game runs.
const STATE = () => {
  if (!window.Module || !Module.calledRun) return null;
  return JSON.parse(Module.ccall('zb_test_state', 'string', [], []));
};

async function state(page) {
  return page.evaluate(STATE);
}

// Waits until `test(state)` holds in the page; returns that state.
async function until(page, test, arg) {
  const what = `the game's state did not come to ${String(test).replace(/\s+/g, ' ')}` +
    (arg === undefined ? '' : ` (with ${JSON.stringify(arg)})`);
  return waitInPage(page, what,
    ({ stateSrc, testSrc, arg }) => {
      const s = eval(stateSrc)();
      return s && eval(testSrc)(s, arg) ? s : null;
    },
    { stateSrc: `(${STATE})`, testSrc: `(${test})`, arg },
    { report: ({ stateSrc }) => {
      const s = eval(stateSrc)();
      return s ? { page: s.page, panels: s.panels, banner: s.banner } : 'the game is not running';
    } });
}

// The centre and size of a shown element in CSS pixels of the page, once it is shown.
async function centre(page, name) {
  return waitInPage(page, `the element '${name}' was not shown`, (n) => {
    if (!window.Module || !Module.calledRun) return null;
    const r = JSON.parse(Module.ccall('zb_test_element', 'string', ['string'], [n]));
    if (!r) return null;
    const c = Module.canvas.getBoundingClientRect();
    return { x: c.left + r.x + r.w / 2, y: c.top + r.y + r.h / 2, w: r.w, h: r.h };
  }, name, { report: () => (window.Module && Module.calledRun
    ? { page: JSON.parse(Module.ccall('zb_test_state', 'string', [], [])).page } : 'the game is not running') });
}

// What the canvas shows, read back from its 2D context: the share of pixels that differ from
// the top-left one (the page's background) and whether every pixel is opaque. A canvas whose
// size changed and was not drawn again is blank, and a surface shown with its rows out of
// step, or only in part, leaves a band of background.
async function canvasLook(page) {
  return page.evaluate(() => {
    const c = Module.canvas;
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let drawn = 0;
    let opaque = true;
    let lowestDrawnRow = -1;
    for (let i = 0; i < d.length; i += 4) {
      if (d[i + 3] !== 255) opaque = false;
      if (d[i] !== d[0] || d[i + 1] !== d[1] || d[i + 2] !== d[2]) {
        ++drawn;
        lowestDrawnRow = Math.floor(i / 4 / c.width);
      }
    }
    return { drawn: drawn / (d.length / 4), opaque, lowestDrawnRow, width: c.width, height: c.height,
      background: [d[0], d[1], d[2]] };
  });
}

module.exports = { LIMIT, STATE, state, until, centre, canvasLook, waitInPage, waitFor, loadingReport };
