// The web game in headless Chromium: serves build-web/site on 127.0.0.1 and checks, as a player's
// phone would meet it, that
//   load      the page loads without an error in the console and its home screen is the game's,
//             edge to edge
//   edges     on a 20:9 phone and a tablet too, nothing black at the screen's edges
//   turn      a phone turned on its side shows the "turn your phone" card over the paused game
//   e2e       tests/e2e/level_loop.txt through window.pixelshot.driver gives the desktop's replies
//   reload    a reload keeps gold, level and keys
//   closed    a page closed right after a level's win keeps the win
//   damaged   a damaged database is moved aside and a fresh store starts
//   touch     a finger on the touch screen aims, fires and breaks blocks; a second finger does not
//             take the aim; a hidden page pauses and a tap resumes
//   update    a new version's service worker replaces the old version's cache
//   offline   after one visit the service worker serves the game with the server stopped
//   manifest  the web app manifest reads without errors; its icons (a maskable one) and screenshots
//             are there at their sizes
//   firstvisit  a first visit on the usual mobile audit's network with the processor slowed 4x: at
//             most 2.0 MB before the home screen (the service worker's fetches included), the
//             time to home and the long main-thread tasks printed; a visitor whose browser prefers
//             Japanese gets that face before home, within 2.3 MB
//   gesture   the phone is not vibrated before the player's first tap; the browser's back button is
//             the game's back key (after a tap, and again after the next tap), the sounds come
//             after the first tap, a CJK face when its language is chosen
//   nowebgl   a browser with WebGL switched off: the game's start stops and the page says why
// and prints the figures: frame times in the page, load times, download size.
// Usage: node tests/web/check.js BUILD_WEB_DIR SHOTS_DIR [CHECK...]   (no CHECK: all of them)
// BUILD_WEB_DIR holds site/ (the game's site) and bench/ (the busy frame of the speed table).
// Environment: CHROMIUM (default: chromium on PATH), PIXELSHOT_WEB_PORT (default: a free port).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {decode, meanColour} = require('./png');
const {PHONE, AUDIT, sleep, freePort, serve, launch, driveAll, runChecks, openPhonePage, untilState} = require('./browser');

const [webDir, shots, ...only] = process.argv.slice(2);
if (!webDir || !shots) { console.error('usage: check.js BUILD_WEB_DIR SHOTS_DIR [CHECK...]'); process.exit(2); }
const root = path.resolve(__dirname, '../..');
fs.mkdirSync(shots, {recursive: true});

const failures = [];
const figures = {};
function fail(check, what) { failures.push(`${check}: ${what}`); console.log(`  FAIL ${what}`); }
function ok(what) { console.log(`  ok   ${what}`); }

// ------------------------------------------------------------------------------------ the server
let server = null;
const requestLog = path.join(shots, 'requests.jsonl');
async function startServer(port) { server = await serve(webDir, port, requestLog); }
// The requests the server answered between two moments (ms since 1970) under the site.
function requestsBetween(from, to) {
  let lines = [];
  try { lines = fs.readFileSync(requestLog, 'utf8').split('\n').filter((l) => l); } catch (e) { /* none yet */ }
  return lines.map((l) => JSON.parse(l)).filter((r) => r.t * 1000 >= from && r.t * 1000 <= to && r.path.startsWith('/site/'));
}
const MB = 1048576;
const mb = (bytes) => (bytes / MB).toFixed(2) + ' MB';
function stopServer() {
  if (server) { server.kill('SIGTERM'); server = null; }
}

// ------------------------------------------------------------------------------------- the page
const consoleErrors = [];
const openPage = (context, url) => openPhonePage(context, url, consoleErrors);
const drive = (page, line) => page.evaluate((l) => window.pixelshot.driver(l), line);
async function state(page) { return JSON.parse(await drive(page, 'state')).state; }
const until = untilState;
async function pagePoint(page, ...args) {
  const r = JSON.parse(await drive(page, `page_point ${args.join(' ')}`));
  if (!r.ok) throw new Error(r.error);
  return {x: r.x, y: r.y};
}
async function shoot(page, name) {
  const file = path.join(shots, name);
  await page.screenshot({path: file});
  console.log(`  shot ${file}`);
  return file;
}

// ------------------------------------------------------------------------------------- scripts
const script = fs.readFileSync(path.join(root, 'tests/e2e/level_loop.txt'), 'utf8').split('\n');
const expected = fs.readFileSync(path.join(root, 'tests/e2e/level_loop.expected'), 'utf8').split('\n').filter((l) => l);
const isCommand = (l) => l.trim() !== '' && !l.trim().startsWith('#');
function indexOfLine(text, from = 0) {
  const i = script.findIndex((l, k) => k >= from && l.trim() === text);
  if (i < 0) throw new Error(`level_loop.txt has no line "${text}"`);
  return i;
}

// ------------------------------------------------------------------------------------- checks
const checks = {};
let base = '';
let benchUrl = '';
let browser = null;
const contexts = {};
async function context(name) {
  if (!contexts[name]) contexts[name] = await browser.createBrowserContext();
  return contexts[name];
}

