// The web page served by the game service's own server (web/tests/serve.js passing the
// service's paths to a real zorbatin-server on loopback): the page finds the service there,
// signs in, reports a won game, and shows the player's rank on the leaderboard screen, read by
// the page's live region. Run by web/test.sh; skipped without a zorbatin-server.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { start } = require('./serve');
const { SERVER, startService } = require('./service');
const { LIMIT, until, centre } = require('./game-hooks');
const { BUILD, SHOTS, CHROMIUM } = require('./places');

const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

async function tap(page, name) {
  const p = await centre(page, name);
  await page.touchscreen.tap(p.x, p.y);
}

describe('the page served by the game service', { timeout: 10 * LIMIT, skip: !fs.existsSync(SERVER) && `no ${SERVER}` }, () => {
  let browser, service, site, context, page, dir;
  const errors = [];

  before(async () => {
    fs.mkdirSync(SHOTS, { recursive: true });
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zb-web-online-'));
    service = await startService(dir);
    site = await start(path.join(BUILD, 'test-site'), 0, service.url);
    browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox'] });
    context = await browser.newContext(PHONE);
    // Nothing but this machine.
    await context.route((url) => url.hostname !== '127.0.0.1', (route) => route.abort());
    page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.goto(site.url + '?seed=7');
  });

  after(async () => {
    if (browser) await browser.close();
    if (site) await site.close();
    if (service) service.child.kill('SIGTERM');
    if (dir) fs.rmSync(dir, { recursive: true, force: true });
  });

  it('signs in to the service it came from, reports a won game and shows the rank', async () => {
    const signed = await until(page, (s) => s.gamesService.authenticated && !s.gamesService.busy);
    assert.equal(signed.gamesService.server, new URL(site.url).origin);
    assert.match(signed.gamesService.handle, /^TERMINAL-/);

    await tap(page, 'relevantAgreeBack');
    await until(page, (s) => !s.panels.relevant && s.panels.age);
    await tap(page, 'age16Back');
    await until(page, (s) => !s.panels.age);
    await tap(page, 'tutorialReturn');
    await until(page, (s) => s.page === 'mainmenu');
    await tap(page, 'freePlay');
    await until(page, (s) => s.page === 'freeplay');
    await tap(page, 'freePlayEasy');
    const s = await until(page, (s) => {
      if (s.page !== 'game' || !s.password) return false;
      const g = Object.values(s.groups).find((g) => g.contents === s.password);
      return g && g.cells.every((i) => s.cells[i].enabled);
    });
    const password = Object.values(s.groups).find((g) => g.contents === s.password);
    await tap(page, 'cell' + password.cells[0]);
    const reported = await until(page, (s) => s.page === 'freeplay' && s.gamesService.acknowledged >= 1 &&
      s.gamesService.pendingScore === null);
    const total = reported.score.overall;
    assert.ok(total > 0);

    await tap(page, 'freeTrophyIcon');
    const shown = await until(page, (s) => s.gamesService.leaderboard.shown &&
      s.gamesService.leaderboard.boards.all.state === 'ready');
    const me = shown.gamesService.leaderboard.boards.all.me;
    assert.equal(me.rank, 1);
    assert.equal(me.score, total);
    assert.equal(me.handle, signed.gamesService.handle);
    // The live region reads the screen.
    await page.waitForFunction((text) => (document.getElementById('speech').textContent || '').includes(text),
      `YOU: #1  ${me.handle}  ${total}`, { timeout: LIMIT });
    await page.screenshot({ path: path.join(SHOTS, 'online-leaderboard.png') });

    await tap(page, 'leaderboardTabDaily');
    await until(page, (s) => s.gamesService.leaderboard.tab === 'DAILY' &&
      s.gamesService.leaderboard.daily.state === 'ready');
    await tap(page, 'leaderboardHint');
    await until(page, (s) => !s.gamesService.leaderboard.shown);
    assert.deepEqual(errors, []);
  });
});
