// The web page in headless Chromium at a phone's size, driven by touch: first launch, a seeded
// game won by taps, the score and the palette kept across reloads, the maker's page in a new
// tab. Run by web/test.sh; screenshots of each step go to $WEB_SHOTS_DIR.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { chromium } = require('playwright-core');
const { start } = require('./serve');

const ROOT = path.resolve(__dirname, '../..');
const BUILD = process.env.WEB_BUILD_DIR || path.join(ROOT, 'build/web');
const SHOTS = process.env.WEB_SHOTS_DIR || path.join(ROOT, 'build/web-test/shots');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const SEED = 7;
const WEBSITE = 'https://zorbatin.example.org/';
const LIMIT = 60000; // ms: a bound on a hung page, not a measure of speed

// A phone held sideways: 844x390 CSS pixels at three device pixels each, with touch.
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

let browser;
let servers = [];

async function serve(dir) {
  return (await server(dir)).url;
}

async function server(dir) {
  const s = await start(dir);
  servers.push(s);
  return s;
}

// A context whose only network is this machine: anything else gets a stub page.
async function phoneContext() {
  const context = await browser.newContext(PHONE);
  await context.route((url) => url.hostname !== '127.0.0.1', (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: '<title>elsewhere</title>' }));
  return context;
}

function watchErrors(page) {
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return errors;
}

async function shot(page, name) {
  await page.screenshot({ path: path.join(SHOTS, name + '.png') });
}

// The game's state (DumpState) from the test page's hook; null until the game runs.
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

// A finger tap on the centre of a named element, once it is shown.
async function tap(page, name) {
  const handle = await page.waitForFunction((n) => {
    if (!window.Module || !Module.calledRun) return null;
    const r = JSON.parse(Module.ccall('zb_test_element', 'string', ['string'], [n]));
    if (!r) return null;
    const c = Module.canvas.getBoundingClientRect();
    return { x: c.left + r.x + r.w / 2, y: c.top + r.y + r.h / 2 };
  }, name, { timeout: LIMIT });
  const p = await handle.jsonValue();
  await page.touchscreen.tap(p.x, p.y);
}

// Lets the game run a few of its frames, so anything a tap set off has been handled.
async function frames(page, n = 4) {
  await page.evaluate((count) => new Promise((done) => {
    const step = () => (count-- > 0 ? requestAnimationFrame(step) : done());
    step();
  }), n);
}

// The text of a file in the page's IndexedDB copy of the data folder, or null.
async function storedFile(page, name) {
  return page.evaluate((file) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(null);
        return;
      }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
      get.onerror = () => reject(get.error);
      get.onsuccess = () => {
        db.close();
        resolve(get.result && get.result.contents ? new TextDecoder().decode(get.result.contents) : null);
      };
    };
  }), '/data/' + name);
}

function prefsOf(text) {
  const out = {};
  for (const line of (text || '').split('\n')) {
    const m = /^int (\S+) (-?\d+)$/.exec(line);
    if (m) out[m[1]] = Number(m[2]);
  }
  return out;
}

async function untilStored(page, key, value) {
  for (;;) {
    const prefs = prefsOf(await storedFile(page, 'prefs.txt'));
    if (prefs[key] === value) return;
    await frames(page, 10);
  }
}

// Waits until a game is on screen and its password's cells take taps; returns that state.
async function boardReady(page) {
  return until(page, (s) => {
    if (s.page !== 'game' || !s.password) return false;
    const g = Object.values(s.groups).find((g) => g.contents === s.password);
    return g && g.cells.every((i) => s.cells[i].enabled);
  });
}

// From the tutorial through the main menu to an easy game ready for taps; returns its state.
async function easyGameFromTutorial(page) {
  await tap(page, 'tutorialReturn');
  await until(page, (s) => s.page === 'mainmenu');
  await tap(page, 'freePlay');
  await until(page, (s) => s.page === 'freeplay');
  await tap(page, 'freePlayEasy');
  return boardReady(page);
}

// From a first launch with the page's seed: through the panels and the tutorial to an easy
// game, won with one tap on the password. Returns the winning state.
async function winFromFirstLaunch(page) {
  await until(page, (s) => s.page === 'tutorial' && s.panels.relevant);
  await tap(page, 'relevantAgreeBack');
  await until(page, (s) => !s.panels.relevant && s.panels.age);
  await tap(page, 'age16Back');
  await until(page, (s) => !s.panels.age);
  const s = await easyGameFromTutorial(page);
  const password = Object.values(s.groups).find((g) => g.contents === s.password);
  await tap(page, 'cell' + password.cells[0]);
  return until(page, (s) => s.banner.visible && s.banner.text === 'TERMINAL ACCESSED');
}

