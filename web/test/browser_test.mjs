// Plays the web build in Debian's chromium, headless, by real touches sent
// over the DevTools protocol (through chromium's pipe, no other package):
// the menu, play, the picker's strip dragged, a flavor card, the sugar
// dragged into the cup. It checks the game's console lines of each step,
// that sound was unlocked by the first touch, that nothing is fetched from
// elsewhere, that the page's policy refuses scripts and requests from
// elsewhere, that a new version waits for the menu, that the page fits a
// turned screen, that it opens again offline from its service worker,
// that the settings and a photo survive a reload, and that two copies on
// one origin keep their offline files apart.
// Screenshots and figures (bytes of the first load, time to the menu's
// first frame, frame times while the strip is dragged) go to the output
// folder.
//
//   node web/test/browser_test.mjs --site BUILD/site --out DIR [--chromium PATH]
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { siteServer } from '../serve.mjs';
import { openChromium } from './devtools.mjs';

const args = Object.fromEntries(process.argv.slice(2).reduce((acc, a, i, all) => {
  if (a.startsWith('--')) acc.push([a.slice(2), all[i + 1]]);
  return acc;
}, []));
const site = path.resolve(args.site || 'build-web/site');
const out = path.resolve(args.out || 'build-web/test');
const chromium = args.chromium || '/usr/bin/chromium';
const W = 768, H = 1136;
fs.mkdirSync(out, { recursive: true });

let failed = false;
const log = (...m) => console.log('browser test:', ...m);
function check(ok, what) {
  log(ok ? 'ok  ' : 'FAIL', what);
  if (!ok) failed = true;
  return ok;
}
function fatal(what) {
  log('FAIL', what);
  cleanup();
  process.exit(1);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- the page served on 127.0.0.1 as a host should, counting what it sends
const served = [];  // {path, status, bytes}
const listen = (srv, host) => new Promise((resolve, reject) => {
  srv.once('error', reject);
  srv.listen(0, host, () => resolve(`http://${host}:${srv.address().port}`));
});
// The picker's package can be held back, to see the game wait for it.
let releasePicker = null;
const pickerHeld = new Promise((resolve) => { releasePicker = resolve; });
const server = siteServer({ routes: [['/', site]], onServe: (s) => served.push(s),
  hold: (p) => (/^\/scene_flavors\.[0-9a-f]+\.data$/.test(p) ? pickerHeld : null) });
const origin = await listen(server, '127.0.0.1');
// Another address, from which the page must take nothing (127.0.0.2 is
// loopback too); it would answer anyone.
const foreignAsked = [];
const foreignServer = http.createServer((req, res) => {
  foreignAsked.push(req.url);
  res.writeHead(200, { 'Content-Type': 'text/javascript', 'Access-Control-Allow-Origin': '*' });
  res.end('window.wsForeignRan = true;');
});
const foreignOrigin = await listen(foreignServer, '127.0.0.2').catch((e) => {
  console.log('browser test: FAIL cannot listen on 127.0.0.2:', String(e));
  process.exit(1);
});
const extraServers = [foreignServer];
// A new version of the site: the same files (linked), with the service
// worker's version string changed and the page marked with NAME.
const versions = fs.mkdtempSync(path.join(os.tmpdir(), 'whirlyshake-versions-'));
function makeVersion(name) {
  const dir = path.join(versions, name);
  fs.mkdirSync(dir);
  for (const f of fs.readdirSync(site)) {
    if (f !== 'sw.js' && f !== 'index.html') fs.symlinkSync(path.join(site, f), path.join(dir, f));
  }
  const sw = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  if (!/const VERSION = '[^']+';/.test(sw)) fatal('sw.js has no version string');
  fs.writeFileSync(path.join(dir, 'sw.js'), sw.replace(/const VERSION = '([^']+)';/, `const VERSION = '$1-${name}';`));
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
  fs.writeFileSync(path.join(dir, 'index.html'), html.replace('<head>', `<head>\n<meta name="ws-test-version" content="${name}">`));
  return dir;
}

// ---- chromium, spoken to over its DevTools pipe --------------------------
const chromiumArgs = ['--autoplay-policy=document-user-activation-required'];
// The page's first load set up as a reader's: a phone's screen, touch, and
// a reader in Mexico (the browser's languages choose the game's).
async function asAReader(page, userAgent) {
  await page('Emulation.setDeviceMetricsOverride', { width: 600, height: 960, deviceScaleFactor: 1, mobile: true });
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  await page('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: 'es-MX,es' });
}

// A figure, not a check: the first load in a browser just started,
// navigated as soon as it answers, in a browser of its own (its own
// profile, and a server of its own, whose answers are not counted below),
// so that the browser of the test below has never seen the page. Such a
// browser goes on with its own start for about a second (its drawing
// process's first frames on the processor, its own interface's pages made
// ahead), and that time falls into this figure.
async function coldFirstFrame() {
  const coldProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'whirlyshake-chromium-'));
  const coldServer = siteServer({ routes: [['/', site]] });
  const coldOrigin = await listen(coldServer, '127.0.0.1');
  let browser, ms = null;
  const exited = new Promise((resolve) => { browser = openChromium({ chromium, profile: coldProfile, args: chromiumArgs, onExit: resolve }); });
  const measure = async () => {
    const { targetInfos } = await browser.send('Target.getTargets');
    const target = targetInfos.find((t) => t.type === 'page');
    const { sessionId: id } = await browser.send('Target.attachToTarget', { targetId: target.targetId, flatten: true });
    const coldPage = (method, params) => browser.send(method, params, id);
    await coldPage('Runtime.enable');
    const userAgent = (await coldPage('Runtime.evaluate', { expression: 'navigator.userAgent', returnByValue: true })).result.value;
    await asAReader(coldPage, userAgent);
    await coldPage('Page.navigate', { url: coldOrigin + '/?stats=1' });
    const until = Date.now() + 60000;
    while (ms === null && Date.now() < until) {
      const r = await coldPage('Runtime.evaluate', { expression: 'window.wsTimes && window.wsTimes.firstMenuFrame', returnByValue: true }).catch(() => null);
      if (r && typeof r.result.value === 'number') ms = Math.round(r.result.value);
      else await sleep(20);
    }
  };
  try {
    await Promise.race([measure(), exited.then((code) => { throw new Error(`chromium ended (${code})`); })]);
  } catch (e) {
    log('the first load in a browser just started could not be measured:', String(e.message || e));
  }
  browser.close();
  await exited;
  coldServer.close();
  // Its profile goes at the end, with the test's (its drawing and page
  // processes may still be writing to it for a moment).
  profiles.push(coldProfile);
  return ms;
}
const profiles = [];
const coldMs = await coldFirstFrame();

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'whirlyshake-chromium-'));
profiles.push(profile);
const chrome = openChromium({ chromium, profile, args: chromiumArgs,
  onExit: (code, stderr, pending) => { if (pending) fatal(`chromium ended (${code}): ${stderr}`); } });
