// The page around the game: sizing the canvas to the game's portrait
// shape, touch without the browser's own gestures, sound unlocked by the
// first touch, the loading bar, the screens' data packages fetched ahead
// while the child plays, and the service worker for offline play and for
// updates, which it takes when the game shows its menu.
'use strict';

(function () {
  // The game's code is fetched and compiled from the first moment, while
  // the rest of the page, the game's script and its start package come
  // in: compiled as it streams in (the server sends it as
  // application/wasm, and so does the service worker's copy), or, where
  // it cannot be (a host that sends another type), from its whole bytes.
  const compiled = (() => {
    const fetchCode = () => fetch('whirlyshake.wasm', { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error('whirlyshake.wasm: ' + response.status);
      return response;
    });
    const whole = () => fetchCode().then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes));
    if (typeof WebAssembly !== 'object') return Promise.reject(new Error('no WebAssembly'));
    if (typeof WebAssembly.compileStreaming !== 'function') return whole();
    return WebAssembly.compileStreaming(fetchCode()).catch((e) => {
      console.warn('page: the game\'s code could not be compiled as it came in:', String(e.message || e));
      return whole();
    });
  })();
  compiled.catch(() => {});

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

  // The question is asked of the game's own canvas, with the attributes
  // the game's renderer asks for (SDL's WebGL renderer: no alpha, no
  // antialiasing, a depth buffer and no stencil): the game then draws on
  // the very context made here, instead of waiting for a second one. (A
  // canvas has one WebGL context: a later request gets the first one,
  // whatever it asks; the browser test checks that the game asks for
  // these.)
  const gameContext = { alpha: false, antialias: false, depth: true, stencil: false,
    premultipliedAlpha: true, preserveDrawingBuffer: false };
  function webglAvailable() {
    try {
      return !!(window.WebGLRenderingContext && canvas.getContext('webgl', gameContext));
    } catch (e) {
      return false;
    }
  }

  const useWorker = 'serviceWorker' in navigator && window.isSecureContext && query.get('sw') !== '0';

  // A new build: its service worker installs beside the running one and
  // waits. The game prints "scenes.scene_menu" at each switch to its menu;
  // at that moment, never in the middle of play, a waiting worker is told
  // to take over and the page loads again from it.
  // (The first worker of a page takes it over too, with nothing to load.)
  let takingOver = false;
  if (useWorker) navigator.serviceWorker.addEventListener('controllerchange', () => { if (takingOver) location.reload(); });
  function takeWaitingUpdate() {
    if (!useWorker || takingOver) return;
    navigator.serviceWorker.getRegistration().then((registration) => {
      const worker = registration && registration.waiting;
      if (!worker || takingOver) return;
      takingOver = true;
      console.log('page: a new version takes over');
      // One that is dropped on the way leaves the page as it was.
      worker.addEventListener('statechange', () => { if (worker.state === 'redundant') takingOver = false; });
      worker.postMessage({ type: 'take-over' });
    });
  }
  // The browser looks for a new build when the page is opened; a page
  // left open looks again each time it comes back into sight, and hourly.
  // Offline, a look simply fails.
  function lookForUpdate() {
    if (!useWorker) return;
    navigator.serviceWorker.getRegistration()
      .then((registration) => registration && registration.update())
      .catch(() => {});
  }
  document.addEventListener('visibilitychange', () => { if (!document.hidden) lookForUpdate(); });
  setInterval(lookForUpdate, 60 * 60 * 1000);

  // The service worker, once every package is in: its first install then
  // takes each file from the browser's copy ("not modified"), so that
  // nothing is fetched twice and nothing is fetched before the menu shows.
  function registerWorker() {
    if (useWorker) navigator.serviceWorker.register('sw.js').catch((e) => console.warn('page: no offline copy:', String(e)));
  }

  // The screens' data packages (web/pack.mjs; their list is packages.json
  // among the game's files, which come with the game): the menu's files
  // come with the game; once its first frame is on screen, the
  // others are fetched one after the other in the order of play and put
  // into the game's files. The game asks whether a screen's packages are
  // in (web/library.js) and, when it must wait for one, the loading bar
  // covers the game until they are.
  const packages = {
    manifest: null, arrived: new Set(), wanted: null, failures: 0, started: false,
    list() {
      if (!this.manifest) {
        try {
          this.manifest = JSON.parse(window.Module.FS.readFile('/resources/packages.json', { encoding: 'utf8' }));
        } catch (e) {
          console.warn('page: the list of the game\'s packages cannot be read:', String(e));
          this.manifest = { order: [], packages: {} };
        }
      }
      return this.manifest;
    },
    needed(screen) {
      const i = this.list().order.indexOf(screen);
      return i < 0 ? [] : this.manifest.order.slice(0, i + 1);
    },
    here(screen) {
      const list = this.needed(screen);
      return list.every((name) => this.arrived.has(name));
    },
    // Fetching starts once, at the menu's first frame, or sooner when the
    // game waits for a screen (a game that starts elsewhere than the menu).
    start() {
      if (this.started) return;
      this.started = true;
      this.fetchAll();
    },
    want(screen) {
      this.start();
      this.wanted = screen;
      cover.classList.add('waiting');
      cover.style.display = '';
      this.showProgress(0);
    },
    showProgress(partBytes) {
      const list = this.needed(this.wanted);
      if (!list.length) return progress(0.05);
      const info = (name) => this.manifest.packages[name];
      const total = list.reduce((n, name) => n + info(name).bytes, 0);
      const done = list.filter((name) => this.arrived.has(name)).reduce((n, name) => n + info(name).bytes, 0);
      progress(0.05 + 0.95 * Math.min(1, (done + partBytes) / total));
    },
    put(name, bytes) {
      const FS = window.Module.FS;
      for (const [file, start, end] of this.manifest.packages[name].files) {
        const full = '/resources/' + file;
        FS.mkdirTree(full.slice(0, full.lastIndexOf('/')));
        FS.writeFile(full, bytes.subarray(start, end));
      }
      this.arrived.add(name);
      console.log('page: package ' + name);
      if (this.wanted !== null && this.here(this.wanted)) {
        this.wanted = null;
        cover.style.display = 'none';
        cover.classList.remove('waiting');
      }
    },
    async fetchOne(name) {
      const info = this.manifest.packages[name];
      const response = await fetch(info.url);
      if (!response.ok) throw new Error(info.url + ': ' + response.status);
      const bytes = new Uint8Array(info.bytes);
      const reader = response.body.getReader();
      let at = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        if (at + value.length > bytes.length) throw new Error(info.url + ': longer than its ' + info.bytes + ' bytes');
        bytes.set(value, at);
        at += value.length;
        if (this.wanted !== null && this.needed(this.wanted).includes(name)) this.showProgress(at);
      }
      if (at !== bytes.length) throw new Error(info.url + ': ' + at + ' of its ' + info.bytes + ' bytes');
      return bytes;
    },
    // One at a time, in the order of play; one that could not be fetched
    // (offline before the first full load) is asked for again a little
    // later, with one line the first time.
    async fetchAll() {
      try {
        for (const name of this.list().order) {
          if (!this.arrived.has(name)) this.put(name, await this.fetchOne(name));
        }
      } catch (e) {
        if (this.failures++ === 0) console.warn('page: the game\'s files could not all be fetched; trying again:', String(e.message || e));
        setTimeout(() => this.fetchAll(), Math.min(10000, 500 * this.failures));
        return;
      }
      registerWorker();
    },
  };

  // The moment the menu's first frame is on screen: the frame after the
  // game's switch to it. Then the other screens' files are fetched.
  window.wsTimes = { start: performance.now() };
  function noteLine(text) {
    console.log(text);
    if (text !== 'scenes.scene_menu') return;
    takeWaitingUpdate();
    if (window.wsTimes.firstMenuFrame === undefined) {
      window.wsTimes.firstMenuFrame = null;
      window.wsTimes.menuSwitch = performance.now();
      requestAnimationFrame(() => requestAnimationFrame(() => {
        window.wsTimes.firstMenuFrame = performance.now();
        console.log('page: first menu frame');
        packages.start();
      }));
    }
  }

  window.Module = {
    canvas: canvas,
    wsPackages: packages,
    print: noteLine,
    printErr: (text) => console.warn(text),
    // "Downloading data... (loaded/total)" while the game's files come in.
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m && Number(m[2]) > 0) progress(0.1 + 0.85 * Number(m[1]) / Number(m[2]));
    },
    // Once the last of the game's files is in, the game starts at once:
    // emscripten's loader, while the page has a setStatus, would start it
    // only from a timer, after a frame of the page's might have come
    // between.
    monitorRunDependencies: (left) => {
      if (left !== 0) return;
      progress(1);
      delete window.Module.setStatus;
    },
    // As soon as the game's script has run, while its code and its start
    // package may still be coming in (emscripten's preRun would wait for
    // both, and start the reading below only then).
    preInit: [() => {
      // The grown-ups' settings and the photos live under /keep, which the
      // page keeps in the browser's own storage (IndexedDB); it is read in
      // before the game starts, and the game writes it out after each
      // change (web/library.js).
      const M = window.Module;
      M.ENV.XDG_CONFIG_HOME = '/keep/config';
      M.ENV.XDG_DATA_HOME = '/keep/data';
      try {
        M.FS.mkdir('/keep');
        M.FS.mount(M.FS.filesystems.IDBFS, {}, '/keep');
        M.addRunDependency('keep');
        M.FS.syncfs(true, (err) => {
          if (err) console.warn('page: the settings and photos kept before could not be read:', String(err));
          M.removeRunDependency('keep');
        });
      } catch (e) {
        console.warn('page: nothing can be kept in this browser:', String(e));
      }
      // ?stats=1 prints the game's frame statistics every second.
      if (query.get('stats') === '1') window.Module.ENV.WS_FRAME_STATS = '1';
      // The browser's languages in the order of the reader's wishes
      // ("es-MX,es,en"); the game takes the first it has.
      const tags = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language])
        .filter((tag) => typeof tag === 'string' && /^[A-Za-z0-9-]{1,35}$/.test(tag));
      if (tags.length) window.Module.ENV.WS_BROWSER_LANGUAGES = tags.join(',');
    }],
    onRuntimeInitialized: () => {
      window.wsTimes.runtimeReady = performance.now();
      cover.style.display = 'none';
      canvas.style.visibility = 'visible';
      canvas.focus();
    },
    onAbort: () => console.warn('page: the game stopped'),
    // The code compiled above, made an instance of with the imports the
    // game's script gives.
    instantiateWasm: (imports, receive) => {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
        .catch((e) => {
          console.warn('page: the game\'s code could not be loaded:', String(e.message || e));
          window.Module.onAbort();
        });
      return {};
    },
  };
  progress(0.05);

  const script = document.createElement('script');
  script.src = 'whirlyshake.js';
  script.async = true;
  document.body.appendChild(script);

  // Whether the browser can draw the game, asked once the game's files
  // are on their way (the first WebGL context starts the browser's
  // drawing, which then goes on beside them). The game's script runs
  // after this one: without WebGL it never starts the game.
  if (!webglAvailable()) {
    window.Module.noInitialRun = true;
    window.Module.onRuntimeInitialized = () => {};
    bar.style.display = 'none';
    sorry.style.display = 'block';
    console.log('page: no WebGL');
  }
})();
