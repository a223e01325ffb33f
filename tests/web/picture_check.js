// A player's own picture in the browser, as a phone player meets it (390 x 844 at pixel ratio 3, a
// touch screen), on real pages of build-web/site in headless Chromium:
//   chooser   a tap on the album's "Your picture" card opens the page's real file chooser; three
//             pictures (a photo-like JPEG scene, an emoji, a drawing) picked there are decoded by the
//             browser, previewed, played by touch (blocks break) and left by the pause panel's Home;
//             the previews and the levels are photographed
//   bad       a file that is no picture and an empty one, picked the same way: the message shows, no
//             preview opens, nothing is kept
//   link      index.html#p=CODE opens straight into the preview of CODE and plays the same blocks
//             (their count and colours) as the desktop game does for that code; its Share copies the
//             same link; a #p= link opened in the running tab opens its preview too
// Usage: node tests/web/picture_check.js BUILD_WEB_DIR SHOTS_DIR [CHECK...]   (no CHECK: all of them)
// Environment: PIXELSHOT_DESKTOP, the desktop game's binary (default: build/pixelshot of the checkout).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {spawnSync} = require('child_process');
const {sleep, openPhonePage, untilState, runCheckFile} = require('./browser');

const CHECKS = ['chooser', 'bad', 'link'];
const [webDir, shots, ...only] = process.argv.slice(2);
if (!webDir || !shots) { console.error('usage: picture_check.js BUILD_WEB_DIR SHOTS_DIR [CHECK...]'); process.exit(2); }
const root = path.resolve(__dirname, '../..');
const pictures = path.join(root, 'tests/game/pictures');
const desktop = process.env.PIXELSHOT_DESKTOP || path.join(root, 'build/pixelshot');
fs.mkdirSync(shots, {recursive: true});

const failures = [];
function fail(check, what) { failures.push(`${check}: ${what}`); console.log(`  FAIL ${what}`); }
function ok(what) { console.log(`  ok   ${what}`); }

let base = '';
let browser = null;
const consoleErrors = [];

// ------------------------------------------------------------------------------------ the page
const openPage = (ctx, url) => openPhonePage(ctx, url, consoleErrors);
const drive = (page, line) => page.evaluate((l) => window.pixelshot.driver(l), line).then((r) => JSON.parse(r));
const state = async (page) => (await drive(page, 'state')).state;
const until = untilState;
// The page point (CSS pixels) of the middle of the clickable element whose path ends in `name`.
async function elementPoint(page, name) {
  const el = (await drive(page, 'ui')).elements.find((e) => e.path.endsWith(name));
  if (!el) throw new Error(`no ${name} to tap`);
  const r = await drive(page, `page_point ref ${el.x + el.w / 2} ${el.y + el.h / 2}`);
  if (!r.ok) throw new Error(r.error);
  return {x: r.x, y: r.y};
}
async function tapElement(page, name) {
  const p = await elementPoint(page, name);
  await page.touchscreen.tap(p.x, p.y);
}
async function shoot(page, name) {
  const file = path.join(shots, name);
  await page.screenshot({path: file});
  console.log(`  shot ${file}`);
}
// The home view's album, its "Your picture" card tapped, and `file` accepted in the chooser that opens.
async function pick(page, file) {
  await until(page, (s) => s.screen === 'UI_Main', 15000, 'the home view');
  await sleep(600);
  await tapElement(page, 'm_Handbook_Btn_Obj');
  await until(page, (s) => s.screen === 'UI_Handbook', 5000, 'the album');
  await sleep(800);
  const card = await elementPoint(page, 'm_YourPicture_Btn');
  const [chooser] = await Promise.all([page.waitForFileChooser({timeout: 10000}), page.touchscreen.tap(card.x, card.y)]);
  if (chooser.isMultiple()) throw new Error('the chooser takes several files');
  await chooser.accept([file]);
}
// A finger down on the aim line, swept over the lower part of the picture, then lifted.
async function shootByTouch(page) {
  const cdp = await page.createCDPSession();
  const at = async (x, y) => {
    const r = await drive(page, `page_point ${x} ${y}`);
    return {x: r.x, y: r.y};
  };
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent', {type, touchPoints: p ? [{x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1}] : []});
  await touch('touchStart', await at(-1.05, -3.2));
  for (let i = 0; i <= 24; i++) {
    await touch('touchMove', await at(0.8 - i * 0.07, -4.6 + (i % 2) * 0.3));
    await sleep(120);
  }
  await touch('touchEnd', null);
  await sleep(1500);
}