const send = chrome.send;
function cleanup() {
  chrome.close();
  server.close();
  for (const srv of extraServers) srv.close();
  fs.rmSync(versions, { recursive: true, force: true });
  // The profiles once chromium has let go of them.
  const until = Date.now() + 5000;
  for (const dir of profiles) {
    for (;;) {
      try {
        fs.rmSync(dir, { recursive: true, force: true });
        break;
      } catch (e) {
        if (Date.now() > until) return;
        Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 100);
      }
    }
  }
}
const timer = setTimeout(() => fatal('took longer than five minutes'), 300000);

const { targetInfos } = await send('Target.getTargets');
const pageTarget = targetInfos.find((t) => t.type === 'page');
if (!pageTarget) fatal('chromium shows no page');
const { sessionId } = await send('Target.attachToTarget', { targetId: pageTarget.targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);

// What the page prints, and every address it asks for.
const consoleLines = [];
const requested = [];
const transferred = new Map();  // requestId -> encoded bytes
chrome.listen((msg) => {
  if (msg.sessionId !== sessionId) return;
  if (msg.method === 'Runtime.consoleAPICalled') {
    consoleLines.push(msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
  } else if (msg.method === 'Runtime.exceptionThrown') {
    consoleLines.push('exception: ' + (msg.params.exceptionDetails.exception?.description || msg.params.exceptionDetails.text));
  } else if (msg.method === 'Network.requestWillBeSent') {
    requested.push(msg.params.request.url);
  } else if (msg.method === 'Network.loadingFinished') {
    transferred.set(msg.params.requestId, msg.params.encodedDataLength);
  }
});
await page('Runtime.enable');
await page('Network.enable');
await page('Page.enable');
await asAReader(page, await evaluate('navigator.userAgent'));
// Whatever the page's policy refuses, in the console of every document.
await page('Page.addScriptToEvaluateOnNewDocument', { source: `document.addEventListener('securitypolicyviolation',
  (e) => console.log('refused by the policy: ' + e.effectiveDirective + ' ' + e.blockedURI));` });

// Every WebGL context asked of the game's canvas, with its attributes.
await page('Page.addScriptToEvaluateOnNewDocument', { source: `(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  window.wsTestContexts = [];
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (this.id === 'canvas') window.wsTestContexts.push({ type, attributes: Object.assign({}, attributes) });
    return getContext.call(this, type, attributes);
  };
})();` });

// What the game's sound puts out: an analyser beside each node that plays
// into the page's speakers; window.wsTestPeak() is the highest sample of the
// last 2048 there.
await page('Page.addScriptToEvaluateOnNewDocument', { source: `(() => {
  const connect = AudioNode.prototype.connect, analysers = [];
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode) {
      const a = this.context.createAnalyser();
      a.fftSize = 2048;
      connect.call(this, a);
      analysers.push(a);
    }
    return connect.call(this, target, ...rest);
  };
  window.wsTestPeak = () => {
    const buf = new Float32Array(2048);
    let peak = 0;
    for (const a of analysers) { a.getFloatTimeDomainData(buf); for (const v of buf) peak = Math.max(peak, Math.abs(v)); }
    return peak;
  };
})();` });

async function evaluate(expression) {
  const r = await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error('evaluate ' + expression + ': ' + r.exceptionDetails.text);
  return r.result.value;
}
// A test that throws (the page between two documents) is tried again.
async function waitFor(test, ms, what) {
  const until = Date.now() + ms;
  let lastError = '';
  for (;;) {
    try {
      if (await test()) return true;
    } catch (e) {
      lastError = String(e.message || e);
    }
    const thrown = consoleLines.find((l) => l.startsWith('exception:'));
    if (thrown) fatal(`${what}: the page threw\n${thrown}`);
    if (Date.now() > until) return check(false, `${what} (waited ${ms} ms${lastError ? '; ' + lastError : ''})`);
    await sleep(50);
  }
}
const hasLine = (text, from = 0) => consoleLines.slice(from).some((l) => l === text || l.startsWith(text));
async function waitForLine(text, ms, from = 0) {
  if (await waitFor(async () => hasLine(text, from), ms, `console line "${text}"`)) {
    check(true, `console line "${text}"`);
    return true;
  }
  return false;
}
async function screenshot(name) {
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(path.join(out, name + '.png'), Buffer.from(data, 'base64'));
}

const registration = (expression) => evaluate(`navigator.serviceWorker.getRegistration().then((r) => ${expression})`);
const pageVersion = () => evaluate(`(document.querySelector('meta[name="ws-test-version"]') || { content: 'first' }).content`);
// The page taken out of sight and back, as the browser tells it.
const setHidden = (hidden) => evaluate(`(() => { Object.defineProperty(document, 'hidden', { configurable: true, get: () => ${hidden} });
  document.dispatchEvent(new Event('visibilitychange')); })()`);

// Put into the page as an attacker would: a script from another address,
// an inline script, eval and a request to another address. The policy
// must refuse each, before anything is asked of that address.
const policyChecks = [];  // [from, to] console lines of these attempts
async function checkPolicy(label) {
  const from = consoleLines.length, asked = foreignAsked.length;
  const r = await evaluate(`(async () => {
    const foreign = document.createElement('script');
    foreign.src = '${foreignOrigin}/x.js';
    const loaded = new Promise((resolve) => { foreign.onload = () => resolve(true); foreign.onerror = () => resolve(false); });
    document.head.appendChild(foreign);
    await loaded;
    const inline = document.createElement('script');
    inline.textContent = 'window.wsInlineRan = true;';
    document.head.appendChild(inline);
    let evalRan = false;
    try { evalRan = eval('true'); } catch (e) { /* refused */ }
    let fetched = false;
    try { await fetch('${foreignOrigin}/y'); fetched = true; } catch (e) { /* refused */ }
    await new Promise((resolve) => setTimeout(resolve, 100));  // the reports of the refusals
    return { foreignRan: !!window.wsForeignRan, inlineRan: !!window.wsInlineRan, evalRan, fetched };
  })()`);
  await sleep(50);
  const refused = consoleLines.slice(from).filter((l) => l.startsWith('refused by the policy: '));
  const reported = (directive, uri) => refused.some((l) => l.startsWith(`refused by the policy: ${directive} ${uri}`));
  policyChecks.push([from, consoleLines.length]);
  check(!r.foreignRan && reported('script-src-elem', foreignOrigin + '/x.js'), `${label}: a script from another address is refused`);
  check(!r.inlineRan && reported('script-src-elem', 'inline'), `${label}: an inline script is refused`);
  check(!r.evalRan && reported('script-src', 'eval'), `${label}: eval is refused`);
  check(!r.fetched && reported('connect-src', foreignOrigin + '/y'), `${label}: a request to another address is refused`);
  check(foreignAsked.length === asked, `${label}: nothing reached the other address` + (foreignAsked.length > asked ? ': ' + foreignAsked.slice(asked).join(' ') : ''));
}

// Logical units of the game to the page's CSS pixels.
let rect;
async function measureCanvas() {
  rect = await evaluate(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height }; })()`);
}
const toPage = (x, y) => ({ x: rect.x + x * rect.w / W, y: rect.y + y * rect.h / H });
const touch = (type, points) => page('Input.dispatchTouchEvent', {
  type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 })) });
async function tap(x, y) {
  const p = toPage(x, y);
  await touch('touchStart', [p]);
  await sleep(60);
  await touch('touchEnd', []);
}
// A finger from one point to another in steps, one every frame or so.
async function drag(from, to, steps, stepMs, release = true) {
  const a = toPage(from.x, from.y), b = toPage(to.x, to.y);
  await touch('touchStart', [a]);
  for (let i = 1; i <= steps; ++i) {
    await sleep(stepMs);
    await touch('touchMove', [{ x: a.x + (b.x - a.x) * i / steps, y: a.y + (b.y - a.y) * i / steps }]);
  }
  if (release) {
    await sleep(stepMs);
    await touch('touchEnd', []);
  }
}
// The frame statistics the game prints every second with ?stats=1.
function stats(from) {
  const pick = (name) => consoleLines.slice(from).filter((l) => l.startsWith(name + ' ')).map((l) => Number(l.split(' ')[name.split(' ').length]));
  return { fps: pick('fps'), drawn: pick('drawn'), slowestMs: pick('slowest frame'), meanUs: pick('mean frame') };
}
// CPU time (ms) of chromium and every process it started: the page's
// renderer, the GPU process drawing WebGL on the processor, the audio.
const browserCpuMs = () => chrome.cpuMs();
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };

// ---- first load -----------------------------------------------------------
const figures = {};
// The page is opened once the browser has started: a reader's browser is
// long up when the game is opened in it. The browser's own start-up work
// is waited out (see coldFirstFrame above for the figure with it); the
// page, its code and its data are still fetched, compiled and read anew
// (nothing of them is kept yet).
const settled = await chrome.settled();
log(`the browser's own start-up work done ${settled.ms} ms after it answered` + (settled.settled ? '' : ' (it never fell quiet)'));
await page('Page.navigate', { url: origin + '/?stats=1' });
if (!await waitForLine('scenes.scene_menu', 60000)) fatal('the menu never came:\n' + consoleLines.join('\n'));
check(hasLine('language es'), 'the game speaks the browser\'s language (es-MX: es)');
await waitFor(() => evaluate(`window.wsTimes && typeof window.wsTimes.firstMenuFrame === 'number'`), 15000, 'first menu frame');
figures.firstMenuFrameMs = Math.round(await evaluate('window.wsTimes.firstMenuFrame'));
// What was sent before that frame (by the clock of this machine, which
// the page shares), gzipped as the server sends it, and the files' own
// sizes.
const firstFrameAt = await evaluate('performance.timeOrigin + window.wsTimes.firstMenuFrame');
const beforeMenu = served.filter((s) => s.at <= firstFrameAt);
figures.firstLoadBytes = beforeMenu.reduce((n, s) => n + s.bytes, 0);
figures.firstLoadFiles = beforeMenu.map((s) => s.path);
figures.firstLoadFileBytes = beforeMenu.filter((s) => s.status === 200)
  .map((s) => fs.statSync(path.join(site, s.path === '/' ? 'index.html' : s.path.slice(1))).size)
  .reduce((a, b) => a + b, 0);
figures.wasmBytes = fs.statSync(path.join(site, 'whirlyshake.wasm')).size;
figures.firstMenuFrameJustStartedMs = coldMs;
log(`menu's first frame ${coldMs} ms after navigation in a browser just started (navigated at once; the browser's own start included)`);
log(`menu's first frame ${figures.firstMenuFrameMs} ms after navigation (the browser started, nothing of the page kept); ${figures.firstLoadBytes} bytes sent before it ` +
  `(files of ${figures.firstLoadFileBytes} bytes): ${figures.firstLoadFiles.join(' ')}; whirlyshake.wasm ${figures.wasmBytes} bytes`);
check(!figures.firstLoadFiles.some((f) => /\/scene_[a-z_]+\.[0-9a-f]+\.data$/.test(f)), 'no screen\'s package is fetched before the menu shows');
await sleep(800);
await measureCanvas();
check(Math.abs(rect.w / rect.h - W / H) < 0.01 && rect.w <= 600 && rect.h <= 960, `canvas keeps the game's shape (${rect.w}x${rect.h} at ${rect.x},${rect.y})`);
await screenshot('01_menu');
// The page asks for the canvas's WebGL context before the game does, and
// the game then draws on that one: it must have what the game asks for.
{
  const { asked, actual } = await evaluate(`({ asked: window.wsTestContexts,
    actual: document.getElementById('canvas').getContext('webgl').getContextAttributes() })`);
  const standard = ['alpha', 'antialias', 'depth', 'stencil', 'premultipliedAlpha', 'preserveDrawingBuffer', 'powerPreference', 'failIfMajorPerformanceCaveat'];
  const game = asked.slice(1, -1);  // between the page's request and this test's
  const differ = game.flatMap((a) => standard.filter((k) => k in a.attributes && a.attributes[k] !== actual[k]).map((k) => `${k}: ${a.attributes[k]} asked, ${actual[k]} given`));
  check(asked.length >= 3 && asked.every((a) => a.type === 'webgl') && differ.length === 0,
    'the game draws on the page\'s WebGL context, with the attributes it asks for' + (differ.length ? ': ' + differ.join(', ') : ` (${asked.length - 2} request)`));
}
check(JSON.stringify(await evaluate('window.wsAudioStates()')) !== '["running"]', 'no sound before the first touch');

// ---- play, while the picker's package is held back -----------------------
// The game waits on the menu with the loading bar over it, and goes on to
// the picker once the package is in.
let mark = consoleLines.length;
const coverShown = () => evaluate(`getComputedStyle(document.getElementById('cover')).display !== 'none'`);
await tap(0.5 * W, 0.52 * H);
await waitForLine('waiting for the files of scene_flavors', 15000, mark);
await sleep(500);
check(await coverShown() && !hasLine('scenes.scene_flavors', mark), 'the picker waits for its package, the loading bar shown');
await screenshot('01b_waiting_for_picker');
releasePicker();
await waitForLine('scenes.scene_flavors', 15000, mark);
await waitFor(async () => !await coverShown(), 5000, 'the loading bar gone with the picker');
await waitFor(async () => (await evaluate('window.wsAudioStates()')).every((s) => s === 'running'), 10000, 'sound running after the first touch');
check((await evaluate('window.wsAudioStates()')).length > 0, 'sound started by the first touch, which also played');
// The picker's tune, once the tap's click is over: the peak of the output
// sampled over a second and a half, as the native game plays it (its
// loudest notes near -13 dBFS).
check(hasLine('picker_music', mark), 'the picker asks for its tune');
await sleep(1500);
let musicPeak = 0;
for (let i = 0; i < 30; ++i) {
  musicPeak = Math.max(musicPeak, await evaluate('window.wsTestPeak()'));
  await sleep(50);
}
log(`the picker's tune peaks at ${(20 * Math.log10(musicPeak)).toFixed(1)} dBFS`);
check(musicPeak > 0.03 && musicPeak < 0.5, `the music plays after the first touch (peak ${musicPeak.toFixed(3)})`);

// ---- a new version comes out while the child plays ----------------------
// The server has the new files; the page, back in sight, looks for them.
// The new worker installs and waits: nothing changes on the picker. Back
// at the menu (the picker's home button), the page loads again from it.
await waitFor(() => registration('!!(r && r.active)'), 20000, 'service worker active');
figures.serviceWorkerBytes = served.filter((s, i) => served.findIndex((t) => t.path === s.path) !== i).reduce((n, s) => n + s.bytes, 0);
server.route('/', makeVersion('second'));
await setHidden(true);
await setHidden(false);
await waitFor(() => registration('!!(r && r.waiting)'), 20000, 'the new version installed and waiting');
await evaluate('window.wsSamePage = true');
await sleep(1000);
check(await evaluate('window.wsSamePage === true') && await pageVersion() === 'first' && !hasLine('page: a new version takes over', mark),
  'a new version waits while the child plays (no reload away from the menu)');
mark = consoleLines.length;
await tap(0.9 * W, 0.1 * H);
await waitForLine('scenes.scene_menu', 15000, mark);
await waitForLine('page: a new version takes over', 5000, mark);
const tookOver = consoleLines.length;
await waitFor(async () => hasLine('scenes.scene_menu', tookOver) && await pageVersion() === 'second', 30000, 'the new version at the menu');
const ownCaches = await evaluate(`caches.keys().then((keys) => keys.filter((k) => k.startsWith('whirlyshake ')))`);
check(await pageVersion() === 'second' && ownCaches.length === 1 && ownCaches[0].endsWith('-second'),
  `back at the menu, the page loads again onto the new version, whose cache replaced the old (${ownCaches.join(', ')})`);

// ---- into the picker again, on the new version -----------------------------
mark = consoleLines.length;
await sleep(800);
await tap(0.5 * W, 0.52 * H);
await waitForLine('scenes.scene_flavors', 15000, mark);
await sleep(1700);  // the cards slide in
await screenshot('02_picker');

// ---- the picker's strip dragged, frame times measured meanwhile ---------
await sleep(1000);
mark = consoleLines.length;
const rafStart = await evaluate(`(() => { window.wsFrames = []; const step = (t) => { window.wsFrames.push(t);
  if (window.wsFrames.length < 100000) requestAnimationFrame(step); }; requestAnimationFrame(step); return performance.now(); })()`);
const cpuStart = browserCpuMs(), wallStart = Date.now();
for (let round = 0; round < 3; ++round) {
  await drag({ x: 700, y: 900 }, { x: 100, y: 900 }, 45, 33);
  await sleep(150);
  if (round === 0) await screenshot('03_picker_dragged');
  await drag({ x: 100, y: 900 }, { x: 700, y: 900 }, 45, 33);
  await sleep(150);
}
const cpuPerFrame = (browserCpuMs() - cpuStart) / ((Date.now() - wallStart) * 30 / 1000);
await sleep(1100);
const frameGaps = await evaluate('window.wsFrames.slice(1).map((t, i) => t - window.wsFrames[i])');
const dragStats = stats(mark);
figures.pickerDrag = {
  medianMeanFrameUs: median(dragStats.meanUs.slice(0, -1)),
  medianSlowestFrameMs: median(dragStats.slowestMs.slice(0, -1)),
  medianFps: median(dragStats.fps.slice(0, -1)),
  medianBrowserFrameGapMs: Math.round(median(frameGaps) * 10) / 10,
  browserCpuMsPerGameFrame: Math.round(cpuPerFrame * 100) / 100,
  seconds: dragStats.fps.length,
};
log('picker while dragged:', JSON.stringify(figures.pickerDrag));
// The frame rate is a figure, printed above, not a pass mark: a loaded
// machine may be slower. The game must only keep drawing while dragged.
check(dragStats.fps.length >= 3 && dragStats.fps.every((n) => n > 0), `the picker keeps drawing while dragged (${dragStats.fps.join(' ')} frames a second)`);
check(consoleLines.slice(mark).every((l) => !l.startsWith('scenes.')), 'dragging the strip chose no card');

// ---- a card ---------------------------------------------------------------
mark = consoleLines.length;
await sleep(600);
await tap(0.38 * W, 0.3 * H);
await waitForLine('scenes.scene_ingredients', 15000, mark);
await waitForLine('ingredient: sugar', 15000, mark);
await sleep(1500);  // the sugar slides in
await screenshot('04_ingredients');

// ---- the sugar dragged into the cup ---------------------------------------
mark = consoleLines.length;
await drag({ x: 384, y: 0.2 * H }, { x: 384, y: 620 }, 12, 33, false);
await sleep(300);
await screenshot('05_sugar_pouring');
await touch('touchEnd', []);
await waitForLine('ingredient: milk', 20000, mark);
await sleep(800);
await screenshot('06_milk_next');

// ---- out of sight, the sound stops; back, it plays on --------------------
await setHidden(true);
await waitFor(async () => (await evaluate('window.wsAudioStates()')).every((st) => st === 'suspended'), 10000, 'sound stopped out of sight');
check(true, 'a page out of sight is silent');
await setHidden(false);
await waitFor(async () => (await evaluate('window.wsAudioStates()')).every((st) => st === 'running'), 10000, 'sound back with the page');
check(true, 'the sound comes back with the page');

// ---- nothing fetched from elsewhere ----------------------------------------
const foreign = requested.filter((u) => !u.startsWith(origin) && !u.startsWith('data:') && !u.startsWith('blob:'));
check(foreign.length === 0, 'nothing asked of any other address' + (foreign.length ? ': ' + foreign.join(' ') : ''));
const missing = served.filter((s) => s.status === 404);
check(missing.length === 0, 'every file asked for exists' + (missing.length ? ': ' + missing.map((s) => s.path).join(' ') : ''));

// ---- the page's policy, the host's headers with it ------------------------
await checkPolicy('served with the headers');

// ---- a turned screen -----------------------------------------------------
await page('Emulation.setDeviceMetricsOverride', { width: 960, height: 600, deviceScaleFactor: 2, mobile: true });
await sleep(700);
await measureCanvas();
const backing = await evaluate(`[document.getElementById('canvas').width, document.getElementById('canvas').height]`);
check(Math.abs(rect.w / rect.h - W / H) < 0.01 && Math.abs(rect.h - 600) <= 1 && Math.abs(rect.x - (960 - rect.w) / 2) <= 1,
  `turned: the game keeps its shape, centred (${rect.w}x${rect.h} at ${rect.x})`);
check(Math.abs(backing[0] - 2 * rect.w) <= 2 && Math.abs(backing[1] - 2 * rect.h) <= 2, `turned: drawn at the screen's pixels (${backing.join('x')})`);
await screenshot('07_turned');
await page('Emulation.setDeviceMetricsOverride', { width: 600, height: 960, deviceScaleFactor: 1, mobile: true });

// ---- offline, from the service worker -------------------------------------
const kept = await waitFor(() => evaluate(`navigator.serviceWorker.ready.then(async (r) => {
  const keys = await caches.keys(); if (!keys.length) return false;
  const c = await caches.open(keys[0]); return (await c.keys()).length >= 10 && !!r.active; })`), 20000, 'service worker ready');
check(kept, 'the service worker keeps every file');
await page('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
const servedBefore = served.length;
mark = consoleLines.length;
await page('Page.reload', { ignoreCache: false });
await waitForLine('scenes.scene_menu', 30000, mark);
// The browser looks for a new worker when a page of its scope opens; that
// check is its own (the page's offline emulation does not cover it) and
// is answered by nothing the page needs, so it is left out here.
const pageFiles = (list) => list.filter((s) => !/\/sw\.js$/.test(s.path));
const servedWhileOffline = pageFiles(served.slice(servedBefore));
check(servedWhileOffline.length === 0, 'offline: the page came from the device alone' +
  (servedWhileOffline.length ? ': ' + servedWhileOffline.map((s) => s.path).join(' ') : ''));
// A figure, not a check: the first frame of a return visit, whose files
// and compiled code the browser keeps (the first load above had neither).
await waitFor(() => evaluate(`window.wsTimes && typeof window.wsTimes.firstMenuFrame === 'number'`), 15000, 'first menu frame offline');
log(`menu's first frame ${Math.round(await evaluate('window.wsTimes.firstMenuFrame'))} ms after navigation on a return visit (offline, from the service worker)`);
await sleep(800);
await screenshot('08_offline_menu');

// ---- a mouse, and the grown-ups check before a link --------------------
// The more-games button, clicked: the check comes up, and no tab opens.
const tabsBefore = (await send('Target.getTargets')).targetInfos.filter((t) => t.type === 'page').length;
mark = consoleLines.length;
await measureCanvas();
const more = toPage(0.3 * W, 0.78 * H);
await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x: more.x, y: more.y });
await page('Input.dispatchMouseEvent', { type: 'mousePressed', x: more.x, y: more.y, button: 'left', buttons: 1, clickCount: 1 });
await sleep(60);
await page('Input.dispatchMouseEvent', { type: 'mouseReleased', x: more.x, y: more.y, button: 'left', buttons: 0, clickCount: 1 });
await waitForLine('parental gate shown', 15000, mark);
await sleep(1000);
const tabsAfter = (await send('Target.getTargets')).targetInfos.filter((t) => t.type === 'page').length;
check(tabsAfter === tabsBefore, 'a link waits behind the grown-ups check (no tab opened)');
await screenshot('09_grown_ups_check');

