// The player's handle typed on the web page: the settings page's handle row gives the browser's
// focus to the page's own hidden text field within the tap, so a phone shows its keyboard, the
// text an on-screen keyboard puts there reaches the game and the server, and the focus comes
// back to the game when the edit ends; a physical keyboard types each letter once. Against a
// real zorbatin-server on loopback (web/tests/service.js); skipped without one.
'use strict';
const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { start } = require('./serve');
const { SERVER, startService } = require('./service');
const { LIMIT, state, until, centre, waitInPage } = require('./game-hooks');
const { BUILD, SHOTS, CHROMIUM } = require('./places');

const PHONE_UP = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const DESKTOP = { viewport: { width: 1280, height: 720 } };

// Each focus() the page asks for, with the event being handled then: a phone shows its keyboard
// only for a focus asked for while the player's tap is handled.
function recordFocus() {
  window.zbFocusAsked = [];
  const focus = HTMLElement.prototype.focus;
  HTMLElement.prototype.focus = function (options) {
    window.zbFocusAsked.push({ id: this.id, during: window.event ? window.event.type : null });
    return focus.call(this, options);
  };
}

const focused = (page) => page.evaluate(() => document.activeElement && document.activeElement.id);

describe('the handle typed on the web page', { timeout: 10 * LIMIT, skip: !fs.existsSync(SERVER) && `no ${SERVER}` }, () => {
  let browser, service, site, dir;

  before(async () => {
    fs.mkdirSync(SHOTS, { recursive: true });
    dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zb-web-handle-'));
    service = await startService(dir);
    site = await start(path.join(BUILD, 'test-site'), 0, service.url);
    browser = await chromium.launch({ executablePath: CHROMIUM, args: ['--no-sandbox'] });
  });

  after(async () => {
    if (browser) await browser.close();
    if (site) await site.close();
    if (service) service.child.kill('SIGTERM');
    if (dir) fs.rmSync(dir, { recursive: true, force: true });
  });

  // A page signed in to the service, on its settings page; `press(name)` taps or clicks.
  async function settings(options) {
    const context = await browser.newContext(options);
    await context.route((url) => url.hostname !== '127.0.0.1', (route) => route.abort());
    await context.addInitScript(recordFocus);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(site.url + '?seed=7');
    const press = async (name) => {
      const p = await centre(page, name);
      if (options.hasTouch) await page.touchscreen.tap(p.x, p.y);
      else await page.mouse.click(p.x, p.y);
    };
    const signed = await until(page, (s) => s.gamesService.authenticated && !s.gamesService.busy);
    await press('relevantAgreeBack');
    await until(page, (s) => !s.panels.relevant && s.panels.age);
    await press('age16Back');
    await until(page, (s) => !s.panels.age);
    await press('tutorialReturn');
    await until(page, (s) => s.page === 'mainmenu');
    await press('settings');
    await until(page, (s) => s.page === 'settings');
    return { context, page, errors, press, handle: signed.gamesService.handle };
  }

  // Taps the handle row; the page's field then holds the focus, asked for within that tap.
  async function beginEdit(page, press, during) {
    await press('settingsHandle');
    await until(page, (s) => s.gamesService.handleField.editing);
    await waitInPage(page, 'the page\'s text field did not take the focus',
      () => document.activeElement && document.activeElement.id === 'typing', undefined,
      { report: () => ({ focused: document.activeElement && document.activeElement.id, asked: window.zbFocusAsked }) });
    const asked = await page.evaluate(() => window.zbFocusAsked.filter((f) => f.id === 'typing'));
    assert.deepEqual(asked.at(-1), { id: 'typing', during });
  }

  async function draft(page, text) {
    return until(page, (s, text) => s.gamesService.handleField.draft === text, text);
  }

  async function backToCanvas(page) {
    await waitInPage(page, 'the focus did not come back to the game\'s canvas',
      () => document.activeElement && document.activeElement.id === 'canvas', undefined,
      { report: () => document.activeElement && document.activeElement.id });
  }

  it('a phone types the handle with its own keyboard, and the server takes it', async () => {
    const { context, page, errors, press, handle } = await settings(PHONE_UP);
    try {
      assert.notEqual(await focused(page), 'typing', 'the field takes the focus only while the row edits');
      await beginEdit(page, press, 'touchend');
      await draft(page, handle);
      // An on-screen keyboard's Backspace on an empty field is a key; its letters come as text.
      for (let i = 0; i < handle.length; ++i) await page.keyboard.press('Backspace');
      await draft(page, '');
      await page.keyboard.insertText('PHON');
      await page.keyboard.insertText('E_7X');
      await page.keyboard.press('Backspace');
      await draft(page, 'PHONE_7');
      // A predictive keyboard composes a word in the field, changing it as it goes, then commits.
      const cdp = await context.newCDPSession(page);
      const compose = (text) => cdp.send('Input.imeSetComposition',
        { text, selectionStart: text.length, selectionEnd: text.length });
      await compose('z');
      await compose('zo');
      await draft(page, 'PHONE_7zo');
      await compose('zq');
      await draft(page, 'PHONE_7zq');
      await page.keyboard.insertText('ZOO');
      await draft(page, 'PHONE_7ZOO');
      assert.equal(await page.evaluate(() => document.getElementById('typing').value), '',
        'the field keeps nothing once the game has it');
      await page.screenshot({ path: path.join(SHOTS, 'handle-phone-editing.png') });
      // The keyboard up: the page asks the browser to shrink the window above it
      // (interactive-widget), and the game lays itself out in what is left, the row in view.
      assert.match(await page.evaluate(() => document.querySelector('meta[name=viewport]').content),
        /interactive-widget=resizes-content/);
      await page.setViewportSize({ width: 390, height: 480 });
      await waitInPage(page, 'the handle row did not come into the space above the keyboard', () => {
        const r = JSON.parse(Module.ccall('zb_test_element', 'string', ['string'], ['settingsHandle']));
        return r && Module.canvas.clientHeight === 480 && r.y + r.h <= 480;
      }, undefined, { report: () => Module.ccall('zb_test_element', 'string', ['string'], ['settingsHandle']) });
      await draft(page, 'PHONE_7ZOO');
      assert.equal(await focused(page), 'typing');
      await page.screenshot({ path: path.join(SHOTS, 'handle-phone-keyboard.png') });
      await page.setViewportSize(PHONE_UP.viewport);

      const sent = page.waitForResponse((r) => r.url().endsWith('/v1/players/me/handle'), { timeout: LIMIT });
      await page.keyboard.press('Enter');
      const answer = await sent;
      assert.equal(answer.status(), 200);
      assert.deepEqual(JSON.parse(answer.request().postData()), { handle: 'PHONE_7ZOO' });
      const changed = await until(page, (s) => s.gamesService.handle === 'PHONE_7ZOO' && !s.gamesService.handleField.editing &&
        s.gamesService.handleField.note === 'HANDLE CHANGED');
      assert.equal(changed.gamesService.handle, 'PHONE_7ZOO');
      await backToCanvas(page);
      await page.screenshot({ path: path.join(SHOTS, 'handle-phone-changed.png') });

      // The row tapped again while it edits asks for the focus anew within that tap (a phone
      // shows the keyboard the player put away), and the draft stays; the field letting go of
      // the focus (iOS's Done above its keyboard) sends it, as Return does.
      await beginEdit(page, press, 'touchend');
      await page.keyboard.insertText('1');
      await draft(page, 'PHONE_7ZOO1');
      const before = await page.evaluate(() => window.zbFocusAsked.length);
      await press('settingsHandle');
      const again = await waitInPage(page, 'the row tapped again did not ask for the focus again',
        (n) => window.zbFocusAsked.length > n && document.activeElement.id === 'typing' && window.zbFocusAsked.at(-1),
        before, { report: () => window.zbFocusAsked });
      assert.deepEqual(again, { id: 'typing', during: 'touchend' });
      await draft(page, 'PHONE_7ZOO1');
      await page.evaluate(() => document.getElementById('typing').blur());
      await until(page, (s) => s.gamesService.handle === 'PHONE_7ZOO1' && !s.gamesService.handleField.editing &&
        s.gamesService.handleField.note === 'HANDLE CHANGED');

      // Leaving the page mid-edit ends the edit, and the keyboard goes with the focus.
      await beginEdit(page, press, 'touchend');
      await page.keyboard.insertText('Q');
      await press('settingsReturn');
      await until(page, (s) => s.page === 'mainmenu' && !s.gamesService.handleField.editing);
      await backToCanvas(page);
      assert.equal((await until(page, (s) => !s.gamesService.busy)).gamesService.handle, 'PHONE_7ZOO1');
      assert.deepEqual(errors, []);
    } finally {
      await context.close();
    }
  });

  it('a physical keyboard types each letter once, and a refusal still says why', async () => {
    const { context, page, errors, press, handle } = await settings(DESKTOP);
    try {
      await beginEdit(page, press, 'mouseup');
      for (let i = 0; i < handle.length; ++i) await page.keyboard.press('Backspace');
      await draft(page, '');
      await page.keyboard.type('AB');
      await draft(page, 'AB');
      // Tab stays with the game while it edits: the focus does not leave the field.
      await page.keyboard.press('Tab');
      assert.equal(await focused(page), 'typing');
      assert.equal((await state(page)).gamesService.handleField.draft, 'AB', 'each letter typed once');
      await page.keyboard.press('Enter');
      const refused = await until(page, (s) => !s.gamesService.handleField.editing && !s.gamesService.busy &&
        s.gamesService.handleField.note !== '' && s.gamesService.handleField.note !== 'CHANGING...');
      assert.equal(refused.gamesService.handleField.note, 'TOO SHORT: 3 TO 16 CHARACTERS');
      assert.equal(refused.gamesService.handle, handle);
      await backToCanvas(page);

      // Escape gives up, and the field holds nothing for the next edit.
      await beginEdit(page, press, 'mouseup');
      await page.keyboard.type('CD');
      await draft(page, handle + 'CD');
      await page.keyboard.press('Escape');
      await until(page, (s) => s.page === 'settings' && !s.gamesService.handleField.editing);
      await backToCanvas(page);
      assert.equal((await until(page, (s) => !s.gamesService.busy)).gamesService.handle, handle);
      // The browser reports the refusal's answer itself; nothing else went wrong.
      assert.deepEqual(errors.filter((e) => !/status of 400 \(Bad Request\)/.test(e)), []);
      assert.equal(errors.length, 1);
    } finally {
      await context.close();
    }
  });
});
