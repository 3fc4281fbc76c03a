'use strict';
// Reading the game from a browser test, through the test page's hooks (web/test_hooks.cpp).

const LIMIT = 60000; // ms: a bound on a hung page, not a measure of speed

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
  const handle = await page.waitForFunction(
    ({ stateSrc, testSrc, arg }) => {
      const s = eval(stateSrc)();
      return s && eval(testSrc)(s, arg) ? s : null;
    },
    { stateSrc: `(${STATE})`, testSrc: `(${test})`, arg },
    { timeout: LIMIT });
  return handle.jsonValue();
}

// The centre and size of a shown element in CSS pixels of the page, once it is shown.
async function centre(page, name) {
  const handle = await page.waitForFunction((n) => {
    if (!window.Module || !Module.calledRun) return null;
    const r = JSON.parse(Module.ccall('zb_test_element', 'string', ['string'], [n]));
    if (!r) return null;
    const c = Module.canvas.getBoundingClientRect();
    return { x: c.left + r.x + r.w / 2, y: c.top + r.y + r.h / 2, w: r.w, h: r.h };
  }, name, { timeout: LIMIT });
  return handle.jsonValue();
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

module.exports = { LIMIT, STATE, state, until, centre, canvasLook };