// ---- kept on the device: the sound switched off and a photo survive a reload
// The check closed, the menu's sound switch (where its layout puts it) is
// tapped; a milkshake is made and photographed in drinking mode. After a
// reload the sound is still off and the photo is on the shelf, from the
// page's own storage.
{
  const menuLayout = JSON.parse(fs.readFileSync(new URL('../../resources/assetData/menu/menu.json', import.meta.url), 'utf8'));
  const soundSwitch = menuLayout.display_objects.find((o) => o.dispatch === 'toggle_sound');
  const requestedBefore = requested.length;
  mark = consoleLines.length;
  await tap(609, 135);  // the check's close button
  await waitForLine('parental gate closed', 10000, mark);
  await sleep(400);
  mark = consoleLines.length;
  await tap(soundSwitch.xPos * W, soundSwitch.yPos * H);
  await waitForLine('toggle_sound', 10000, mark);
  await waitForLine('page: kept', 10000, mark);
  // A rainbow milkshake, step by step, as the desktop's window test makes it.
  const slowDrag = (x0, y0, x1, y1) => drag({ x: x0, y: y0 }, { x: x1, y: y1 }, 8, 40);
  mark = consoleLines.length;
  await tap(384, 590);
  await waitForLine('scenes.scene_flavors', 15000, mark);
  await sleep(1900);
  await tap(138, 341);
  await waitForLine('ingredient: sugar', 15000, mark);
  await sleep(1000);
  await slowDrag(384, 227, 384, 540);
  await waitForLine('ingredient: milk', 15000, mark);
  await sleep(1000);
  await slowDrag(384, 227, 384, 540);
  await waitForLine('ingredient: ice', 15000, mark);
  for (const key of ['ice', 'scoop']) {
    await sleep(1300);
    const points = [];
    for (let i = 0; i < 3; ++i) {
      for (const y of [320, 260, 200, 150]) points.push({ x: 300, y });
      for (const y of [250, 350, 450, 520]) points.push({ x: 384, y });
    }
    await touch('touchStart', [toPage(384, 377)]);
    for (const pt of points) {
      await sleep(40);
      await touch('touchMove', [toPage(pt.x, pt.y)]);
    }
    await sleep(40);
    await touch('touchEnd', []);
    if (key === 'ice') await waitForLine('ingredient: scoop', 15000, mark);
  }
  await waitForLine('scenes.scene_mix', 15000, mark);
  await sleep(1700);
  await slowDrag(142, 665, 340, 665);
  await sleep(900);
  await tap(264, 1006);
  await sleep(400);
  await tap(384, 1006);
  await sleep(4600);
  await tap(504, 1006);
  await sleep(1500);
  await slowDrag(384, 665, 384, 900);
  await waitForLine('scenes.scene_decorate', 15000, mark);
  await sleep(2600);
  await tap(668, 1022);  // forward: drinking mode
  await sleep(700);
  mark = consoleLines.length;
  await tap(668, 1022);  // the camera
  await waitForLine('camera: photo milkshake-', 10000, mark);
  await sleep(80);
  await screenshot('11_camera_flash');
  await waitForLine('page: kept', 10000, mark);
  await sleep(1500);
  mark = consoleLines.length;
  await page('Page.reload', { ignoreCache: false });
  await waitForLine('scenes.scene_menu', 30000, mark);
  check(hasLine('settings: sound off', mark), 'after a reload the sound is still off (the page kept the settings)');
  await sleep(800);
  await measureCanvas();
  const shelfMark = consoleLines.length;
  await tap(384, 1056);  // the shelf
  await waitForLine('shelf shown 1', 10000, shelfMark);
  check(true, 'after a reload the photo is on the shelf (the page kept it)');
  await sleep(500);
  await screenshot('12_shelf_after_reload');
  await tap(690, 86);  // the shelf's home
  await sleep(300);
  const elsewhere = requested.slice(requestedBefore).filter((u) => !u.startsWith(origin) && !u.startsWith('data:') && !u.startsWith('blob:'));
  check(elsewhere.length === 0, 'keeping settings and photos asked nothing of any other address' + (elsewhere.length ? ': ' + elsewhere.join(' ') : ''));
}

