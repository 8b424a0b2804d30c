// The page's first load beside a plain page that loads the same menu
// pictures: the time from navigation to the menu's first frame on screen
// (page.js's wsTimes.firstMenuFrame) against the time to the plain page's
// first frame with every picture decoded, and the bytes sent before each.
// Both are served by web/serve.mjs (gzipped, as hosts send them) on
// 127.0.0.1 and opened in Debian's chromium, headless, in turn, each
// round in a fresh browser context (nothing cached, no service worker).
// A measuring tool, not a test: it prints the medians and their ratio.
// Pin it to the cores to measure on; chromium inherits them:
//
//   taskset -c 2,3 node bench/web_first_frame.mjs [--site build-web/site] [--runs 5] [--chromium PATH]
//       [--pictures DIR]   (the menu's pictures; default: the start package's, beside the site)
//       [--against SITE]   (another build of the page, say the one before a change, measured in
//                           the same rounds, in turn with this one, and printed beside it)
//       [--cpu-profile FILE]  (the page's CPU profile of each game round, FILE.N.cpuprofile, for
//                              chromium's DevTools, and the functions that took the most time;
//                              link the game with --profiling-funcs to see its own functions' names)
//       [--cold 1]         (each load in a browser of its own, just started: navigated as soon as
//                           it answers, and navigated once its own start-up work is done, for the
//                           game, the plain page and a blank page (one script, two frames))
//       [--trace FILE]     (with --cold: a trace of every process of the first round's loads,
//                           FILE.NAME.json, for chromium's trace viewer, and where their time went:
//                           each thread's busy time from navigation to the frame, the longest tasks)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteServer } from '../web/serve.mjs';
import { openChromium } from '../web/test/devtools.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const site = path.resolve(args.site || 'build-web/site');
const runs = Number(args.runs || 5);
const chromium = args.chromium || '/usr/bin/chromium';
const against = args.against && path.resolve(args.against);
if (against && !fs.existsSync(path.join(against, 'index.html'))) {
  console.error(`web_first_frame: no built page in ${against}`);
  process.exit(1);
}
const cpuProfile = args['cpu-profile'] && path.resolve(args['cpu-profile']);
const menuPictures = path.resolve(args.pictures || path.join(path.dirname(site), 'start/assets/images/menu'));
const fail = (what) => {
  console.error('web_first_frame:', what);
  process.exit(1);
};
if (!fs.existsSync(path.join(site, 'index.html')) || !fs.existsSync(menuPictures)) fail(`no built page in ${site} or no pictures in ${menuPictures} (bash scripts/web.sh)`);

// The plain page: the menu's pictures as <img>, decoded, then two frames.
const plain = fs.mkdtempSync(path.join(os.tmpdir(), 'whirlyshake-plain-'));
const pictures = fs.readdirSync(menuPictures).filter((f) => f.endsWith('.png'));
for (const f of pictures) fs.copyFileSync(path.join(menuPictures, f), path.join(plain, f));
fs.writeFileSync(path.join(plain, 'index.html'), `<!doctype html><html><head><meta charset="utf-8"></head><body>
${pictures.map((f) => `<img src="${f}">`).join('\n')}
<script src="plain.js"></script></body></html>\n`);
fs.writeFileSync(path.join(plain, 'plain.js'), `Promise.all([...document.images].map((i) => i.decode()))
  .then(() => requestAnimationFrame(() => requestAnimationFrame(() => { window.wsPlainFrame = performance.now(); })));\n`);

const served = [];
const server = siteServer({ routes: [['/plain/', plain], ...(against ? [['/against/', against]] : []), ['/', site]],
  onServe: (s) => served.push(s) });
