// The player's progress in the browser, tried as a phone player and an unlucky browser would: real
// pages of build-web/site in headless Chromium, each check in a browser context of its own (its own
// IndexedDB), with faults put in by wrapping the page's IndexedDB calls before the page runs.
//   tabs      two tabs that both add to the store and close: the next visit has both (with the Web
//             Locks API, and without it, as on a page served over plain http from another host)
//   oldtab    an old tab hidden and closed after a newer tab saved: nothing is lost
//   readfail  the first IndexedDB open fails once: the save is read on the retry, nothing is lost
//   refused   IndexedDB refused: `saving` says saved:false, the notice shows, the save is kept
//   midsession storage full for a while, then room again: saved:false, then saving resumes; the
//             storage cleared under a running game: saved:false, and the game never writes it back
//   copies    the progress store reaches IndexedDB at once, the log and the analytics file do not
//             with every change (only when the page is hidden or closed, or every half minute); the
//             page asks for persistent storage
// Usage: node tests/web/storage_check.js BUILD_WEB_DIR SHOTS_DIR [CHECK...]   (no CHECK: all of them)
'use strict';
const fs = require('fs');
const path = require('path');
const {PHONE, sleep, runCheckFile} = require('./browser');

const CHECKS = ['tabs', 'oldtab', 'readfail', 'refused', 'midsession', 'copies'];
const [webDir, shots, ...only] = process.argv.slice(2);
if (!webDir || !shots) { console.error('usage: storage_check.js BUILD_WEB_DIR SHOTS_DIR [CHECK...]'); process.exit(2); }
fs.mkdirSync(shots, {recursive: true});

const failures = [];
function fail(check, what) { failures.push(`${check}: ${what}`); console.log(`  FAIL ${what}`); }
function ok(what) { console.log(`  ok   ${what}`); }

// ------------------------------------------------------------------------------- faults put in
// Each runs in the page before its own scripts (evaluateOnNewDocument).
const faults = {
  // A page that is not a secure context has no navigator.locks.
  noLocks: function () {
    Object.defineProperty(Navigator.prototype, 'locks', {configurable: true, get: () => undefined});
  },
  // The first open throws at once, as some browsers do when their storage is not ready yet.
  firstOpenThrows: function () {
    const open = IDBFactory.prototype.open;
    let left = 1;
    IDBFactory.prototype.open = function (...args) {
      if (left-- > 0) throw new DOMException('A mutation operation was attempted on a database that did not allow mutations.', 'InvalidStateError');
      return open.apply(this, args);
    };
  },
  // Every open fails a moment later, as Chromium's does when the player blocked the site's storage.
  everyOpenRefused: function () {
    IDBFactory.prototype.open = function () {
      const request = {result: undefined, error: null, readyState: 'pending'};
      setTimeout(() => {
        request.error = new DOMException('The user denied permission to access the database.', 'UnknownError');
        request.readyState = 'done';
        if (request.onerror) request.onerror({type: 'error', target: request, preventDefault() {}, stopPropagation() {}});
      }, 5);
      return request;
    };
  },
  // Writes refused while window.storageFull is set, as a full disk does; every key put is recorded.
  recordedWrites: function () {
    window.storageFull = false;
    window.puts = [];
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (value, key) {
      if (window.storageFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      window.puts.push(String(key));
      return put.call(this, value, key);
    };
    window.persistAsked = 0;
    if (navigator.storage && navigator.storage.persist) {
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { window.persistAsked++; return persist(); };
    }
  },
};

// ------------------------------------------------------------------------------------- pages
let base = '';
let browser = null;
const consoleErrors = [];

// Opens the game in a new tab of `ctx` with the faults named; resolves to the tab and how it came
// up: 'ready' (the game started) or 'busy' (it says the game is open in another tab).
async function openTab(ctx, {with: put = [], url = `${base}/?seed=1`} = {}) {
  const page = await ctx.newPage();
  await page.setViewport(PHONE);
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(`${url}: ${m.text()}`); });
  page.on('pageerror', (e) => consoleErrors.push(`${url}: ${e.message}`));
  if (process.env.PIXELSHOT_WEB_CONSOLE) page.on('console', (m) => console.log(`       [${url}] ${m.text()}`));
  for (const name of put) await page.evaluateOnNewDocument(faults[name]);
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.pixelshot, {timeout: 30000});
  const how = await within(30000, 'the game or the other-tab message', page.evaluate(() => Promise.race([
    window.pixelshot.ready.then(() => 'ready'),
    new Promise((resolve) => {
      const t = setInterval(() => {
        const b = document.getElementById('tab-play-here');
        if (b && b.offsetParent !== null && b.closest('#tab-busy')) { clearInterval(t); resolve('busy'); }
      }, 30);
    }),
  ])));
  return {page, how};
}
// A tab in the background gets no animation frames, so the game there takes no driver lines: the
// tab spoken to is brought to the front first, as the player would. A reply that never comes fails
// the check in 20 s rather than at the protocol's time-out.
async function within(ms, what, promise) {
  let timer;
  const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`${what}: no answer in ${ms / 1000} s`)), ms); });
  try { return await Promise.race([promise, late]); } finally { clearTimeout(timer); }
}
async function drive(page, line) {
  await page.bringToFront();
  return within(20000, `"${line}"`, page.evaluate((l) => window.pixelshot.driver(l), line));
}
async function reply(page, line) {
  const r = JSON.parse(await drive(page, line));
  if (r.ok === false) throw new Error(`"${line}": ${r.error}`);
  return r;
}
const gold = async (page) => (await reply(page, 'state')).state.gold;
const addGold = (page, n) => reply(page, `call UserData.AddGold "${n}"`);
const saving = (page) => reply(page, 'saving');
async function shoot(page, name) {
  const file = path.join(shots, name);
  await page.screenshot({path: file});
  console.log(`  shot ${file}`);
}
// The element's text when it is on screen, else null.
const shown = (page, id) => page.evaluate((i) => {
  const e = document.getElementById(i);
  if (!e || getComputedStyle(e).display === 'none') return null;
  const r = e.getBoundingClientRect();
  return r.width > 0 && r.height > 0 ? e.innerText.trim().replace(/\s+/g, ' ') : null;
}, id);

