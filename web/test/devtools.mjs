// Debian's chromium, headless, spoken to over its DevTools pipe (file
// descriptors 3 and 4, messages ended by a NUL byte), with no package but
// node's own. The browser test and bench/web_first_frame.mjs both drive
// the browser through this one reader.
//
//   const browser = openChromium({ chromium, profile, args });
//   const result = await browser.send('Target.getTargets');
//   browser.listen((msg) => ...);   // every event the browser sends
//   browser.cpuMs();                 // CPU time of the browser and its processes
//   await browser.settled();         // until its own start-up work is done
//   browser.close();
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';

// CPU time (ms) of the process pid and every process it started (for
// chromium: the page's renderers, the GPU process drawing WebGL on the
// processor, the audio and network services).
const ticksPerSecond = (() => {
  try {
    return Number(execFileSync('getconf', ['CLK_TCK']).toString().trim()) || 100;
  } catch (e) {
    return 100;
  }
})();
export function treeCpuMs(root) {
  const parent = new Map(), cpu = new Map();
  for (const pid of fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    let stat;
    try { stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8'); } catch (e) { continue; }
    const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parent.set(Number(pid), Number(f[1]));
    cpu.set(Number(pid), Number(f[11]) + Number(f[12]));
  }
  let total = 0;
  for (const [pid, ticks] of cpu) {
    for (let p = pid, hops = 0; p > 1 && hops < 16; p = parent.get(p) ?? 0, ++hops) {
      if (p === root) { total += ticks; break; }
    }
  }
  return total * 1000 / ticksPerSecond;
}

// WebGL drawn by SwiftShader on the processor (the machine has no
// graphics card), nothing of the browser's own background work.
export const chromiumFlags = [
  '--headless=new', '--no-sandbox', '--remote-debugging-pipe',
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
  '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--disable-sync',
  '--disable-background-networking', '--disable-component-update', '--disable-default-apps',
  '--mute-audio', '--window-size=600,960',
];

// onExit(code, stderrTail, pendingCount) hears of the browser ending.
export function openChromium({ chromium = '/usr/bin/chromium', profile, args = [], onExit = () => {} }) {
  const browser = spawn(chromium, [...chromiumFlags, `--user-data-dir=${profile}`, ...args, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let stderr = '';
  browser.stderr.on('data', (d) => { stderr = (stderr + d).slice(-4000); });
  let nextId = 1;
  const pending = new Map();
  const listeners = [];
  let buffer = Buffer.alloc(0);
  browser.stdio[4].on('data', (chunk) => {
    buffer = Buffer.concat([buffer, chunk]);
    let end;
    while ((end = buffer.indexOf(0)) >= 0) {
      const msg = JSON.parse(buffer.subarray(0, end).toString('utf8'));
      buffer = buffer.subarray(end + 1);
      if (msg.id && pending.has(msg.id)) {
        const { resolve, reject, method } = pending.get(msg.id);
        pending.delete(msg.id);
        if (msg.error) reject(new Error(method + ': ' + msg.error.message));
        else resolve(msg.result);
      } else if (msg.method) {
        for (const l of listeners) l(msg);
      }
    }
  });
  browser.on('exit', (code) => onExit(code, stderr, pending.size));
  return {
    process: browser,
    // A command to the browser, or to the page of sessionId.
    send(method, params = {}, sessionId) {
      const id = nextId++;
      const msg = { id, method, params };
      if (sessionId) msg.sessionId = sessionId;
      browser.stdio[3].write(JSON.stringify(msg) + '\0');
      return new Promise((resolve, reject) => pending.set(id, { resolve, reject, method }));
    },
    cpuMs: () => treeCpuMs(browser.pid),
    // A browser just started goes on with work of its own for about a
    // second after it answers (its drawing process's first frames, the
    // pages of its own interface made ahead): this waits until its
    // processes have used at most `quietMs` of CPU in each of the last
    // three tenths of a second (at most `limitMs` in all) and tells how
    // long that took and how much CPU the browser had used by then.
    async settled({ quietMs = 10, limitMs = 10000 } = {}) {
      const started = Date.now();
      let last = treeCpuMs(browser.pid), quiet = 0;
      while (Date.now() - started < limitMs) {
        await new Promise((r) => setTimeout(r, 100));
        const now = treeCpuMs(browser.pid);
        quiet = now - last <= quietMs ? quiet + 1 : 0;
        last = now;
        if (quiet >= 3) return { ms: Date.now() - started, cpuMs: now, settled: true };
      }
      return { ms: Date.now() - started, cpuMs: last, settled: false };
    },
    listen(listener) {
      listeners.push(listener);
      return () => listeners.splice(listeners.indexOf(listener), 1);
    },
    close() {
      try { browser.kill('SIGKILL'); } catch (e) { /* gone */ }
    },
  };
}
