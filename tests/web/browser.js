// What the browser checks and the replay tool share: Debian's Chromium found, the built site served on
// 127.0.0.1, headless Chromium started on software WebGL, a phone's screen, driver lines sent to a
// page's window.pixelshot.driver, and the checks run one by one.
'use strict';
const fs = require('fs');
const net = require('net');
const path = require('path');
const {spawn} = require('child_process');
const puppeteer = require('puppeteer-core');

const PHONE = {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
// The usual mobile audit's network and processor (Lighthouse's "slow 4G": 1638.4 kbit/s down, 750
// up, 150 ms latency, the processor slowed 4x), in DevTools' units (bytes a second, 1 kbit = 1024 bits,
// as Lighthouse converts them).
const AUDIT = {latency: 150, download: 1638.4 * 1024 / 8, upload: 750 * 1024 / 8, cpuSlowdown: 4};
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error('no chromium on PATH (apt-get install chromium), or set CHROMIUM');
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => resolve(p)); });
    s.on('error', reject);
  });
}

// Serves `webDir` on 127.0.0.1:`port` as tools/web/serve.py does for ./run.sh --web (precompressed
// files, cache headers) and waits until site/index.html answers; returns the server. With `log`, the
// server appends one JSON line per request to that file (what a visit downloaded).
async function serve(webDir, port, log = null) {
  const args = [path.join(__dirname, '../../tools/web/serve.py'), webDir, '--port', String(port), '--bind', '127.0.0.1'];
  if (log) args.push('--log', log);
  const server = spawn('python3', args, {stdio: ['ignore', 'ignore', 'inherit']});
  for (let i = 0; i < 100; i++) {
    try { const r = await fetch(`http://127.0.0.1:${port}/site/index.html`); if (r.ok) return server; } catch (e) { /* not yet */ }
    await sleep(50);
  }
  server.kill('SIGTERM');
  throw new Error('the web server did not start');
}

// Headless Chromium on software WebGL with its own profile folder; `extra` adds switches.
function launch(profile, protocolTimeout, extra = []) {
  const args = ['--headless=new', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--no-first-run',
                ...extra, '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  return puppeteer.launch({executablePath: findChromium(), args, userDataDir: profile, protocolTimeout});
}

// Sends lines (all at once: the game takes them in order) and returns the non-empty replies.
const driveAll = (page, lines) => page.evaluate(
  (ls) => Promise.all(ls.map((l) => window.pixelshot.driver(l))).then((rs) => rs.filter((r) => r !== '')), lines);

// Runs the named checks one after another, each timed; a check that throws fails with its message.
async function runChecks(checks, names, fail) {
  for (const name of names) {
    if (!checks[name]) { fail(name, 'no such check'); continue; }
    console.log(`check ${name}`);
    const t0 = Date.now();
    try { await checks[name](); } catch (e) { fail(name, e.message); }
    console.log(`  (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  }
}

// A new tab of `ctx` on the phone's screen at `url`, its console errors kept in `errors`; resolves once
// the game has started.
async function openPhonePage(ctx, url, errors) {
  const page = await ctx.newPage();
  await page.setViewport(PHONE);
  page.on('console', (m) => { if (m.type() === 'error') errors.push(`${url}: ${m.text()}`); });
  page.on('pageerror', (e) => errors.push(`${url}: ${e.message}`));
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.pixelshot, {timeout: 30000});
  await page.evaluate(() => window.pixelshot.ready);
  return page;
}

// Polls the page's driver `state` until `test` holds for it (resolving to that state), for at most `ms`.
async function untilState(page, test, ms, what) {
  const end = Date.now() + ms;
  for (;;) {
    const s = JSON.parse(await page.evaluate(() => window.pixelshot.driver('state'))).state;
    if (test(s)) return s;
    if (Date.now() > end) throw new Error(`${what} did not happen within ${ms} ms (screen ${s.screen})`);
    await sleep(50);
  }
}

// A check file's run: serves `webDir` on a port of its own (PIXELSHOT_WEB_PORT, else a free one), hands
// `started` the site's address and the browser, runs the checks named (all of `names` when none),
// reports the console errors and the failures, and ends the process with 1 on any.
async function runCheckFile({webDir, only, names, checks, fail, failures, consoleErrors, what, started}) {
  const port = process.env.PIXELSHOT_WEB_PORT ? Number(process.env.PIXELSHOT_WEB_PORT) : await freePort();
  const server = await serve(webDir, port);
  const profile = fs.mkdtempSync(path.join(require('os').tmpdir(), 'pixelshot-chromium-'));
  try {
    const browser = await launch(profile, 120000, ['--disable-background-networking', '--disable-component-update', '--disable-sync']);
    started(`http://127.0.0.1:${port}/site`, browser);
    await runChecks(checks, only.length ? only : names, fail);
    if (consoleErrors.length) { fail('console', `${consoleErrors.length} errors in the console:`); consoleErrors.slice(0, 5).forEach((e) => console.log('       ' + e)); }
    await browser.close();
  } finally {
    server.kill('SIGTERM');
    fs.rmSync(profile, {recursive: true, force: true});
  }
  if (failures.length) { console.log(`${failures.length} problem(s):`); failures.forEach((f) => console.log('  ' + f)); process.exit(1); }
  console.log(`all ${what} checks passed`);
}

module.exports = {PHONE, AUDIT, sleep, findChromium, freePort, serve, launch, driveAll, runChecks, openPhonePage, untilState, runCheckFile};