// The offline worker's build and the builds the browser keeps, once the worker controls the page.
async function offlineBuild(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
    return (await caches.keys()).filter((k) => k.startsWith('zorbatin-')).sort();
  });
}

function buildOf(site) {
  return 'zorbatin-' + /const VERSION = '([0-9a-f]+)'/.exec(fs.readFileSync(path.join(site, 'sw.js'), 'utf8'))[1];
}

// A copy of `site` that differs from it as a new release would: its page carries `mark` and its
// worker lists the new files. With `spoil`, that file is then cut short, as a host caught
// half-way through an upload serves it.
function releaseOf(site, dir, mark, spoil) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.cpSync(site, dir, { recursive: true });
  const index = path.join(dir, 'index.html');
  fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('</body>', `<!--${mark}--></body>`));
  execFileSync('cmake', ['-DSITE=' + dir, '-P', path.join(ROOT, 'web/service-worker.cmake')], { stdio: 'ignore' });
  if (spoil) {
    const file = path.join(dir, spoil);
    fs.truncateSync(file, Math.floor(fs.statSync(file).size / 2));
  }
  return dir;
}

async function pageMark(page) {
  return page.evaluate(() => (/<!--(release-\w+)-->/.exec(document.body.innerHTML) || [])[1] || null);
}

async function canvasPixels(page) {
  return page.evaluate(() => {
    const c = Module.canvas;
    const r = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height };
  });
}