checks.load = async () => {
  const ctx = await context('visitor');
  const t0 = Date.now();
  const page = await openPage(ctx, `${base}/?seed=1`);
  const firstFrame = await page.evaluate(() => window.pixelshot.shown);
  const started = await page.evaluate(() => performance.now());
  const home = await until(page, (s) => s.screen === 'UI_Main', 15000, 'the home screen');
  const atHome = await page.evaluate(() => performance.now());
  figures.startMs = Math.round(firstFrame);
  figures.homeMs = Math.round(atHome);
  ok(`the game's first frame ${figures.startMs} ms after the page began loading, its start done at ${Math.round(started)} ms, ` +
     `home screen at ${figures.homeMs} ms (${Date.now() - t0} ms outside)`);
  if (home.level !== 1 || home.gold !== '1000') fail('load', `a new player's home screen shows level ${home.level}, gold ${home.gold}`);
  await sleep(1500);  // the home screen's entrance animations
  const img = decode(fs.readFileSync(await shoot(page, 'home.png')));
  if (img.width !== PHONE.width * 3 || img.height !== PHONE.height * 3) fail('load', `the screenshot is ${img.width} x ${img.height}`);
  else ok(`screenshot ${img.width} x ${img.height} (390 x 844 at pixel ratio 3)`);
  // Edge to edge: the play field's grey-blue backdrop reaches the top of the tall screen (where a
  // letterboxed 9:16 picture had a black bar), the banner's paper its bottom; nothing black at any
  // edge; the green PLAY button in the lower part.
  const top = meanColour(img, 0.1, 0.0, 0.9, 0.04);
  const field = meanColour(img, 0.02, 0.45, 0.2, 0.55);
  const bottom = meanColour(img, 0.1, 0.96, 0.9, 1.0);
  const play = meanColour(img, 0.35, 0.70, 0.65, 0.74);
  if (!near(top, [113, 127, 152], 30)) fail('load', `the top of the screen is ${top}, not the backdrop`); else ok(`backdrop at the top edge ${top}`);
  if (!near(field, [113, 127, 152], 30)) fail('load', `the backdrop is ${field}, not the play field's grey-blue`); else ok(`backdrop ${field}`);
  if (!near(bottom, [255, 246, 230], 20)) fail('load', `the bottom of the screen is ${bottom}, not the banner's paper`); else ok(`banner at the bottom edge ${bottom}`);
  expectNoBlackEdges('load', img);
  if (!(play[1] > play[0] + 60 && play[1] > play[2] + 40)) fail('load', `the PLAY button area is ${play}, not green`); else ok(`PLAY button ${play}`);
  contexts.visitorPage = page;
};

const near = (c, want, tol) => c.every((v, i) => Math.abs(v - want[i]) <= tol);
// Every fourth pixel along the picture's four edges: none of them black (a bare margin).
function expectNoBlackEdges(check, img) {
  const black = [];
  const test = (x, y) => { const p = img.pixel(x, y); if (p.every((v) => v < 24)) black.push(`${x},${y}`); };
  for (let x = 0; x < img.width; x += 4) { test(x, 0); test(x, img.height - 1); }
  for (let y = 0; y < img.height; y += 4) { test(0, y); test(img.width - 1, y); }
  if (black.length) fail(check, `${black.length} black pixels at the screen's edges (first ${black.slice(0, 3).join(' ')})`);
  else ok(`no black pixel along the edges of ${img.width} x ${img.height}`);
}

// A 20:9 phone, a tablet and a notched phone held upright: the home screen and a level, edge to edge;
// on the notched one the play area keeps clear of the notch and the home bar.
checks.edges = async () => {
  const screens = [
    ['phone_360x800', {width: 360, height: 800, deviceScaleFactor: 3, isMobile: true, hasTouch: true}],
    ['tablet_768x1024', {width: 768, height: 1024, deviceScaleFactor: 2, isMobile: true, hasTouch: true}],
    // A deep notch and home bar: the safe area is shorter than the play area would be at the full width.
    ['notched_390x844', PHONE, {top: 120, bottom: 60}],
  ];
  for (const [name, screen, insets] of screens) {
    const ctx = await context(name);
    const page = await ctx.newPage();
    await page.setViewport(screen);
    if (insets) await (await page.createCDPSession()).send('Emulation.setSafeAreaInsetsOverride', {insets});
    page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(`${name}: ${m.text()}`); });
    page.on('pageerror', (e) => consoleErrors.push(`${name}: ${e.message}`));
    await page.goto(`${base}/?seed=1`, {waitUntil: 'load'});
    await page.waitForFunction(() => window.pixelshot, {timeout: 30000});
    await page.evaluate(() => window.pixelshot.ready);
    await until(page, (s) => s.screen === 'UI_Main', 15000, 'the home screen');
    await sleep(1500);
    let img = decode(fs.readFileSync(await shoot(page, `home_${name}.png`)));
    if (img.width !== screen.width * screen.deviceScaleFactor) fail('edges', `the ${name} screenshot is ${img.width} wide`);
    expectNoBlackEdges('edges', img);
    if (insets) {
      const top = await pagePoint(page, 'ref', 0, 0), bottom = await pagePoint(page, 'ref', 1080, 1920);
      if (top.y < insets.top - 0.5 || bottom.y > screen.height - insets.bottom + 0.5) {
        fail('edges', `the play area runs from ${top.y} to ${bottom.y}, into the unsafe ${insets.top} / ${insets.bottom} px`);
      } else {
        ok(`the play area keeps clear of the notch and the home bar: ${top.y.toFixed(1)} to ${bottom.y.toFixed(1)} of ${screen.height}`);
      }
    }
    await drive(page, 'click Canvas/UI_Main/m_StartGame_Btn_Obj');
    await sleep(2500);
    img = decode(fs.readFileSync(await shoot(page, `level_${name}.png`)));
    expectNoBlackEdges('edges', img);
    await page.close();
  }
};

