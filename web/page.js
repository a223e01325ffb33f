// The page around the game (the module, its packed data and the late bundles, built from the same
// sources as the desktop game): it checks the browser, starts the module's download and compilation
// at once, shows the loading bar, keeps the data folder in IndexedDB, brings the late files (sounds
// and music after the first tap, a CJK face when the game asks for it), goes fullscreen on the first
// tap, hands the browser's back button to the game as its back key, keeps what the visit fetched for
// offline play once the home screen shows, and offers the automation driver as
// window.pixelshot.driver(line) (docs/driver.md, docs/web.md).
(function () {
  'use strict';
  // The module's file names and the late bundles (tools/web/pack_pack_site.py fills this in).
  const BUILD = __PIXELSHOT_BUILD__;
  const params = new URLSearchParams(location.search);
  const DATA = '/data';
  const problem = document.getElementById('problem');
  const loading = document.getElementById('loading');
  const barFill = document.getElementById('bar-fill');
  const loadingText = document.getElementById('loading-text');

  // A driven page plays on the screen of a headless desktop run (--headless --script), 540 x 960
  // device pixels, whatever the window: the driver's points reach the game through the screen's
  // pixels, and on a screen of another size they land a rounding error elsewhere, so shots would
  // fly a hair's breadth apart and, a few levels on, break other blocks than the desktop's replies
  // say. The stage is sized in CSS pixels so that the canvas has exactly that many device pixels,
  // in the middle of the page.
  const DRIVEN_SCREEN = {width: 540, height: 960};
  const driven = params.has('driven');
  if (driven) {
    const ratio = window.devicePixelRatio || 1;
    Object.assign(document.getElementById('stage').style, {
      width: `${DRIVEN_SCREEN.width / ratio}px`, height: `${DRIVEN_SCREEN.height / ratio}px`, margin: 'auto',
    });
  }

  function showProblem(text) {
    problem.textContent = text;
    problem.hidden = false;
    loading.classList.add('done');
  }

  // ------------------------------------------------------------------------ what the browser has
  // Only whether the browser knows WebGL at all: making a context to try it would take a slow phone's
  // main thread for tens of milliseconds (70 ms with the processor 4x slower) before the first paint.
  // Where WebGL is switched off or refused, the game's own window cannot be made, and the game says so
  // (page.failed, below).
  function hasWebGL() {
    return typeof WebGLRenderingContext === 'function' || typeof WebGL2RenderingContext === 'function';
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    showProblem('Pixel Shot needs WebAssembly, which this browser does not offer (or has switched off).');
    return;
  }
  if (!hasWebGL()) {
    showProblem('Pixel Shot needs WebGL to draw, which this browser does not offer (or has switched off).');
    return;
  }

  // ------------------------------------------------------------------------- saving to IndexedDB
  // web/storage.js: one tab writes; the progress store goes out within its frame, the log and the
  // analytics files now and then; a failed read or write never costs the save.
  let gameRunning = false;
  const storage = window.PixelShotStorage.create({
    dir: DATA,
    // The game's language, for the page's own messages, once the game runs.
    gameLanguage() {
      if (!gameRunning) return '';
      try { return Module.ccall('pixelshot_language', 'string', [], []); } catch (e) { return ''; }
    },
    // Another tab has the game: this one stops drawing, playing sound and writing.
    stopGame() {
      if (typeof Module.pauseMainLoop === 'function') Module.pauseMainLoop();
      const audio = Module.SDL2 && Module.SDL2.audioContext;
      if (audio && audio.suspend) audio.suspend().catch(() => {});
    },
  });
  const sync = () => storage.flush();

  // --------------------------------------------------------------------------------- the driver
  const waiting = [];   // lines not yet taken by the game
  const running = [];   // lines taken, reply not yet given
  let settled = [];     // replies of this frame, settled at its end
  let settleChain = Promise.resolve();
  let resolveShown, resolveReady, rejectReady, resolveHome, resolveOffline;
  const shown = new Promise((res) => { resolveShown = res; });
  const ready = new Promise((res, rej) => { resolveReady = res; rejectReady = rej; });
  const home = new Promise((res) => { resolveHome = res; });
  const offline = new Promise((res) => { resolveOffline = res; });
  const frameTimes = [];
  let frameCount = 0;

  const page = {
    driven,
    takeLine() {
      if (!waiting.length) return null;
      const entry = waiting.shift();
      running.push(entry);
      return entry.line;
    },
    reply(text) {
      const entry = running.shift();
      if (entry) settled.push([entry, text]);
    },
    endTick(progressChanged, othersChanged) {
      const done = settled;
      settled = [];
      const stored = storage.endTick(progressChanged, othersChanged);
      if (!done.length) return;
      // A reply settles once what its command stored is in IndexedDB, and always in order.
      settleChain = settleChain.then(() => stored).then(() => {
        for (const [entry, text] of done) entry.resolve(text);
      });
    },
    sync,
    // Why progress is not being saved ("" while it is), the text key that tells the player, and a
    // number that changes with them.
    storageStatus: () => storage.status(),
    lateFiles() { return Object.keys(late.byFile); },
    wantFile(file) { late.want(file); },
    home() {
      performance.mark('pixelshot-home');
      resolveHome(performance.now());
      keepForOffline();
    },
    // The game's first frame, its start-up screen, is on the canvas: the page's loading screen goes.
    shown() {
      loading.classList.add('done');
      performance.mark('pixelshot-shown');
      resolveShown(performance.now());
    },
    // The game's start is over: the driver may talk to it.
    started() {
      gameRunning = true;
      loading.classList.add('done');
      const c = document.getElementById('canvas');
      if (driven && (c.width !== DRIVEN_SCREEN.width || c.height !== DRIVEN_SCREEN.height)) {
        // A pixel ratio that does not divide the screen into whole CSS pixels (1.75, 2.625, ...).
        console.error(`Pixel Shot: the driven page's screen is ${c.width} x ${c.height}, not ` +
                      `${DRIVEN_SCREEN.width} x ${DRIVEN_SCREEN.height}: replies will not be the desktop's`);
      }
      resolveReady();
    },
    // The game could not start (a broken file of its own): nothing will come, and the page says why.
    failed(text) {
      showProblem('Pixel Shot could not start: ' + text);
      rejectReady(new Error(text));
    },
    frameTime(ms) {
      frameCount++;
      frameTimes.push(ms);
      if (frameTimes.length > 3600) frameTimes.splice(0, frameTimes.length - 3600);
    },
  };

  function stats(list) {
    if (!list.length) return {count: 0};
    const s = list.slice().sort((a, b) => a - b);
    const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
    return {count: s.length, mean: s.reduce((a, b) => a + b, 0) / s.length, median: at(0.5), p95: at(0.95), max: s[s.length - 1]};
  }

  window.pixelshot = {
    // Resolves, with the page's clock, when the game's first frame (its start-up screen) is drawn.
    shown,
    // Resolves when the game has started and its driver answers.
    ready,
    // Resolves, with the page's clock (ms since navigation), when the home screen first shows.
    home,
    // Resolves when the service worker holds what this visit fetched (the game starts offline).
    offline,
    // One driver command line in, a Promise of its one-line JSON reply out ("" for a skipped line).
    driver(line) {
      return new Promise((resolve) => waiting.push({line: String(line), resolve}));
    },
    // The game's own frame timer: the time of each frame (scene and drawing), in milliseconds.
    frameStats() { return Object.assign(stats(frameTimes), {frames: frameCount}); },
    resetFrameStats() { frameTimes.length = 0; },
    // A file of the game's folders (a screenshot the driver saved, say), as bytes.
    readFile(path) { return FS.readFile(path); },
    sync,
  };

  // -------------------------------------------------------------------------- fullscreen, hiding
  // The first tap asks for fullscreen where the browser allows it (not under automation, whose
  // window would change size under the test).
  function askFullscreen(e) {
    if (e.pointerType !== 'touch' || navigator.webdriver) return;
    document.removeEventListener('pointerdown', askFullscreen, true);
    const el = document.documentElement;
    const request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request || document.fullscreenElement) return;
    try {
      const p = request.call(el, {navigationUI: 'hide'});
      if (p && p.catch) p.catch(() => {});
    } catch (err) { /* refused: the game plays in the page */ }
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(() => {});
  }
  document.addEventListener('pointerdown', askFullscreen, true);
  // The game pauses itself when the page is hidden; this copies the data folder out at that moment
  // and when the page goes away.
  window.addEventListener('pagehide', () => { if (typeof FS !== 'undefined') sync(); });
  document.addEventListener('contextmenu', (e) => e.preventDefault());

  // ------------------------------------------------------------------------- the first tap, back
  // The first tap (or key) is the player's first gesture: sounds may play from then on, so the
  // sounds and the music are fetched then. After each gesture the page holds one history entry of
  // its own: the browser's back button (Android's back) takes it away, and the game gets its back
  // key; the entry is put back at the next gesture (browsers skip entries pushed without one).
  let gestured = false;
  let backArmed = false;
  function onGesture() {
    if (!gestured) {
      gestured = true;
      late.gestured();
    }
    if (!backArmed && !driven) {
      backArmed = true;
      history.pushState({pixelshot: 'back'}, '');
    }
  }
  document.addEventListener('pointerdown', onGesture, true);
  document.addEventListener('keydown', onGesture, true);
  // A link opened in this tab (a shared picture's #p=) changes only the fragment, which the browser
  // also reports as a step in the history: that is no back key.
  let lastHash = location.hash;
  window.addEventListener('popstate', () => {
    if (location.hash !== lastHash) {
      lastHash = location.hash;
      return;
    }
    if (!backArmed) return;
    backArmed = false;
    if (typeof Module._pixelshot_back_key === 'function') Module._pixelshot_back_key();
  });

  // ----------------------------------------------------------------------------------- late files
  // Bundles of files the game gets after it has started (tools/web/pack_site.py): written into the
  // assets folder, then the game hears of each. An "after: tap" bundle waits for the first gesture.
  const late = {
    byFile: {},      // asset path -> bundle name
    loading: {},     // bundle name -> Promise
    waiting: new Set(),
    want(file) {
      const name = this.byFile[file];
      if (!name) return;
      if (BUILD.late[name].after === 'tap' && !gestured) this.waiting.add(name);
      else this.load(name);
    },
    gestured() {
      for (const name of this.waiting) this.load(name);
      this.waiting.clear();
    },
    fetch(name) {
      return fetch(BUILD.late[name].url).then((r) => {
        if (!r.ok) throw new Error(`${r.status} ${r.statusText}`);
        return r.arrayBuffer();
      });
    },
    write(name, buffer) {
      for (const [file, [from, to]] of Object.entries(BUILD.late[name].files)) {
        const path = '/assets/' + file;
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, new Uint8Array(buffer, from, to - from));
      }
    },
    load(name) {
      if (this.loading[name]) return this.loading[name];
      this.loading[name] = this.fetch(name).then((buffer) => {
        this.write(name, buffer);
        for (const file of Object.keys(BUILD.late[name].files)) Module.ccall('pixelshot_file_arrived', null, ['string'], [file]);
      }).catch((err) => {
        // Offline, say: the game plays on without them, and the next gesture asks again.
        console.warn(`Pixel Shot: ${name} could not be fetched (${err.message})`);
        delete this.loading[name];
        this.waiting.add(name);
        gestured = false;
      });
      return this.loading[name];
    },
  };
  for (const [name, bundle] of Object.entries(BUILD.late)) {
    for (const file of Object.keys(bundle.files)) late.byFile[file] = name;
  }
  // The CJK face of the language the browser prefers, as the game reads navigator.languages (the
  // first of the game's languages in the list wins): that visitor is offered it on the home screen,
  // so the face comes before the game starts.
  function preferredFace() {
    for (const tag of navigator.languages || [navigator.language || '']) {
      const [lang, ...rest] = tag.toLowerCase().split(/[-_]/);
      if (['en', 'es', 'pt', 'ru'].includes(lang)) return null;
      if (lang === 'ja') return 'ja';
      if (lang === 'zh') return rest.some((p) => ['tw', 'hk', 'mo', 'hant'].includes(p)) ? 'zh-Hant' : 'zh-Hans';
    }
    return null;
  }
  // A driven page plays as a headless desktop run does, every sound there from the start (a sound's
  // length is part of the game's timing there): it fetches the sounds before the game starts too.
  const faceLocale = driven ? null : preferredFace();
  const early = Object.keys(BUILD.late).filter((n) => (BUILD.late[n].locale && BUILD.late[n].locale === faceLocale) ||
                                                      (driven && BUILD.late[n].after === 'tap'));
  let earlyData = [];

  // ------------------------------------------------------------------------------- the game
  // The module is fetched and compiled as it arrives (streaming compilation) from the page's first
  // moment, alongside the game's script and its packed data.
  const progress = {wasm: 0, data: 0};
  const wasmSize = BUILD.wasmSize || 1;
  function showProgress() {
    const share = Math.min(1, (progress.wasm + progress.data) / 2);
    barFill.style.width = (share * 100).toFixed(1) + '%';
    loadingText.textContent = 'Loading ' + Math.round(share * 100) + ' %';
  }
  function counted(response) {
    if (!response.ok) throw new Error(`${BUILD.wasm}: ${response.status} ${response.statusText}`);
    if (!response.body || typeof TransformStream !== 'function') return response;
    let seen = 0;
    const count = new TransformStream({
      transform(chunk, controller) {
        seen += chunk.byteLength;
        progress.wasm = Math.min(1, seen / wasmSize);
        showProgress();
        controller.enqueue(chunk);
      },
    });
    return new Response(response.body.pipeThrough(count), {headers: {'Content-Type': 'application/wasm'}});
  }
  let wasmModule = null;

  const args = ['--data-dir', DATA, '--assets', '/assets'];
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  // A shared picture's link (index.html#p=CODE) opens straight into its preview (web/picture.js).
  const pictureCode = window.PixelShotPicture ? window.PixelShotPicture.codeFromHash() : '';
  if (pictureCode) args.push('--picture-code', pictureCode);
  window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    pixelshotPage: page,
    print: (text) => console.log(text),
    printErr: (text) => console.log(text),  // the game's log lines
    // The game decodes its pictures and sounds itself (SDL_image, SDL_mixer): emscripten's loader
    // would also decode every packed picture through the browser, on the main thread, for nothing.
    noImageDecoding: true,
    noAudioDecoding: true,
    locateFile: (name) => (name === 'pixelshot.data' ? BUILD.data : name === 'pixelshot.wasm' ? BUILD.wasm : name),
    instantiateWasm(imports, done) {
      wasmModule.then((module) => WebAssembly.instantiate(module, imports).then((instance) => done(instance, module)))
        .catch((err) => {
          showProblem('Pixel Shot could not be loaded (' + err.message + '). Check the connection and reload.');
          rejectReady(err);
        });
      return {};
    },
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) {
        progress.data = Number(m[1]) / Math.max(1, Number(m[2]));
        showProgress();
      }
    },
    preRun: [function () {
      // The data folder (progress store, log, analytics) lives in IndexedDB; it is read in before
      // the game starts, once this tab is the one that writes it.
      addRunDependency('pixelshot-data');
      storage.open().then(() => removeRunDependency('pixelshot-data'));
      // The preferred language's face (a driven page's sounds), fetched since the page began, is in
      // place before the game starts (without it the game starts all the same, and asks for it later).
      early.forEach((name, i) => {
        addRunDependency('pixelshot-' + name);
        earlyData[i].then((buffer) => { late.write(name, buffer); late.loading[name] = Promise.resolve(); })
          .catch((err) => console.warn(`Pixel Shot: ${name} could not be fetched (${err.message})`))
          .then(() => removeRunDependency('pixelshot-' + name));
      });
    }],
    onAbort(what) {
      showProblem('Pixel Shot stopped: ' + what);
      rejectReady(new Error(String(what)));
    },
  };
  // The downloads start once the loading screen has been painted (the browser reports its largest
  // paint), so that nothing on the network holds that first screen back; at the latest after 500 ms.
  let started = false;
  function start() {
    if (started) return;
    started = true;
    const wasmFetch = fetch(BUILD.wasm, {credentials: 'same-origin'}).then(counted);
    wasmModule = typeof WebAssembly.compileStreaming === 'function'
      ? WebAssembly.compileStreaming(wasmFetch)
      : wasmFetch.then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
    wasmModule.catch(() => {});  // reported where the game takes it (instantiateWasm)
    earlyData = early.map((name) => late.fetch(name));
    const script = document.createElement('script');
    script.src = BUILD.js;
    script.onerror = () => showProblem('Pixel Shot could not be loaded. Check the connection and reload.');
    document.body.appendChild(script);
  }
  try {
    new PerformanceObserver((list, observer) => { observer.disconnect(); setTimeout(start, 0); })
      .observe({type: 'largest-contentful-paint', buffered: true});
  } catch (e) { /* no paint timing here: the timer below */ }
  setTimeout(start, 500);

  // ------------------------------------------------------------------------ offline and install
  // Once the home screen shows, the service worker keeps what this visit fetched (from the
  // browser's cache: nothing is downloaded again); files fetched later it keeps as they come.
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    const here = new URL('./', location.href).href;
    const urls = [here];
    for (const e of performance.getEntriesByType('resource')) {
      const u = new URL(e.name);
      if (u.origin === location.origin && u.href.startsWith(here)) urls.push(u.origin + u.pathname);
    }
    navigator.serviceWorker.addEventListener('message', (e) => {
      if (e.data && e.data.type === 'kept') resolveOffline(e.data);
    });
    navigator.serviceWorker.register('sw.js')
      .then(() => navigator.serviceWorker.ready)
      .then((reg) => reg.active.postMessage({type: 'keep', urls}))
      .catch((err) => console.log('Pixel Shot: no offline copy:', err.message));
  }
})();
