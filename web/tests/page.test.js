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
const { LIMIT, state, until, centre, canvasLook, waitInPage, waitFor, loadingReport } = require('./game-hooks');
const { ROOT, BUILD, SHOTS, CHROMIUM } = require('./places');

const SEED = 7;
const WEBSITE = 'https://github.com/zorbatin/zorbatin';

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

// A finger tap on the centre of a named element, once it is shown.
async function tap(page, name) {
  const p = await centre(page, name);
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
  await waitFor(`prefs.txt did not store ${key} = ${value}`, async () => prefsOf(await storedFile(page, 'prefs.txt')),
    (prefs) => prefs[key] === value, { pause: () => frames(page, 10) });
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

// What the offline worker has in the page: its caches, the worker in charge and those on
// the way, and the page's own check for a new release.
function offlineReport() {
  return (async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    const worker = (w) => w && `${w.state} ${new URL(w.scriptURL).pathname}`;
    return {
      caches: (await caches.keys()).sort(),
      controller: worker(navigator.serviceWorker.controller) || null,
      installing: worker(registration && registration.installing) || null,
      waiting: worker(registration && registration.waiting) || null,
      check: (window.Module && Module.zbRelease) || null,
    };
  })();
}

// Waits until the page's check for a new release (Module.zbRelease) has come to `outcome`.
async function releaseCheck(page, outcome) {
  await waitInPage(page, `the page's check for a new release did not end '${outcome}'`,
    (want) => window.Module && Module.zbRelease === want, outcome, { report: offlineReport, polling: 100 });
}