// The phone turned on its side on the home screen: the game pauses under the card, which covers the
// whole screen; a tap does not lift it; upright again, a tap goes on with the game.
checks.turn = async () => {
  const ctx = await context('turner');
  const page = await openPage(ctx, `${base}/?seed=1`);
  await until(page, (s) => s.screen === 'UI_Main', 15000, 'the home screen');
  await sleep(800);
  await page.setViewport({width: PHONE.height, height: PHONE.width, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true});
  await sleep(800);
  const turned = await state(page);
  if (turned.time_scale !== 0) fail('turn', `the game went on with the phone on its side (time scale ${turned.time_scale})`);
  else ok('the phone on its side pauses the game');
  const img = decode(fs.readFileSync(await shoot(page, 'turned.png')));
  // The card's dark blue from corner to corner (a letterboxed picture would leave black bars there).
  const corner = meanColour(img, 0, 0, 0.05, 0.1), far = meanColour(img, 0.95, 0.9, 1, 1);
  const title = meanColour(img, 0.3, 0.72, 0.7, 0.82);
  if (!(near(corner, [17, 22, 36], 12) && near(far, [17, 22, 36], 12) && img.width === PHONE.height * 3)) {
    fail('turn', `the card does not cover the screen (corners ${corner} and ${far}, ${img.width} x ${img.height})`);
  } else if (!(title.every((v) => v > corner[0] + 15))) fail('turn', `no text on the card (${title})`);
  else if (!(title.every((v) => v > corner[0] + 15))) fail('turn', `no text on the card (${title})`);
  else ok(`the card covers the screen (${img.width} x ${img.height}), its title below the phone`);
  await page.touchscreen.tap(PHONE.height / 2, PHONE.width / 2);
  await sleep(300);
  if ((await state(page)).time_scale !== 0) fail('turn', 'a tap on the card resumed the game');
  await page.setViewport(PHONE);
  await sleep(800);
  if ((await state(page)).time_scale !== 0) fail('turn', 'turned upright, the game went on before a tap');
  await page.touchscreen.tap(PHONE.width / 2, PHONE.height / 2);
  await sleep(300);
  const back = await state(page);
  if (back.time_scale !== 1) fail('turn', `upright, a tap did not resume the game (time scale ${back.time_scale})`);
  else ok('upright again, a tap goes on with the game');
  await page.close();
};

let loopFinal = null;
checks.e2e = async () => {
  const ctx = await context('driven');
  const page = await openPage(ctx, `${base}/?driven&seed=1`);
  const lines = script.filter(isCommand);
  // Pictures on the way: a level in flight, a result, the arsenal.
  const inFlight = indexOfLine('wait 0.13') + 40;
  const result = indexOfLine('click Canvas/UI_Result/Card/m_Btn_List_1/m_DrawAward_Btn');
  const arsenal = indexOfLine('seed 7');
  const stops = [[inFlight, 'level_in_flight.png'], [result, 'result.png'], [arsenal, 'level_loop_late.png']];
  const replies = [];
  let from = 0;
  const t0 = Date.now();
  for (const [at, name] of stops) {
    const chunk = script.slice(from, at).filter(isCommand);
    replies.push(...await driveAll(page, chunk));
    await sleep(300);
    await shoot(page, name);
    from = at;
  }
  replies.push(...await driveAll(page, script.slice(from).filter(isCommand)));
  figures.e2eSeconds = ((Date.now() - t0) / 1000).toFixed(1);
  fs.writeFileSync(path.join(shots, 'level_loop.web.replies'), replies.join('\n') + '\n');
  // Every reply must be the desktop's: the driven page plays on the headless desktop's 540 x 960
  // screen (web/page.js), the game's maths and random draws are its own, so the same script gives
  // the same game to the bit. The first reply that differs is shown with the desktop's.
  let same = 0;
  while (same < expected.length && replies[same] === expected[same]) same++;
  let differ = 0;
  for (let i = 0; i < Math.max(replies.length, expected.length); i++) if (replies[i] !== expected[i]) differ++;
  figures.e2eSame = same;
  figures.e2eDiffer = differ;
  figures.e2eReplies = expected.length;
  if (differ) {
    fail('e2e', `reply ${same + 1} of ${expected.length} differs from the desktop's (${differ} differ), to "${lines[same]}":`);
    console.log(`       desktop: ${(expected[same] || '(none)').slice(0, 600)}\n       web:     ${(replies[same] || '(none)').slice(0, 600)}`);
  } else {
    ok(`all ${expected.length} replies are the desktop's`);
  }
  const states = replies.map((r) => JSON.parse(r)).filter((r) => r.state);
  loopFinal = states[states.length - 1].state;
  // One tab of a profile plays at a time: the reload below is the next visit, not a second tab.
  await page.close();
};

checks.reload = async () => {
  if (!loopFinal) throw new Error('needs the e2e check first');
  const ctx = await context('driven');
  const page = await openPage(ctx, `${base}/?seed=2`);
  const s = await state(page);
  for (const k of ['gold', 'level', 'keys', 'weapons_owned']) {
    if (JSON.stringify(s[k]) !== JSON.stringify(loopFinal[k])) fail('reload', `${k} is ${JSON.stringify(s[k])} after the reload, was ${JSON.stringify(loopFinal[k])}`);
    else ok(`${k} ${JSON.stringify(s[k])} kept`);
  }
  await page.close();
};

checks.closed = async () => {
  const ctx = await context('closer');
  let page = await openPage(ctx, `${base}/?driven&seed=1`);
  // Level 1 to its win: up to the state after the first "wait 4".
  const end = indexOfLine('wait 4') + 2;
  const replies = await driveAll(page, script.slice(0, end).filter(isCommand));
  const won = JSON.parse(replies[replies.length - 1]).state;
  if (!won.is_success) fail('closed', `level 1 is not won where the script wins it (screen ${won.screen})`);
  if (!(won.keys > 1)) fail('closed', `level 1 brought no key (keys ${won.keys}): nothing to keep`);
  await page.close({runBeforeUnload: false});
  page = await openPage(ctx, `${base}/?seed=1`);
  const s = await state(page);
  for (const k of ['level', 'gold', 'keys']) {
    if (JSON.stringify(s[k]) !== JSON.stringify(won[k])) fail('closed', `${k} is ${JSON.stringify(s[k])} after closing, was ${JSON.stringify(won[k])} at the win`);
    else ok(`${k} ${JSON.stringify(s[k])} kept after the page was closed at the win`);
  }
  await page.close();
};

