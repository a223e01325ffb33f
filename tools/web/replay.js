// Runs a driver script through the page's driver in headless Chromium and writes the replies, one a
// line, as `pixelshot --headless --seed 1 --script` writes them on the desktop: the two files compare
// line by line. With `digest trace` lines in the script (docs/driver.md) the replies carry a digest of
// the simulation for every frame, so the first frame where the two builds part shows.
// Usage: node tools/web/replay.js BUILD_WEB_DIR SCRIPT OUT [SEED]   (SEED: 1)
// Needs puppeteer-core on NODE_PATH, as tools/web/check.sh installs it; CHROMIUM as for check.js.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const {PHONE, freePort, serve, launch, driveAll} = require(path.join(__dirname, '../../tests/web/browser'));

const [webDir, scriptFile, outFile, seed = '1'] = process.argv.slice(2);
if (!webDir || !scriptFile || !outFile) {
  console.error('usage: replay.js BUILD_WEB_DIR SCRIPT OUT [SEED]');
  process.exit(2);
}

(async () => {
  const port = await freePort();
  const server = await serve(webDir, port);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'pixelshot-replay-'));
  let browser = null;
  try {
    browser = await launch(profile, 1800000);
    const page = await (await browser.createBrowserContext()).newPage();
    page.on('console', (m) => { if (m.type() === 'error') console.error(`page: ${m.text()}`); });
    await page.setViewport(PHONE);
    await page.goto(`http://127.0.0.1:${port}/site/?driven&seed=${seed}`, {waitUntil: 'load'});
    await page.waitForFunction(() => window.pixelshot, {timeout: 30000});
    await page.evaluate(() => window.pixelshot.ready);
    let lines = fs.readFileSync(scriptFile, 'utf8').split('\n').filter((l) => l.trim() !== '' && !l.trim().startsWith('#'));
    // The desktop's run ends at `quit`; so does this one (nothing answers after it).
    const quit = lines.findIndex((l) => l.trim() === 'quit');
    if (quit >= 0) lines = lines.slice(0, quit + 1);
    const replies = [];
    for (let i = 0; i < lines.length; i += 500) {
      replies.push(...await driveAll(page, lines.slice(i, i + 500)));
      process.stderr.write(`\r${replies.length} of ${lines.length} lines`);
    }
    process.stderr.write('\n');
    fs.writeFileSync(outFile, replies.join('\n') + '\n');
    console.log(`${replies.length} replies to ${outFile}`);
  } finally {
    if (browser) await browser.close();
    server.kill('SIGTERM');
    fs.rmSync(profile, {recursive: true, force: true});
  }
})().catch((e) => { console.error(e); process.exit(1); });
