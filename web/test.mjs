// The browser test (scripts/web --test): serves the build on 127.0.0.1, plays it in headless
// chromium and checks what it drew and what state it reports.
//   node test.mjs --dir BUILD/web --shots DIR
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const opt = (name) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : null; };
const dir = path.resolve(opt('--dir'));
const shots = path.resolve(opt('--shots') || 'shots');
const scripts = path.join(path.dirname(fileURLToPath(import.meta.url)), 'tests');
fs.mkdirSync(shots, { recursive: true });

// The site is served by the page's own server (gzip, cache headers), the play scripts beside it.
import { spawn } from 'node:child_process';
const serverProcess = spawn('python3', [path.join(path.dirname(fileURLToPath(import.meta.url)), 'serve.py'),
                                        '--dir', dir, '--port', '0', '--also', 'tests=' + scripts],
                            { stdio: ['ignore', 'pipe', 'inherit'] });
const port = await new Promise((resolve, reject) => {
  serverProcess.stdout.once('data', (d) => resolve(parseInt(String(d), 10)));
  serverProcess.once('exit', (code) => reject(new Error('serve.py stopped: ' + code)));
});

let failures = 0;
const check = (ok, what) => { console.log((ok ? 'ok    ' : 'FAIL  ') + what); if (!ok) failures++; };

const origin = `http://127.0.0.1:${port}`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: 'new',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--autoplay-policy=no-user-gesture-required'],
});

// Loads the page with the given address options and waits until `ready` holds in the page.
async function open(page, query, ready, seconds) {
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(`${origin}/?${query}`, { waitUntil: 'load' });
  try {
    await page.waitForFunction(ready, { timeout: seconds * 1000, polling: 250 });
  } catch (e) {
    console.log(log.slice(-20).join('\n'));
    throw new Error(`${query}: not ready within ${seconds} s`);
  }
  return log;
}

// Distinct colours in a PNG the game wrote to its own file system, decoded by the browser.
const colours = (page, file) => page.evaluate(async (f) => {
  const bitmap = await createImageBitmap(new Blob([FS.readFile(f)], { type: 'image/png' }));
  const c = new OffscreenCanvas(bitmap.width, bitmap.height);
  const g = c.getContext('2d');
  g.drawImage(bitmap, 0, 0);
  const px = g.getImageData(0, 0, bitmap.width, bitmap.height).data;
  const seen = new Set();
  for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
  return { width: bitmap.width, height: bitmap.height, colours: seen.size };
}, file);

const shotDone = (file) => `window.Module && Module.exitStatus === null && typeof FS !== 'undefined' && FS.analyzePath('${file}').exists`;