checks.damaged = async () => {
  const ctx = await context('damaged');
  let page = await openPage(ctx, `${base}/?seed=1`);
  await drive(page, 'call UserData.AddGold "250"');
  // The saved database turns to garbage (a broken disk, a bad copy): the next start moves it aside,
  // as on the desktop, and starts a fresh store.
  await page.evaluate(async () => {
    FS.writeFile('/data/progress.db', 'this is not a database '.repeat(200));
    for (const f of FS.readdir('/data')) if (f.startsWith('progress.db-')) FS.unlink('/data/' + f);
    await window.pixelshot.sync();
  });
  await page.close({runBeforeUnload: false});
  page = await openPage(ctx, `${base}/?seed=1`);
  const s = await state(page);
  const files = await page.evaluate(() => FS.readdir('/data'));
  if (!files.some((f) => f.startsWith('progress.db.corrupt'))) fail('damaged', `the damaged database was not moved aside (${files.join(', ')})`);
  else ok(`the damaged database was moved aside (${files.filter((f) => f.startsWith('progress.db.corrupt')).join(', ')})`);
  if (s.gold !== '1000' || s.level !== 1) fail('damaged', `the fresh store shows gold ${s.gold}, level ${s.level}`);
  else ok('a fresh store started: gold 1000, level 1');
  await page.close();
};

// A touch drag through the DevTools protocol, as a finger on a touch screen.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {type, touchPoints: points.map((p, i) => ({x: p.x, y: p.y, id: p.id ?? i, radiusX: 4, radiusY: 4, force: 1}))});
}

checks.touch = async () => {
  const ctx = await context('player');
  const page = await openPage(ctx, `${base}/?seed=3`);
  const cdp = await page.createCDPSession();
  await until(page, (s) => s.screen === 'UI_Main', 15000, 'the home screen');
  await sleep(800);
  const ui = JSON.parse(await drive(page, 'ui')).elements;
  const play = ui.find((e) => e.path.endsWith('m_StartGame_Btn_Obj'));
  if (!play) throw new Error('no PLAY button on the home screen');
  const p = await pagePoint(page, 'ref', play.x + play.w / 2, play.y + play.h / 2);
  await page.touchscreen.tap(p.x, p.y);
  const level = await until(page, (s) => s.blocks_alive > 0 && s.screen === 'UI_Main' && s.game_state !== undefined && s.time > 0, 10000, 'level 1');
  await sleep(1500);  // the camera's zoom to the play size
  const before = await state(page);
  if (before.blocks_destroyed !== 0) fail('touch', `blocks were broken before any shot (${before.blocks_destroyed})`);
  // Aim as the scripted player does: down on the aim line, then sweep over the picture, with a
  // second finger down on the other side for part of the sweep.
  const start = await pagePoint(page, -1.05, -3.2);
  const targets = [];
  for (let i = 0; i <= 20; i++) targets.push(await pagePoint(page, 0.5 - i * 0.05, -4.6 + (i % 2) * 0.3));
  const other = await pagePoint(page, 1.6, -1.0);
  await page.evaluate(() => window.pixelshot.resetFrameStats());
  await touch(cdp, 'touchStart', [{...start, id: 1}]);
  for (let i = 0; i < targets.length; i++) {
    const fingers = [{...targets[i], id: 1}];
    if (i === 6) await touch(cdp, 'touchStart', [{...targets[i], id: 1}, {...other, id: 2}]);
    if (i >= 6 && i < 12) fingers.push({...other, id: 2});
    // From i = 12 on the second finger is left out of the moves: it lifts.
    await touch(cdp, 'touchMove', fingers);
    await sleep(150);
  }
  const frame = await page.evaluate(() => window.pixelshot.frameStats());
  await touch(cdp, 'touchEnd', []);
  await sleep(1500);
  const after = await state(page);
  figures.level1 = frame;
  if (after.blocks_destroyed <= 0) fail('touch', `the drag broke no block (${after.blocks_alive} alive)`);
  else ok(`the drag broke ${after.blocks_destroyed} blocks of ${after.blocks_created}`);
  await shoot(page, 'touch_play.png');

  // A hidden page pauses (another tab, the home button, a locked screen): during a level the game's
  // pause panel shows, and a tap on its Resume goes on with the level.
  await page.evaluate(() => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => 'hidden'});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await sleep(300);
  const hidden = await state(page);
  await page.evaluate(() => {
    delete document.hidden; delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
  });
  if (hidden.time_scale !== 0) fail('touch', `the hidden page did not pause (time scale ${hidden.time_scale})`);
  else ok('a hidden page pauses the game');
  await shoot(page, 'paused.png');
  const t1 = (await state(page)).time;
  await sleep(500);
  if ((await state(page)).time !== t1) fail('touch', 'game time ran on under the pause overlay');
  const resumeBtn = JSON.parse(await drive(page, 'ui')).elements.find((e) => e.path.endsWith('m_Resume_Btn'));
  if (!resumeBtn) fail('touch', 'the hidden page shows no pause panel with a Resume button');
  const r = resumeBtn ? await pagePoint(page, 'ref', resumeBtn.x + resumeBtn.w / 2, resumeBtn.y + resumeBtn.h / 2)
                      : {x: PHONE.width / 2, y: PHONE.height / 2};
  await page.touchscreen.tap(r.x, r.y);
  await sleep(300);
  const resumed = await state(page);
  if (resumed.time_scale !== 1) fail('touch', `a tap did not resume the game (time scale ${resumed.time_scale})`);
  else ok('a tap on Resume resumes it');
  // The arsenal, from the play view, by a tap on its button.
  const ui2 = JSON.parse(await drive(page, 'ui')).elements;
  const arsenalBtn = ui2.find((e) => e.path.endsWith('m_OpenArsenal_Btn'));
  if (arsenalBtn) {
    // Opening a screen gives a light vibration, through navigator.vibrate, while the game's
    // vibration switch is on; with it off, none.
    await page.evaluate(() => { window.vibrations = []; navigator.vibrate = (p) => { window.vibrations.push(p); return true; }; });
    const a = await pagePoint(page, 'ref', arsenalBtn.x + arsenalBtn.w / 2, arsenalBtn.y + arsenalBtn.h / 2);
    await page.touchscreen.tap(a.x, a.y);
    await until(page, (x) => x.screen === 'UI_Arsenal', 5000, 'the arsenal');
    await sleep(1500);
    await shoot(page, 'arsenal.png');
    const buzzed = await page.evaluate(() => window.vibrations.length);
    if (!buzzed) fail('touch', 'opening the arsenal did not vibrate'); else ok(`opening the arsenal vibrated (${buzzed})`);
    await drive(page, 'prefs set Shake 1');
    const back = JSON.parse(await drive(page, 'click Canvas/UI_Arsenal/m_Retrun_Btn'));
    await sleep(1000);
    await page.touchscreen.tap(a.x, a.y);
    await until(page, (x) => x.screen === 'UI_Arsenal', 5000, 'the arsenal again');
    const after = await page.evaluate(() => window.vibrations.length);
    if (!back.ok || after !== buzzed) fail('touch', `with vibration switched off the phone still vibrated (${after - buzzed})`);
    else ok('with vibration switched off, none');
  } else {
    fail('touch', 'no arsenal button in the play view');
  }
  await page.close();
};