// A tab that found the game open elsewhere takes it over with its "Play here" button.
async function playHere(check, tab) {
  if (tab.how !== 'busy') {
    fail(check, 'the second tab started the game without saying that it is open in another tab');
    return;
  }
  ok(`the second tab says: "${await shown(tab.page, 'tab-busy')}"`);
  await tab.page.bringToFront();
  await tab.page.click('#tab-play-here');
  await within(20000, 'the game after "Play here"', tab.page.evaluate(() => window.pixelshot.ready));
  ok('"Play here" started the game in the second tab');
}

// The gold of the next visit, in a fresh tab; the tab is closed again.
async function nextVisitGold(ctx) {
  const tab = await openTab(ctx);
  if (tab.how !== 'ready') throw new Error('the next visit did not start: it says the game is open in another tab');
  const g = await gold(tab.page);
  await tab.page.close({runBeforeUnload: false});
  return g;
}

function expect(check, what, got, want) {
  if (JSON.stringify(got) !== JSON.stringify(want)) fail(check, `${what}: ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
  else ok(`${what}: ${JSON.stringify(got)}`);
}

// ------------------------------------------------------------------------------------- checks
const checks = {};

checks.tabs = async () => {
  for (const way of [{name: 'with Web Locks', with: []}, {name: 'without Web Locks (plain http)', with: ['noLocks']}]) {
    console.log(`  -- ${way.name}`);
    const ctx = await browser.createBrowserContext();
    const a = await openTab(ctx, way);
    if (a.how !== 'ready') throw new Error('the first tab did not start the game');
    const b = await openTab(ctx, way);
    // The first tab plays on while the second waits; then the player moves to the second tab.
    await addGold(a.page, 100);
    if (b.how === 'busy' && way.with.length === 0) await shoot(b.page, 'tab_busy.png');
    await playHere('tabs', b);
    await addGold(b.page, 250);
    const moved = await shown(a.page, 'tab-moved');
    if (moved === null) fail('tabs', 'the first tab does not say that the game went to another tab');
    else ok(`the first tab says: "${moved}"`);
    if (way.with.length === 0 && moved !== null) await shoot(a.page, 'tab_moved.png');
    // And back: "Play here" on the first tab brings the game there again, with the second tab's gold.
    if (moved !== null) {
      await a.page.bringToFront();
      await Promise.all([a.page.waitForNavigation({waitUntil: 'load'}), a.page.click('#tab-moved-play-here')]);
      await within(20000, 'the game back in the first tab', a.page.waitForFunction(() => window.pixelshot).then(() => a.page.evaluate(() => window.pixelshot.ready)));
      expect('tabs', 'gold back in the first tab', await gold(a.page), '1350');
      if (await shown(b.page, 'tab-moved') === null) fail('tabs', 'the second tab does not say that the game went back');
      await addGold(a.page, 50);
    }
    // A third tab waits while the first has the game, and starts by itself once that tab is closed.
    const c = await openTab(ctx, way);
    if (c.how !== 'busy') fail('tabs', 'a third tab did not wait for the one that has the game');
    await a.page.close({runBeforeUnload: false});
    await c.page.bringToFront();
    await within(20000, 'the third tab after the first was closed', c.page.evaluate(() => window.pixelshot.ready));
    expect('tabs', 'gold in the third tab, started when the first closed', await gold(c.page), '1400');
    await b.page.close({runBeforeUnload: false});
    await c.page.close({runBeforeUnload: false});
    expect('tabs', `${way.name}, the next visit's gold after +100 and +50 in one tab and +250 in another`, await nextVisitGold(ctx), '1400');
    await ctx.close();
  }
};

