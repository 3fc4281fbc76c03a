// When the first frame is drawn, in headless Chromium at a phone's size: the game's page
// (build/web/site) against the smallest SDL2 page built the same way (build/web/bare-site),
// loaded in turns, each into a fresh context so nothing is cached. A ratio from one run, not a
// test: it prints the medians and writes build/web-test/first-frame.json.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { start } = require('./serve');
const { waitInPage, loadingReport } = require('./game-hooks');
const { ROOT, BUILD, CHROMIUM } = require('./places');

const RUNS = Number(process.env.FIRST_FRAME_RUNS || 15);
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};

(async () => {
  const game = await start(path.join(BUILD, 'site'));
  const bare = await start(path.join(BUILD, 'bare-site'));
  // WebGL through the software GPU, as in the browser tests.
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const times = { game: [], bare: [] };
  try {
    for (let i = 0; i < RUNS; ++i) {
      for (const [name, server] of [['game', game], ['bare', bare]]) {
        const context = await browser.newContext(PHONE);
        const page = await context.newPage();
        await page.goto(server.url);
        times[name].push(await waitInPage(page, `the ${name} page drew no first frame`,
          () => window.Module && Module.zbFirstFrame, null, { report: loadingReport }));
        await context.close();
      }
    }
  } finally {
    await browser.close();
    await game.close();
    await bare.close();
  }
  const result = {
    runs: RUNS,
    gameMs: median(times.game),
    bareMs: median(times.bare),
    ratio: median(times.game) / median(times.bare),
    times,
  };
  const out = path.join(ROOT, 'build/web-test/first-frame.json');
  fs.mkdirSync(path.dirname(out), { recursive: true });
  fs.writeFileSync(out, JSON.stringify(result, null, 2));
  console.log(`first frame, median of ${RUNS}: game ${result.gameMs.toFixed(1)} ms, ` +
    `bare SDL2 page ${result.bareMs.toFixed(1)} ms: ratio ${result.ratio.toFixed(2)}`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