// ---- two copies of the game on one origin, /a/ and /b/ --------------------
// From a host that sends no headers: the page's own policy holds alone.
// Each copy is opened, then updated once (a new version served, the
// update looked for, the copy's page left so that its new worker takes
// over); offline, both still open from their own caches, each with one
// cache of its new version.
await page('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
const copiesServed = [];
const copies = siteServer({ routes: [['/a/', site], ['/b/', site]], withHostHeaders: false, onServe: (s) => copiesServed.push(s) });
extraServers.push(copies);
const copiesOrigin = await listen(copies, '127.0.0.1');
// A copy's page may load itself again as its new version takes over, in
// the middle of a navigation away: then it is navigated again.
async function goto(url) {
  const opened = async () => await evaluate('location.href + " " + document.readyState') === url + ' complete';
  for (let attempt = 1; attempt <= 3; ++attempt) {
    await page('Page.navigate', { url });
    const until = Date.now() + 5000;
    while (Date.now() < until) {
      if (await opened().catch(() => false)) return;
      await sleep(50);
    }
  }
  check(false, `${url} opened`);
}
for (const copy of ['a', 'b']) {
  await goto(`${copiesOrigin}/${copy}/`);
  await waitFor(() => registration('!!(r && r.active)'), 20000, `/${copy}/: service worker active`);
}
await checkPolicy('without the host\'s headers');
for (const copy of ['a', 'b']) {
  copies.route(`/${copy}/`, makeVersion(copy + '2'));
  await goto(`${copiesOrigin}/${copy}/`);
  await waitFor(() => registration('r.update().then(() => true)'), 10000, `/${copy}/: update looked for`);
  await waitFor(() => registration('!r.installing'), 20000, `/${copy}/: new version installed`);
}
await goto('about:blank');
await page('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
const copiesServedBefore = copiesServed.length;
for (const copy of ['a', 'b']) {
  mark = consoleLines.length;
  await page('Page.navigate', { url: `${copiesOrigin}/${copy}/` });
  await waitForLine('scenes.scene_menu', 30000, mark);
  const kept = await evaluate(`caches.keys().then((keys) => keys.filter((k) => k.startsWith('whirlyshake ${copiesOrigin}/${copy}/ ')))`);
  check(await pageVersion() === copy + '2' && kept.length === 1 && kept[0].endsWith('-' + copy + '2'),
    `/${copy}/ offline after both copies were updated: its new version, from its one cache (${kept.join(', ')})`);
}
const servedOffline = pageFiles(copiesServed.slice(copiesServedBefore));
check(servedOffline.length === 0, 'offline: both copies came from the device alone' +
  (servedOffline.length ? ': ' + servedOffline.map((s) => s.path).join(' ') : ''));
await screenshot('10_copy_offline_menu');

const outside = consoleLines.filter((l, i) => l.startsWith('refused by the policy: ') && !policyChecks.some(([a, b]) => i >= a && i < b));
check(outside.length === 0, 'the game plays under its policy with nothing refused' + (outside.length ? ': ' + outside.join(' | ') : ''));
const absent = consoleLines.filter((l) => /missing or unreadable|could not be drawn|font missing/.test(l));
check(absent.length === 0, 'every picture, sound and font of the screens played was there' + (absent.length ? ': ' + absent.join(' | ') : ''));
// Every load, from the server and from the service worker, compiled the
// game's code as it streamed in (which needs its type, application/wasm).
const unstreamed = consoleLines.filter((l) => l.startsWith('page: the game\'s code could not be'));
check(unstreamed.length === 0, 'every load compiled the game\'s code as it came in' + (unstreamed.length ? ': ' + unstreamed.join(' | ') : ''));
const errors = consoleLines.filter((l) => l.startsWith('exception:') || l.startsWith('page: the game stopped'));
check(errors.length === 0, 'no exception in the page' + (errors.length ? ': ' + errors.join(' | ') : ''));
fs.writeFileSync(path.join(out, 'console.txt'), consoleLines.join('\n') + '\n');
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
log('figures:', JSON.stringify(figures));
log('screenshots and console in', out);
clearTimeout(timer);
cleanup();
process.exit(failed ? 1 : 0);
