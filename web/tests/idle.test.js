// A page left alone runs no frames: it sleeps until input, a scheduled step or the page being
// shown again wakes it, and then plays as before. Counted in the game's own frames (the state's
// `frame`), which a sleeping page does not advance; run by web/test.sh with the page tests.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { start } = require('./serve');
const { LIMIT, state, until, centre, waitInPage, loadingReport } = require('./game-hooks');
const { BUILD, CHROMIUM } = require('./places');

const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
// Longer than the second a page keeps drawing after input while the window may still settle.
const SETTLE_MS = 1500;

let browser;
let server;

async function tap(page, name) {
  const p = await centre(page, name);
  await page.touchscreen.tap(p.x, p.y);
}

// The game's frames run while the page is left alone for `ms`.
async function framesWhileAlone(page, ms) {
  const before = (await state(page)).frame;
  await page.waitForTimeout(ms);
  return (await state(page)).frame - before;
}

before(async () => {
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

describe('a page left alone', { timeout: 10 * LIMIT }, () => {
  it('runs no frames on the first launch\'s panel, and a tap wakes it', async () => {
    const context = await browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.goto(server.url + '?seed=7');
      await until(page, (s) => s.page === 'tutorial' && s.panels.relevant);
      // The slides fetched after the first frame are in and drawn.
      await waitInPage(page, 'the slides and sounds fetched after the first frame did not arrive',
        () => Module.zbLater === 'loaded', undefined, { report: loadingReport });
      await page.waitForTimeout(SETTLE_MS);
      assert.equal(await framesWhileAlone(page, 2000), 0, 'frames ran on a still page');
      await tap(page, 'relevantAgreeBack');
      await until(page, (s) => !s.panels.relevant && s.panels.age);
    } finally {
      await context.close();
    }
  });

  it('wakes only for the title\'s steps on the main menu, and for a page shown again', async () => {
    const context = await browser.newContext(PHONE);
    try {
      const page = await context.newPage();
      await page.goto(server.url + '?seed=7');
      await until(page, (s) => s.page === 'tutorial' && s.panels.relevant);
      await tap(page, 'relevantAgreeBack');
      await until(page, (s) => !s.panels.relevant && s.panels.age);
      await tap(page, 'age16Back');
      await until(page, (s) => !s.panels.age);
      await tap(page, 'tutorialReturn');
      await until(page, (s) => s.page === 'mainmenu');
      await page.waitForTimeout(SETTLE_MS);
      // The title changes a letter every 2 s: a frame or two for each change, not 60 a second.
      const title = (await state(page)).title;
      const frames = await framesWhileAlone(page, 4500);
      assert.ok(frames >= 1 && frames <= 8, `${frames} frames in 4.5 s on the main menu`);
      await until(page, (s, t) => s.title !== t, title);
      // Hidden, then shown again: the page wakes for each change and plays on.
      const frame = (await state(page)).frame;
      await page.evaluate(() => {
        for (const hidden of [true, false]) {
          Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
          document.dispatchEvent(new Event('visibilitychange'));
        }
      });
      await until(page, (s, f) => s.frame > f, frame);
      await tap(page, 'freePlay');
      await until(page, (s) => s.page === 'freeplay');
    } finally {
      await context.close();
    }
  });
});
