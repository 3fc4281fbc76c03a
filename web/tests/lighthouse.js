// Lighthouse's mobile audit (its default: a mid-range phone on a slow 4G link, simulated) of the
// shipped page served compressed by web/tests/serve.js, three runs: prints the median score of
// each category and the audits that fell short, and writes build/web-test/lighthouse.json.
// Run by `web/test.sh --lighthouse`, which installs Lighthouse; not a test (timings follow the
// machine's load).
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFile } = require('node:child_process');
const { promisify } = require('node:util');
const { start } = require('./serve');
const { ROOT, BUILD, CHROMIUM } = require('./places');

const LIGHTHOUSE = process.env.LIGHTHOUSE || 'lighthouse';
const RUNS = Number(process.env.LIGHTHOUSE_RUNS || 3);
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

(async () => {
  const host = await start(path.join(BUILD, 'site'));
  const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const runs = [];
  try {
    for (let i = 0; i < RUNS; ++i) {
      const out = path.join(os.tmpdir(), `zorbatin-lighthouse-${process.pid}-${i}.json`);
      // Not a blocking call: the server answering Lighthouse runs in this process.
      await promisify(execFile)(LIGHTHOUSE, [host.url, '--quiet', '--output=json', `--output-path=${out}`,
        `--only-categories=${CATEGORIES.join(',')}`, `--chrome-flags=${flags.join(' ')}`],
      { env: { ...process.env, CHROME_PATH: CHROMIUM }, maxBuffer: 64 << 20 });
      runs.push(JSON.parse(fs.readFileSync(out, 'utf8')));
      fs.rmSync(out, { force: true });
    }
  } finally {
    await host.close();
  }
  const scores = {};
  for (const c of CATEGORIES) scores[c] = median(runs.map((r) => Math.round(100 * r.categories[c].score)));
  const metrics = {};
  for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'speed-index', 'cumulative-layout-shift']) {
    metrics[id] = median(runs.map((r) => r.audits[id].numericValue));
  }
  const short = new Set();
  for (const r of runs)
    for (const c of CATEGORIES)
      for (const ref of r.categories[c].auditRefs) {
        const a = r.audits[ref.id];
        if (ref.weight > 0 && a.score !== null && a.score < 0.9) short.add(`${c}: ${a.id} (${a.displayValue || a.score})`);
      }
  const result = { runs: RUNS, scores, metrics, short: [...short].sort(), each: runs.map((r) =>
    Object.fromEntries(CATEGORIES.map((c) => [c, Math.round(100 * r.categories[c].score)]))) };
  const file = path.join(ROOT, 'build/web-test/lighthouse.json');
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, JSON.stringify(result, null, 2));
  console.log(`Lighthouse ${RUNS} runs, medians: ` + CATEGORIES.map((c) => `${c} ${scores[c]}`).join(', '));
  console.log('metrics (ms): ' + Object.entries(metrics).map(([k, v]) => `${k} ${Math.round(v * 1000) / 1000}`).join(', '));
  for (const s of short) console.log('  short: ' + s);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
