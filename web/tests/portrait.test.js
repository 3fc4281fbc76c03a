// The web page held upright: a whole game on a phone at 390x844 and on a tablet at 768x1024,
// the tutorial and the guess list legible on a phone at 360x640, a phone turned from sideways
// to upright mid-game, and a finger that aims before it commits.
// Run by web/test.sh; screenshots go to $WEB_SHOTS_DIR (portrait-*.png).
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { start } = require('./serve');
const { LIMIT, state, until, centre, canvasLook, waitInPage, loadingReport } = require('./game-hooks');
const { BUILD, SHOTS, CHROMIUM } = require('./places');


const PHONE_UP = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const PHONE_SIDEWAYS = { width: 844, height: 390 };
const SMALL_PHONE_UP = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
const TABLET_UP = { viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

let browser;
let server;

async function tap(page, name) {
  const p = await centre(page, name);
  await page.touchscreen.tap(p.x, p.y);
}

async function frames(page, n = 4) {
  await page.evaluate((count) => new Promise((done) => {
    const step = () => (count-- > 0 ? requestAnimationFrame(step) : done());
    step();
  }), n);
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(SHOTS, 'portrait-' + name + '.png') });
}

// A finger held, moved and lifted, as the browser reports one (Playwright only taps).
async function finger(page) {
  const cdp = await page.context().newCDPSession(page);
  const send = (type, p) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: p ? [{ x: p.x, y: p.y, id: 1, radiusX: 1, radiusY: 1, force: 1 }] : [] });
  return {
    down: (p) => send('touchStart', p),
    move: (p) => send('touchMove', p),
    up: () => send('touchEnd', null),
  };
}

async function open(options) {
  const context = await browser.newContext(options);
  await context.route((url) => url.hostname !== '127.0.0.1', (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: '<title>elsewhere</title>' }));
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.goto(server.url + '?seed=7');
  return { context, page, errors };
}

// The canvas fills the window and the game draws on it: no notice stands in its place.
async function expectGameShown(page, cssWidth, cssHeight) {
  const look = await page.evaluate(() => {
    const c = Module.canvas;
    const r = c.getBoundingClientRect();
    const turn = document.getElementById('turn');
    return { w: r.width, h: r.height, visibility: getComputedStyle(c).visibility,
      notice: turn ? getComputedStyle(turn).display : 'none' };
  });
  assert.deepEqual([look.w, look.h], [cssWidth, cssHeight]);
  assert.equal(look.visibility, 'visible');
  assert.equal(look.notice, 'none', 'the game itself is shown, not a request to turn the phone');
  // Drawn in full at the new size: text down to the lowest quarter, not a blank canvas.
  const drawn = await canvasLook(page);
  assert.equal(drawn.opaque, true);
  assert.ok(drawn.drawn > 0.01, `${(100 * drawn.drawn).toFixed(2)} % of the canvas drawn`);
  assert.ok(drawn.lowestDrawnRow > 0.75 * drawn.height, `drawn down to row ${drawn.lowestDrawnRow} of ${drawn.height}`);
}

// The share of the canvas's pixels inside an element's rectangle that differ from the page's
// background (the canvas's top-left pixel).
async function drawnWithin(page, name) {
  const r = await centre(page, name);
  return page.evaluate((r) => {
    const c = Module.canvas;
    const k = c.width / c.getBoundingClientRect().width;
    const ctx = c.getContext('2d');
    const bg = ctx.getImageData(0, 0, 1, 1).data;
    const d = ctx.getImageData(Math.round((r.x - r.w / 2) * k), Math.round((r.y - r.h / 2) * k),
      Math.round(r.w * k), Math.round(r.h * k)).data;
    let drawn = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] !== bg[0] || d[i + 1] !== bg[1] || d[i + 2] !== bg[2]) ++drawn;
    return drawn / (d.length / 4);
  }, r);
}