checks.bench = async () => {
  const ctx = await context('bench');
  const page = await ctx.newPage();
  // The desktop's offscreen figure is drawn at 540 x 960: the same pixels here.
  await page.setViewport({width: 540, height: 960, deviceScaleFactor: 1});
  page.on('pageerror', (e) => consoleErrors.push(`bench: ${e.message}`));
  await page.goto(benchUrl, {waitUntil: 'load'});
  await page.waitForFunction(() => window.pixelshotBench, {timeout: 120000, polling: 200});
  figures.bench = await page.evaluate(() => window.pixelshotBench);
  if (!(figures.bench.enters > 0)) fail('bench', 'the projectiles met no block: nothing was measured');
  else ok(`busy frame in the browser: median ${figures.bench.median_ms} ms (scene ${figures.bench.scene_median_ms} ms), p95 ${figures.bench.p95_ms} ms over ${figures.bench.frames} frames`);
  await page.close();
};

// A new version replaces the old: the site's service worker changes (as a new build's does), the next
// visit installs it, its cache takes over and the old version's cache is gone.
checks.update = async () => {
  const ctx = await context('updater');
  let page = await openPage(ctx, `${base}/?seed=1`);
  await page.evaluate(() => window.pixelshot.offline);
  const first = await page.evaluate(() => caches.keys());
  if (first.length !== 1) fail('update', `after the first visit the caches are ${JSON.stringify(first)}`);
  const swFile = path.join(webDir, 'site', 'sw.js');
  const original = fs.readFileSync(swFile, 'utf8');
  // The server sends the precompressed copies first: the new version is the plain file alone.
  const packed = ['.br', '.gz'].filter((x) => fs.existsSync(swFile + x)).map((x) => [swFile + x, fs.readFileSync(swFile + x)]);
  const m = /const VERSION = '([^']+)'/.exec(original);
  if (!m) throw new Error('sw.js names no version');
  try {
    fs.writeFileSync(swFile, original.replace(`const VERSION = '${m[1]}'`, `const VERSION = '${m[1]}-next'`));
    for (const [f] of packed) fs.unlinkSync(f);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    const end = Date.now() + 20000;
    let keys = first;
    while (Date.now() < end) {
      keys = await page.evaluate(() => caches.keys());
      if (keys.length === 1 && keys[0] === `pixelshot-${m[1]}-next`) break;
      await sleep(200);
    }
    if (keys.length !== 1 || keys[0] !== `pixelshot-${m[1]}-next`) fail('update', `after the new version the caches are ${JSON.stringify(keys)}`);
    else ok(`the new version's cache replaced the old (${first[0]} -> ${keys[0]})`);
    await page.close();
    page = await openPage(ctx, `${base}/?seed=1`);
    const s = await until(page, (x) => x.screen === 'UI_Main', 15000, 'the home screen after the update');
    ok(`the game starts from the new version: ${s.screen}`);
    await page.close();
  } finally {
    fs.writeFileSync(swFile, original);
    for (const [f, bytes] of packed) fs.writeFileSync(f, bytes);
  }
};

checks.offline = async () => {
  const ctx = await context('visitor');
  let page = contexts.visitorPage || await openPage(ctx, `${base}/?seed=1`);
  const kept = await page.evaluate(() => window.pixelshot.offline);
  ok(`the service worker keeps ${kept.files} files of the visit (${kept.kept} of them copied now)`);
  await page.close();
  stopServer();
  try { await fetch(`${base}/index.html`); fail('offline', 'the server still answers'); } catch (e) { ok('server stopped'); }
  page = await openPage(ctx, `${base}/?seed=1`);
  const s = await until(page, (x) => x.screen === 'UI_Main', 15000, 'the home screen offline');
  ok(`the game started with no server: ${s.screen}, level ${s.level}`);
  await page.close();
};

