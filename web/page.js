// The page around the game (pixelshot.js / .wasm / .data, built from the same sources as the
// desktop game): it checks the browser, shows the loading bar, keeps the data folder in IndexedDB,
// goes fullscreen on the first tap, registers the service worker, and offers the automation
// driver as window.pixelshot.driver(line) (docs/driver.md, docs/web.md).
(function () {
  'use strict';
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
  function hasWebGL() {
    try {
      const c = document.createElement('canvas');
      return !!(c.getContext('webgl2') || c.getContext('webgl'));
    } catch (e) {
      return false;
    }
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
  let resolveReady, rejectReady;
  const ready = new Promise((res, rej) => { resolveReady = res; rejectReady = rej; });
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
    ready,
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

  // ------------------------------------------------------------------------------- the game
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
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) {
        const share = Number(m[1]) / Math.max(1, Number(m[2]));
        barFill.style.width = (share * 100).toFixed(1) + '%';
        loadingText.textContent = 'Loading ' + Math.round(share * 100) + ' %';
      } else if (text) {
        loadingText.textContent = text.replace('...', '…');
      }
    },
    preRun: [function () {
      // The data folder (progress store, log, analytics) lives in IndexedDB; it is read in before
      // the game starts, once this tab is the one that writes it.
      addRunDependency('pixelshot-data');
      storage.open().then(() => removeRunDependency('pixelshot-data'));
    }],
    onAbort(what) {
      showProblem('Pixel Shot stopped: ' + what);
      rejectReady(new Error(String(what)));
    },
  };
  const script = document.createElement('script');
  script.src = 'pixelshot.js';
  script.onerror = () => showProblem('Pixel Shot could not be loaded. Check the connection and reload.');
  document.body.appendChild(script);

  // ------------------------------------------------------------------------ offline and install
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((err) => console.log('Pixel Shot: no offline copy:', err.message));
    });
  }
})();