checks.oldtab = async () => {
  const ctx = await browser.createBrowserContext();
  const old = await openTab(ctx);
  await addGold(old.page, 100);
  const fresh = await openTab(ctx);
  await playHere('oldtab', fresh);
  await addGold(fresh.page, 250);
  // The forgotten tab is hidden (the player switches apps), copies out what it has, and is closed.
  await old.page.evaluate(async () => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
    document.dispatchEvent(new Event('visibilitychange'));
    window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false}));
    await window.pixelshot.sync();
  }).catch((e) => fail('oldtab', `the old tab's last copy: ${e.message}`));
  await old.page.close({runBeforeUnload: false});
  expect('oldtab', 'gold after the old tab was hidden and closed', await gold(fresh.page), '1350');
  await fresh.page.close({runBeforeUnload: false});
  expect('oldtab', 'the next visit\'s gold', await nextVisitGold(ctx), '1350');
  await ctx.close();
};

// A profile whose save holds gold 1100: a first visit that won 100.
async function profileWithSave() {
  const ctx = await browser.createBrowserContext();
  const first = await openTab(ctx);
  await addGold(first.page, 100);
  await first.page.close({runBeforeUnload: false});
  return ctx;
}

checks.readfail = async () => {
  const ctx = await profileWithSave();
  const unlucky = await openTab(ctx, {with: ['firstOpenThrows']});
  expect('readfail', 'gold when the first IndexedDB open failed', await gold(unlucky.page), '1100');
  await addGold(unlucky.page, 50);
  expect('readfail', 'saved after the retry', (await saving(unlucky.page)).saved, true);
  await unlucky.page.close({runBeforeUnload: false});
  expect('readfail', 'the next visit\'s gold', await nextVisitGold(ctx), '1150');
  await ctx.close();
};

checks.refused = async () => {
  const ctx = await profileWithSave();
  const refused = await openTab(ctx, {with: ['everyOpenRefused']});
  await addGold(refused.page, 50);
  const s = await saving(refused.page);
  expect('refused', 'saved while IndexedDB refuses', s.saved, false);
  if (!s.problem) fail('refused', 'saving gives no reason');
  else ok(`the reason: "${s.problem}"`);
  let notice = s.notice_shown;
  for (let i = 0; i < 40 && !notice; i++) { await sleep(50); notice = (await saving(refused.page)).notice_shown; }
  if (!notice) fail('refused', 'the player was not told that progress is not saved');
  else { ok('the player is told on screen'); await sleep(400); await shoot(refused.page, 'storage_refused.png'); }
  await refused.page.close({runBeforeUnload: false});
  expect('refused', 'the next visit\'s gold (the save from before)', await nextVisitGold(ctx), '1100');
  await ctx.close();
};