// The web app manifest as Chromium reads it: no errors, a maskable icon, screenshots, and every
// picture it names there and of the size it says.
checks.manifest = async () => {
  const ctx = await context('visitor');
  const page = await ctx.newPage();
  await page.goto(`${base}/`, {waitUntil: 'domcontentloaded'});
  const cdp = await page.createCDPSession();
  const got = await cdp.send('Page.getAppManifest');
  if (got.errors.length) fail('manifest', `Chromium reads the manifest with errors: ${JSON.stringify(got.errors)}`);
  const m = JSON.parse(got.data);
  const failed = failures.length;
  if (!m.icons.some((i) => (i.purpose || '').split(' ').includes('maskable'))) fail('manifest', 'no maskable icon');
  if (!(m.screenshots || []).length) fail('manifest', 'no screenshots');
  for (const pic of [...m.icons, ...(m.screenshots || [])]) {
    const r = await fetch(new URL(pic.src, got.url).href);
    if (!r.ok) { fail('manifest', `${pic.src}: ${r.status}`); continue; }
    if (pic.type !== 'image/png') continue;
    const img = decode(Buffer.from(await r.arrayBuffer()));
    if (`${img.width}x${img.height}` !== pic.sizes) fail('manifest', `${pic.src} is ${img.width}x${img.height}, the manifest says ${pic.sizes}`);
  }
  if (failures.length === failed) ok(`manifest: ${m.icons.length} icons (a maskable one), ${m.screenshots.length} screenshots, all there at their sizes`);
  await page.close();
};

// A first visit as the usual mobile audit meets it: a fresh profile, the audit's network and the
// processor slowed 4x, a 390 x 844 phone at pixel ratio 3, the browser's language `language`. Measured
// from navigation until the home screen shows (window.pixelshot.home, in the page's clock): the time,
// the bytes the server sent until then (every request of the site, the service worker's too), and the
// page's long main-thread tasks until then; then what keeping the visit for offline play cost.
const FIRST_VISIT_LIMIT = 2.0 * MB;
const CJK_VISIT_LIMIT = 2.3 * MB;
async function firstVisit(language, throttled) {
  const ctx = await browser.createBrowserContext();
  try {
    const page = await ctx.newPage();
    await page.setViewport(PHONE);
    page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(`first visit (${language}): ${m.text()}`); });
    page.on('pageerror', (e) => consoleErrors.push(`first visit (${language}): ${e.message}`));
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setUserAgentOverride', {userAgent: await browser.userAgent(), acceptLanguage: language});
    if (throttled) {
      await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: AUDIT.latency,
                                                          downloadThroughput: AUDIT.download, uploadThroughput: AUDIT.upload});
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: AUDIT.cpuSlowdown});
    }
    await page.evaluateOnNewDocument(() => {
      window.pixelshotLongTasks = [];
      try {
        new PerformanceObserver((list) => {
          for (const e of list.getEntries()) window.pixelshotLongTasks.push([Math.round(e.startTime), Math.round(e.duration)]);
        }).observe({type: 'longtask', buffered: true});
      } catch (e) { /* no long task timing here */ }
    });
    const from = Date.now();
    await page.goto(`${base}/`, {waitUntil: 'domcontentloaded', timeout: 120000});
    await page.waitForFunction(() => window.pixelshot, {timeout: 60000});
    const r = await page.evaluate(async () => {
      const homeMs = await window.pixelshot.home;
      return {homeMs, origin: performance.timeOrigin, languages: navigator.languages,
              longTasks: window.pixelshotLongTasks.filter(([at]) => at <= homeMs)};
    });
    const homeWall = r.origin + r.homeMs;
    const before = requestsBetween(from, homeWall);
    await page.evaluate(() => window.pixelshot.offline);
    await sleep(200);
    const all = requestsBetween(from, Date.now());
    if (throttled) {
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
      await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    }
    const bytes = (list) => list.reduce((n, q) => n + q.bytes, 0);
    return {page, ctx, homeMs: r.homeMs, languages: r.languages, longTasks: r.longTasks, before, all,
            bytesBefore: bytes(before), bytesAll: bytes(all)};
  } catch (e) {
    await ctx.close();
    throw e;
  }
}
function describe(v) {
  const top = v.before.slice().sort((a, b) => b.bytes - a.bytes).slice(0, 4)
    .map((q) => `${q.path.replace('/site/', '')} ${(q.bytes / 1024).toFixed(0)} KB${q.encoding ? ' ' + q.encoding : ''}`);
  return `${mb(v.bytesBefore)} in ${v.before.length} requests before home (${top.join(', ')})`;
}