try {
  // 0. Fingers on the start menu's buttons reach the game as touches and are obeyed: the splash
  // hands over to the menu, whose extras panel leads to the test ground.
  const phone = await browser.newPage();
  await phone.setViewport({ width: 1170, height: 540, hasTouch: true });
  await open(phone, 'dt=0.0166667', `window.Module && Module.calledRun && Module.uiPoint('ExtrasButton') !== null`, 240);
  check(await phone.evaluate(() => !document.getElementById('sound').hidden), 'the sound note shows before any gesture');
  const extras = await phone.evaluate(() => Module.uiPoint('ExtrasButton'));
  await phone.touchscreen.tap(extras.x, extras.y);
  await phone.waitForFunction(`Module.uiPoint('TestGroundButton') !== null`, { timeout: 60000, polling: 250 });
  const at = await phone.evaluate(() => Module.uiPoint('TestGroundButton'));
  await phone.touchscreen.tap(at.x, at.y);
  let scene = null;
  try {
    await phone.waitForFunction(`Module.stateDump().scene === 'TestGround'`, { timeout: 60000, polling: 250 });
    scene = 'TestGround';
  } catch { scene = (await phone.evaluate(() => Module.stateDump())).scene; }
  check(scene === 'TestGround', `a tap on TestGroundButton leads to TestGround (${scene})`);
  check(await phone.evaluate(() => document.getElementById('sound').hidden && Module.soundUnlocked), 'the tap turned the sound on and hid the note');
  await phone.close();

  // 1. Splash, start menu, a click through its extras to the test ground, two seconds of gas.
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 720 });
  await open(page, 'play=tests/title-drive.json&dt=0.0166667', shotDone('/tmp/drive.png'), 240);
  const state = await page.evaluate(() => Module.stateDump());
  check(state && state.scene === 'TestGround', `state dump names the scene clicked into (${state && state.scene})`);
  check(state && state.statics && 'PlayerInfo' in state.statics, 'state dump carries the player state');
  const drive = await colours(page, '/tmp/drive.png');
  check(drive.width === 1280 && drive.height === 720, `the game's screenshot is the canvas' size (${drive.width}x${drive.height})`);
  check(drive.colours > 50, `the game's screenshot is not blank (${drive.colours} colours)`);
  check(await page.evaluate(() => !document.getElementById('sound').hidden), 'the sound note shows before any gesture');
  await page.mouse.click(640, 360);
  check(await page.evaluate(() => document.getElementById('sound').hidden && Module.soundUnlocked), 'a click turns the sound on and hides the note');
  const shown = await page.evaluate(() => { const p = document.getElementById('problem'); return p.hidden ? '' : p.textContent; });
  check(shown === '', 'no problem is shown on the page' + (shown ? ` ("${shown}")` : ''));
  fs.writeFileSync(path.join(shots, 'web-drive-1280x720.png'), Buffer.from(await page.evaluate(() => Array.from(FS.readFile('/tmp/drive.png')))));

  // 2. The data folder lasts across a reload: written, synced the way every save syncs, read back.
  await page.evaluate(() => { FS.writeFile('/data/web-test.txt', 'kept'); Module.syncData(); });
  await page.waitForFunction('Module.dataSyncs > 0', { timeout: 20000 });
  await open(page, 'scene=Splash', 'window.Module && Module.calledRun', 120);
  const kept = await page.evaluate(() => FS.analyzePath('/data/web-test.txt').exists && FS.readFile('/data/web-test.txt', { encoding: 'utf8' }));
  check(kept === 'kept', 'a file in the data folder is there after a reload');
  await page.close();

  // 3. How a run ends reaches the page: its exit status, and the game's own line when it failed.
  for (const [query, status, said] of [['scene=Splash&frames=30', 0, ''],
                                       ['scene=NoSuchScene', 2, 'NoSuchScene'],
                                       ['dt=fast', 2, '--dt']]) {
    const p = await browser.newPage();
    await open(p, query, 'window.Module && Module.exitStatus !== null', 120);
    const got = await p.evaluate(() => [Module.exitStatus, document.getElementById('problem').hidden ? '' : document.getElementById('problem').textContent]);
    check(got[0] === status && (said ? got[1].includes(said) : got[1] === ''), `?${query} ends with status ${status}${said ? ' naming ' + said : ''} (${got[0]}, "${got[1]}")`);
    await p.close();
  }

  // 4. A second tab of the game: the first keeps the data folder; the second says on the page and
  // in the game that it is open elsewhere, and what it saves never reaches the browser's storage.
  const note = (p) => p.evaluate(() => { const n = document.getElementById('elsewhere'); return n.hidden ? '' : n.textContent; });
  const running = 'window.Module && Module.calledRun';
  const firstTab = await browser.newPage();
  await open(firstTab, 'scene=Splash', running, 120);
  const secondTab = await browser.newPage();
  await open(secondTab, 'scene=Splash', running, 120);
  check(await note(firstTab) === '' && !(await firstTab.evaluate(() => Module.dataHeldElsewhere)), 'the first tab holds the data folder');
  const told = await note(secondTab);
  check(told.includes('open in another tab'), `the second tab says the game is open elsewhere ("${told}")`);
  check(await secondTab.evaluate(() => Module.log.some((l) => l.includes('Progress will not be saved: the game is open in another tab'))),
        'the game in the second tab says so too');
  // The first tab saves; then the second, whose folder was read before that save, saves too. Were
  // it written back, it would replace the stored folder and the first tab's save would be gone.
  await firstTab.evaluate(() => { FS.writeFile('/data/first-tab.txt', 'x'); Module.syncData(); });
  await firstTab.waitForFunction('Module.dataSyncs > 0', { timeout: 20000, polling: 250 }); // a tab behind another draws no frames
  await secondTab.evaluate(() => { FS.writeFile('/data/second-tab.txt', 'x'); Module.syncData(); });
  await new Promise((r) => setTimeout(r, 1500));
  check(await secondTab.evaluate(() => Module.dataSyncs) === 0, 'the second tab writes nothing back');
  await secondTab.close();
  await firstTab.close();
  const laterTab = await browser.newPage();
  await open(laterTab, 'scene=Splash', running, 120);
  const stored = await laterTab.evaluate(() => [FS.analyzePath('/data/first-tab.txt').exists, FS.analyzePath('/data/second-tab.txt').exists]);
  check(stored[0] && !stored[1], `only the first tab's save was stored (first ${stored[0]}, second ${stored[1]})`);
  check(await note(laterTab) === '', 'once both are closed, the next tab holds the data folder');
  await laterTab.close();

  // 5. A race on a phone-sized landscape screen.
  const race = await browser.newPage();
  await race.setViewport({ width: 2340, height: 1080 });
  await open(race, 'scene=Level_1&play=tests/race.json&dt=0.0166667', shotDone('/tmp/race.png'), 300);
  const rs = await race.evaluate(() => Module.stateDump());
  check(rs && rs.scene === 'Level_1', `state dump names the race (${rs && rs.scene})`);
  const r = await colours(race, '/tmp/race.png');
  check(r.width === 2340 && r.height === 1080 && r.colours > 50, `the race is drawn at 2340x1080 (${r.width}x${r.height}, ${r.colours} colours)`);
  await race.screenshot({ path: path.join(shots, 'web-race-2340x1080.png') });
  console.log('screenshot: ' + path.join(shots, 'web-race-2340x1080.png'));
} catch (e) {
  check(false, e.message);
} finally {
  await browser.close();
  serverProcess.kill();
}
process.exit(failures ? 1 : 0);