checks.midsession = async () => {
  const ctx = await browser.createBrowserContext();
  let tab = await openTab(ctx, {with: ['recordedWrites']});
  await addGold(tab.page, 100);
  // The disk fills up: the win of a moment is not saved, and the player is told.
  await tab.page.evaluate(() => { window.storageFull = true; });
  await addGold(tab.page, 50);
  const full = await saving(tab.page);
  expect('midsession', 'saved while the storage is full', full.saved, false);
  if (full.problem) ok(`the reason: "${full.problem}"`);
  // Room again: the next save reads what IndexedDB holds (this tab's own last save) and goes on.
  await tab.page.evaluate(() => { window.storageFull = false; });
  await addGold(tab.page, 25);
  let again = await saving(tab.page);
  for (let i = 0; i < 100 && !again.saved; i++) { await sleep(50); again = await saving(tab.page); }
  expect('midsession', 'saved once there is room again', again.saved, true);
  await tab.page.close({runBeforeUnload: false});
  expect('midsession', 'the next visit\'s gold', await nextVisitGold(ctx), '1175');

  // The player clears the site's storage while the game runs: that store is gone, and the running
  // game must not write its own back over the cleared one.
  tab = await openTab(ctx);
  const cdp = await tab.page.createCDPSession();
  await cdp.send('Storage.clearDataForOrigin', {origin: new URL(base).origin, storageTypes: 'indexeddb'});
  await addGold(tab.page, 10);
  const cleared = await saving(tab.page);
  expect('midsession', 'saved after the storage was cleared', cleared.saved, false);
  if (cleared.problem) ok(`the reason: "${cleared.problem}"`);
  await within(20000, 'the copy at hiding', tab.page.evaluate(() => window.pixelshot.sync()));
  await tab.page.close({runBeforeUnload: false});
  expect('midsession', 'the next visit\'s gold after the storage was cleared', await nextVisitGold(ctx), '1000');
  await ctx.close();
};

checks.copies = async () => {
  const ctx = await browser.createBrowserContext();
  const tab = await openTab(ctx, {with: ['recordedWrites'], url: `${base}/?driven&seed=1`});
  const persisted = await tab.page.evaluate(() => window.persistAsked);
  if (!persisted) fail('copies', 'the page did not ask for persistent storage');
  else ok('the page asked for persistent storage');
  const count = (puts, file) => puts.filter((k) => k === `/data/${file}`).length;
  // Level 1 under way, as the level loop plays it: every shot writes a log line; three stored
  // changes on the way.
  const script = fs.readFileSync(path.join(__dirname, '../e2e/level_loop.txt'), 'utf8').split('\n');
  const flying = script.findIndex((l) => l.trim() === 'wait 0.13') + 40;
  const lines = script.slice(0, flying).filter((l) => l.trim() && !l.trim().startsWith('#'));
  for (const at of [0.4, 0.6, 0.8]) lines.splice(Math.floor(lines.length * at), 0, 'call UserData.AddGold "5"');
  await tab.page.evaluate(() => { window.puts.length = 0; });
  // One line at a time: each is a frame of its own, as in play.
  await within(60000, 'level 1 under way', tab.page.evaluate(async (ls) => { for (const l of ls) await window.pixelshot.driver(l); }, lines));
  const puts = await tab.page.evaluate(() => window.puts.slice());
  const logged = await tab.page.evaluate(() => FS.readdir('/data').filter((f) => !f.startsWith('progress.db') && !f.startsWith('.')));
  const progress = count(puts, 'progress.db') + count(puts, 'progress.db-wal');
  if (progress < 3) fail('copies', `the progress store reached IndexedDB ${progress} times for 3 changes`);
  else ok(`the progress store reached IndexedDB with each change (${progress} copies for 3 changes)`);
  for (const f of logged) {
    const n = count(puts, f);
    if (n > 1) fail('copies', `${f} was copied to IndexedDB ${n} times during the shots`);
    else ok(`${f}: copied ${n} times during the shots`);
  }
  // Hidden: what the game wrote goes out; IndexedDB then holds the files as they are in the game.
  await tab.page.evaluate(() => window.pixelshot.sync());
  const held = await tab.page.evaluate((files) => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const store = open.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const out = {};
      for (const f of files) {
        store.get(`/data/${f}`).onsuccess = (e) => {
          const v = e.target.result;
          out[f] = {stored: v && v.contents ? v.contents.length : -1, game: FS.stat(`/data/${f}`).size};
        };
      }
      store.transaction.oncomplete = () => { open.result.close(); resolve(out); };
    };
  }), logged);
  for (const [f, {stored, game}] of Object.entries(held)) {
    if (stored !== game) fail('copies', `after the page was hidden IndexedDB holds ${stored} bytes of ${f}, the game ${game}`);
    else ok(`after the page was hidden IndexedDB holds all ${game} bytes of ${f}`);
  }
  await tab.page.close({runBeforeUnload: false});
  await ctx.close();
};

// ---------------------------------------------------------------------------------------- run
runCheckFile({webDir, only, names: CHECKS, checks, fail, failures, consoleErrors, what: 'storage',
              started: (site, b) => { base = site; browser = b; }})
  .catch((e) => { console.error(e); process.exit(1); });