checks.firstvisit = async () => {
  const en = await firstVisit('en-US,en', true);
  figures.firstVisitBytes = en.bytesBefore;
  figures.firstVisitBytesWithOffline = en.bytesAll;
  figures.firstVisitHomeMs = Math.round(en.homeMs);
  const tasks = en.longTasks.map(([, d]) => d).sort((a, b) => b - a);
  figures.firstVisitLongestTaskMs = tasks[0] || 0;
  figures.firstVisitTasksOver200 = tasks.filter((d) => d > 200).length;
  ok(`English visitor (${en.languages.join(', ')}), audit network, processor 4x slower: ${describe(en)}`);
  ok(`home screen ${(en.homeMs / 1000).toFixed(1)} s after navigation (goal: 14 s); main-thread tasks over 50 ms until then: ` +
     `${tasks.length ? tasks.join(', ') + ' ms' : 'none'}`);
  ok(`keeping the visit for offline play fetched ${en.all.length - en.before.length} more requests, ${((en.bytesAll - en.bytesBefore) / 1024).toFixed(1)} KB`);
  if (en.bytesBefore > FIRST_VISIT_LIMIT) fail('firstvisit', `${mb(en.bytesBefore)} before the home screen, more than ${mb(FIRST_VISIT_LIMIT)}`);
  if (en.before.some((q) => q.path.includes('/late/'))) fail('firstvisit', 'a late bundle was fetched before the home screen');
  const plain = en.before.filter((q) => q.status === 200 && /\.(wasm|data|js|html|css)$|\/$/.test(q.path) && q.encoding !== 'br');
  if (plain.length) fail('firstvisit', `sent without brotli: ${plain.map((q) => `${q.path} (${q.encoding || 'identity'})`).join(', ')}`);
  if (en.all.filter((q) => q.status === 200).length !== new Set(en.all.filter((q) => q.status === 200).map((q) => q.path)).size) {
    fail('firstvisit', 'a file was downloaded twice: ' + en.all.map((q) => `${q.path} ${q.status}`).join(', '));
  }
  await en.ctx.close();

  const ja = await firstVisit('ja-JP,ja', false);
  figures.cjkVisitBytes = ja.bytesBefore;
  ok(`Japanese visitor (${ja.languages.join(', ')}): ${describe(ja)}`);
  if (!ja.before.some((q) => q.path.includes('/late/NotoSansCJKjp-Bold'))) fail('firstvisit', 'the Japanese face did not come before the home screen');
  if (ja.before.some((q) => /late\/(NotoSansCJK(sc|tc)|audio)/.test(q.path))) fail('firstvisit', 'a file the Japanese visitor does not need came before home');
  if (ja.bytesBefore > CJK_VISIT_LIMIT) fail('firstvisit', `${mb(ja.bytesBefore)} before a Japanese visitor's home screen, more than ${mb(CJK_VISIT_LIMIT)}`);
  const offer = JSON.parse(await drive(ja.page, 'ui')).elements.find((e) => e.path.includes('LangOffer'));
  if (!offer) fail('firstvisit', 'the Japanese visitor was not offered Japanese on the home screen');
  else ok(`the Japanese visitor is offered Japanese (${offer.path})`);
  await sleep(1200);
  await shoot(ja.page, 'home_japanese_visitor.png');
  await ja.ctx.close();
};