// The builds the offline worker keeps, once a worker is in charge of the page.
async function offlineBuild(page) {
  await waitInPage(page, 'no offline worker took charge of the page',
    () => !!navigator.serviceWorker.controller, null, { report: offlineReport });
  return page.evaluate(async () => (await caches.keys()).filter((k) => k.startsWith('zorbatin-')).sort());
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
  const warnings = [];
  let url;
  let wonScore;

  before(async () => {
    url = (await serve(path.join(BUILD, 'test-site'))) + `?seed=${SEED}`;
    context = await phoneContext();
    page = await context.newPage();
    errors = watchErrors(page);
    page.on('console', (m) => { if (m.type() === 'warning') warnings.push(m.text()); });
    await page.goto(url);
  });

  after(async () => {
    if (context) await context.close();
  });

  it('first launch shows the tutorial under both consent panels, sharp and full-window', async () => {
    // The page and its panels are set before the first frame is drawn and shown.
    await waitInPage(page, 'the game drew no first frame', () => Module.zbFirstFrame, null, { report: loadingReport });
    const s = await until(page, (s) => s.page === 'tutorial');
    await shot(page, '01-first-launch-relevant-ads');
    assert.equal(s.panels.relevant, true);
    assert.equal(s.panels.age, true);
    const px = await canvasPixels(page);
    assert.deepEqual([px.cssWidth, px.cssHeight], [844, 390]);
    assert.deepEqual([px.width, px.height], [844 * 3, 390 * 3]);
    // Drawn on the canvas's 2D context: the page makes no WebGL context before its first frame.
    assert.equal(await page.evaluate(() => Module.canvas.getContext('webgl')), null);
    const drawn = await canvasLook(page);
    assert.equal(drawn.opaque, true);
    assert.ok(drawn.drawn > 0.01, `${(100 * drawn.drawn).toFixed(2)} % of the canvas drawn`);
    assert.equal(s.window.renderer.startsWith('software (canvas 2D'), true, s.window.renderer);

    await tap(page, 'relevantAgreeBack');
    await until(page, (s) => !s.panels.relevant && s.panels.age);
    await shot(page, '02-first-launch-age');
    await tap(page, 'age16Back');
    const settled = await until(page, (s) => !s.panels.age);
    // The slides are not in the first download; they arrive after the first frame.
    await waitInPage(page, 'the files fetched after the first frame did not all load', () => Module.zbLater === 'loaded', null,
      { report: loadingReport });
    await frames(page);
    await shot(page, '03-first-launch-tutorial');
    // The slides were on their way, not missing: nothing said they were.
    assert.deepEqual(warnings.filter((w) => w.includes('Missing image')), []);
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

  it('a settings row takes a finger that lands beside its text, sideways', async () => {
    await tap(page, 'freePlayReturn');
    await until(page, (s) => s.page === 'mainmenu');
    await tap(page, 'settings');
    const prior = await until(page, (s) => s.page === 'settings');
    // A finger's target reaches past the drawn row: a tap 20 CSS px off the middle of SOUND,
    // below its text, and as far above the middle of ASSIST, each changes its own row only.
    const sound = await centre(page, 'settingsSound');
    const assist = await centre(page, 'settingsAssist');
    assert.ok(sound.h < 40 && assist.y - sound.y >= 44, `rows: ${JSON.stringify({ sound, assist })}`);
    await page.touchscreen.tap(sound.x, sound.y + 20);
    const toggled = await until(page, (s, was) => s.sound !== was, prior.sound);
    assert.equal(toggled.assist, prior.assist);
    await page.touchscreen.tap(assist.x, assist.y - 20);
    const assisted = await until(page, (s, was) => s.assist !== was, prior.assist);
    assert.equal(assisted.sound, toggled.sound);
    await tap(page, 'settingsSound');
    await tap(page, 'settingsAssist');
    await until(page, (s, was) => s.sound === was.sound && s.assist === was.assist, prior);
    await tap(page, 'settingsReturn');
    await until(page, (s) => s.page === 'mainmenu');
    await tap(page, 'freePlay');
    await until(page, (s) => s.page === 'freeplay');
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

  it("opens the maker's page in a new tab that cannot reach the game", async () => {
    await tap(page, 'about');
    await until(page, (s) => s.page === 'about');
    const opened = context.waitForEvent('page', { timeout: LIMIT }).catch(() => {
      throw new Error(`no new tab opened for the maker's page after ${LIMIT / 1000} s`);
    });
    const [tab] = await Promise.all([opened, tap(page, 'aboutURL')]);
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
      // The same day on every platform: the desktop finds its best game in 3 as well.
      assert.match(shared.clipboard, /^ZORBATIN DAILY 2026-12-23\nWON IN 1 GUESS\nSURE WIN IN 3 GUESSES\nPERFECT PLAY: WON IN 2\n■■■■■ \*\n\* COULD HAVE BEEN IT\n$/);
      // What reaches the browser ends with the page's address, without the test's seed.
      const sent = shared.clipboard + new URL(base).origin + new URL(base).pathname + '\n';
      assert.equal(await page.evaluate(() => Module.zbCopied), sent);
      assert.equal(await page.evaluate(() => navigator.clipboard.readText()), sent);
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
      await waitInPage(page, 'the game\'s audio did not run on', (a) => { const x = eval(a)(); return x && x.state === 'running' && x.time > 0; },
        `(${AUDIO})`, { report: (a) => eval(a)() });
      assert.deepEqual(errors, []);
    });
  });

  it('falls silent in a hidden tab and sounds again when shown', async () => {
    await withBrowser(['--autoplay-policy=no-user-gesture-required'], async (context, page, errors) => {
      await page.goto(url);
      await until(page, (s) => s.page === 'tutorial');
      await tap(page, 'relevantAgreeBack');
      await waitInPage(page, 'the game\'s audio did not start after the first tap', (a) => { const x = eval(a)(); return x && x.state === 'running'; },
        `(${AUDIO})`, { report: (a) => eval(a)() });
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
      await waitInPage(page, 'the shipped page did not start and put its loading words away', () => window.Module &&
        Module.calledRun && getComputedStyle(document.getElementById('status')).display === 'none', null,
        { report: loadingReport });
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

describe('drawing with WebGL when the address asks for it', { timeout: 2 * LIMIT }, () => {
  it('draws the same first launch through SDL\'s renderer, and plays on after a turn', async () => {
    const context = await phoneContext();
    try {
      const page = await context.newPage();
      const errors = watchErrors(page);
      await page.goto((await serve(path.join(BUILD, 'test-site'))) + `?seed=${SEED}&renderer=gpu`);
      await waitInPage(page, 'the game drew no first frame', () => Module.zbFirstFrame, null, { report: loadingReport });
      const s = await until(page, (s) => s.page === 'tutorial' && s.panels.relevant);
      assert.equal(s.window.renderer.startsWith('opengles2'), true, s.window.renderer);
      assert.ok(await page.evaluate(() => Module.canvas.getContext('webgl') !== null), 'drawn with WebGL');
      await page.setViewportSize({ width: 390, height: 844 });
      await until(page, (s) => s.layout.shape === 'portrait');
      await tap(page, 'relevantAgreeBack');
      await until(page, (s) => !s.panels.relevant && s.panels.age);
      await frames(page);
      await shot(page, '40-webgl-upright-age');
      const px = await canvasPixels(page);
      assert.deepEqual([px.width, px.height], [390 * 3, 844 * 3]);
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
    await releaseCheck(page, 'refused');
    const attempt = await page.evaluate(async () => ({
      waiting: !!(await navigator.serviceWorker.getRegistration()).waiting, caches: await caches.keys() }));
    assert.deepEqual(attempt, { waiting: false, caches: [buildOf(SITE)] });
    await page.reload();
    await until(page, (s) => s.page !== 'none');
    assert.equal(await pageMark(page), null, 'still the first release');

    // The host changes while this page's check for a release may still be running.
    host.setRoot(next);
    await page.reload();
    await until(page, (s) => s.page !== 'none');
    // Once this page has loaded, the new release takes over for the next load.
    await waitInPage(page, "the release 'next' was not active", async (build) => {
      const keys = await caches.keys();
      return Module.zbRelease === 'next' && keys.length === 1 && keys[0] === build &&
        !!navigator.serviceWorker.controller;
    }, buildOf(next), { report: offlineReport, polling: 100 });
    await page.reload();
    await until(page, (s) => s.page !== 'none');
    assert.equal(await pageMark(page), 'release-next');
    await releaseCheck(page, 'current');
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
  it('names the game, has an id, turns either way and points at icons that exist, one maskable', () => {
    const site = path.join(BUILD, 'site');
    const manifest = JSON.parse(fs.readFileSync(path.join(site, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'Zorbatin');
    assert.equal(manifest.id, './');
    assert.equal(manifest.orientation, 'any');
    assert.deepEqual(manifest.icons.map((i) => i.sizes).sort(), ['192x192', '512x512', '512x512']);
    assert.deepEqual(manifest.icons.filter((i) => i.purpose === 'maskable').map((i) => i.sizes), ['512x512']);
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

// The accessibility tree as Chromium gives it to a screen reader, by CDP.
async function axTree(page) {
  const cdp = await page.context().newCDPSession(page);
  try {
    const { nodes } = await cdp.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    // The words of a subtree: its static texts (their inline boxes repeat them).
    const text = (n) => (role(n) === 'StaticText' ? (n.name && n.name.value) || ''
      : (n.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(text).filter(Boolean).join(' '));
    const role = (n) => n.role && n.role.value;
    const canvas = nodes.find((n) => role(n) === 'application');
    const live = nodes.find((n) => role(n) === 'status');
    const liveness = live && (live.properties || []).find((p) => p.name === 'live');
    return {
      canvas: canvas && { name: canvas.name && canvas.name.value, focusable: (canvas.properties || [])
        .some((p) => p.name === 'focusable' && p.value.value) },
      live: live && { text: (live.childIds || []).map((id) => byId.get(id)).filter(Boolean).map(text).join(' ').trim(),
        politeness: liveness && liveness.value.value },
    };
  } finally {
    await cdp.detach();
  }
}

// What the live region says now, read from the accessibility tree.
async function spoken(page) {
  return ((await axTree(page)).live || {}).text || '';
}

async function untilSpoken(page, pattern) {
  for (let i = 0; i < 200; ++i) {
    const words = await spoken(page);
    if (pattern.test(words)) return words;
    await frames(page, 2);
  }
  assert.fail(`the live region never said ${pattern}: "${await spoken(page)}"`);
}

// Presses `key` until the state's focus is `name` (Tab walks the stops); bounded.
async function focusOn(page, name, key = 'Tab') {
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press(key);
    await frames(page, 2);
    if ((await state(page)).focus === name) return;
  }
  assert.fail(`Tab never reached ${name}`);
}

// Moves the terminal cursor with the arrow keys, row by row, until the prompt shows `word`.
async function cursorOnto(page, word) {
  let s = await state(page);
  for (let i = 0; i < 400 && s.prompt !== '>' + word; ++i) {
    const before = s.focus;
    await page.keyboard.press('ArrowRight');
    await frames(page, 1);
    s = await state(page);
    if (s.focus === before) {
      await page.keyboard.press('ArrowDown');
      await page.keyboard.press('Home');
      await frames(page, 1);
      s = await state(page);
    }
  }
  assert.equal(s.prompt, '>' + word);
}

describe('a player who cannot see the screen', { timeout: 6 * LIMIT }, () => {
  it('hears every step of a first visit: consent, tutorial, a keyboard game, the record', async () => {
    const context = await phoneContext();
    try {
      const page = await context.newPage();
      const errors = watchErrors(page);
      await page.goto((await serve(path.join(BUILD, 'test-site'))) + `?seed=${SEED}`);
      await until(page, (s) => s.page === 'tutorial' && s.panels.relevant);
      const tree = await axTree(page);
      assert.match(tree.canvas.name, /^Zorbatin game terminal/);
      assert.ok(tree.canvas.focusable, 'the canvas takes the keyboard focus');
      assert.equal(tree.live.politeness, 'polite');
      // The panel on top is read whole, its question included; the one beneath it is not.
      const first = await untilSpoken(page, /^TUTORIAL\. RELEVANT ADS\. .{60,}I AGREE/);
      assert.doesNotMatch(first, /AGE GROUP/);

      // Tab moves the browser's own focus onto the canvas, where the game takes the keys.
      assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
      await page.keyboard.press('Tab');
      await waitInPage(page, 'the canvas did not take the browser\'s focus', () => document.activeElement === Module.canvas, null,
        { report: () => document.activeElement && document.activeElement.tagName })
        .catch(() => assert.fail('Tab did not move the focus onto the canvas'));

      // The consent panels, answered by keyboard alone; each focused entry is read out, and
      // the age question is read whole when it comes up.
      await focusOn(page, 'relevantAgreeBack');
      const agree = await spoken(page);
      assert.ok(agree.length > 0 && !/TUTORIAL/.test(agree), agree);
      await page.keyboard.press('Enter');
      await until(page, (s) => !s.panels.relevant && s.panels.age);
      await untilSpoken(page, /^AGE GROUP\. .{20,}/);
      await focusOn(page, 'age16Back');
      assert.match(await spoken(page), /16 \+/);
      await page.keyboard.press('Enter');
      await until(page, (s) => !s.panels.age);
      // The slides are pictures: each is read in words as it shows.
      await untilSpoken(page, /HACK THE TERMINAL\. The password is one of the words hidden on the board/);
      await focusOn(page, 'nextTip');
      await page.keyboard.press('Enter');
      await untilSpoken(page, /THE BOARD\. Each row starts with its address/);
      await focusOn(page, 'tutorialReturn');
      assert.match(await spoken(page), /RETURN/);
      await page.keyboard.press('Enter');
      await until(page, (s) => s.page === 'mainmenu');
      await untilSpoken(page, /MAIN MENU/);
      await focusOn(page, 'freePlay');
      await untilSpoken(page, /FREE PLAY/);
      await page.keyboard.press('Enter');
      await until(page, (s) => s.page === 'freeplay');
      await focusOn(page, 'freePlayEasy');
      await untilSpoken(page, /EASY/);
      await page.keyboard.press('Enter');
      const s = await boardReady(page);
      await untilSpoken(page, new RegExp(`^GAME TERMINAL\\. ${s.lives} ATTEMPTS LEFT`));

      // The prompt line is read as the cursor moves; a wrong guess, its likeness and the
      // attempts left, then the password and the banner.
      const wrong = s.candidates.find((w) => w !== s.password);
      await cursorOnto(page, wrong);
      await untilSpoken(page, new RegExp(`^${wrong}$`));
      await page.keyboard.press('Enter');
      const guessed = await until(page, (s) => s.guesses.length === 1);
      const words = await untilSpoken(page, new RegExp(`^${wrong}, LIKENESS: \\d`));
      assert.equal(words, `${wrong}, ${guessed.guesses[0].likeness}. ${guessed.lives} ATTEMPTS LEFT`);
      await shot(page, '30-keyboard-wrong-guess');
      await cursorOnto(page, s.password);
      await untilSpoken(page, new RegExp(`^${s.password}$`));
      await page.keyboard.press('Enter');
      await until(page, (s) => s.banner.visible);
      await untilSpoken(page, /TERMINAL ACCESSED/);
      await shot(page, '31-keyboard-won');

      // The record page, opened by keyboard and named; Shift+Tab from its first stop hands the
      // focus back to the browser.
      await until(page, (s) => s.page === 'freeplay');
      await focusOn(page, 'freePlayRecord');
      await page.keyboard.press('Enter');
      await until(page, (s) => s.page === 'record');
      await untilSpoken(page, /^RECORD/);
      await page.keyboard.press('Home');
      await waitInPage(page, 'the canvas did not take the browser\'s focus', () => document.activeElement === Module.canvas, null,
        { report: () => document.activeElement && document.activeElement.tagName });
      await frames(page, 3);
      await page.keyboard.press('Shift+Tab');
      await waitInPage(page, 'the browser\'s focus did not leave the canvas', () => document.activeElement !== Module.canvas, null,
        { report: () => document.activeElement && document.activeElement.tagName })
        .catch(() => assert.fail('Shift+Tab from the first stop kept the focus on the canvas'));
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it('the shipped page has no accessibility violations that axe-core finds', async () => {
    const context = await phoneContext();
    try {
      const page = await context.newPage();
      await page.goto(await serve(path.join(BUILD, 'site')));
      await waitInPage(page, 'the shipped page did not start and put its loading words away', () => window.Module &&
        Module.calledRun && getComputedStyle(document.getElementById('status')).display === 'none', null,
        { report: loadingReport });
      await frames(page, 10);
      await page.addScriptTag({ path: process.env.AXE_CORE || require.resolve('axe-core/axe.min.js') });
      const result = await page.evaluate(() => axe.run(document));
      const found = result.violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target).join(', ')}`);
      assert.deepEqual(found, []);
      // The page zooms where the game does not need the touches, and says what it is.
      const meta = await page.evaluate(() => ({
        viewport: document.querySelector('meta[name=viewport]').content,
        description: (document.querySelector('meta[name=description]') || {}).content || '',
      }));
      assert.doesNotMatch(meta.viewport, /user-scalable=no|maximum-scale/);
      assert.ok(meta.description.length > 50, meta.description);
    } finally {
      await context.close();
    }
  });
});

describe('a daily game and the browser', { timeout: 6 * LIMIT }, () => {
  const DAY = '2026-12-23';

  async function toDaily(page) {
    await until(page, (s) => s.page === 'tutorial' && s.panels.relevant);
    await tap(page, 'relevantAgreeBack');
    await tap(page, 'age16Back');
    await until(page, (s) => !s.panels.age);
    await tap(page, 'tutorialReturn');
    await until(page, (s) => s.page === 'mainmenu');
    await tap(page, 'freePlay');
    await until(page, (s) => s.page === 'freeplay');
    await tap(page, 'freePlayDaily');
    return boardReady(page);
  }

  it('back pauses the game instead of leaving, and a reload takes the game up where it was', async () => {
    const context = await phoneContext();
    try {
      const page = await context.newPage();
      const errors = watchErrors(page);
      const url = (await serve(path.join(BUILD, 'test-site'))) + `?seed=3&date=${DAY}`;
      await page.goto(url);
      const s = await toDaily(page);
      await waitInPage(page, 'the page\'s history has no entry of its own for back', () => history.state && history.state.zorbatin === 'back',
        null, { report: () => history.state });

      // Back, twice: the pause overlay each time, the page and its game still there.
      for (let i = 0; i < 2; ++i) {
        await page.evaluate(() => history.back());
        const paused = await until(page, (s) => s.pauseOverlay);
        assert.equal(paused.page, 'game');
        assert.equal(paused.daily.result, 'playing');
        assert.equal(page.url(), url);
        await untilSpoken(page, /^GAME TERMINAL, PAUSED/);
        await shot(page, '32-daily-back-paused');
        await tap(page, 'pauseContinue');
        await until(page, (s) => !s.pauseOverlay);
        await waitInPage(page, 'the page\'s history has no entry of its own for back', () => history.state && history.state.zorbatin === 'back',
        null, { report: () => history.state });
      }

      // A wrong guess, then a reload without a question: the same game comes back, its guess
      // and lives with it, and it is still the day's game.
      const wrong = Object.values(s.groups).find((g) => s.candidates.includes(g.contents) && g.contents !== s.password);
      await tap(page, 'cell' + wrong.cells[0]);
      const guessed = await until(page, (s) => s.guesses.length === 1);
      let asked = 0;
      page.on('dialog', (d) => { asked += 1; d.dismiss(); });
      await page.reload();
      const back = await until(page, (s) => s.page === 'game' && s.guesses.length === 1);
      assert.equal(asked, 0);
      assert.deepEqual(back.guesses, guessed.guesses);
      assert.equal(back.lives, guessed.lives);
      assert.equal(back.password, s.password);
      assert.equal(back.daily.result, 'playing');
      assert.equal(back.daily.header, `DAILY ${DAY}`);
      await shot(page, '33-daily-taken-up');

      // While a save fails, the page says so and leaving asks first; once one lands, it lets go.
      await boardReady(page);
      await page.evaluate(() => Module.ccall('zb_test_fail_saves', null, ['number'], [1]));
      const second = Object.values(back.groups).find((g) => back.candidates.includes(g.contents) &&
        g.contents !== back.password && g.contents !== wrong.contents);
      await tap(page, 'cell' + second.cells[0]);
      const failing = await until(page, (s) => s.notSaved !== '');
      assert.match(failing.notSaved, /^Progress is not saved: the file could not be written \(write: .*\); trying again\.$/);
      await untilSpoken(page, /Progress is not saved: the file could not be written/);
      await shot(page, '33-daily-not-saved');
      const question = new Promise((resolve) => page.once('dialog', (d) => resolve(d.type())));
      await page.close({ runBeforeUnload: true });
      assert.equal(await question, 'beforeunload');
      assert.equal(asked, 1);
      assert.equal(page.isClosed(), false);
      await page.evaluate(() => Module.ccall('zb_test_fail_saves', null, ['number'], [0]));
      const saved = await until(page, (s) => s.notSaved === '');
      assert.equal(saved.daily.moves.split(' ').length, 2);

      // Once the game is over the page lets go: no question; back goes where the game's own
      // back goes (the record to free play, free play to the menu), and from the menu it leaves.
      const password = Object.values(back.groups).find((g) => g.contents === back.password);
      await boardReady(page);
      await tap(page, 'cell' + password.cells[0]);
      await until(page, (s) => s.page === 'record');
      await page.evaluate(() => history.back());
      await until(page, (s) => s.page === 'freeplay');
      await page.evaluate(() => history.back());
      await until(page, (s) => s.page === 'mainmenu');
      await waitInPage(page, 'the page\'s history entry for back was not left', () => !history.state, null, { report: () => history.state });
      assert.equal(page.url(), url);
      let dialogs = 0;
      page.on('dialog', (d) => { dialogs += 1; d.dismiss(); });
      await page.close({ runBeforeUnload: true });
      await page.waitForEvent('close', { timeout: LIMIT }).catch(() => {});
      assert.equal(dialogs, 0);
      assert.ok(page.isClosed());
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  // Two tabs of one profile share the store: the second says so, saves nothing, leaves the
  // first tab's daily alone, and takes over, with what the first stored, once it closes.
  it('one tab holds the store; a second saves nothing and takes over when the first closes', async () => {
    const context = await phoneContext();
    try {
      const url = (await serve(path.join(BUILD, 'test-site'))) + `?seed=3&date=${DAY}`;
      const first = await context.newPage();
      const errors = watchErrors(first);
      await first.goto(url);
      const s = await toDaily(first);

      const second = await context.newPage();
      watchErrors(second).forEach((e) => errors.push(e));
      await second.goto(url);
      const aside = await until(second, (s) => s.notSaved !== '' && s.page === 'tutorial');
      assert.equal(aside.notSaved, 'Progress is not saved: another tab has the game open.');
      assert.equal(aside.daily.history[DAY], 0);  // the first tab's game is not counted lost
      assert.equal(aside.daily.entryEnabled, false);
      await shot(second, '34-second-tab');

      // The first tab wins its daily; the second changes the palette and closes.
      // A hidden tab gets no frames: the tab played is brought to the front.
      const password = Object.values(s.groups).find((g) => g.contents === s.password);
      await first.bringToFront();
      await tap(first, 'cell' + password.cells[0]);
      const won = await until(first, (s) => s.page === 'record' && s.daily.result === 'won');
      await second.bringToFront();
      await tap(second, 'tutorialReturn');
      await until(second, (s) => s.page === 'mainmenu');
      await tap(second, 'settings');
      await until(second, (s) => s.page === 'settings');
      await tap(second, 'settingsCycle');
      await until(second, (s, t) => s.theme !== t, aside.theme);
      await second.close({ runBeforeUnload: true });

      await first.bringToFront();
      await first.reload();
      const kept = await until(first, (s) => s.page === 'mainmenu');
      assert.equal(kept.daily.entry, 'DAILY: WON IN 1');
      assert.equal(kept.score.overall, won.score.overall);
      assert.equal(kept.theme, won.theme);
      assert.equal(kept.notSaved, '');

      // A new second tab waits; when the first closes it reads the store again and saves.
      const next = await context.newPage();
      watchErrors(next).forEach((e) => errors.push(e));
      await next.goto(url);
      await until(next, (s) => s.notSaved !== '');
      await first.close();
      await next.bringToFront();
      const taken = await until(next, (s) => s.notSaved === '' && s.page === 'mainmenu');
      assert.equal(taken.daily.entry, 'DAILY: WON IN 1');
      assert.equal(taken.score.overall, won.score.overall);
      await tap(next, 'settings');
      await until(next, (s) => s.page === 'settings');
      const flushes = await next.evaluate(() => Module.zbFlushes || 0);
      await tap(next, 'settingsCycle');
      const cycled = await until(next, (s, t) => s.theme !== t, taken.theme);
      await next.waitForFunction((n) => (Module.zbFlushes || 0) > n, flushes, { timeout: LIMIT });
      await next.reload();
      const after = await until(next, (s) => s.page === 'mainmenu');
      assert.equal(after.theme, cycled.theme);
      assert.equal(after.notSaved, '');
      await shot(next, '35-tab-took-over');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it('SHARE opens the share sheet where there is one, and says so when the copy is refused', async () => {
    const base = await serve(path.join(BUILD, 'test-site'));
    for (const { name, init, note } of [
      { name: 'sheet', note: 'SHARED',
        init: () => { navigator.share = (data) => { window.zbSheet = data; return Promise.resolve(); }; } },
      { name: 'sheet closed', note: '',
        init: () => { navigator.share = () => Promise.reject(new DOMException('closed', 'AbortError')); } },
      { name: 'copy refused', note: 'COULD NOT COPY: THE SYSTEM REFUSED',
        init: () => { navigator.clipboard.writeText = () => Promise.reject(new DOMException('no', 'NotAllowedError')); } },
    ]) {
      const context = await phoneContext();
      try {
        await context.addInitScript(init);
        const page = await context.newPage();
        await page.goto(`${base}?seed=3&date=${DAY}`);
        const s = await toDaily(page);
        const password = Object.values(s.groups).find((g) => g.contents === s.password);
        await tap(page, 'cell' + password.cells[0]);
        await until(page, (s) => s.page === 'record');
        await tap(page, 'recordShare');
        await frames(page, 10);
        const shown = await until(page, (s, n) => s.record.shareNote === n, note);
        assert.equal(shown.record.shareNote, note, name);
        await shot(page, `33-share-${name.replace(' ', '-')}`);
        if (name === 'sheet') {
          // The sheet gets the text with the page's address at its end.
          const address = await page.evaluate(() => location.origin + location.pathname);
          assert.deepEqual(await page.evaluate(() => window.zbSheet), { text: shown.daily.shareText + address + '\n' });
        }
      } finally {
        await context.close();
      }
    }
  });
});

describe('the page on a screen with a notch and a home bar', { timeout: 3 * LIMIT }, () => {
  it('keeps the game inside the safe area the browser reports', async () => {
    const context = await phoneContext();
    try {
      const page = await context.newPage();
      await page.goto((await serve(path.join(BUILD, 'test-site'))) + `?seed=${SEED}`);
      await until(page, (s) => s.page === 'tutorial');
      const rect = (n) => page.evaluate((n) => JSON.parse(Module.ccall('zb_test_element', 'string', ['string'], [n])), n);
      const before = await rect('tutorialReturn');
      const cdp = await context.newCDPSession(page);
      // An 844x390 phone on its side: the notch on the left, the home bar below.
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { left: 47, right: 47, top: 0, bottom: 21 } });
      await page.setViewportSize({ width: 843, height: 390 });
      await page.setViewportSize(PHONE.viewport);
      await waitInPage(page, 'the tutorial\'s return did not move with the new size', (x) => {
        const r = JSON.parse(Module.ccall('zb_test_element', 'string', ['string'], ['tutorialReturn']));
        return r && r.x !== x;
      }, before.x, { report: () => JSON.parse(Module.ccall('zb_test_element', 'string', ['string'], ['tutorialReturn'])) });
      await frames(page);
      await shot(page, '34-safe-area');
      for (const name of ['tutorialReturn', 'nextTip']) {
        const r = await rect(name);
        assert.ok(r.x >= 47 && r.x + r.w <= 844 - 47, `${name} clear of the sides: ${JSON.stringify(r)}`);
        assert.ok(r.y + r.h <= 390 - 21, `${name} clear of the home bar: ${JSON.stringify(r)}`);
      }
      await cdp.detach();
    } finally {
      await context.close();
    }
  });
});

describe('loading', { timeout: 4 * LIMIT }, () => {
  it('counts the wasm in the percentage', async () => {
    const context = await phoneContext();
    try {
      // The wasm held back until the page has shown what it counts without it.
      let release;
      const held = new Promise((r) => { release = r; });
      await context.route('**/zorbatin.wasm', async (route) => { await held; await route.continue(); });
      await context.addInitScript(() => {
        window.zbShown = [];
        new MutationObserver(() => {
          const s = document.getElementById('status');
          const t = s ? s.textContent : '';
          if (window.zbShown[window.zbShown.length - 1] !== t) window.zbShown.push(t);
        }).observe(document, { subtree: true, childList: true, characterData: true });
      });
      const page = await context.newPage();
      await page.goto(await serve(path.join(BUILD, 'site')));
      await waitInPage(page, 'the data file did not download whole', () => window.Module && Module.dataFileDownloads &&
        Object.values(Module.dataFileDownloads).every((d) => d.loaded === d.total), null,
        { report: () => window.Module && Module.dataFileDownloads });
      await frames(page, 5);
      const waiting = await page.evaluate(() => document.getElementById('status').textContent);
      const percent = Number(/(\d+)%/.exec(waiting)[1]);
      assert.ok(percent > 0 && percent < 50, `data and script in, the wasm not yet: ${waiting}`);
      release();
      await waitInPage(page, 'the files fetched after the first frame did not all load', () => Module.zbLater === 'loaded', null,
        { report: loadingReport });
      const seen = (await page.evaluate(() => window.zbShown)).map((t) => /(\d+)%/.exec(t)).filter(Boolean).map((m) => Number(m[1]));
      assert.deepEqual(seen, [...seen].sort((a, b) => a - b), 'the percentage only grows');
      assert.equal(seen[seen.length - 1], 100);
    } finally {
      await context.close();
    }
  });

  it('a first visit downloads no file twice, the offline worker included', async () => {
    const host = await server(path.join(BUILD, 'site'));
    // No routes here: Playwright's routing turns the browser's cache off.
    const context = await browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.goto(host.url);
      await waitInPage(page, 'the files fetched after the first frame did not all load', () => Module.zbLater === 'loaded', null,
        { report: loadingReport });
      assert.deepEqual(await offlineBuild(page), [buildOf(path.join(BUILD, 'site'))]);
      const counts = {};
      for (const p of host.requests) {
        const file = p === '/' ? '/index.html' : p;
        counts[file] = (counts[file] || 0) + 1;
      }
      assert.deepEqual(Object.entries(counts).filter(([, n]) => n > 1), []);
      for (const file of ['/index.html', '/zorbatin.wasm', '/zorbatin.data', '/sounds/win.wav'])
        assert.equal(counts[file], 1, file);
    } finally {
      await context.close();
    }
  });
});

describe('twenty games in one visit', { timeout: 10 * LIMIT }, () => {
  it('keep one audio context, one processing node and no more event listeners than after the first two', async () => {
    const own = await chromium.launch({
      executablePath: CHROMIUM,
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
    });
    try {
      const context = await own.newContext(PHONE);
      await context.route((url) => url.hostname !== '127.0.0.1', (route) => route.fulfill({ status: 404 }));
      await context.addInitScript(() => {
        const Real = window.AudioContext;
        window.zbContexts = 0;
        window.AudioContext = class extends Real {
          constructor(...args) { super(...args); window.zbContexts += 1; }
        };
        window.zbNodes = 0;
        const make = BaseAudioContext.prototype.createScriptProcessor;
        BaseAudioContext.prototype.createScriptProcessor = function (...args) {
          window.zbNodes += 1;
          return make.apply(this, args);
        };
      });
      const page = await context.newPage();
      const errors = watchErrors(page);
      await page.goto((await serve(path.join(BUILD, 'test-site'))) + `?seed=${SEED}`);
      const cdp = await context.newCDPSession(page);
      const listeners = async () => {
        let total = 0;
        for (const expression of ['window', 'document', 'Module.canvas']) {
          const { result } = await cdp.send('Runtime.evaluate', { expression });
          total += (await cdp.send('DOMDebugger.getEventListeners', { objectId: result.objectId })).listeners.length;
        }
        return total;
      };
      // Every listener of the page, the audio nodes' handlers among them.
      const allListeners = async () => (await cdp.send('Memory.getDOMCounters')).jsEventListeners;
      await playSeededGame(page);
      let allAfterTwo = 0;
      let afterTwo = 0;
      for (let game = 2; game <= 20; ++game) {
        await tap(page, 'freePlayEasy');
        const s = await boardReady(page);
        const password = Object.values(s.groups).find((g) => g.contents === s.password);
        await tap(page, 'cell' + password.cells[0]);
        // Past a second of silence, so the device closes and the next game opens it again.
        await until(page, (s, n) => s.page === 'freeplay' && s.soundsPlayed.filter((w) => w === 'win').length >= n, game);
        await page.waitForTimeout(1200);
        if (game === 2) {
          afterTwo = await listeners();
          await cdp.send('HeapProfiler.collectGarbage');
          allAfterTwo = await allListeners();
        }
      }
      const s = await state(page);
      assert.equal(s.soundsPlayed.filter((n) => n === 'win').length, 20);
      assert.equal(await page.evaluate(() => window.zbContexts), 1);
      assert.equal(await listeners(), afterTwo);
      assert.equal(await page.evaluate(() => window.zbNodes), 1, 'processing nodes made');
      await cdp.send('HeapProfiler.collectGarbage');
      const allAfterTwenty = await allListeners();
      assert.ok(allAfterTwenty <= allAfterTwo, `listeners of the page: ${allAfterTwo} after two games, ${allAfterTwenty} after twenty`);
      assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state !== 'closed'), true);
      await shot(page, '35-twenty-games');
      assert.deepEqual(errors, []);
    } finally {
      await own.close();
    }
  });
});

describe('touch targets on a 360 px phone', { timeout: 6 * LIMIT }, () => {
  // A finger 44 CSS px wide lands anywhere within 22 px of a target's centre: every such
  // point must press that target, whatever the target draws.
  const REACH = 21.5;
  async function outOfReach(page, extra = []) {
    const missed = [];
    // The keyboard's stops (the board's cells are aimed at, then lifted on), and the extra
    // targets only a finger reaches (the pause button: a game pauses by its own key).
    const names = JSON.parse(await page.evaluate(() => Module.ccall('zb_test_targets', 'string', [], [])));
    for (const name of [...names.filter((n) => !/^cell\d+$/.test(n)), ...extra]) {
      const r = JSON.parse(await page.evaluate((n) => Module.ccall('zb_test_element', 'string', ['string'], [n]), name));
      if (!r) continue;
      const cx = r.x + r.w / 2;
      const cy = r.y + r.h / 2;
      for (const [dx, dy] of [[0, 0], [-REACH, 0], [REACH, 0], [0, -REACH], [0, REACH]]) {
        const got = await page.evaluate(([x, y]) => Module.ccall('zb_test_touch_at', 'string', ['number', 'number'], [x, y]),
          [cx + dx, cy + dy]);
        if (got !== name) missed.push(`${name} (${Math.round(r.w)}x${Math.round(r.h)}) at ${dx},${dy}: ${got || 'nothing'}`);
      }
    }
    return missed;
  }

  for (const viewport of [{ width: 360, height: 640 }, { width: 844, height: 390 }]) {
    it(`every target takes a fingertip at ${viewport.width}x${viewport.height}`, async () => {
      const context = await browser.newContext({ ...PHONE, viewport, deviceScaleFactor: 2 });
      try {
        const page = await context.newPage();
        const errors = watchErrors(page);
        await page.goto((await serve(path.join(BUILD, 'test-site'))) + `?seed=${SEED}`);
        const missed = [];
        const look = async (where, extra) => {
          await frames(page, 3);
          missed.push(...(await outOfReach(page, extra)).map((m) => `${where}: ${m}`));
        };
        await until(page, (s) => s.page === 'tutorial' && s.panels.relevant);
        await look('relevant ads');
        await tap(page, 'relevantAgreeBack');
        await until(page, (s) => !s.panels.relevant && s.panels.age);
        await look('age group');
        await tap(page, 'age16Back');
        await until(page, (s) => !s.panels.age);
        await look('tutorial');
        await tap(page, 'tutorialReturn');
        await until(page, (s) => s.page === 'mainmenu');
        await look('main menu');
        for (const shown of ['settings', 'about']) {
          await tap(page, shown);
          await until(page, (s, p) => s.page === p, shown);
          await look(shown);
          await page.keyboard.press('Escape');
          await until(page, (s) => s.page === 'mainmenu');
        }
        await tap(page, 'freePlay');
        await until(page, (s) => s.page === 'freeplay');
        await look('free play');
        await tap(page, 'freePlayRecord');
        await until(page, (s) => s.page === 'record');
        await look('record');
        await page.keyboard.press('Escape');
        await until(page, (s) => s.page === 'freeplay');
        await tap(page, 'freePlayEasy');
        await boardReady(page);
        await look('game', ['pauseButton']);
        await tap(page, 'pauseButton');
        await until(page, (s) => s.pauseOverlay);
        await look('paused');
        assert.deepEqual(missed, []);
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
      }
    });
  }
});
