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
// The server goes with the test, however the test ends.
process.on('exit', () => serverProcess.kill());
for (const sig of ['SIGINT', 'SIGTERM']) process.on(sig, () => process.exit(1));
const port = await new Promise((resolve, reject) => {
  serverProcess.stdout.once('data', (d) => resolve(parseInt(String(d), 10)));
  serverProcess.once('exit', (code) => reject(new Error('serve.py stopped: ' + code)));
});

let failures = 0;
const check = (ok, what) => { console.log((ok ? 'ok    ' : 'FAIL  ') + what); if (!ok) failures++; };

const origin = `http://127.0.0.1:${port}`;
const launchOptions = {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: 'new',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--autoplay-policy=no-user-gesture-required'],
};
const browser = await puppeteer.launch(launchOptions);
let fresh = null; // the phone's own browser (section 7)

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
  // No background download here: the test ground's package must be fetched when it is wanted.
  await open(phone, 'dt=0.0166667&prefetch=0', `window.Module && Module.calledRun && Module.uiPoint('ExtrasButton') !== null`, 240);
  const before = await phone.evaluate(() => Module.fetchedPackages.slice());
  check(before.includes('Menu') && !before.includes('TestGround') && !before.includes('shared'),
        `before the menu only the first packages came (${before.join(', ')})`);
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
  const after = await phone.evaluate(() => Module.fetchedPackages.slice());
  check(after.includes('shared') && !after.some((p) => p.startsWith('Level_')),
        `the test ground's packages were fetched when it was wanted, and no level's (${after.join(', ')})`);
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

  // 2b. The graphics taken back mid-run: the page says so; given back, the game starts again.
  const lostPage = await browser.newPage();
  await lostPage.setViewport({ width: 1280, height: 720 });
  await open(lostPage, 'scene=Level_1', 'window.Module && Module.calledRun && Module.startedAt', 240);
  await new Promise((r) => setTimeout(r, 1500));
  await lostPage.evaluate(() => { Module.loseContext = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context'); Module.loseContext.loseContext(); });
  await lostPage.waitForFunction('Module.contextLost === true', { timeout: 10000 });
  const lostNote = await lostPage.evaluate(() => { const n = document.getElementById('lost'); return n.hidden ? '' : n.textContent; });
  check(lostNote.includes('took the game\'s graphics back'), `a lost WebGL context is said on the page ("${lostNote}")`);
  const reloaded = lostPage.waitForNavigation({ timeout: 60000 });
  await lostPage.evaluate(() => Module.loseContext.restoreContext());
  await reloaded;
  await lostPage.waitForFunction('window.Module && Module.calledRun && Module.startedAt', { timeout: 240000, polling: 250 });
  const again = await lostPage.evaluate(() => Module.stateDump());
  check(again && again.scene, `given back, the game runs again (${again && again.scene})`);
  await lostPage.close();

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
  await race.close();

  // 6. A browser without WebGL 2 hears so in plain words, and downloads nothing more.
  const old = await browser.newPage();
  await old.evaluateOnNewDocument(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) { return kind === 'webgl2' ? null : get.call(this, kind, ...rest); };
  });
  await old.goto(`${origin}/`, { waitUntil: 'load' });
  await old.waitForFunction(`!document.getElementById('problem').hidden`, { timeout: 20000 });
  const said = await old.evaluate(() => [document.getElementById('problem').textContent, typeof window.FS]);
  check(said[0].includes('no WebGL 2') && !said[0].includes('OpenGL') && said[1] === 'undefined',
        `without WebGL 2 the page says so ("${said[0]}") and the game is not started`);
  await old.close();

  // 6a. The "turn" note follows the window's shape: a tall desktop window is asked to widen, a
  // phone held upright to turn, a landscape window sees nothing.
  const shape = await browser.newPage();
  for (const [w, h, touch, want] of [[600, 800, false, 'Make the window wider to play'], [360, 780, true, 'Turn your phone sideways to play'],
                                     [1280, 720, false, '']]) {
    await shape.setViewport({ width: w, height: h, hasTouch: touch, isMobile: touch });
    await shape.goto(`${origin}/?prefetch=0`, { waitUntil: 'domcontentloaded' });
    const shown = await shape.evaluate(() => {
      const t = document.getElementById('turn');
      return getComputedStyle(t).display === 'none' ? '' : [...t.children].filter((c) => getComputedStyle(c).display !== 'none').map((c) => c.textContent).join(' ');
    });
    check(shown === want, `a ${w}x${h} ${touch ? 'touch screen' : 'window'} shows the note "${want}" ("${shown}")`);
  }
  await shape.close();

  // 6b. RACING pressed before any level's files came (no background download, empty cache, the
  // throttled link): the level's packages are fetched then, and the race starts when they are in.
  const quick = await browser.createBrowserContext();
  const garage = await quick.newPage();
  await garage.setViewport({ width: 780, height: 360, deviceScaleFactor: 3, hasTouch: true });
  const gcdp = await garage.target().createCDPSession();
  await gcdp.send('Network.enable');
  await gcdp.send('Network.emulateNetworkConditions', { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
  // What each package brought over the (throttled) wire, by its name.
  const urls = new Map(), wired = new Map();
  gcdp.on('Network.requestWillBeSent', (e) => urls.set(e.requestId, e.request.url));
  gcdp.on('Network.loadingFinished', (e) => {
    const m = /packages\/(\w+)\.pack/.exec(urls.get(e.requestId) || '');
    if (m) wired.set(m[1], e.encodedDataLength);
  });
  await open(garage, 'scene=Garage&prefetch=0', `window.Module && Module.calledRun && Module.stateDump().scene === 'Garage' && Module.uiPoint('BtnRaceStart') !== null`, 180);
  const hadLevels = await garage.evaluate(() => Module.fetchedPackages.filter((p) => p.startsWith('Level_')));
  const racing = await garage.evaluate(() => Module.uiPoint('BtnRaceStart'));
  const t2 = Date.now();
  await garage.touchscreen.tap(racing.x, racing.y);
  let raced = null;
  try {
    await garage.waitForFunction(`/^Level_/.test(Module.stateDump().scene)`, { timeout: 60000, polling: 100 });
    raced = await garage.evaluate(() => [Module.stateDump().scene, Module.fetchedPackages.filter((p) => p.startsWith('Level_'))]);
  } catch { /* checked below */ }
  check(hadLevels.length === 0 && raced && raced[1].includes(raced[0]),
        `RACING fetches the level's package then and starts it (${raced ? raced[0] + ' after ' + raced[1].join(', ') : 'no race'})`);
  console.log(`measure: RACING to the race with no level's package fetched before (the shared one came with the garage), ` +
              `Level_1's ${((wired.get('Level_1') || 0) / 1e6).toFixed(2)} MB then, at 10 Mbit/s + 40 ms: ${((Date.now() - t2) / 1000).toFixed(2)} s (goal 3 s)`);
  await new Promise((r) => setTimeout(r, 3000)); // past the race's fade in
  await garage.screenshot({ path: path.join(shots, 'web-phone-race-on-demand-780x360@3.png') });
  // Every other level the same way, each asked for as RACING asks for it (a player reaches
  // them only once the earlier ones are done), its package fetched then, on the same link.
  const starts = [];
  for (const level of ['Level_2', 'Level_3', 'Level_4', 'Level_5']) {
    const had = await garage.evaluate((l) => Module.fetchedPackages.includes(l), level);
    const t = Date.now();
    await garage.evaluate((l) => Module.ccall('zedway_load_scene', null, ['string'], [l]), level);
    const started = await garage.waitForFunction(`Module.stateDump().scene === ${JSON.stringify(level)}`, { timeout: 60000, polling: 50 })
      .then(() => true, () => false);
    const took = (Date.now() - t) / 1000;
    starts.push([level, started && !had && wired.get(level) > 0, took]);
    console.log(`measure: ${level} asked for to its race, its package (${((wired.get(level) || 0) / 1e6).toFixed(2)} MB) fetched then, ` +
                `at 10 Mbit/s + 40 ms: ${started ? took.toFixed(2) + ' s' : 'did not start'} (goal 3 s)`);
  }
  check(starts.every(([, ok]) => ok) && (await garage.evaluate(() => !navigator.serviceWorker || !navigator.serviceWorker.controller)),
        `every level starts with its package fetched over the link when it is asked for (${starts.map(([l, ok]) => l + (ok ? '' : ' NOT')).join(', ')})`);
  // Its meshes came in their binary form and were read: the game said nothing about one.
  const meshNotes = await garage.evaluate(() => Module.log.filter((l) => /\.zwm|binary mesh/.test(l)));
  check(meshNotes.length === 0 && (await garage.evaluate(() => FS.analyzePath('/assets/meshes/levels/Level_5/ground_00.zwm').exists)),
        `the levels' meshes arrive in their binary form and load (${meshNotes.slice(0, 2).join('; ') || 'nothing said'})`);
  const gs = await garage.evaluate(() => [Module.canvas.width, Module.canvas.height, Module.stateDump().renderScale]);
  check(gs[0] === 2340 && gs[1] === 1080 && Math.abs(gs[2] - 1 / 3) < 0.01,
        `on a 3x phone the canvas has the screen's pixels and the 3D view its capped share (${gs[0]}x${gs[1]}, 3D at ${gs[2].toFixed(3)})`);
  // The race's frame rate at the phone's default, reported here; scripts/web --bench measures it properly.
  const rate = await garage.evaluate(() => new Promise((resolve) => {
    const f0 = Module.stateDump().frame, t0 = performance.now(), gaps = [];
    let last = t0;
    const tick = (now) => {
      gaps.push(now - last);
      last = now;
      if (now - t0 < 4000) return requestAnimationFrame(tick);
      gaps.sort((a, b) => a - b);
      resolve([(Module.stateDump().frame - f0) / ((performance.now() - t0) / 1000), gaps[Math.floor(0.95 * gaps.length)]]);
    };
    requestAnimationFrame(tick);
  }));
  console.log(`measure: Level_5 at 780x360 CSS x3, its default render scale: ${rate[0].toFixed(1)} fps, frame gaps p95 ${rate[1].toFixed(1)} ms (goal 30 fps, 50 ms)`);
  await quick.close();

  // 6c. The touch layout of a phone, 780 x 360 CSS pixels at 3x: every control of the start menu
  // and its panels, the map and the player panel, the garage, and the race with its driving
  // buttons and its pause menu is at least 44 CSS pixels on its smaller side and on the screen.
  // A desktop page keeps the layout it had.
  const desk = await browser.newPage();
  await desk.setViewport({ width: 1280, height: 720 });
  await open(desk, 'scene=Menu', `window.Module && Module.calledRun && Module.uiPoint('NewPlayerButton') !== null`, 120);
  check(await desk.evaluate(() => Module.touchUi === false && !Module.arguments.includes('--touch-ui')), 'a desktop page keeps the desktop layout');
  await desk.close();
  const fingers = await browser.newPage();
  await fingers.setViewport({ width: 780, height: 360, deviceScaleFactor: 3, hasTouch: true, isMobile: true, isLandscape: true });
  const fingerTap = async (name) => {
    await fingers.waitForFunction(`Module.uiPoint(${JSON.stringify(name)}) !== null`, { timeout: 20000, polling: 100 });
    const p = await fingers.evaluate((n) => Module.uiPoint(n), name);
    await fingers.touchscreen.tap(p.x, p.y);
    await new Promise((r) => setTimeout(r, 400)); // the panel comes up, the layout follows
  };
  const measure = async (what, shot) => {
    const controls = await fingers.evaluate(() => Module.uiControls());
    const small = controls.filter((c) => Math.min(c.width, c.height) < 44 - 0.5);
    const off = controls.filter((c) => c.x < -0.5 || c.y < -0.5 || c.x + c.width > 780.5 || c.y + c.height > 360.5);
    const said = (l) => l.map((c) => `${c.name} ${c.width.toFixed(0)}x${c.height.toFixed(0)}`).join(', ');
    check(controls.length > 0 && small.length === 0 && off.length === 0,
          `${what}: ${controls.length} controls, each at least 44 CSS px and on the screen${small.length ? '; too small: ' + said(small) : ''}${off.length ? '; off the screen: ' + said(off) : ''}`);
    await fingers.screenshot({ path: path.join(shots, `web-phone-touch-${shot}-780x360@3.png`) });
  };
  const onScene = (scene) => `window.Module && Module.calledRun && Module.stateDump() && Module.stateDump().scene === '${scene}' && Module.uiControls().length > 0`;
  await open(fingers, 'scene=Menu', onScene('Menu'), 120);
  check(await fingers.evaluate(() => Module.touchUi === true), 'a phone-sized touch screen gets the touch layout');
  await measure('the start menu', 'menu');
  await fingerTap('NewPlayerButton');
  await measure('the new player panel', 'new-player');
  await fingerTap('NewCloseButton');
  await fingerTap('OptionsButton');
  await measure('the options', 'options');
  await open(fingers, 'scene=Map', onScene('Map'), 120);
  await measure('the level map', 'map');
  await fingerTap('PlayerButton');
  await measure('the player panel', 'player');
  await open(fingers, 'scene=Garage', onScene('Garage'), 120);
  await measure('the garage', 'garage');
  await open(fingers, 'scene=Level_1', onScene('Level_1'), 120);
  await fingers.touchscreen.tap(390, 180); // a touch brings up the driving buttons
  await fingers.waitForFunction(`Module.uiPoint('BtnGas') !== null`, { timeout: 20000, polling: 100 }).catch(() => {});
  await measure('the race with its driving buttons', 'race');
  await fingerTap('PauseButton');
  await measure('the pause menu', 'pause');
  await fingers.close();

  // 7. A phone, 780 x 360 CSS pixels at 3x, touch only, on a 10 Mbit/s link with 40 ms each way,
  // from an empty cache: the download before the menu, a new player named through the on-screen
  // keyboard, the install and the offline copy.
  // A browser of its own: an empty cache, and a profile that may install (not a private one).
  fresh = await puppeteer.launch(launchOptions);
  const mobile = await fresh.newPage();
  await mobile.setViewport({ width: 780, height: 360, deviceScaleFactor: 3, hasTouch: true, isMobile: true, isLandscape: true });
  // The browser refuses full screen the first time, as one may: the next gesture tries again.
  await mobile.evaluateOnNewDocument(() => {
    const ask = Element.prototype.requestFullscreen;
    let refused = false;
    Element.prototype.requestFullscreen = function (...a) {
      if (!refused) { refused = true; return Promise.reject(new TypeError('refused')); }
      return ask.apply(this, a);
    };
  });
  const cdp = await mobile.target().createCDPSession();
  await cdp.send('Network.enable');
  const link = { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 };
  await cdp.send('Network.emulateNetworkConditions', link);
  let wire = 0;
  cdp.on('Network.loadingFinished', (e) => { wire += e.encodedDataLength; });
  const mlog = [];
  mobile.on('console', (m) => mlog.push(m.text()));
  const t0 = Date.now();
  await mobile.goto(`${origin}/`, { waitUntil: 'domcontentloaded' });
  // The bar is drawn while the first files come.
  const bar = await mobile.waitForFunction(() => {
    const b = document.querySelector('#progress > div');
    return b && parseFloat(b.style.width) > 0 && !document.getElementById('progress').hidden ? b.style.width : null;
  }, { timeout: 30000, polling: 50 }).then((h) => h.jsonValue()).catch(() => null);
  check(bar !== null, `a progress bar is drawn while the game downloads (${bar})`);
  await mobile.waitForFunction(`window.Module && Module.calledRun && Module.stateDump().scene === 'Menu' && Module.uiPoint('NewPlayerButton') !== null`,
                               { timeout: 120000, polling: 100 });
  const menuSeconds = (Date.now() - t0) / 1000, menuBytes = wire;
  console.log(`measure: the menu was usable ${menuSeconds.toFixed(2)} s after opening the page, ${(menuBytes / 1e6).toFixed(2)} MB over the wire before it`);
  check(menuBytes <= 5e6, `no more than 5 MB cross the wire before the menu (${(menuBytes / 1e6).toFixed(2)} MB)`);
  // Reported, not asserted (a busy machine is slower): the splash alone plays about 3.1 s once
  // the engine runs, so the download and the start have under 2 s.
  console.log(`measure: menu within 5 s of opening the page: ${menuSeconds <= 5 ? 'met' : 'not met'}`);
  await mobile.screenshot({ path: path.join(shots, 'web-phone-menu-780x360@3.png') });
  check(await mobile.evaluate(() => Module.uiPoint('QuitButton') === null && Module.uiPoint('KeyHint') === null),
        'the menu shows no Quit button and no "Esc quits" in the browser');

  const tapAt = async (name, seconds = 30) => {
    await mobile.waitForFunction(`Module.uiPoint(${JSON.stringify(name)}) !== null`, { timeout: seconds * 1000, polling: 100 });
    const p = await mobile.evaluate((n) => Module.uiPoint(n), name);
    await mobile.touchscreen.tap(p.x, p.y);
    await new Promise((r) => setTimeout(r, 120)); // a frame or more between taps
  };
  await tapAt('NewPlayerButton');
  await tapAt('Input_name');
  await mobile.waitForFunction(`Module.uiPoint('OnScreenKeyboard/Done') !== null`, { timeout: 10000, polling: 100 }).catch(() => {});
  check(await mobile.evaluate(() => Module.uiPoint('OnScreenKeyboard/Done') !== null), 'a tap on the name field brings up the on-screen keyboard');
  for (const k of ['t', 'e', 's', 's', 'a', 'Space', '2']) await tapAt('OnScreenKeyboard/' + k, 5);
  await mobile.screenshot({ path: path.join(shots, 'web-phone-keyboard-780x360@3.png') });
  await tapAt('OnScreenKeyboard/Done', 5);
  // The tap is taken at the game's next frame, which a busy machine may draw late.
  const typed = await mobile.waitForFunction(`Module.stateDump() && Module.uiPoint('OnScreenKeyboard/Done') === null`,
                                             { timeout: 5000, polling: 100 }).then(() => true, () => false);
  check(typed, 'Done puts the keyboard away');
  await tapAt('CreateButton');
  const screen = await mobile.evaluate(() => [Module.fullscreenTries, document.fullscreenElement !== null]);
  check(screen[0] >= 2 && screen[1], `full screen, refused once, came with a later gesture (${screen[0]} tries, full screen ${screen[1]})`);
  await mobile.waitForFunction(`FS.analyzePath('/data/Tessa 2.vqd').exists`, { timeout: 10000, polling: 100 }).catch(() => {});
  check(await mobile.evaluate(() => FS.analyzePath('/data/Tessa 2.vqd').exists), 'the player "Tessa 2", typed by touch alone, is saved');
  await mobile.screenshot({ path: path.join(shots, 'web-phone-new-player-780x360@3.png') });

  // Every level's files come in the background after the menu; how long that takes on this link
  // is how soon a player who hurries to RACING still waits for none of them.
  await mobile.waitForFunction(`['Level_1', 'Level_2', 'Level_3', 'Level_4', 'Level_5'].every((l) => Module.sceneFilesReady(l))`,
                               { timeout: 120000, polling: 200 });
  console.log(`measure: every level's files were in ${((Date.now() - t0) / 1000).toFixed(2)} s after opening the page`);
  check(await mobile.evaluate(() => ['Level_1', 'Level_5'].every((l) => Module.fetchedPackages.includes(l))), 'the levels\' packages came in the background');

  // Installable: the manifest is linked and complete, and the browser reports nothing missing.
  const manifest = await mobile.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return link ? (await fetch(link.href)).json() : null;
  });
  check(manifest && manifest.name === 'Zedway' && manifest.display === 'fullscreen' && manifest.orientation === 'landscape' &&
        manifest.theme_color && manifest.icons.some((i) => i.sizes === '512x512'), 'the page links a manifest with name, icons, landscape, full screen and theme colour');
  await mobile.waitForFunction(`navigator.serviceWorker && navigator.serviceWorker.controller !== null`, { timeout: 120000, polling: 250 }).catch(() => {});
  check(await mobile.evaluate(() => navigator.serviceWorker.controller !== null), 'a service worker keeps the page');
  const installErrors = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
  check(installErrors.length === 0, `the browser reports no installability errors (${JSON.stringify(installErrors)})`);

  // A race by touch alone: the new player starts, picks level 1 on the map, goes through the
  // garage and drives with the gas pedal held until the result screen, which saves the progress.
  const dump = () => mobile.evaluate(() => Module.stateDump());
  const onPhone = (scene, seconds = 120) =>
    mobile.waitForFunction(`Module.stateDump() && Module.stateDump().scene === '${scene}'`, { timeout: seconds * 1000, polling: 200 });
  await tapAt('StartButton');
  await onPhone('Map');
  await tapAt('Level_1_button', 60);
  await tapAt('ContinueButton');
  await onPhone('Garage');
  await tapAt('BtnRaceStart', 60);
  await onPhone('Level_1');
  await new Promise((r) => setTimeout(r, 1500)); // past the fade in
  await mobile.touchscreen.tap(390, 180); // a touch brings up the driving buttons
  await mobile.waitForFunction(`Module.uiPoint('BtnGas') !== null`, { timeout: 20000, polling: 100 });
  const pedal = await mobile.evaluate(() => Module.uiPoint('BtnGas'));
  const foot = await mobile.touchscreen.touchStart(pedal.x, pedal.y);
  const booked = await mobile.waitForFunction(`Module.stateDump().statics.PlayerInfo.RACES_COUNT >= 1`, { timeout: 300000, polling: 500 })
    .then(() => true, () => false);
  await foot.end();
  const afterRace = (await dump()).statics.PlayerInfo;
  check(booked && afterRace.RACES_COUNT >= 1, `a race driven by touch on the phone ends on the result screen and is booked (${afterRace.RACES_COUNT} race, ${afterRace.MONEY} money)`);
  await new Promise((r) => setTimeout(r, 1500)); // the result screen's rows come in
  await mobile.screenshot({ path: path.join(shots, 'web-phone-race-result-780x360@3.png') });

  // Offline: the server goes away and the page is opened again; the game starts from the copy,
  // with the player made above.
  await mobile.evaluate(() => { Module.syncData(); return new Promise((r) => setTimeout(r, 1500)); });
  serverProcess.kill();
  await new Promise((r) => setTimeout(r, 500));
  const t1 = Date.now();
  await mobile.goto(`${origin}/`, { waitUntil: 'domcontentloaded' }).catch((e) => mlog.push('goto: ' + e.message));
  let offline = false;
  try {
    await mobile.waitForFunction(`window.Module && Module.calledRun && Module.stateDump().scene === 'Menu' && Module.uiPoint('NewPlayerButton') !== null`,
                                 { timeout: 60000, polling: 200 });
    offline = true;
  } catch { console.log(mlog.slice(-10).join('\n')); }
  check(offline, `with no server the page starts the game again, offline (${((Date.now() - t1) / 1000).toFixed(2)} s)`);
  if (offline) {
    check(await mobile.evaluate(() => FS.analyzePath('/data/Tessa 2.vqd').exists), 'the player made before is still there offline');
    await mobile.screenshot({ path: path.join(shots, 'web-phone-offline-780x360@3.png') });
    // The player is chosen again, as after any start, and the map shows the race's progress.
    await tapAt('ChoosePlayerButton');
    await tapAt('ChooseButton');
    await tapAt('StartButton');
    await onPhone('Map', 60);
    await new Promise((r) => setTimeout(r, 1000));
    const kept = (await dump()).statics.PlayerInfo;
    check(kept.RACES_COUNT === afterRace.RACES_COUNT && kept.MONEY === afterRace.MONEY,
          `the race's progress is kept across the reload (${kept.RACES_COUNT} race, ${kept.MONEY} money on the map)`);
    await mobile.screenshot({ path: path.join(shots, 'web-phone-offline-map-780x360@3.png') });
  }
} catch (e) {
  check(false, e.message);
} finally {
  if (fresh) await fresh.close();
  await browser.close();
  serverProcess.kill();
}
process.exit(failures ? 1 : 0);