// Before the player's first tap the page asks nothing the browser refuses without one (a vibration);
// the browser's back button is the game's back key, once after each tap; the sounds are fetched after
// the first tap, a CJK face when its language is chosen.
// Puppeteer's evaluate counts as a user gesture; until the first tap this check talks to the page
// through the DevTools protocol without one.
async function quietly(cdp, expression) {
  const r = await cdp.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true, userGesture: false});
  if (r.exceptionDetails) throw new Error(`${expression}: ${r.exceptionDetails.text}`);
  return r.result.value;
}
checks.gesture = async () => {
  const ctx = await context('gesture');
  const page = await ctx.newPage();
  await page.setViewport(PHONE);
  const cdp = await page.createCDPSession();
  page.on('console', (m) => { if (m.type() === 'error') consoleErrors.push(`gesture: ${m.text()}`); });
  page.on('pageerror', (e) => consoleErrors.push(`gesture: ${e.message}`));
  await page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    const real = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
    navigator.vibrate = (p) => { window.vibrations.push(p); return real ? real(p) : true; };
  });
  const from = Date.now();
  await page.goto(`${base}/?seed=3`, {waitUntil: 'load'});
  const quiet = (line) => quietly(cdp, `window.pixelshot.driver(${JSON.stringify(line)})`).then((r) => JSON.parse(r));
  for (let i = 0; i < 300 && !(await quietly(cdp, '!!window.pixelshot')); i++) await sleep(100);
  await quietly(cdp, 'window.pixelshot.home.then(() => true)');
  const lateFetched = () => requestsBetween(from, Date.now()).filter((q) => q.path.includes('/late/')).map((q) => q.path.replace(/.*\/late\//, ''));
  if (lateFetched().length) fail('gesture', `late files came before any tap: ${lateFetched().join(', ')}`);
  const ui = async () => (await quiet('ui')).elements;
  const find = async (suffix) => (await ui()).find((e) => e.path.endsWith(suffix));
  const quietUntil = async (test, ms, what) => {
    const end = Date.now() + ms;
    for (;;) {
      const st = (await quiet('state')).state;
      if (test(st)) return st;
      if (Date.now() > end) throw new Error(`${what} did not happen within ${ms} ms (screen ${st.screen})`);
      await sleep(50);
    }
  };
  const tapOn = async (el) => {
    const p = await pagePoint(page, 'ref', el.x + el.w / 2, el.y + el.h / 2);
    await page.touchscreen.tap(p.x, p.y);
  };
  // Into level 1 and its arsenal by the driver (no gesture): the arsenal's opening asks for a vibration.
  await sleep(800);
  const play = await find('m_StartGame_Btn_Obj');
  if (!play) throw new Error('no PLAY button on the home screen');
  await quiet(`click ${play.path}`);
  await quietUntil((s) => s.blocks_alive > 0 && s.time > 0, 10000, 'level 1');
  await sleep(1500);
  const arsenal = await find('m_OpenArsenal_Btn');
  if (!arsenal) throw new Error('no arsenal button in the play view');
  await quiet(`click ${arsenal.path}`);
  await quietUntil((s) => s.screen === 'UI_Arsenal', 5000, 'the arsenal');
  if (await quietly(cdp, 'navigator.userActivation.hasBeenActive')) throw new Error('the page had a gesture before the first tap');
  const before = await quietly(cdp, 'window.vibrations.length');
  if (before) fail('gesture', `the page asked for ${before} vibration(s) before the first tap`);
  else ok('no vibration asked for before the first tap');
  // The first tap (on the arsenal's return button): then the arsenal's opening vibrates.
  await tapOn(await find('m_Retrun_Btn'));
  await until(page, (s) => s.screen !== 'UI_Arsenal', 5000, 'the way back from the arsenal');
  await sleep(800);
  await drive(page, `click ${arsenal.path}`);
  await until(page, (s) => s.screen === 'UI_Arsenal', 5000, 'the arsenal again');
  const after = await page.evaluate(() => window.vibrations.length);
  if (after <= before) fail('gesture', 'after the first tap the arsenal\'s opening did not vibrate');
  else ok(`after the first tap the phone vibrates (${after - before})`);
  // The sounds and music come after the first tap.
  const sounds = Date.now() + 10000;
  while (!lateFetched().some((f) => f.startsWith('audio-')) && Date.now() < sounds) await sleep(100);
  if (!lateFetched().some((f) => f.startsWith('audio-'))) fail('gesture', 'the sounds were not fetched after the first tap');
  else ok('the sounds and music came after the first tap');
  const music = await page.evaluate(() => new Promise((resolve) => {
    const end = Date.now() + 5000;
    (function poll() {
      let there = false;
      try { there = FS.stat('/assets/Music/bed_loop.ogg').size > 0; } catch (e) { /* not yet */ }
      if (there || Date.now() > end) resolve(there); else setTimeout(poll, 100);
    })();
  }));
  if (!music) fail('gesture', 'the music is not in the assets folder after the first tap');

  // The browser's back button: the arsenal closes, as with the back key.
  await page.evaluate(() => history.back());
  await until(page, (s) => s.screen !== 'UI_Arsenal', 5000, 'the arsenal closing by the back button');
  ok('the back button closed the arsenal');
  await sleep(800);
  // No tap since: the page holds no entry, the next back would leave the page (not tried). A tap puts
  // one back: the back button then pauses the level.
  if (await page.evaluate(() => history.state && history.state.pixelshot)) fail('gesture', 'the page holds its entry without a new tap');
  const field = await pagePoint(page, 1.6, -1.0);
  await page.touchscreen.tap(field.x, field.y);
  await sleep(300);
  if (!(await page.evaluate(() => history.state && history.state.pixelshot))) fail('gesture', 'the tap did not give the page its history entry back');
  await page.evaluate(() => history.back());
  const paused = await until(page, (s) => s.time_scale === 0, 5000, 'the pause by the back button');
  if (!(await find('m_Resume_Btn'))) fail('gesture', 'the back button paused without the pause panel');
  else ok(`the back button paused the level (time scale ${paused.time_scale})`);

  // A CJK face comes when its language is chosen.
  await drive(page, 'call ZK_Config.SetLang 2');
  const faceEnd = Date.now() + 10000;
  while (!lateFetched().some((f) => f.startsWith('NotoSansCJKtc-Bold')) && Date.now() < faceEnd) await sleep(100);
  if (!lateFetched().some((f) => f.startsWith('NotoSansCJKtc-Bold'))) fail('gesture', 'choosing Traditional Chinese did not fetch its face');
  else ok('choosing Traditional Chinese fetched its face');
  if (lateFetched().some((f) => /NotoSansCJK(sc|jp)/.test(f))) fail('gesture', `faces no language asked for came: ${lateFetched().join(', ')}`);
  await sleep(500);
  await shoot(page, 'paused_traditional_chinese.png');
  await drive(page, 'call ZK_Config.SetLang 0');
  await page.close();
};

// A browser whose WebGL is switched off: the page knows WebGL, but the game's window cannot be made;
// the game's start stops there and the page says why instead of loading for ever. (Its console lines
// are the game's own and are not counted as the run's errors.)
checks.nowebgl = async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelshot-nowebgl-'));
  const off = await launch(profile, 120000, ['--disable-webgl', '--disable-3d-apis']);
  try {
    const page = await (await off.createBrowserContext()).newPage();
    await page.goto(`${base}/`, {waitUntil: 'domcontentloaded'});
    const said = await page.waitForFunction(() => {
      const p = document.getElementById('problem');
      return !p.hidden && p.textContent;
    }, {timeout: 60000}).then((h) => h.jsonValue()).catch(() => null);
    if (!said) fail('nowebgl', 'with WebGL switched off the page says nothing');
    else if (!/WebGL/.test(said)) fail('nowebgl', `with WebGL switched off the page says: ${said}`);
    else ok(`with WebGL switched off the page says: ${said}`);
    const loadingShown = await page.evaluate(() => !document.getElementById('loading').classList.contains('done'));
    if (loadingShown) fail('nowebgl', 'the loading screen still shows over the message');
  } finally {
    await off.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
};

// ---------------------------------------------------------------------------------------- run
(async () => {
  const port = process.env.PIXELSHOT_WEB_PORT ? Number(process.env.PIXELSHOT_WEB_PORT) : await freePort();
  base = `http://127.0.0.1:${port}/site`;
  benchUrl = `http://127.0.0.1:${port}/bench/frame_bench.html`;
  await startServer(port);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelshot-chromium-'));
  browser = await launch(profile, 600000, ['--disable-background-networking', '--disable-component-update',
                                           '--disable-sync', '--disable-quic']);
  const names = only.length ? only : ['firstvisit', 'manifest', 'load', 'edges', 'turn', 'e2e', 'reload', 'closed', 'damaged',
                                      'touch', 'gesture', 'bench', 'nowebgl', 'update', 'offline'];
  await runChecks(checks, names, fail);
  if (consoleErrors.length) { fail('console', `${consoleErrors.length} errors in the console:`); consoleErrors.slice(0, 5).forEach((e) => console.log('       ' + e)); }
  else ok('no error in any page\'s console');
  await browser.close();
  stopServer();
  fs.rmSync(profile, {recursive: true, force: true});
  fs.writeFileSync(path.join(shots, 'figures.json'), JSON.stringify(figures, null, 1));
  console.log('figures ' + JSON.stringify(figures));
  if (failures.length) { console.log(`${failures.length} problem(s):`); failures.forEach((f) => console.log('  ' + f)); process.exit(1); }
  console.log('all web checks passed');
})().catch((e) => { console.error(e); stopServer(); process.exit(1); });
