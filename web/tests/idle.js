// What a page left alone costs the browser's main thread, in headless Chromium at a phone's
// size: the page's task time (CDP Performance.getMetrics, TaskDuration and ScriptDuration) over
// IDLE_SECONDS, and the animation frames it asked for, on the first launch's panel and on the
// main menu, against an empty page in the same browser. A figure from one run, not a test: it
// prints ms per second and writes build/web-test/idle.json. IDLE_AGAINST names another build's
// test-site folder to measure in the same run (e.g. the build before a change).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { start } = require('./serve');
const { until, centre, waitInPage, loadingReport } = require('./game-hooks');
const { ROOT, BUILD, CHROMIUM } = require('./places');

const SECONDS = Number(process.env.IDLE_SECONDS || 10);
const ROUNDS = Number(process.env.IDLE_ROUNDS || 3);
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};

async function tap(page, name) {
  const p = await centre(page, name);
  await page.touchscreen.tap(p.x, p.y);
}

// Main-thread milliseconds per second and animation frames per second while left alone.
async function alone(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    const get = (n) => metrics.find((m) => m.name === n).value;
    return { task: get('TaskDuration'), script: get('ScriptDuration'), frames: await page.evaluate(() => window.zbAsked) };
  };
  const a = await metric();
  await page.waitForTimeout(SECONDS * 1000);
  const b = await metric();
  // The two evaluations that read the counter cost a little task time of their own, in both.
  return {
    taskMsPerS: (1000 * (b.task - a.task)) / SECONDS,
    scriptMsPerS: (1000 * (b.script - a.script)) / SECONDS,
    framesPerS: (b.frames - a.frames) / SECONDS,
  };
}

async function measure(browser, url, screen) {
  const context = await browser.newContext(PHONE);
  await context.addInitScript(() => {
    window.zbAsked = 0;
    const real = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => {
      window.zbAsked += 1;
      return real(f);
    };
  });
  try {
    const page = await context.newPage();
    await page.goto(url);
    if (screen !== 'empty') {
      await until(page, (s) => s.page === 'tutorial' && s.panels.relevant);
      await waitInPage(page, 'the slides and sounds fetched after the first frame did not arrive',
        () => Module.zbLater === 'loaded', undefined, { report: loadingReport });
    }
    if (screen === 'mainmenu') {
      await tap(page, 'relevantAgreeBack');
      await until(page, (s) => !s.panels.relevant && s.panels.age);
      await tap(page, 'age16Back');
      await until(page, (s) => !s.panels.age);
      await tap(page, 'tutorialReturn');
      await until(page, (s) => s.page === 'mainmenu');
    }
    // Past the launch's own work and the second after input.
    await page.waitForTimeout(3000);
    return await alone(context, page);
  } finally {
    await context.close();
  }
}

(async () => {
  const sites = { now: path.join(BUILD, 'test-site') };
  if (process.env.IDLE_AGAINST) sites.then = process.env.IDLE_AGAINST;
  const servers = {};
  for (const [name, dir] of Object.entries(sites)) servers[name] = await start(dir);
  const emptyDir = fs.mkdtempSync(path.join(require('node:os').tmpdir(), 'zb-empty-'));
  fs.writeFileSync(path.join(emptyDir, 'index.html'), '<!doctype html><title>empty</title><p>empty</p>');
  const empty = await start(emptyDir);
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const runs = {};
  try {
    for (let round = 0; round < ROUNDS; ++round) {
      for (const screen of ['first', 'mainmenu']) {
        for (const [name, server] of Object.entries(servers)) {
          (runs[`${name} ${screen}`] ||= []).push(await measure(browser, server.url + '?seed=7', screen));
        }
      }
      (runs.empty ||= []).push(await measure(browser, empty.url, 'empty'));
    }
  } finally {
    await browser.close();
    for (const s of Object.values(servers)) await s.close();
    await empty.close();
    fs.rmSync(emptyDir, { recursive: true, force: true });
  }
  const result = { seconds: SECONDS, rounds: ROUNDS, medians: {}, runs };
  for (const [name, list] of Object.entries(runs)) {
    const m = {};
    for (const key of Object.keys(list[0])) m[key] = median(list.map((r) => r[key]));
    result.medians[name] = m;
    console.log(`${name.padEnd(14)} main thread ${m.taskMsPerS.toFixed(2)} ms/s (script ${m.scriptMsPerS.toFixed(2)} ms/s), ` +
      `${m.framesPerS.toFixed(1)} animation frames asked for a second (median of ${ROUNDS}, ${SECONDS} s each)`);
  }
  const out = path.join(ROOT, 'build/web-test/idle.json');
  fs.mkdirSync(path.dirname(out), { recursive: true });
  fs.writeFileSync(out, JSON.stringify(result, null, 2));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