const origin = await new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}`)));

fs.writeFileSync(path.join(plain, 'blank.html'), `<!doctype html><html><head><meta charset="utf-8"></head><body>
<script src="blank.js"></script></body></html>\n`);
fs.writeFileSync(path.join(plain, 'blank.js'), `requestAnimationFrame(() => requestAnimationFrame(() => { window.wsPlainFrame = performance.now(); }));\n`);
const cold = Boolean(args.cold);
const tracePrefix = args.trace && path.resolve(args.trace);

const profiles = [];
const newProfile = () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'whirlyshake-chromium-'));
  profiles.push(dir);
  return dir;
};
const browser = cold ? null : openChromium({ chromium, profile: newProfile() });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One load: ms from navigation to the frame, bytes sent. In the warm
// browser, in a fresh context of it; with --cold, in a browser of its own,
// just started (settle: navigated once its own start-up work is done).
async function load(url, expression, { settle = false, traceName = null } = {}) {
  if (cold) return coldLoad(url, expression, settle, traceName);
  const send = browser.send;
  const { browserContextId } = await send('Target.createBrowserContext');
  const { targetId } = await send('Target.createTarget', { url: 'about:blank', browserContextId });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const result = await loadIn((m, p) => send(m, p, sessionId), url, expression);
  await send('Target.disposeBrowserContext', { browserContextId });
  return result;
}
async function coldLoad(url, expression, settle, traceName) {
  let own;
  const exited = new Promise((done) => { own = openChromium({ chromium, profile: newProfile(), onExit: done }); });
  const { targetInfos } = await own.send('Target.getTargets');
  const target = targetInfos.find((t) => t.type === 'page');
  const { sessionId } = await own.send('Target.attachToTarget', { targetId: target.targetId, flatten: true });
  const events = [];
  let traced = null;
  if (traceName) {
    traced = new Promise((resolve) => own.listen((m) => {
      if (m.method === 'Tracing.dataCollected') events.push(...m.params.value);
      if (m.method === 'Tracing.tracingComplete') resolve();
    }));
    await own.send('Tracing.start', { transferMode: 'ReportEvents', traceConfig: { includedCategories: ['toplevel', 'devtools.timeline',
      'disabled-by-default-devtools.timeline', 'v8', 'v8.execute', 'v8.wasm', 'blink', 'blink.user_timing', 'loading', 'gpu', 'cc', 'viz', 'navigation'] } });
  }
  const settled = settle ? await own.settled() : null;
  const result = await loadIn((m, p) => own.send(m, p, sessionId), url, expression);
  if (settled) result.settledMs = settled.ms;
  if (traced) {
    await own.send('Tracing.end');
    await traced;
    const file = `${tracePrefix}.${traceName}.json`;
    fs.writeFileSync(file, JSON.stringify({ traceEvents: events }));
    splitTrace(events, result.ms, file);
  }
  own.close();
  await exited;
  return result;
}

// Where a traced load's time went, from navigation to its frame: each
// thread's busy time (its tasks, cut to that span) and the longest tasks'
// longest named parts.
function splitTrace(events, ms, file) {
  const processes = new Map(), threads = new Map();
  for (const e of events) {
    if (e.ph !== 'M') continue;
    if (e.name === 'process_name') processes.set(e.pid, e.args.name);
    if (e.name === 'thread_name') threads.set(e.pid + ':' + e.tid, e.args.name);
  }
  const nav = events.filter((e) => e.name === 'navigationStart' && /^http/.test(e.args?.data?.documentLoaderURL || '')).pop();
  if (!nav) return console.log(`  trace in ${file}: no navigation found`);
  const from = nav.ts, to = nav.ts + ms * 1000;
  const label = (e) => `${processes.get(e.pid) || e.pid}/${threads.get(e.pid + ':' + e.tid) || e.tid}`;
  const wrappers = /^(RunTask|ThreadControllerImpl::RunTask|Scheduler::RunTask|ThreadPool_RunTask|SimpleWatcher::OnHandleReady|Receive mojo message|Receive mojo reply|AsyncTask Run|v8.callFunction|GPUTask|CommandBufferStub::OnAsyncFlush|CommandBufferService:PutChanged|GpuChannel::ExecuteDeferredRequest|Graphics.Pipeline|EpollEvent)$/;
  const busy = new Map(), named = new Map(), open = new Map();
  for (const e of events.filter((x) => x.ph === 'X' && x.dur !== undefined).sort((a, b) => a.ts - b.ts || b.dur - a.dur)) {
    const key = e.pid + ':' + e.tid;
    const stack = open.get(key) || [];
    open.set(key, stack);
    while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
    const outer = stack.length === 0, underNamed = stack.some((x) => !wrappers.test(x.name));
    stack.push(e);
    const cut = Math.min(e.ts + e.dur, to) - Math.max(e.ts, from);
    if (cut <= 0) continue;
    if (outer) busy.set(label(e), (busy.get(label(e)) || 0) + cut);
    if (!underNamed && !wrappers.test(e.name)) {
      const k = `${label(e)}: ${e.name}`;
      named.set(k, (named.get(k) || 0) + cut);
    }
  }
  const top = (m, n) => [...m].sort((a, b) => b[1] - a[1]).slice(0, n).map(([k, v]) => `    ${(v / 1000).toFixed(0).padStart(6)} ms  ${k}`).join('\n');
  console.log(`  trace in ${file}; busy from navigation to the frame (${Math.round(ms)} ms):\n${top(busy, 10)}\n  the outermost named tasks:\n${top(named, 20)}`);
}

async function loadIn(page, url, expression) {
  await page('Emulation.setDeviceMetricsOverride', { width: 600, height: 960, deviceScaleFactor: 1, mobile: true });
  const profiled = cpuProfile && !url.includes('/plain/') && !url.includes('/against/');
  if (profiled) {
    await page('Profiler.enable');
    await page('Profiler.setSamplingInterval', { interval: 250 });
    await page('Profiler.start');
  }
  const from = served.length;
  await page('Page.navigate', { url });
  const until = Date.now() + 60000;
  let ms;
  while (Date.now() < until) {
    const r = await page('Runtime.evaluate', { expression, returnByValue: true }).catch(() => null);
    if (r && typeof r.result.value === 'number') {
      ms = r.result.value;
      break;
    }
    await sleep(20);
  }
  if (profiled) summarize((await page('Profiler.stop')).profile);
  const at = (await page('Runtime.evaluate', { expression: `performance.timeOrigin + (${expression})`, returnByValue: true })).result.value;
  const bytes = served.slice(from).filter((s) => s.at <= at).reduce((n, s) => n + s.bytes, 0);
  // Where the game's time went: its files in, its runtime ready, its switch to the menu.
  const steps = (await page('Runtime.evaluate', { returnByValue: true, expression: `(() => {
    const t = window.wsTimes || {}, files = performance.getEntriesByType('resource');
    const end = (name) => Math.round(Math.max(0, ...files.filter((f) => f.name.endsWith(name)).map((f) => f.responseEnd)));
    return t.runtimeReady ? { wasm: end('/whirlyshake.wasm'), data: end('/whirlyshake.data'), runtimeReady: Math.round(t.runtimeReady),
      menuSwitch: Math.round(t.menuSwitch) } : null; })()` })).result.value;
  if (steps) console.log('  game:', JSON.stringify(steps), 'first frame', Math.round(ms));
  if (ms === undefined) fail(`${url} showed no frame in a minute`);
  return { ms, bytes };
}

// Where a round's time went: the functions by their own time and by
// their time with what they called, the ten largest of each.
let profiled = 0;
function summarize(profile) {
  const file = `${cpuProfile}.${profiled++}.cpuprofile`;
  fs.writeFileSync(file, JSON.stringify(profile));
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const name = (n) => (n.callFrame.functionName || '(anonymous)').slice(0, 90) + ' ' + n.callFrame.url.split('/').pop();
  const own = new Map(), withCalled = new Map();
  const add = (m, k, v) => m.set(k, (m.get(k) || 0) + v);
  profile.samples.forEach((id, i) => {
    const dt = (profile.timeDeltas[i + 1] || 0) / 1000;
    add(own, name(byId.get(id)), dt);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const k = name(byId.get(at));
      if (!seen.has(k)) add(withCalled, k, dt);
      seen.add(k);
    }
  });
  const top = (m, n) => [...m].sort((a, b) => b[1] - a[1]).slice(0, n).map(([k, v]) => `    ${v.toFixed(1).padStart(7)} ms  ${k}`).join('\n');
  console.log(`  CPU profile in ${file}; own time:\n${top(own, 10)}\n  with what they called:\n${top(withCalled, 25)}`);
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const game = [], base = [], other = [];
const gameFrame = 'window.wsTimes && window.wsTimes.firstMenuFrame';
if (cold) {
  // Each page in a browser just started, navigated at once and once the
  // browser's own start-up work is done, in turn.
  const kinds = [['game', `${origin}/?sw=0`, gameFrame], ['plain page', `${origin}/plain/`, 'window.wsPlainFrame'],
    ['blank page', `${origin}/plain/blank.html`, 'window.wsPlainFrame'],
    ...(against ? [['the other build', `${origin}/against/?sw=0`, gameFrame]] : [])];
  const results = new Map();
  for (let i = 0; i < runs; ++i) {
    for (const [name, url, expression] of kinds) {
      for (const settle of [false, true]) {
        const key = `${name}, ${settle ? 'navigated once the browser had settled' : 'navigated at once'}`;
        const traceName = tracePrefix && i === 0 ? `${name.replace(/ /g, '_')}.${settle ? 'settled' : 'at_once'}` : null;
        const r = await load(url, expression, { settle, traceName });
        if (!results.has(key)) results.set(key, []);
        results.get(key).push(r);
      }
    }
  }
  console.log(`web first frame in a browser just started, median of ${runs} (ms):`);
  for (const [key, rs] of results) {
    const settledMs = rs.filter((r) => r.settledMs !== undefined).map((r) => r.settledMs);
    console.log(`  ${key}: ${median(rs.map((r) => r.ms)).toFixed(0)} (${rs.map((r) => r.ms.toFixed(0)).join(' ')})` +
      (settledMs.length ? `; settled ${median(settledMs)} ms after it answered` : ''));
  }
  server.close();
  fs.rmSync(plain, { recursive: true, force: true });
  await sleep(300);
  for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  process.exit(0);
}
// Chromium warmed up once with each page (its first load of the game
// pays for what the browser keeps between contexts, such as the drawing
// process's compiled shaders).
await load(`${origin}/plain/`, 'window.wsPlainFrame');
await load(`${origin}/?sw=0`, gameFrame);
if (against) await load(`${origin}/against/?sw=0`, gameFrame);
for (let i = 0; i < runs; ++i) {
  game.push(await load(`${origin}/?sw=0`, gameFrame));
  base.push(await load(`${origin}/plain/`, 'window.wsPlainFrame'));
  if (against) other.push(await load(`${origin}/against/?sw=0`, gameFrame));
}
const g = median(game.map((r) => r.ms)), b = median(base.map((r) => r.ms));
console.log(`web first frame, median of ${runs} (ms): game ${g.toFixed(0)} (${game.map((r) => r.ms.toFixed(0)).join(' ')}), ` +
  `plain page ${b.toFixed(0)} (${base.map((r) => r.ms.toFixed(0)).join(' ')}), ratio ${(g / b).toFixed(2)}; target: game <= 600 ms`);
console.log(`bytes sent before the first frame: game ${median(game.map((r) => r.bytes))}, plain page ${median(base.map((r) => r.bytes))}; ` +
  `target: game <= 2500000; whirlyshake.wasm ${fs.statSync(path.join(site, 'whirlyshake.wasm')).size} bytes (target <= 1500000)`);
if (against) {
  const o = median(other.map((r) => r.ms));
  console.log(`the other build (${against}): ${o.toFixed(0)} (${other.map((r) => r.ms.toFixed(0)).join(' ')}), ratio ${(o / b).toFixed(2)}; ` +
    `this build / the other ${(g / o).toFixed(2)}; bytes sent before its first frame ${median(other.map((r) => r.bytes))}`);
}
browser.close();
server.close();
fs.rmSync(plain, { recursive: true, force: true });
await sleep(300);
for (const dir of profiles) fs.rmSync(dir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
process.exit(0);
