// The game's data folder (/data: the progress store, the log, the analytics files) kept in the
// browser's IndexedDB, so that nothing a player won is lost to a second tab, a forgotten old tab, a
// failed read or refused storage. web/page.js uses it; docs/web.md tells the rules.
//
// - One tab writes at a time: the Web Locks API where the page has it (a secure context), else a
//   handshake over a BroadcastChannel. A tab that finds the game open elsewhere says so and offers
//   "Play here", which asks the other tab to save what it has, stop, and hand over.
// - Beside the files IndexedDB keeps a generation number, raised by every write. A tab writes only
//   when IndexedDB still holds the generation it read or wrote last, in the same transaction as the
//   write: a tab never puts an older store over a newer one, whatever the locks did.
// - A read that fails at start is tried again; if it still fails the game plays in memory, says so,
//   and writes nothing, so the save is there at the next visit.
// - A write that fails (storage refused, full, or cleared under the game) is reported to the game,
//   which tells the player; writing resumes only with a transaction that finds in IndexedDB what this
//   tab last read or wrote.
// - The progress store is copied out within the frame that changed it; the log and the analytics
//   files every half minute and when the page is hidden or closed.
(function () {
  'use strict';
  // The database and record layout of the page's first versions (one record per file, keyed by its
  // path, with its time and mode), so that an existing save opens as it is.
  const DB_NAME = '/data';
  const DB_VERSION = 21;
  const STORE = 'FILE_DATA';
  const GENERATION = 'pixelshot/generation';  // not a path: no file of the folder
  const LOCK = 'pixelshot-writer';
  const CHANNEL = 'pixelshot-tabs';
  const TAKE_OVER = 'pixelshot-take-over';     // sessionStorage: "Play here" from a tab that stopped
  const OPEN_TIMEOUT_MS = 5000;
  const ANSWER_MS = 10000;
  const READ_RETRIES_MS = [250, 1000];
  const RETRY_MS = 2000;
  const RARE_MS = 30000;
  const BUSY_AFTER_MS = 600;   // a reloaded page's lock is freed a moment after the new page asks
  const HANDOVER_MS = 4000;    // a tab that does not answer (frozen, say) loses the game after this
  const WHO_MS = 400;

  const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
  const describe = (e) => (e && e.name ? `${e.name}: ${e.message}` : String(e));
  const log = (...a) => console.log('Pixel Shot:', ...a);
  const warn = (...a) => console.warn('Pixel Shot:', ...a);

  // ------------------------------------------------------------------------------ the page's texts
  // The texts come from the game's language files (packed with the game); the language is the
  // game's own once it runs, before that the browser's.
  const LANGUAGES = [[/^zh-(tw|hk|mo|hant)/, 'TraditionalChinese'], [/^zh/, 'Chinese'], [/^es/, 'Spain'],
    [/^pt/, 'Portugal'], [/^ru/, 'Russian'], [/^ja/, 'Japanese'], [/^en/, 'English']];
  function browserLanguage() {
    for (const l of navigator.languages || [navigator.language || '']) {
      const hit = LANGUAGES.find(([re]) => re.test(String(l).toLowerCase()));
      if (hit) return hit[1];
    }
    return 'English';
  }
  function readLanguage(name) {
    const table = {};
    try {
      const text = FS.readFile(`/assets/Language/${name}.txt`, {encoding: 'utf8'});
      for (const line of text.split('\n')) {
        const eq = line.indexOf('=');
        if (eq > 0) table[line.slice(0, eq)] = line.slice(eq + 1).replace(/\r$/, '');
      }
    } catch (e) { /* not packed (yet): the English words below */ }
    return table;
  }
  async function texts(gameLanguage) {
    // The packed files appear once the game's data has arrived.
    for (let i = 0; i < 100 && !FS.analyzePath('/assets/Language/English.txt').exists; i++) await sleep(50);
    const name = gameLanguage() || browserLanguage();
    return Object.assign({}, readLanguage('English'), name === 'English' ? {} : readLanguage(name));
  }
  const ENGLISH = {
    txt_tab_busy: 'Pixel Shot is already open in another tab.',
    txt_tab_play_here: 'Play here',
    txt_tab_moved: 'Pixel Shot is now playing in another tab. This tab has stopped: your progress goes on there.',
  };

  // A card over the whole page: a text and a "Play here" button.
  function card(id, text, button, onPress) {
    let el = document.getElementById(id);
    if (!el) {
      el = document.createElement('div');
      el.id = id;
      el.className = 'tab-card';
      el.innerHTML = '<img src="icons/icon-192.png" alt="" width="72" height="72"><p></p><button type="button"></button>';
      document.body.appendChild(el);
    }
    el.querySelector('p').textContent = text;
    const b = el.querySelector('button');
    b.id = `${id === 'tab-busy' ? 'tab' : id}-play-here`;
    b.textContent = button;
    b.disabled = false;
    b.onclick = () => { b.disabled = true; onPress(); };
    el.hidden = false;
    return el;
  }
  function hideCard(id) {
    const el = document.getElementById(id);
    if (el) el.hidden = true;
  }

  // ------------------------------------------------------------------------------ one writer
  // acquire(busy) resolves once this tab may write; when another tab has the game, busy(takeOver)
  // runs first, and takeOver() asks that tab to hand over. onLeave() runs when another tab asks for
  // the game (it saves and stops this one; the lock is released after it); onLost() when the lock was
  // taken without asking (this tab did not answer in time).
  function oneWriter(tabId, {onLeave, onLost}) {
    const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(CHANNEL) : null;
    const locks = navigator.locks && typeof navigator.locks.request === 'function' ? navigator.locks : null;
    const post = (m) => { if (channel) channel.postMessage(Object.assign({from: tabId}, m)); };
    let writing = false;
    let release = null;
    let leaving = false;

    async function leave(to) {
      if (!writing || leaving) return;
      leaving = true;
      try { await onLeave(); } catch (e) { warn('handing the game over:', describe(e)); }
      writing = false;
      post({t: 'left', to});
      if (release) release();
    }
    if (channel) {
      channel.onmessage = (e) => {
        const m = e.data || {};
        if (m.t === 'who' && writing && !leaving) post({t: 'here', to: m.from});
        else if (m.t === 'leave' && writing && (m.to === tabId || locks)) leave(m.from);
      };
    }
    window.addEventListener('pagehide', () => { if (writing && !locks) post({t: 'bye'}); });

    function withLocks(busy) {
      return new Promise((resolve) => {
        const waiting = new AbortController();
        let heldBy = null;
        const hold = (how) => () => {
          if (heldBy) return null;
          heldBy = how;
          writing = true;
          waiting.abort();  // the request still waiting in line, if this one is another
          resolve(how);
          return new Promise((r) => { release = r; });
        };
        // A lock this tab holds ends with an AbortError when another tab takes it without asking; a
        // request given up through the signal ends the same way, and is no loss.
        const ended = (how) => (e) => {
          if (heldBy === how && writing && e && e.name === 'AbortError') { writing = false; onLost(); }
        };
        locks.request(LOCK, {ifAvailable: true}, (lock) => (lock ? hold('free')() : null)).then(() => {
          if (heldBy) return;
          // Held by another tab (or by this page's previous life, being unloaded): wait in line,
          // and say so if the wait goes on.
          locks.request(LOCK, {signal: waiting.signal}, hold('handed over')).catch(ended('handed over'));
          setTimeout(() => {
            if (heldBy) return;
            busy(() => {
              post({t: 'leave'});
              setTimeout(() => {
                if (!heldBy) locks.request(LOCK, {steal: true}, hold('taken')).catch(ended('taken'));
              }, HANDOVER_MS);
            });
          }, BUSY_AFTER_MS);
        }, ended('free'));
      });
    }

    function withChannel(busy) {
      return new Promise((resolve) => {
        let holder = null;
        let done = false;
        const become = (how) => {
          if (done) return;
          done = true;
          writing = true;
          channel && channel.removeEventListener('message', onMessage);
          resolve(how);
        };
        const onMessage = (e) => {
          const m = e.data || {};
          if (m.t === 'here' && m.to === tabId && !holder) {
            holder = m.from;
            busy(() => {
              post({t: 'leave', to: holder});
              setTimeout(() => become('taken'), HANDOVER_MS);
            });
          } else if ((m.t === 'left' || m.t === 'bye') && holder && m.from === holder) {
            become('handed over');
          }
        };
        if (!channel) { become('free'); return; }
        channel.addEventListener('message', onMessage);
        post({t: 'who'});
        setTimeout(() => { if (!holder) become('free'); }, WHO_MS);
      });
    }

    return {
      acquire: (busy) => (locks ? withLocks(busy) : withChannel(busy)),
      how: locks ? 'Web Locks' : channel ? 'a BroadcastChannel handshake' : 'nothing (this browser has neither)',
    };
  }

  // ------------------------------------------------------------------------------- IndexedDB
  function openDb() {
    return new Promise((resolve, reject) => {
      if (typeof indexedDB === 'undefined' || !indexedDB) { reject(new Error('this browser offers no IndexedDB')); return; }
      const timer = setTimeout(() => reject(new Error(`IndexedDB did not open within ${OPEN_TIMEOUT_MS / 1000} s`)), OPEN_TIMEOUT_MS);
      let req;
      try {
        req = indexedDB.open(DB_NAME, DB_VERSION);
      } catch (e) {
        clearTimeout(timer);
        reject(e);
        return;
      }
      req.onupgradeneeded = () => {
        const db = req.result;
        const store = db.objectStoreNames.contains(STORE) ? req.transaction.objectStore(STORE) : db.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
      };
      req.onsuccess = () => { clearTimeout(timer); resolve(req.result); };
      req.onerror = (e) => {
        clearTimeout(timer);
        if (e && e.preventDefault) e.preventDefault();
        reject(req.error || new Error('IndexedDB did not open'));
      };
    });
  }

  // Ends a transaction's promise once: `complete` on success, else `failed` with the error.
  function settle(tx, resolve, {complete, failed}) {
    let done = false;
    const end = (fn) => {
      if (done) return;
      done = true;
      clearTimeout(watch);
      resolve(fn());
    };
    const watch = setTimeout(() => end(() => failed(new Error(`IndexedDB did not answer within ${ANSWER_MS / 1000} s`))), ANSWER_MS);
    tx.oncomplete = () => end(complete);
    tx.onerror = (e) => end(() => failed((e && e.target && e.target.error) || tx.error || new Error('the transaction failed')));
    tx.onabort = () => end(() => failed(tx.error || new Error('the transaction was aborted')));
  }

  const isQuota = (e) => e && (e.name === 'QuotaExceededError' || /quota/i.test(e.message || ''));

  // Reads every record and, in the same transaction, claims the store for this tab (the generation
  // goes up by one). When only the claim fails (no room), the records read are still good.
  function readAndClaim(db, tabId) {
    return new Promise((resolve, reject) => {
      const records = [];
      let read = false;
      let generation = 0;
      let thrown = null;
      let tx;
      try { tx = db.transaction(STORE, 'readwrite'); } catch (e) { reject(e); return; }
      const store = tx.objectStore(STORE);
      const cursor = store.openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (c) {
          if (c.key === GENERATION) generation = Number(c.value && c.value.generation) || 0;
          else records.push([String(c.key), c.value]);
          c.continue();
          return;
        }
        read = true;
        try { store.put({generation: generation + 1, writer: tabId, at: Date.now()}, GENERATION); } catch (e) { thrown = e; tx.abort(); }
      };
      settle(tx, (r) => (r.unread ? reject(r.unread) : resolve(r)), {
        complete: () => ({records, generation: generation + 1, claimed: true}),
        failed: (e) => (read && isQuota(thrown || e) ? {records, generation, claimed: false, error: thrown || e}
                                                     : {unread: thrown || e}),
      });
    });
  }

  // ------------------------------------------------------------------------------- the saver
  function create({dir, gameLanguage, stopGame}) {
    const tabId = `${Date.now().toString(36)}-${Math.random().toString(36).slice(2, 10)}`;
    const kindOf = (p) => (p.slice(dir.length + 1).split('/')[0].startsWith('progress.db') ? 'progress' : 'others');
    // The store's shared-memory index (progress.db-shm) is rebuilt by SQLite from its log when the
    // store is opened with none: it is never copied out, and an old copy is deleted.
    const kept = (p) => !p.endsWith('.db-shm');
    // writer: saves; failing: the last save failed, tried again every RETRY_MS; memory: the start's
    // read failed; cleared: the storage was emptied under the game; gone: another tab has the game.
    let mode = 'starting';
    let db = null;
    let generation = 0;
    let status = {version: 0, problem: '', notice: ''};
    let othersDirty = false;
    let retryKinds = new Set();
    let retryTimer = 0;
    let running = null;
    let next = null;

    function setProblem(problem, notice = 'txt_progress_not_saved') {
      if (status.problem === problem) return;
      status = {version: status.version + 1, problem, notice: problem ? notice : ''};
      if (problem) warn('progress is not saved:', problem);
    }

    function useDb(d) {
      db = d;
      // Another page deleting or upgrading the database, or the browser clearing the site's data,
      // closes this connection; the next save opens a new one and sees what is left.
      d.onversionchange = () => { d.close(); if (db === d) db = null; };
      d.onclose = () => { if (db === d) db = null; };
    }

    // What the folder holds of these kinds now, as records.
    function snapshot(kinds) {
      const files = [];
      const walk = (folder) => {
        for (const name of FS.readdir(folder)) {
          if (name === '.' || name === '..') continue;
          const p = `${folder}/${name}`;
          if (!kinds.has(kindOf(p)) || !kept(p)) continue;
          const st = FS.stat(p);
          if (FS.isDir(st.mode)) {
            files.push([p, {timestamp: st.mtime, mode: st.mode}]);
            walk(p);
          } else if (FS.isFile(st.mode)) {
            files.push([p, {timestamp: st.mtime, mode: st.mode, contents: FS.readFile(p)}]);
          }
        }
      };
      walk(dir);
      return {kinds, files};
    }

    function restore(records) {
      records.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
      for (const [p, v] of records) {
        if (!p.startsWith(dir + '/') || !kept(p) || !v || typeof v.mode !== 'number') continue;
        try {
          if (FS.isDir(v.mode)) {
            FS.mkdirTree(p);
          } else if (FS.isFile(v.mode) && v.contents) {
            FS.mkdirTree(p.slice(0, p.lastIndexOf('/')));
            FS.writeFile(p, v.contents instanceof Uint8Array ? v.contents : new Uint8Array(v.contents));
            if (v.timestamp instanceof Date) FS.utime(p, v.timestamp.getTime(), v.timestamp.getTime());
          }
        } catch (e) {
          warn(`the saved ${p} could not be put back:`, describe(e));
        }
      }
    }

    function saved(kinds) {
      for (const k of kinds) retryKinds.delete(k);
      if (mode === 'failing' && !retryKinds.size) {
        mode = 'writer';
        setProblem('');
        log('saving again');
      }
      return true;
    }
    function failed(e, kinds) {
      // The next try opens a new connection: this one may be closed or stuck.
      if (db) { try { db.close(); } catch (x) { /* closed already */ } db = null; }
      for (const k of kinds) retryKinds.add(k);
      mode = 'failing';
      setProblem(isQuota(e) ? `the browser's storage for this site is full (${describe(e)})`
                            : `IndexedDB refused the save (${describe(e)})`);
      if (!retryTimer) {
        retryTimer = setTimeout(() => {
          retryTimer = 0;
          if (mode === 'failing') save(new Set(retryKinds), {now: true});
        }, RETRY_MS);
      }
      return false;
    }
    function lost(why, holder) {
      if (why === 'cleared') {
        mode = 'cleared';
        setProblem('the browser\'s storage for this site was cleared while the game ran; what is played now is not saved');
      } else {
        goneToAnotherTab(holder ? `the game was saved by another tab (${holder.writer})` : 'another tab has the game');
      }
      return false;
    }

    // One transaction: IndexedDB must still hold this tab's generation; then the files of these kinds
    // are replaced (those gone from the folder are deleted) and the generation goes up.
    async function write(snap) {
      if (!db) {
        try { useDb(await openDb()); } catch (e) { return failed(e, snap.kinds); }
      }
      return new Promise((resolve) => {
        let verdict = null;
        let thrown = null;
        let tx;
        try { tx = db.transaction(STORE, 'readwrite'); } catch (e) { db = null; resolve(failed(e, snap.kinds)); return; }
        const store = tx.objectStore(STORE);
        const held = store.get(GENERATION);
        held.onsuccess = () => {
          const g = held.result;
          if (!g) { verdict = ['cleared']; tx.abort(); return; }
          if (g.generation !== generation) { verdict = ['another tab', g]; tx.abort(); return; }
          const keys = store.getAllKeys();
          keys.onsuccess = () => {
            try {
              const here = new Set(snap.files.map(([p]) => p));
              for (const k of keys.result) {
                const key = String(k);
                if (key.startsWith(dir + '/') && snap.kinds.has(kindOf(key)) && !here.has(key)) store.delete(k);
              }
              for (const [p, record] of snap.files) store.put(record, p);
              store.put({generation: generation + 1, writer: tabId, at: Date.now()}, GENERATION);
            } catch (e) {
              thrown = e;
              tx.abort();
            }
          };
        };
        // Whichever comes first ends the save. A connection the browser closed under it (the site's
        // data cleared) ends its transaction with an error event and no abort; one that never
        // answers ends it after ANSWER_MS.
        settle(tx, resolve, {
          complete: () => { generation++; return saved(snap.kinds); },
          failed: (e) => (verdict ? lost(...verdict) : failed(thrown || e, snap.kinds)),
        });
      });
    }

    // Saves run one after another. A save asked for while one runs joins the next, whose snapshot is
    // taken when it starts: it holds everything written up to then.
    function pump() {
      if (running || !next) return;
      const job = next;
      next = null;
      let snap;
      try { snap = snapshot(job.kinds); } catch (e) { job.resolve(failed(e, job.kinds)); pump(); return; }
      running = write(snap).then((r) => { running = null; job.resolve(r); pump(); });
    }
    // Resolves (true when saved) once a save that started after this call is over. While saves fail,
    // changes wait for the next try unless `now` (the page is going away).
    function save(kinds, {now = false} = {}) {
      if (mode === 'failing' && !now) {
        for (const k of kinds) retryKinds.add(k);
        return Promise.resolve(false);
      }
      if (mode !== 'writer' && mode !== 'failing') return Promise.resolve(false);
      if (kinds.has('others')) othersDirty = false;
      if (!next) {
        let resolve;
        const promise = new Promise((r) => { resolve = r; });
        next = {kinds: new Set(), promise, resolve};
      }
      for (const k of kinds) next.kinds.add(k);
      const promise = next.promise;
      pump();
      return promise;
    }
    const ALL = () => new Set(['progress', 'others']);

    let writer = null;
    async function goneToAnotherTab(why) {
      if (mode === 'gone') return;
      mode = 'gone';
      setProblem(`the game is open in another tab, which saves it now (${why})`);
      try { stopGame(); } catch (e) { /* not started */ }
      const t = await texts(gameLanguage);
      card('tab-moved', t.txt_tab_moved || ENGLISH.txt_tab_moved, t.txt_tab_play_here || ENGLISH.txt_tab_play_here, () => {
        try { sessionStorage.setItem(TAKE_OVER, '1'); } catch (e) { /* the button below still reloads */ }
        location.reload();
      });
    }

    // Before the game starts: this tab becomes the writer, then the folder is read in. Never fails:
    // whatever goes wrong, the game starts (in memory, when the save could not be read).
    async function open() {
      try {
        await becomeWriterAndRead();
      } catch (e) {
        mode = 'memory';
        setProblem(`the save could not be read (${describe(e)}); this visit plays in memory and is not saved`,
                   'txt_progress_not_read');
      }
    }
    async function becomeWriterAndRead() {
      FS.mkdirTree(dir);
      writer = oneWriter(tabId, {
        onLeave: async () => {
          // Another tab asked for the game: what this one has goes out, then it stops.
          try { stopGame(); } catch (e) { /* not started */ }
          const last = save(ALL(), {now: true});
          await last;
          goneToAnotherTab('this tab handed it over');
        },
        onLost: () => goneToAnotherTab('this tab did not answer in time'),
      });
      let askedHere = false;
      try { askedHere = sessionStorage.getItem(TAKE_OVER) === '1'; sessionStorage.removeItem(TAKE_OVER); } catch (e) { /* none */ }
      const how = await writer.acquire(async (takeOver) => {
        if (askedHere) { takeOver(); return; }
        const t = await texts(() => '');
        card('tab-busy', t.txt_tab_busy || ENGLISH.txt_tab_busy, t.txt_tab_play_here || ENGLISH.txt_tab_play_here, takeOver);
      });
      hideCard('tab-busy');
      log(`this tab writes the save (${how}, through ${writer.how})`);
      const never = () => new Promise(() => {});  // handed over before the game started: it never does
      if (mode === 'gone') return never();

      let lastError = null;
      for (let attempt = 0; attempt <= READ_RETRIES_MS.length; attempt++) {
        if (attempt) await sleep(READ_RETRIES_MS[attempt - 1]);
        try {
          if (!db) useDb(await openDb());
          const r = await readAndClaim(db, tabId);
          if (mode === 'gone') return never();
          restore(r.records);
          generation = r.generation;
          mode = 'writer';
          if (!r.claimed) failed(r.error, ['progress']);
          askPersistence();
          return;
        } catch (e) {
          lastError = e;
          db = null;
          warn(`reading the save from IndexedDB failed (try ${attempt + 1} of ${READ_RETRIES_MS.length + 1}):`, describe(e));
        }
      }
      // Never a fresh store that would later be written over the real one: this visit plays in
      // memory, and the save stays as it is for the next.
      mode = 'memory';
      setProblem(`the saved progress could not be read from IndexedDB (${describe(lastError)}); this visit plays in memory and is not saved`,
                 'txt_progress_not_read');
    }

    // Asks the browser not to evict the save under storage pressure (once granted, not again: some
    // browsers ask the player).
    function askPersistence() {
      const st = navigator.storage;
      if (!st || typeof st.persist !== 'function') return;
      const already = typeof st.persisted === 'function' ? st.persisted() : Promise.resolve(false);
      already.then((yes) => (yes ? true : st.persist()))
        .then((yes) => log(yes ? 'the save is kept in persistent storage' : 'the browser did not grant persistent storage'))
        .catch((e) => log('persistent storage:', describe(e)));
    }

    setInterval(() => { if (othersDirty) save(new Set(['others'])); }, RARE_MS);

    return {
      open,
      // At the end of a frame: the progress store goes out now (the promise settles when it is in
      // IndexedDB, or the save failed); the other files wait.
      endTick(progressChanged, othersChanged) {
        if (othersChanged) othersDirty = true;
        return progressChanged ? save(new Set(['progress'])) : null;
      },
      // Everything, now (the page is hidden or closed).
      flush: () => save(ALL(), {now: true}),
      status: () => status,
    };
  }

  window.PixelShotStorage = {create};
})();