before(async () => {
  fs.mkdirSync(SHOTS, { recursive: true });
  browser = await chromium.launch({
    executablePath: CHROMIUM,
    // WebGL through the software GPU: this machine has no other.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
});

after(async () => {
  if (browser) await browser.close();
  for (const s of servers) await s.close();
});

describe('the test page on a phone', { timeout: 10 * LIMIT }, () => {
  let context;
  let page;
  let errors;
  let url;
  let wonScore;

  before(async () => {
    url = (await serve(path.join(BUILD, 'test-site'))) + `?seed=${SEED}`;
    context = await phoneContext();
    page = await context.newPage();
    errors = watchErrors(page);
    await page.goto(url);
  });

  after(async () => {
    if (context) await context.close();
  });

  it('first launch shows the tutorial under both consent panels, sharp and full-window', async () => {
    const s = await until(page, (s) => s.page === 'tutorial');
    await shot(page, '01-first-launch-relevant-ads');
    assert.equal(s.panels.relevant, true);
    assert.equal(s.panels.age, true);
    const px = await canvasPixels(page);
    assert.deepEqual([px.cssWidth, px.cssHeight], [844, 390]);
    assert.deepEqual([px.width, px.height], [844 * 3, 390 * 3]);
    assert.ok(await page.evaluate(() => Module.canvas.getContext('webgl') !== null), 'drawn with WebGL');

    await tap(page, 'relevantAgreeBack');
    await until(page, (s) => !s.panels.relevant && s.panels.age);
    await shot(page, '02-first-launch-age');
    await tap(page, 'age16Back');
    const settled = await until(page, (s) => !s.panels.age);
    // The slides are not in the first download; they arrive after the first frame.
    await page.waitForFunction(() => Module.zbLater === 'loaded', null, { timeout: LIMIT });
    await frames(page);
    await shot(page, '03-first-launch-tutorial');
    assert.equal(settled.page, 'tutorial');
    assert.equal(settled.prefs.AGE_GROUP_KEY, 16);
    assert.equal(settled.prefs.SHOW_RELEVANT_KEY, 1);
  });

  it('a tap counts once, and the page neither zooms nor scrolls', async () => {
    const prior = await state(page);
    await tap(page, 'nextTip');
    await until(page, (s, n) => s.tutorialSlide !== n, prior.tutorialSlide);
    await frames(page);
    assert.equal((await state(page)).tutorialSlide, prior.tutorialSlide + 1);
    await shot(page, '04-tutorial-next');

    // A quick double tap on an empty strip would zoom an ordinary page.
    const c = await page.evaluate(() => Module.canvas.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(c.width / 2, c.height - 4);
    await page.touchscreen.tap(c.width / 2, c.height - 4);
    await frames(page);
    const view = await page.evaluate(() => ({ scale: visualViewport.scale, x: scrollX, y: scrollY }));
    assert.deepEqual(view, { scale: 1, x: 0, y: 0 });
  });

  it('a seeded game is won by taps', async () => {
    const s = await easyGameFromTutorial(page);
    await shot(page, '05-game-board');
    const groups = Object.values(s.groups);
    const password = groups.find((g) => g.contents === s.password);
    const wrong = groups.find((g) => g.contents !== s.password && s.candidates.includes(g.contents));
    assert.ok(password && wrong, 'the board holds the password and another word');

    // A wrong word: one guess in the list and one attempt gone, not two.
    await tap(page, 'cell' + wrong.cells[0]);
    await until(page, (s) => s.guesses.length > 0);
    await frames(page);
    const guessed = await state(page);
    assert.equal(guessed.guesses.length, 1);
    assert.equal(guessed.guesses[0].guess, wrong.contents);
    assert.equal(guessed.lives, s.lives - 1);
    await shot(page, '06-game-wrong-guess');

    await tap(page, 'cell' + password.cells[Math.floor(password.cells.length / 2)]);
    const won = await until(page, (s) => s.banner.visible);
    assert.equal(won.banner.text, 'TERMINAL ACCESSED');
    assert.ok(won.score.overall > 0);
    await shot(page, '07-game-won');
    wonScore = won.score.overall;
    // Back on the free-play page the score counts up to the new total.
    await until(page, (s, label) => s.page === 'freeplay' && s.scoreLabel === label, `Score: ${wonScore}`);
    await shot(page, '08-free-play-score');
  });

  it('a reload opens the main menu with the stored score', async () => {
    await untilStored(page, 'SCORE_KEY', wonScore);
    await page.reload();
    const s = await until(page, (s) => s.page !== 'none');
    await shot(page, '09-reload-main-menu');
    assert.equal(s.page, 'mainmenu');
    assert.deepEqual(s.panels, { reset: false, relevant: false, age: false, leaderboard: false });
    assert.equal(s.score.overall, wonScore);
    await tap(page, 'freePlay');
    const free = await until(page, (s) => s.page === 'freeplay');
    assert.equal(free.scoreLabel, `Score: ${wonScore}`);
    await shot(page, '10-reload-free-play-score');
  });

  it('a palette change survives a reload', async () => {
    await tap(page, 'freePlayReturn');
    await until(page, (s) => s.page === 'mainmenu');
    await tap(page, 'settings');
    const prior = await until(page, (s) => s.page === 'settings');
    await tap(page, 'settingsCycle');
    const changed = await until(page, (s, t) => s.theme !== t, prior.theme);
    await shot(page, '11-settings-new-palette');
    await untilStored(page, 'THEME_KEY', changed.theme);
    await page.reload();
    const s = await until(page, (s) => s.page === 'mainmenu');
    assert.equal(s.theme, changed.theme);
    assert.equal(s.prefs.THEME_KEY, changed.theme);
    await shot(page, '12-reload-new-palette');
  });

  it('asks for a turn in portrait, in the palette in use, and resumes where it was', async () => {
    await tap(page, 'about');
    const about = await until(page, (s) => s.page === 'about');
    await page.setViewportSize({ width: 390, height: 844 });
    await page.waitForFunction(() => getComputedStyle(document.getElementById('turn')).display !== 'none',
      null, { timeout: LIMIT });
    await frames(page);
    await shot(page, '13-portrait-turn-notice');
    const look = await page.evaluate(() => {
      const turn = document.getElementById('turn');
      const style = getComputedStyle(turn);
      return { text: turn.innerText.replace(/\s+/g, ' ').trim(), back: style.backgroundColor,
        canvas: getComputedStyle(Module.canvas).visibility };
    });
    assert.match(look.text, /TURN YOUR PHONE SIDEWAYS TO PLAY/);
    assert.equal(look.canvas, 'hidden');
    // The palette chosen in the test before: the notice takes its background, not a fixed one.
    assert.equal(look.back, await page.evaluate(() => getComputedStyle(document.documentElement)
      .getPropertyValue('--zb-back').trim()).then((hex) => {
      const n = parseInt(hex.slice(1), 16);
      return `rgb(${n >> 16}, ${(n >> 8) & 255}, ${n & 255})`;
    }));
    // A tap on the notice does not reach the game under it.
    await page.touchscreen.tap(195, 700);
    await frames(page);
    assert.equal((await state(page)).page, 'about');

    await page.setViewportSize(PHONE.viewport);
    await page.waitForFunction(() => Module.canvas.width === 844 * 3 &&
      getComputedStyle(document.getElementById('turn')).display === 'none', null, { timeout: LIMIT });
    await frames(page);
    await shot(page, '14-landscape-resumed');
    const back = await state(page);
    assert.equal(back.page, about.page);
    assert.equal(back.theme, about.theme);
  });

  it("opens the maker's page in a new tab that cannot reach the game", async () => {
    await until(page, (s) => s.page === 'about');
    const [tab] = await Promise.all([context.waitForEvent('page', { timeout: LIMIT }), tap(page, 'aboutURL')]);
    await tab.waitForLoadState();
    assert.equal(tab.url(), WEBSITE);
    assert.equal(await tab.evaluate(() => window.opener), null);
    await tab.close();
    assert.equal((await state(page)).page, 'about');
  });

  it('logged no errors', () => {
    assert.deepEqual(errors, []);
  });
});

describe('the daily terminal in the browser', { timeout: 6 * LIMIT }, () => {
  // The board the desktop deals for this day (tests/sdl/daily_e2e_test.cpp pins the same).
  const DAY = '2026-12-23';
  const DAY_PASSWORD = 'FORTE';
  const DAY_CANDIDATES = ['SHIPS', 'FORTE', 'GUISE', 'CURLY', 'GRAPH', 'SKILL', 'CRAVE', 'YOKEL'];

  it('deals the desktop\'s board for the date, banks the day and shares it to the clipboard', async () => {
    const base = await serve(path.join(BUILD, 'test-site'));
    const context = await phoneContext();
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
    try {
      const page = await context.newPage();
      const errors = watchErrors(page);
      // A seed other than the first test's: the day's board must not depend on it.
      await page.goto(`${base}?seed=3&date=${DAY}`);
      await until(page, (s) => s.page === 'tutorial' && s.panels.relevant);
      await tap(page, 'relevantAgreeBack');
      await tap(page, 'age16Back');
      await until(page, (s) => !s.panels.age);
      await tap(page, 'tutorialReturn');
      await until(page, (s) => s.page === 'mainmenu');
      await tap(page, 'freePlay');
      const open = await until(page, (s) => s.page === 'freeplay');
      assert.equal(open.daily.entry, 'DAILY');
      assert.equal(open.daily.date, DAY);
      await shot(page, '20-daily-entry');
      await tap(page, 'freePlayDaily');
      const s = await boardReady(page);
      assert.equal(s.password, DAY_PASSWORD);
      assert.deepEqual(s.candidates, DAY_CANDIDATES);
      assert.equal(s.daily.result, 'playing');
      await untilStored(page, 'DAILY_RESULT_KEY', 0);

      const password = Object.values(s.groups).find((g) => g.contents === s.password);
      await tap(page, 'cell' + password.cells[0]);
      const record = await until(page, (s) => s.page === 'record');
      assert.equal(record.daily.result, 'won');
      assert.equal(record.record.daily.played, 1);
      await shot(page, '21-daily-record');
      await tap(page, 'recordShare');
      const shared = await until(page, (s) => s.clipboard !== '');
      assert.match(shared.clipboard, /^ZORBATIN DAILY 2026-12-23\nWON IN 1 GUESS\n■■■■■\n$/);
      assert.equal(await page.evaluate(() => Module.zbCopied), shared.clipboard);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), shared.clipboard);
      await shot(page, '22-daily-shared');

      // After a reload the day is spent: the entry shows the result and opens the record.
      await untilStored(page, 'DAILY_RESULT_KEY', 1);
      await page.reload();
      await until(page, (s) => s.page === 'mainmenu');
      await tap(page, 'freePlay');
      const again = await until(page, (s) => s.page === 'freeplay');
      assert.equal(again.daily.entry, 'DAILY: WON IN 1');
      await shot(page, '23-daily-spent');
      await tap(page, 'freePlayDaily');
      const refused = await until(page, (s) => s.page === 'record');
      assert.equal(refused.password, '');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

// The Web Audio context SDL plays through, as the page sees it.
const AUDIO = () => {
  const a = window.Module && Module.SDL2 && Module.SDL2.audioContext;
  return a ? { state: a.state, time: a.currentTime } : null;
};

// From the first launch through a lost attempt to a won game, by taps; returns the last state.
async function playSeededGame(page) {
  await until(page, (s) => s.page === 'tutorial' && s.panels.relevant);
  await tap(page, 'relevantAgreeBack');
  await until(page, (s) => !s.panels.relevant);
  await tap(page, 'age16Back');
  await until(page, (s) => !s.panels.age);
  const s = await easyGameFromTutorial(page);
  const groups = Object.values(s.groups);
  const password = groups.find((g) => g.contents === s.password);
  const wrong = groups.find((g) => g.contents !== s.password && s.candidates.includes(g.contents));
  await tap(page, 'cell' + wrong.cells[0]);
  await until(page, (s) => s.guesses.length > 0);
  await tap(page, 'cell' + password.cells[0]);
  await until(page, (s) => s.banner.visible);
  return until(page, (s) => s.page === 'freeplay' && s.soundsPlayed.includes('count'));
}

describe('sound in the browser', { timeout: 6 * LIMIT }, () => {
  async function withBrowser(args, run) {
    const own = await chromium.launch({
      executablePath: CHROMIUM,
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...args],
    });
    try {
      const context = await own.newContext(PHONE);
      await context.route((url) => url.hostname !== '127.0.0.1', (route) => route.fulfill({ status: 404 }));
      const page = await context.newPage();
      const errors = watchErrors(page);
      await run(context, page, errors);
    } finally {
      await own.close();
    }
  }
  let url;
  before(async () => { url = (await serve(path.join(BUILD, 'test-site'))) + `?seed=${SEED}`; });

  it('waits for the first tap, then plays a whole game without errors', async () => {
    await withBrowser(['--autoplay-policy=user-gesture-required'], async (context, page, errors) => {
      await page.goto(url);
      await until(page, (s) => s.page === 'tutorial');
      await frames(page, 10);
      const before = await state(page);
      assert.deepEqual(before.soundsPlayed, [], 'nothing sounds before the first tap');
      assert.equal(await page.evaluate(AUDIO), null, 'no audio opened before the first tap');
      const s = await playSeededGame(page);
      for (const name of ['press', 'print', 'denied', 'win', 'count'])
        assert.ok(s.soundsPlayed.includes(name), name);
      await shot(page, '16-sound-game-played');
      assert.equal(s.sound, 'on');
      assert.ok(['open', 'closed'].includes(s.audioDevice), s.audioDevice);
      // A sound at the end opens the device again; its context runs and its clock moves.
      await tap(page, 'freePlayReturn');
      await page.waitForFunction((a) => { const x = eval(a)(); return x && x.state === 'running' && x.time > 0; },
        `(${AUDIO})`, { timeout: LIMIT });
      assert.deepEqual(errors, []);
    });
  });

  it('falls silent in a hidden tab and sounds again when shown', async () => {
    await withBrowser(['--autoplay-policy=no-user-gesture-required'], async (context, page, errors) => {
      await page.goto(url);
      await until(page, (s) => s.page === 'tutorial');
      await tap(page, 'relevantAgreeBack');
      await page.waitForFunction((a) => { const x = eval(a)(); return x && x.state === 'running'; },
        `(${AUDIO})`, { timeout: LIMIT });
      // In one go, well within the second the device stays open after a sound.
      const seen = await page.evaluate(async () => {
        const audio = Module.SDL2.audioContext;
        const settle = async (want) => {
          for (let i = 0; i < 50 && audio.state !== want; ++i) await new Promise((r) => setTimeout(r, 10));
          return audio.state;
        };
        const show = (hidden) => {
          Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
        };
        show(true);
        const hidden = await settle('suspended');
        show(false);
        return [hidden, await settle('running')];
      });
      assert.deepEqual(seen, ['suspended', 'running']);
      assert.deepEqual(errors, []);
    });
  });

  it('plays silently where the browser refuses audio', async () => {
    await withBrowser([], async (context, page, errors) => {
      await context.addInitScript(() => {
        delete window.AudioContext;
        delete window.webkitAudioContext;
      });
      await page.goto(url);
      const s = await playSeededGame(page);
      assert.ok(s.score.overall > 0);
      assert.equal(s.audioDevice, 'unavailable');
      assert.equal(s.log.filter((l) => l.startsWith('No audio device')).length, 1);
      await shot(page, '17-sound-refused-game-played');
      assert.deepEqual(errors, []);
    });
  });
});

describe('the page as shipped', { timeout: 3 * LIMIT }, () => {
  it('starts on a phone without the test hooks', async () => {
    const context = await phoneContext();
    try {
      const page = await context.newPage();
      const errors = watchErrors(page);
      await page.goto(await serve(path.join(BUILD, 'site')));
      await page.waitForFunction(() => window.Module && Module.calledRun &&
        getComputedStyle(document.getElementById('status')).display === 'none', null, { timeout: LIMIT });
      await frames(page);
      await shot(page, '15-shipped-first-launch');
      assert.equal(await page.evaluate(() => typeof Module._zb_test_state), 'undefined');
      const px = await canvasPixels(page);
      assert.deepEqual([px.width, px.height], [844 * 3, 390 * 3]);
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });
});

describe('offline and new releases', { timeout: 10 * LIMIT }, () => {
  const SITE = path.join(BUILD, 'test-site');
  const RELEASES = path.join(BUILD, 'releases');
  let context;
  let page;
  let errors;
  let host;

  before(async () => {
    host = await server(SITE);
    context = await phoneContext();
    page = await context.newPage();
    errors = watchErrors(page);
  });

  after(async () => {
    if (context) await context.close();
  });

  it('after one visit the page loads and plays a seeded win offline', async () => {
    await page.goto(host.url + `?seed=${SEED}`);
    await until(page, (s) => s.page !== 'none');
    assert.deepEqual(await offlineBuild(page), [buildOf(SITE)]);
    await context.setOffline(true);
    try {
      await page.reload();
      const won = await winFromFirstLaunch(page);
      await shot(page, '16-offline-won');
      assert.ok(won.score.overall > 0);
    } finally {
      await context.setOffline(false);
    }
  });

  it('a broken release is refused and the running one keeps serving; a whole one is picked up', async () => {
    const broken = releaseOf(SITE, path.join(RELEASES, 'broken'), 'release-broken', 'zorbatin.data');
    const next = releaseOf(SITE, path.join(RELEASES, 'next'), 'release-next');

    host.setRoot(broken);
    await page.reload();
    await until(page, (s) => s.page !== 'none');
    const attempt = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update().catch(() => {});
      while (registration.installing) await new Promise((r) => setTimeout(r, 50));
      return { waiting: !!registration.waiting, caches: await caches.keys() };
    });
    assert.deepEqual(attempt, { waiting: false, caches: [buildOf(SITE)] });
    await page.reload();
    await until(page, (s) => s.page !== 'none');
    assert.equal(await pageMark(page), null, 'still the first release');

    host.setRoot(next);
    await page.reload();
    await until(page, (s) => s.page !== 'none');
    // Once this page has loaded, the new release takes over for the next load.
    await page.evaluate(async (build) => {
      for (;;) {
        const keys = await caches.keys();
        if (keys.length === 1 && keys[0] === build && navigator.serviceWorker.controller) return;
        await new Promise((r) => setTimeout(r, 100));
      }
    }, buildOf(next));
    await page.reload();
    await until(page, (s) => s.page !== 'none');
    assert.equal(await pageMark(page), 'release-next');
    await shot(page, '17-new-release');

    await context.setOffline(true);
    try {
      await page.reload();
      await until(page, (s) => s.page !== 'none');
      assert.equal(await pageMark(page), 'release-next');
    } finally {
      await context.setOffline(false);
    }
  });

  it('logged no errors', () => {
    assert.deepEqual(errors, []);
  });
});

describe('the web app manifest', () => {
  it('names the game, turns either way and points at icons that exist', () => {
    const site = path.join(BUILD, 'site');
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'Zorbatin');
    assert.equal(manifest.orientation, 'any');
    assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512']);
    for (const icon of manifest.icons) {
      const png = fs.readFileSync(path.join(site, icon.src));
      const [w, h] = icon.sizes.split('x').map(Number);
      assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [w, h], icon.src);
    }
  });
});

describe('visits without a seed', { timeout: 3 * LIMIT }, () => {
  it('each visitor gets a seed of their own, shown in the state; a test seed is kept', async () => {
    const site = await serve(path.join(BUILD, 'test-site'));
    const seeds = [];
    for (let visit = 0; visit < 3; ++visit) {
      const context = await phoneContext();
      const page = await context.newPage();
      await page.goto(site);
      const s = await until(page, (s) => s.page === 'tutorial');
      assert.equal(typeof s.seed, 'number');
      seeds.push(s.seed);
      await context.close();
    }
    assert.ok(new Set(seeds).size >= 2, `three visits got one seed: ${seeds}`);
    const context = await phoneContext();
    const page = await context.newPage();
    await page.goto(site + `?seed=${SEED}`);
    assert.equal((await until(page, (s) => s.page === 'tutorial')).seed, SEED);
    await context.close();
  });
});
