// The browser's race frame rate (scripts/web --bench): serves the build on 127.0.0.1, opens
// Level_1 in headless chromium (SwiftShader) with the gas held, and reports, without asserting,
// the frames the game drew over a fixed stretch of the drive and the page's frame gaps.
//   node bench.mjs --dir BUILD/web [--seconds S]
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { spawn } from 'node:child_process';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');
const opt = (name, def) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : def; };
const here = path.dirname(fileURLToPath(import.meta.url));
const dir = path.resolve(opt('--dir'));
const seconds = parseFloat(opt('--seconds', '10'));
const settle = 3; // seconds after the race scene starts: its fade in and the first culling passes

const server = spawn('python3', [path.join(here, 'serve.py'), '--dir', dir, '--port', '0', '--also', 'tests=' + path.join(here, 'tests')],
                     { stdio: ['ignore', 'pipe', 'inherit'] });
process.on('exit', () => server.kill());
const port = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(parseInt(String(d), 10))));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: 'new',
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--autoplay-policy=no-user-gesture-required'],
});

// One drive: the page's frame gaps from requestAnimationFrame and the game's own frame count,
// both over the same `seconds` of real time.
async function drive(view, scale) {
  const page = await browser.newPage();
  await page.setViewport(view);
  await page.goto(`http://127.0.0.1:${port}/?scene=Level_1&play=tests/bench-drive.json` + (scale ? '&render-scale=' + scale : ''),
                  { waitUntil: 'load' });
  await page.waitForFunction(`window.Module && Module.calledRun && Module.stateDump() && Module.stateDump().scene === 'Level_1'`,
                             { timeout: 240000, polling: 100 });
  await new Promise((r) => setTimeout(r, settle * 1000));
  const got = await page.evaluate((s) => new Promise((resolve) => {
    const gaps = [];
    const first = Module.stateDump();
    const t0 = performance.now();
    let last = t0;
    const tick = (now) => {
      gaps.push(now - last);
      last = now;
      if (now - t0 < s * 1000) return requestAnimationFrame(tick);
      const end = Module.stateDump();
      resolve({ frames: end.frame - first.frame, ms: performance.now() - t0, gaps, scale: end.renderScale,
                canvas: [Module.canvas.width, Module.canvas.height] });
    };
    requestAnimationFrame(tick);
  }), seconds);
  await page.close();
  const sorted = got.gaps.slice(1).sort((a, b) => a - b);
  const pct = (p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
  return { fps: got.frames / (got.ms / 1000), frames: got.frames, p50: pct(0.5), p95: pct(0.95), scale: got.scale, canvas: got.canvas };
}

const phone = { width: 780, height: 360, deviceScaleFactor: 3, hasTouch: true, isMobile: true, isLandscape: true };
const wide = { width: 2340, height: 1080, deviceScaleFactor: 1 };
const runs = [['780x360 CSS at 3x (the phone), its default', phone, null],
              ['2340x1080 at 1x, its default', wide, null],
              ['780x360 CSS at 3x, 3D at 0.5', phone, 0.5],
              ['780x360 CSS at 3x, 3D at 1 (every pixel)', phone, 1]];
if (process.argv.includes('--quick')) runs.splice(2);
console.log(`scripts/web --bench: Level_1, gas held, ${seconds} s measured from ${settle} s after the race scene starts (SwiftShader)`);
try {
  for (const [name, view, scale] of runs) {
    const r = await drive(view, scale);
    console.log(`  ${name}: canvas ${r.canvas.join('x')}, 3D at ${r.scale.toFixed(3)}: ${r.fps.toFixed(1)} fps (${r.frames} frames), ` +
                `frame gaps p50 ${r.p50.toFixed(1)} ms, p95 ${r.p95.toFixed(1)} ms`);
  }
} finally {
  await browser.close();
  server.kill();
}
process.exit(0);