// The box of what is drawn inside a rectangle given in reference units (the dump's), in CSS
// pixels of the canvas: pixels that differ from the page's background (the canvas's top-left).
async function inkWithin(page, rect) {
  return page.evaluate((rect) => {
    const s = JSON.parse(Module.ccall('zb_test_state', 'string', [], []));
    const c = Module.canvas;
    // Reference units to CSS pixels, by the list's own place in both.
    const list = s.layout.elements.guessContainer;
    const css = JSON.parse(Module.ccall('zb_test_element', 'string', ['string'], ['guessContainer']));
    const unit = css.w / list[2];
    const k = c.width / c.getBoundingClientRect().width;
    const x0 = Math.round((css.x + (rect[0] - list[0]) * unit) * k);
    const y0 = Math.round((css.y + (rect[1] - list[1]) * unit) * k);
    const w = Math.round(rect[2] * unit * k);
    const h = Math.round(rect[3] * unit * k);
    const ctx = c.getContext('2d');
    const bg = ctx.getImageData(0, 0, 1, 1).data;
    const d = ctx.getImageData(x0, y0, w, h).data;
    let left = Infinity, right = -Infinity, top = Infinity, bottom = -Infinity;
    for (let y = 0; y < h; ++y)
      for (let x = 0; x < w; ++x) {
        const i = 4 * (y * w + x);
        if (d[i] === bg[0] && d[i + 1] === bg[1] && d[i + 2] === bg[2]) continue;
        left = Math.min(left, x); right = Math.max(right, x + 1);
        top = Math.min(top, y); bottom = Math.max(bottom, y + 1);
      }
    if (left === Infinity) return null;
    return { left: (x0 + left) / k, right: (x0 + right) / k, top: (y0 + top) / k, bottom: (y0 + bottom) / k };
  }, rect);
}

async function firstLaunch(page, name, onTutorial) {
  await until(page, (s) => s.page === 'tutorial' && s.panels.relevant);
  await shot(page, name + '-01-consent');
  await tap(page, 'relevantAgreeBack');
  await until(page, (s) => !s.panels.relevant && s.panels.age);
  await tap(page, 'age16Back');
  await until(page, (s) => !s.panels.age);
  await waitInPage(page, 'the files fetched after the first frame did not all load', () => Module.zbLater === 'loaded', null,
    { report: loadingReport });
  await frames(page);
  await shot(page, name + '-02-tutorial');
  if (onTutorial) await onTutorial();
  await tap(page, 'tutorialReturn');
  await until(page, (s) => s.page === 'mainmenu');
  await frames(page);
  await shot(page, name + '-03-menu');
}

async function mediumGame(page, difficulty = 'freePlayMedium') {
  await tap(page, 'freePlay');
  await until(page, (s) => s.page === 'freeplay');
  await tap(page, difficulty);
  return until(page, (s) => {
    if (s.page !== 'game' || !s.password) return false;
    const g = Object.values(s.groups).find((g) => g.contents === s.password);
    return g && g.cells.every((i) => s.cells[i].enabled);
  });
}

function words(s) {
  const groups = Object.values(s.groups);
  return {
    password: groups.find((g) => g.contents === s.password),
    wrong: groups.filter((g) => g.contents !== s.password && s.candidates.includes(g.contents)),
  };
}

// A whole game: a wrong word, then the password, back to free play with the score counted.
async function playToAWin(page, name, s) {
  const { password, wrong } = words(s);
  await tap(page, 'cell' + wrong[0].cells[0]);
  const guessed = await until(page, (s) => s.guesses.length === 1);
  assert.equal(guessed.guesses[0].guess, wrong[0].contents);
  assert.equal(guessed.lives, 2);
  await frames(page);
  await shot(page, name + '-05-guess');
  await tap(page, 'cell' + password.cells[0]);
  await until(page, (s) => s.banner.visible && s.banner.text === 'TERMINAL ACCESSED');
  await frames(page);
  await shot(page, name + '-06-won');
  const end = await until(page, (s) => s.page === 'freeplay' && s.score.overall > 0);
  await frames(page, 30);
  await shot(page, name + '-07-free-play');
  return end;
}

