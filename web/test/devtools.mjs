// Debian's chromium, headless, spoken to over its DevTools pipe (file
// descriptors 3 and 4, messages ended by a NUL byte), with no package but
// node's own. The browser test and bench/web_first_frame.mjs both drive
// the browser through this one reader.
//
//   const browser = openChromium({ chromium, profile, args });
//   const result = await browser.send('Target.getTargets');
//   browser.listen((msg) => ...);   // every event the browser sends
//   browser.close();
import { spawn } from 'node:child_process';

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
    listen(listener) {
      listeners.push(listener);
      return () => listeners.splice(listeners.indexOf(listener), 1);
    },
    close() {
      try { browser.kill('SIGKILL'); } catch (e) { /* gone */ }
    },
  };
}
