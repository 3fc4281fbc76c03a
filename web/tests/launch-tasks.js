// The browser tasks of the page's launch, from a Chromium performance trace: every task on the
// page's main thread from the navigation to a second after the first frame that ran longer
// than LONG_MS (12 ms: Lighthouse's simulated phone is four times slower, and a task counts
// as blocking there from 50 ms), with the calls inside it that took longest. Loads the shipped
// page served compressed, in headless Chromium at a phone's size, RUNS times into fresh
// contexts; prints the tasks of each run and writes build/web-test/launch-tasks.json.
// Run by `web/test.sh --tasks`; not a test (the timings follow the machine's load).
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { start } = require('./serve');
const { waitInPage, loadingReport } = require('./game-hooks');
const { ROOT, BUILD, CHROMIUM } = require('./places');

const RUNS = Number(process.env.TASKS_RUNS || 3);
const LONG_MS = Number(process.env.TASKS_LONG_MS || 12);
const SITE = process.env.TASKS_SITE || 'site';
const PHONE = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8.execute', 'blink.user_timing', 'toplevel'];

// What a call inside a task is, in a few words.
function label(e) {
  const d = (e.args && (e.args.data || e.args.beginData)) || {};
  if (e.name === 'FunctionCall' || e.name === 'EvaluateScript')
    return `${e.name} ${d.functionName || ''} ${path.basename(d.url || '')}:${d.lineNumber || ''}`.trim();
  if (e.name === 'TimerFire' || e.name === 'FireAnimationFrame' || e.name === 'EventDispatch')
    return `${e.name} ${d.type || d.timerId || d.id || ''}`.trim();
  return e.name;
}

function tasksOf(events, from, to) {
  const renderer = events.find((e) => e.name === 'thread_name' && e.args && e.args.name === 'CrRendererMain' &&
    events.some((t) => t.pid === e.pid && t.tid === e.tid && t.name === 'FunctionCall'));
  if (!renderer) return [];
  const mine = events.filter((e) => e.pid === renderer.pid && e.tid === renderer.tid && e.ph === 'X' && e.dur);
  const isTask = (e) => e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask';
  const runs = mine.filter(isTask);
  // The scheduler nests one task event inside another: the outermost is the task.
  const tasks = runs.filter((e, i) => e.ts >= from && e.ts <= to && e.dur / 1000 > LONG_MS &&
    !runs.some((o, j) => j !== i && o.ts <= e.ts && o.ts + o.dur >= e.ts + e.dur && (o.dur > e.dur || j < i)));
  return tasks.map((t) => {
    const inside = mine.filter((e) => e !== t && e.ts >= t.ts && e.ts + e.dur <= t.ts + t.dur &&
      !isTask(e) && e.dur / 1000 >= 2);
    inside.sort((a, b) => b.dur - a.dur);
    return {
      atMs: Math.round((t.ts - from) / 100) / 10,
      ms: Math.round(t.dur / 100) / 10,
      calls: inside.slice(0, 6).map((e) => `${label(e)} ${Math.round(e.dur / 100) / 10} ms`),
    };
  });
}

(async () => {
  const host = await start(path.join(BUILD, SITE));
  const browser = await chromium.launch({
    executablePath: CHROMIUM,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const runs = [];
  try {
    for (let i = 0; i < RUNS; ++i) {
      const context = await browser.newContext(PHONE);
      const page = await context.newPage();
      const file = path.join(ROOT, 'build/web-test', `launch-trace-${i}.json`);
      fs.mkdirSync(path.dirname(file), { recursive: true });
      await browser.startTracing(page, { path: file, categories: CATEGORIES });
      await page.goto(host.url);
      const first = await waitInPage(page, 'the shipped page drew no first frame',
        () => window.Module && Module.zbFirstFrame, null, { report: loadingReport });
      await page.waitForTimeout(1000);
      await browser.stopTracing();
      await context.close();
      const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents;
      const nav = events.find((e) => e.name === 'navigationStart' || e.name === 'NavigationStartToBegin') ||
        events.find((e) => e.name === 'TracingStartedInBrowser');
      const from = nav.ts;
      const tasks = tasksOf(events, from, from + (first + 1000) * 1000);
      const total = tasks.reduce((s, t) => s + t.ms, 0);
      runs.push({ firstFrameMs: first, longTasks: tasks.length, longestMs: Math.max(0, ...tasks.map((t) => t.ms)),
        totalMs: Math.round(total * 10) / 10, tasks });
      console.log(`run ${i + 1}: first frame at ${first.toFixed(1)} ms; ${tasks.length} tasks over ${LONG_MS} ms, ` +
        `${Math.round(total)} ms in all`);
      for (const t of tasks) console.log(`  at ${t.atMs} ms: ${t.ms} ms\n    ${t.calls.join('\n    ')}`);
    }
  } finally {
    await browser.close();
    await host.close();
  }
  const out = path.join(ROOT, 'build/web-test/launch-tasks.json');
  fs.writeFileSync(out, JSON.stringify({ longMs: LONG_MS, runs }, null, 2));
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
