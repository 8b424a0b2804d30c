// The page around the game: sizing the canvas to the game's portrait
// shape, touch without the browser's own gestures, sound unlocked by the
// first touch, the loading bar, and the service worker for offline play.
'use strict';

(function () {
  const GAME_W = 768, GAME_H = 1136;
  const canvas = document.getElementById('canvas');
  const cover = document.getElementById('cover');
  const fill = document.getElementById('fill');
  const bar = document.getElementById('bar');
  const sorry = document.getElementById('sorry');
  const query = new URLSearchParams(location.search);

  // The largest rectangle of the game's shape that fits the window, centred;
  // the margins show the page's background. The game reads the canvas's CSS
  // size on the window's resize event, after this handler (registered first).
  function fit() {
    const vw = window.innerWidth, vh = window.innerHeight;
    let w = vw, h = Math.floor(vw * GAME_H / GAME_W);
    if (h > vh) {
      h = vh;
      w = Math.floor(vh * GAME_W / GAME_H);
    }
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = Math.floor((vw - w) / 2) + 'px';
    canvas.style.top = Math.floor((vh - h) / 2) + 'px';
  }
  fit();
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', () => setTimeout(() => {
    fit();
    window.dispatchEvent(new Event('resize'));
  }, 50));

  // No page scrolling, zooming, selecting or long-press menu.
  const stop = (e) => e.preventDefault();
  document.addEventListener('contextmenu', stop);
  document.addEventListener('selectstart', stop);
  document.addEventListener('dblclick', stop);
  document.addEventListener('gesturestart', stop);
  document.addEventListener('touchmove', (e) => { if (e.touches.length > 1 || e.target !== canvas) e.preventDefault(); }, { passive: false });

  // Browsers start sound only from a touch, a click or a key. Every audio
  // context the game makes is resumed on the first of these (listening on
  // the capture side, never stopping the event, so the game still gets
  // that touch), and again whenever one is found suspended.
  const contexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    const Tracked = function (...args) {
      const ctx = new Original(...args);
      contexts.push(ctx);
      return ctx;
    };
    Tracked.prototype = Original.prototype;
    window[name] = Tracked;
  }
  window.wsAudioStates = () => contexts.map((ctx) => ctx.state);
  const unlock = () => {
    for (const ctx of contexts) if (ctx.state === 'suspended') ctx.resume();
  };
  for (const type of ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'mousedown', 'keydown']) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  }
  // A page out of sight gets no frames, so the game stands still; its
  // sound stops with it (a looping tune would otherwise play on in a tab
  // in the background) and comes back with the page.
  document.addEventListener('visibilitychange', () => {
    for (const ctx of contexts) {
      if (document.hidden && ctx.state === 'running') ctx.suspend();
      else if (!document.hidden && ctx.state === 'suspended') ctx.resume();
    }
  });

  // A link out of the game (behind the grown-ups check) opens in a new
  // tab that cannot reach back into this one.
  const open = window.open.bind(window);
  window.open = (url) => open(url, '_blank', 'noopener,noreferrer');

  function progress(fraction) {
    const pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = pct + '%';
    bar.setAttribute('aria-valuenow', String(pct));
  }

  function webglAvailable() {
    try {
      const probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (probe.getContext('webgl') || probe.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }

  if (!webglAvailable()) {
    bar.style.display = 'none';
    sorry.style.display = 'block';
    console.log('page: no WebGL');
    return;
  }

  // The moment the menu's first frame is on screen: the frame after the
  // game's switch to it.
  window.wsTimes = { start: performance.now() };
  function noteLine(text) {
    console.log(text);
    if (text === 'scenes.scene_menu' && window.wsTimes.firstMenuFrame === undefined) {
      requestAnimationFrame(() => requestAnimationFrame(() => {
        window.wsTimes.firstMenuFrame = performance.now();
        console.log('page: first menu frame');
      }));
    }
  }

  window.Module = {
    canvas: canvas,
    print: noteLine,
    printErr: (text) => console.warn(text),
    // "Downloading data... (loaded/total)" while the game's files come in.
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) progress(0.1 + 0.85 * Number(m[1]) / Number(m[2]));
    },
    monitorRunDependencies: (left) => { if (left === 0) progress(1); },
    preRun: [() => {
      // ?stats=1 prints the game's frame statistics every second.
      if (query.get('stats') === '1') window.Module.ENV.WS_FRAME_STATS = '1';
    }],
    onRuntimeInitialized: () => {
      cover.style.display = 'none';
      canvas.style.visibility = 'visible';
      canvas.focus();
    },
    onAbort: () => console.warn('page: the game stopped'),
  };
  progress(0.05);

  const script = document.createElement('script');
  script.src = 'whirlyshake.js';
  script.async = true;
  document.body.appendChild(script);

  if ('serviceWorker' in navigator && window.isSecureContext && query.get('sw') !== '0') {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('page: no offline copy:', String(e)));
  }
})();