// ------------------------------------------------------------------------------------ desktop
// The desktop game's answers for `lines` (headless, a fresh data folder).
function desktopReplies(lines) {
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelshot-picture-'));
  try {
    const r = spawnSync(desktop, ['--headless', '--seed', '1', '--data-dir', data, '--script', '-'],
                        {input: lines.join('\n') + '\n', env: {...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy'},
                         encoding: 'utf8', timeout: 120000});
    if (r.status !== 0) throw new Error(`the desktop game ended with ${r.status}: ${r.stderr.slice(-400)}`);
    return r.stdout.split('\n').filter((l) => l).map((l) => JSON.parse(l));
  } finally {
    fs.rmSync(data, {recursive: true, force: true});
  }
}

// ------------------------------------------------------------------------------------- checks
const checks = {};

checks.chooser = async () => {
  const ctx = await browser.createBrowserContext();
  const page = await openPage(ctx, `${base}/?seed=3`);
  const kinds = [['scene.jpg', 'a photo-like scene (JPEG)'], ['emoji_fox.png', 'an emoji'], ['drawing.png', 'a drawing on a white page']];
  for (const [name, what] of kinds) {
    const stem = name.replace(/\..*/, '');
    await pick(page, path.join(pictures, name));
    const shown = await until(page, (s) => s.screen === 'UI_Picture', 10000, `the preview of ${name}`);
    const preview = await page.evaluate(() => window.pixelshot.driver('picture kept')).then((r) => JSON.parse(r).codes);
    ok(`${what}: picked through the chooser, its preview opened (${preview.length} kept)`);
    await sleep(900);
    await shoot(page, `picture_${stem}_preview.png`);
    await tapElement(page, 'm_Play_Btn');
    const playing = await until(page, (s) => s.own_picture === true && s.blocks_alive > 0, 10000, `the level of ${name}`);
    if (shown.own_picture) fail('chooser', 'own_picture was in the state before Play');
    await sleep(1500);  // the camera's zoom to the play size
    await shoot(page, `picture_${stem}_level.png`);
    await shootByTouch(page);
    const after = await state(page);
    if (!(after.blocks_destroyed > 0)) fail('chooser', `${name}: the touch broke no block (${after.blocks_alive} of ${playing.blocks_created})`);
    else ok(`${name}: ${playing.blocks_created} blocks, a touch sweep broke ${after.blocks_destroyed}, takings ${after.takings}`);
    if (after.level !== 1) fail('chooser', `the stored level moved to ${after.level}`);
    await tapElement(page, 'm_Pause_Btn');
    await sleep(400);
    await tapElement(page, 'm_Home_Btn');
    const home = await until(page, (s) => s.screen === 'UI_Main' && s.own_picture === undefined, 5000, 'home after the picture');
    if (home.gold !== '1000') fail('chooser', `leaving an unfinished picture paid: gold ${home.gold}`);
  }
  const kept = (await drive(page, 'picture kept')).codes;
  if (kept.length !== 3) fail('chooser', `the album keeps ${kept.length} pictures, not the 3 picked`);
  else ok('the album keeps the 3 pictures picked, newest first');
  await page.close();
  await ctx.close();
};

checks.bad = async () => {
  const ctx = await browser.createBrowserContext();
  const page = await openPage(ctx, `${base}/?seed=4`);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelshot-bad-'));
  const files = [['notes.png', 'this is a shopping list, not a picture', 'not a picture'], ['empty.jpg', '', 'empty']];
  try {
    for (const [name, bytes, what] of files) {
      fs.writeFileSync(path.join(dir, name), bytes);
      await pick(page, path.join(dir, name));
      const s = await until(page, (x) => x.screen === 'UI_Prompt', 5000, `the message for a file that is ${what}`);
      if (s.screen === 'UI_Picture') fail('bad', `${name} opened a preview`);
      else ok(`a file that is ${what}: its message shows, no preview`);
      await shoot(page, `picture_bad_${name.replace(/\..*/, '')}.png`);
      await sleep(2500);  // the message goes
      await drive(page, 'back');  // out of the album
      await sleep(300);
    }
    const kept = (await drive(page, 'picture kept')).codes;
    if (kept.length) fail('bad', `${kept.length} bad pictures were kept`); else ok('nothing was kept');
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
  await page.close();
  await ctx.close();
};

checks.link = async () => {
  // The desktop's picture and the blocks it plays.
  const file = path.join(pictures, 'emoji_pizza.png');
  const d = desktopReplies(['wait 3', `picture "${file}"`, 'picture play', 'wait 1', 'picture blocks']);
  if (!d[1].ok || !d[4].ok) throw new Error(`the desktop game said ${JSON.stringify(d[1]).slice(0, 200)}`);
  const code = d[1].code;
  const ctx = await browser.createBrowserContext();
  await ctx.overridePermissions(base.replace(/\/site$/, ''), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  const page = await openPage(ctx, `${base}/index.html?seed=1#p=${code}`);
  await until(page, (s) => s.screen === 'UI_Picture', 15000, 'the preview of the link');
  ok(`index.html#p=CODE (${code.length} characters) opened straight into its preview`);
  const shared = await drive(page, 'picture share');
  if (shared.code !== code) fail('link', 'the preview holds another code than the link\'s');
  const link = await page.evaluate(() => window.PixelShotPicture.lastShared);
  if (link !== `${base}/index.html#p=${code}`) fail('link', `Share gave the link ${link.slice(0, 120)}`);
  else ok('Share hands out the same link');
  await sleep(2500);
  await tapElement(page, 'm_Play_Btn');
  await until(page, (s) => s.own_picture === true && s.blocks_alive > 0, 10000, 'the level of the link');
  await sleep(300);
  const blocks = await drive(page, 'picture blocks');
  const same = blocks.blocks === d[4].blocks && JSON.stringify(blocks.colours) === JSON.stringify(d[4].colours);
  if (!same) fail('link', `the browser plays ${blocks.blocks} blocks of ${Object.keys(blocks.colours).length} colours, the desktop ${d[4].blocks} of ${Object.keys(d[4].colours).length}`);
  else ok(`the link plays the desktop's blocks: ${blocks.blocks} blocks, ${Object.keys(blocks.colours).length} colours, each as often`);
  await shoot(page, 'picture_link_level.png');
  // Home, then a link opened in this same tab: only the fragment changes, and its preview opens.
  await tapElement(page, 'm_Pause_Btn');
  await sleep(400);
  await tapElement(page, 'm_Home_Btn');
  await until(page, (s) => s.screen === 'UI_Main' && s.own_picture === undefined, 5000, 'home');
  const other = desktopReplies(['wait 3', `picture "${path.join(pictures, 'emoji_rainbow.png')}"`])[1].code;
  await page.evaluate((c) => { location.hash = 'p=' + c; }, other);
  await until(page, (s) => s.screen === 'UI_Picture', 5000, 'the preview of a link opened in the running tab');
  const now = await drive(page, 'picture share');
  if (now.code !== other) fail('link', 'the running tab opened another picture than its new link\'s');
  else ok('a link opened in the running tab opens its preview');
  await page.close();
  await ctx.close();
};

// ---------------------------------------------------------------------------------------- run
runCheckFile({webDir, only, names: CHECKS, checks, fail, failures, consoleErrors, what: 'picture',
              started: (site, b) => { base = site; browser = b; }})
  .catch((e) => { console.error(e); process.exit(1); });