before(async () => {
  fs.mkdirSync(SHOTS, { recursive: true });
  browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  server = await start(path.join(BUILD, 'test-site'));
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

describe('the page held upright', { timeout: 10 * LIMIT }, () => {
  it('plays a whole game on a phone at 390x844, laid out upright', async () => {
    const { context, page, errors } = await open(PHONE_UP);
    await until(page, (s) => s.page === 'tutorial');
    await expectGameShown(page, 390, 844);
    await firstLaunch(page, 'phone');
    const s = await mediumGame(page);
    assert.equal(s.layout.shape, 'portrait');
    assert.equal(s.layout.width, 900);
    await frames(page);
    await shot(page, 'phone-04-board');
    // A cell is no smaller a target than sideways on this phone (19.1 x 28.6 CSS px there):
    // narrower, since each row is one line behind a compact address, and that much taller.
    const cell = await centre(page, 'cell' + words(s).wrong[0].cells[0]);
    assert.ok(cell.h >= 28.6 && cell.w * cell.h >= 19.1 * 28.6, `a cell is ${cell.w} x ${cell.h} CSS px`);
    await playToAWin(page, 'phone', s);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('draws the tutorial upright on a 360x640 phone, its sentences at least 14 CSS px', async () => {
    const { context, page, errors } = await open(SMALL_PHONE_UP);
    await until(page, (s) => s.page === 'tutorial');
    await expectGameShown(page, 360, 640);
    await firstLaunch(page, 'small', async () => {
      const s = await state(page);
      assert.equal(s.layout.shape, 'portrait');
      assert.equal(s.tutorialUpright, true);
      const css = (s.tutorialFont * 360) / s.layout.width;
      assert.ok(css >= 14, `the slides' sentences are ${css.toFixed(1)} CSS px`);
      // The upright pictures came with the later assets and are drawn (text covers a few %).
      const drawn = await drawnWithin(page, 'textPanel');
      assert.ok(drawn > 0.03, `${(100 * drawn).toFixed(2)} % of the slide drawn`);
      await tap(page, 'nextTip');
      await until(page, (s) => s.tutorialSlide === 1);
      await frames(page);
      await shot(page, 'small-02-tutorial-board');
    });
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('lists the guesses on a 360x640 phone at least 14 CSS px, the columns clearly apart', async () => {
    const { context, page, errors } = await open(SMALL_PHONE_UP);
    await until(page, (s) => s.page === 'tutorial');
    await firstLaunch(page, 'list');
    const s = await mediumGame(page, 'freePlayHard');
    assert.equal(s.layout.shape, 'portrait');
    // Every wrong word while an attempt is left, an extra life taken whenever the last is.
    const { wrong } = words(s);
    const lives = Object.values(s.groups).filter((g) => g.bonus === 'extraLife');
    let now = s;
    for (const word of wrong) {
      if (now.lives === 1 && lives.length) {
        await tap(page, 'cell' + lives.shift().cells[0]);
        now = await until(page, (s) => s.lives === 2);
      }
      if (now.lives === 1) break;
      const listed = now.guesses.length;
      await tap(page, 'cell' + word.cells[0]);
      now = await until(page, (s, n) => s.guesses.length === n + 1, listed);
    }
    await frames(page);
    await shot(page, 'list-04-guesses');
    const list = now.guessList;
    assert.ok(now.guesses.length >= 2, `${now.guesses.length} guesses`);
    assert.equal(list.entries.length, now.guesses.length);
    const cssPerUnit = 360 / now.layout.width;
    const font = list.font * cssPerUnit;
    assert.ok(font >= 14, `the guesses are ${font.toFixed(1)} CSS px`);
    // As drawn: each entry's word and likeness, capitals at least as tall as a 14 px font's.
    const drawn = [];
    for (const entry of list.entries) {
      const guess = await inkWithin(page, entry.guess);
      const likeness = await inkWithin(page, entry.likeness);
      assert.ok(guess && likeness, `an entry is not drawn: ${JSON.stringify(entry)}`);
      for (const ink of [guess, likeness])
        assert.ok(ink.bottom - ink.top >= 0.7 * 14, `capitals ${(ink.bottom - ink.top).toFixed(1)} CSS px tall`);
      drawn.push({ guess, likeness, rect: entry.likeness });
    }
    // The first two entries side by side: the gap between their likenesses is at least two
    // glyphs and far more than the gap between an entry's word and its likeness.
    const [a, b] = drawn;
    assert.equal(a.rect[1], b.rect[1], 'the first two entries share a row');
    const glyph = 0.602 * font;
    const across = b.likeness.left - a.likeness.right;
    const inner = Math.max(a.likeness.top - a.guess.bottom, a.likeness.left - a.guess.right);
    assert.ok(across >= 2 * glyph, `the columns are ${across.toFixed(1)} CSS px apart`);
    assert.ok(across > 2 * inner + glyph, `columns ${across.toFixed(1)} CSS px apart, an entry's own gap ${inner.toFixed(1)}`);
    // Won: the lines after the game follow the entries, above the banner and the board.
    await tap(page, 'cell' + words(s).password.cells[0]);
    const won = await until(page, (s) => s.banner.visible && s.bestGame !== '');
    await frames(page);
    await shot(page, 'list-05-won');
    const e = won.layout.elements;
    const lastEntry = won.guessList.entries[won.guessList.entries.length - 1].likeness;
    for (const name of ['guessBest', 'guessPerfect', 'guessPossibleNote'].filter((n) => e[n])) {
      assert.ok(e[name][1] >= lastEntry[1] + lastEntry[3], `${name} under the entries`);
      assert.ok(e[name][1] + e[name][3] <= e.winConditionObj[1], `${name} above the banner`);
      assert.ok(await inkWithin(page, e[name]), `${name} drawn`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('plays a whole game on a tablet at 768x1024, each row on one line', async () => {
    const { context, page, errors } = await open(TABLET_UP);
    await until(page, (s) => s.page === 'tutorial');
    await expectGameShown(page, 768, 1024);
    await firstLaunch(page, 'tablet');
    const s = await mediumGame(page);
    assert.equal(s.layout.shape, 'portrait');
    assert.equal(s.layout.width, 1200);
    // A row is one line: the first and the last cell of row 0 share a line.
    assert.equal(s.cells[0].rect[1], s.cells[24].rect[1]);
    await frames(page);
    await shot(page, 'tablet-04-board');
    await playToAWin(page, 'tablet', s);
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('turns from sideways to upright mid-game and plays on', async () => {
    const { context, page, errors } = await open({ ...PHONE_UP, viewport: PHONE_SIDEWAYS });
    await firstLaunch(page, 'turn');
    const s = await mediumGame(page);
    assert.equal(s.layout.shape, 'landscape');
    const { password, wrong } = words(s);
    await tap(page, 'cell' + wrong[0].cells[0]);
    await until(page, (s) => s.guesses.length === 1);
    await frames(page);
    await shot(page, 'turn-04-sideways');

    await page.setViewportSize(PHONE_UP.viewport);
    const up = await until(page, (s) => s.layout.shape === 'portrait');
    await waitInPage(page, 'the canvas did not become 1170 pixels wide', () => Module.canvas.width === 390 * 3, null,
      { report: () => Module.canvas.width });
    await frames(page);
    await shot(page, 'turn-05-upright');
    await expectGameShown(page, 390, 844);
    assert.equal(up.page, 'game');
    assert.deepEqual(up.guesses, (await state(page)).guesses);
    assert.deepEqual(up.cells.map((c) => c.label), s.cells.map((c) => c.label));
    await tap(page, 'cell' + password.cells[0]);
    await until(page, (s) => s.banner.visible && s.banner.text === 'TERMINAL ACCESSED');
    await frames(page);
    await shot(page, 'turn-06-won-upright');
    assert.deepEqual(errors, []);
    await context.close();
  });

  it('lights the word under a held finger, guesses the one it lifts from, and cancels off the board', async () => {
    const { context, page, errors } = await open(PHONE_UP);
    await until(page, (s) => s.page === 'tutorial');
    await expectGameShown(page, 390, 844);
    await firstLaunch(page, 'aim');
    const s = await mediumGame(page);
    const { wrong } = words(s);
    const [a, b] = wrong;
    const pa = await centre(page, 'cell' + a.cells[0]);
    const pb = await centre(page, 'cell' + b.cells[b.cells.length - 1]);
    const f = await finger(page);

    // Down on one word: it lights and the prompt line names it.
    await f.down(pa);
    let held = await until(page, (s, text) => s.prompt === '>' + text, a.contents);
    assert.ok(a.cells.every((i) => held.cells[i].highlighted));
    // Slid to the intended word before lifting: that one lights, and lifting guesses it.
    await f.move({ x: (pa.x + pb.x) / 2, y: (pa.y + pb.y) / 2 });
    await f.move(pb);
    held = await until(page, (s, text) => s.prompt === '>' + text, b.contents);
    await frames(page);
    await shot(page, 'aim-04-held-on-the-word');
    assert.ok(b.cells.every((i) => held.cells[i].highlighted));
    assert.equal(held.guesses.length, 0);
    await f.up();
    const guessed = await until(page, (s) => s.guesses.length === 1);
    assert.equal(guessed.guesses[0].guess, b.contents);

    // Held on a word, slid off the board onto the guess list and lifted: nothing is guessed.
    await frames(page, 30);
    const list = await centre(page, 'guessContainer');
    await f.down(pa);
    await until(page, (s, text) => s.prompt === '>' + text, a.contents);
    await f.move({ x: pa.x, y: list.y });
    await f.up();
    await frames(page, 10);
    const after = await state(page);
    assert.equal(after.guesses.length, 1);
    assert.equal(after.lives, guessed.lives);
    assert.equal(after.prompt, '>');
    await shot(page, 'aim-05-cancelled');

    // A row's address under a held finger stays unlit: it labels the row and does nothing.
    const address = await centre(page, 'cell0');
    await f.down(address);
    await frames(page, 4);
    const onAddress = await state(page);
    assert.equal(onAddress.prompt, '>');
    assert.ok([0, 1, 2, 3, 4, 5].every((i) => !onAddress.cells[i].highlighted), 'the address lit under the finger');
    await f.move({ x: address.x, y: list.y });
    await f.up();
    await frames(page, 4);
    assert.equal((await state(page)).guesses.length, 1);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
