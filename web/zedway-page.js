'use strict';
// The page around the game: the download (the engine and the menu's files first, with a bar;
// each later scene's files when it is wanted, the rest in the background), the command line from
// the address, the data folder kept in the browser's storage, sound and full screen from the
// player's gestures, the offline copy, and what tests read back.
//
// Address options (all optional): ?scene=Level_1  &play=scripts/run.json (same site only)
// &frames=N  &dt=SECONDS  &render-scale=S (the 3D view's share of the canvas; by default it
// follows the screen's pixel ratio up to a cap)  &prefetch=0 (no background download). The game checks each value as it checks its own command line.
(function () {
  const params = new URLSearchParams(location.search);
  const args = [];
  for (const name of ['scene', 'frames', 'dt', 'render-scale']) {
    const value = params.get(name);
    if (value !== null) args.push('--' + name, value);
  }
  // A small screen played by finger gets the touch layout: controls a fingertip across, clear of
  // the screen's rounded corners and cut-outs. ?touch=1 or ?touch=0 decides it instead, and
  // ?insets=L,T,R,B gives the cut-outs (page pixels) where the browser tells none.
  const touchFirst = matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches;
  const shortSide = Math.min(screen.width, screen.height);
  const touchUi = params.get('touch') !== null ? params.get('touch') === '1' : touchFirst && shortSide < 500;
  if (touchUi) {
    // The game measures the canvas's own pixels per page pixel as it runs.
    args.push('--touch-ui', '--safe-insets', params.get('insets') || safeInsets().join(','));
  }
  const playPath = '/play.json';
  let playUrl = null;
  if (params.get('play') !== null) {
    playUrl = new URL(params.get('play'), location.href);
    args.push('--play', playPath);
  }

  // The screen's safe-area insets as CSS reports them (0 where it has none), in the landscape the
  // game is played in: a phone held upright when the page opens has its cut-out at the top, which
  // sideways is a side, so the larger of each pair serves both.
  function safeInsets() {
    const probe = document.createElement('div');
    probe.style.cssText = 'position:fixed;visibility:hidden;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
                          'env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.documentElement.appendChild(probe);
    const cs = getComputedStyle(probe);
    const [t, r, b, l] = ['Top', 'Right', 'Bottom', 'Left'].map((k) => Math.round(parseFloat(cs['padding' + k]) || 0));
    probe.remove();
    if (window.innerHeight > window.innerWidth) {
      const side = Math.max(t, b);
      return [side, Math.max(l, r), side, Math.max(l, r)];
    }
    return [l, t, r, b];
  }

  const el = (id) => document.getElementById(id);
  const problem = (text) => {
    el('problem').textContent = text;
    el('problem').hidden = false;
  };
  const log = [];

  // Writes the data folder back to the browser's storage. Saves that come while one write is
  // under way are folded into one more write after it. A tab that does not hold the data folder
  // writes nothing: its copy would replace everything the tab that holds it saved.
  let syncing = false, again = false;
  function syncData() {
    if (Module.dataHeldElsewhere) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) problem('Progress could not be stored in this browser: ' + err);
      else Module.dataSyncs++;
      if (again) { again = false; syncData(); }
    });
  }

  function mountData() {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('zedway-data');
    FS.syncfs(true, (err) => {
      // Without the browser's storage (a private window may refuse it) the game still runs;
      // its saves then last until the page is closed.
      if (err) problem('Progress will last only until this page is closed: ' + err);
      removeRunDependency('zedway-data');
    });
  }

  // Every tab of this site shares one stored data folder, so one tab at a time may keep it: the
  // first holds a Web Lock until it is closed. A page being reloaded lets go of it a moment after
  // the new one asks, hence the wait; a tab still without it then is a second one. Where the
  // browser offers no locks (a page not served from a secure origin) every tab saves, as before.
  function lockData() {
    if (!navigator.locks) return;
    addRunDependency('zedway-lock');
    const wait = new AbortController();
    const timer = setTimeout(() => wait.abort(), 2000);
    navigator.locks.request('zedway-data', { signal: wait.signal }, () => {
      clearTimeout(timer);
      removeRunDependency('zedway-lock');
      return new Promise(() => {}); // held until the page goes
    }).catch((err) => {
      if (err.name === 'AbortError') {
        Module.dataHeldElsewhere = true;
        el('elsewhere').hidden = false;
      }
      removeRunDependency('zedway-lock');
    });
  }

  function fetchPlay() {
    if (!playUrl) return;
    addRunDependency('zedway-play');
    // A script from another site has no business driving the game.
    const load = playUrl.origin !== location.origin
      ? Promise.reject(new Error('play scripts come from this site only'))
      : fetch(playUrl).then((r) => (r.ok ? r.text() : Promise.reject(new Error(r.status + ' ' + r.statusText))));
    load.then((text) => FS.writeFile(playPath, text),
              (err) => { problem('play: ' + playUrl + ': ' + err.message); FS.writeFile(playPath, '?'); })
        .finally(() => removeRunDependency('zedway-play'));
  }

  // Browsers start sound only after a gesture on the page. SDL hands its audio context to this
  // (a helper that this toolchain's runtime lacks). Every gesture tries again until the sound
  // runs (a browser may refuse one, or the context may come after the first touch), and on a
  // phone until the page is full screen, which is what lets it keep landscape.
  const gestures = ['pointerdown', 'touchend', 'keydown'];
  const audio = [];
  window.autoResumeAudioContext = (ctx) => {
    audio.push(ctx);
    if (Module.soundUnlocked && ctx.state !== 'running') ctx.resume();
  };
  const wantsFullscreen = () => matchMedia('(pointer: coarse)').matches && document.documentElement.requestFullscreen;
  function onGesture() {
    Module.gestures++;
    for (const ctx of audio) if (ctx.state !== 'running') ctx.resume().catch(() => {});
    if (!Module.soundUnlocked) {
      el('sound').hidden = true;
      Module.soundUnlocked = true;
    }
    if (wantsFullscreen() && !document.fullscreenElement) {
      Module.fullscreenTries++;
      document.documentElement.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    }
    const soundOn = audio.length > 0 && audio.every((c) => c.state === 'running');
    if (soundOn && (!wantsFullscreen() || document.fullscreenElement))
      for (const g of gestures) window.removeEventListener(g, onGesture, true);
  }
  const listen = () => { for (const g of gestures) window.addEventListener(g, onGesture, true); };
  listen();
  // A phone player who leaves full screen gets it back with the next touch.
  document.addEventListener('fullscreenchange', () => { if (!document.fullscreenElement) listen(); });

  // ---- the download -------------------------------------------------------------------------
  // packages.json (written by pack.py) names the packages, what each scene needs and the site's
  // version. Files are asked for with it, so a browser and the offline copy may keep them.
  let index = null;
  const mounted = new Set();
  const fetching = new Map(); // package name -> promise of its bytes
  const fetchedPackages = []; // in the order they arrived, for tests
  const versioned = (file, hash) => file + '?v=' + hash;

  // The bytes of a file, counting into `seen` as they come.
  async function download(url, seen) {
    const r = await fetch(url);
    if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText);
    if (!r.body) { const b = new Uint8Array(await r.arrayBuffer()); seen(b.length); return b; }
    const reader = r.body.getReader(), parts = [];
    let n = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      n += value.length;
      seen(value.length);
    }
    const out = new Uint8Array(n);
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out;
  }

  function fetchPackage(name, seen) {
    if (!fetching.has(name)) {
      const p = index.packages[name];
      fetching.set(name, download(versioned(p.file, p.hash), seen || (() => {})).then((bytes) => {
        fetchedPackages.push(name);
        return bytes;
      }));
    }
    return fetching.get(name);
  }

  // A binary mesh as the game reads it: pack.py regrouped its bytes for gzip (the header, then
  // byte j of every 32-byte vertex for j = 0..31, then byte k of every 4-byte word of the rest).
  function meshInOrder(data) {
    const head = 32, stride = 32;
    if (data.length < head) return data;
    const count = new DataView(data.buffer, data.byteOffset, head).getUint32(16, true);
    const vertices = count * stride, words = (data.length - head - vertices) / 4;
    if (vertices > data.length - head || !Number.isInteger(words)) return data; // the game says what is wrong
    const out = new Uint8Array(data.length);
    out.set(data.subarray(0, head));
    for (let j = 0; j < stride; j++)
      for (let i = 0, from = head + j * count, to = head + j; i < count; i++, to += stride) out[to] = data[from + i];
    for (let k = 0, at = head + vertices; k < 4; k++)
      for (let i = 0, from = at + k * words, to = at + k; i < words; i++, to += 4) out[to] = data[from + i];
    return out;
  }

  // A package's files into the game's file system (see pack.py for the layout).
  function mount(name, bytes) {
    if (mounted.has(name)) return;
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const headLength = view.getUint32(0, true);
    const list = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + headLength)));
    let at = 4 + headLength;
    for (const [path, size] of list) {
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      const data = bytes.subarray(at, at + size);
      FS.writeFile(path, path.endsWith('.zwm') ? meshInOrder(data) : data);
      at += size;
    }
    mounted.add(name);
  }

  function mountWhenFetched(name) {
    return fetchPackage(name).then((bytes) => mount(name, bytes),
                                   (err) => { fetching.delete(name); throw err; });
  }

  // Asked by the game before it switches scenes: true once the scene's files are in; until then
  // they are on their way and the game shows its loading screen.
  function sceneFilesReady(scene) {
    leftTheStart();
    const needs = (index && index.scenes[scene]) || [];
    let ready = true;
    for (const name of needs) {
      if (mounted.has(name)) continue;
      ready = false;
      mountWhenFetched(name).catch((err) => problem('The game\'s files could not be fetched: ' + err.message +
                                                     '. Check the connection; the game tries again.'));
    }
    return ready;
  }

  // Once the game runs, the packages it has not asked for yet come one after another, the ones
  // wanted soonest first.
  // Then the offline copy is made: its files are in the browser's cache by now, so making it
  // costs no second download, and it never slows the start. (?prefetch=0: each package only
  // when its scene is wanted, and no offline copy, for tests.) The menu's package comes at once, while the splash
  // plays; the rest once the game first switches scenes (or after a while in the first one),
  // so that nothing else shares the link with the menu's files.
  let leave = null;
  const left = new Promise((resolve) => { leave = resolve; });
  function leftTheStart() { leave(); }
  async function fetchTheRest() {
    if (index.then) mountWhenFetched(index.then).catch(() => {});
    setTimeout(leftTheStart, 10000);
    await left;
    // (?prefetch=0 makes no offline copy either: the service worker would fetch every package.)
    if (params.get('prefetch') === '0') return;
    for (const name of Object.keys(index.packages)) {
      if (mounted.has(name)) continue;
      try { await mountWhenFetched(name); } catch { return; } // offline: each scene asks again
    }
    if ('serviceWorker' in navigator)
      navigator.serviceWorker.register('sw.js').catch((err) => console.warn('no offline copy: ' + err.message));
  }

  function showProgress(done, total) {
    el('progress').firstElementChild.style.width = Math.min(100, 100 * done / total).toFixed(1) + '%';
    Module.setStatus('Loading… ' + (done / 1e6).toFixed(1) + ' of ' + (total / 1e6).toFixed(1) + ' MB');
  }

  function noWebGl2() {
    try { return !document.createElement('canvas').getContext('webgl2'); } catch { return true; }
  }
  const kNoWebGl2 = 'This browser cannot show the game: it has no WebGL 2. Try an up-to-date browser, ' +
                    'or turn on hardware acceleration in this one\'s settings.';

  // The engine's bytes, counted into `seen` as they come, compiled while they come.
  async function compileEngine(url, seen) {
    const r = await fetch(url);
    if (!r.ok) throw new Error(url + ': ' + r.status + ' ' + r.statusText);
    if (!WebAssembly.compileStreaming || !r.body || typeof TransformStream === 'undefined') {
      const bytes = await r.arrayBuffer();
      seen(bytes.byteLength);
      return WebAssembly.compile(bytes);
    }
    const counted = r.body.pipeThrough(new TransformStream({
      transform(chunk, out) { seen(chunk.length); out.enqueue(chunk); },
    }));
    return WebAssembly.compileStreaming(new Response(counted, { headers: { 'Content-Type': 'application/wasm' } }));
  }

  async function boot() {
    if (noWebGl2()) {
      Module.setStatus('');
      el('progress').hidden = true;
      el('sound').hidden = true;
      problem(kNoWebGl2);
      Module.noWebGl2 = true;
      return;
    }
    try {
      index = await (await fetch('packages.json', { cache: 'no-cache' })).json();
    } catch (err) {
      problem('The game could not be fetched: ' + err.message + '. Check the connection and reload the page.');
      return;
    }
    // The engine and the first scene's files (the splash), and those of a scene asked for in the
    // address; the menu's come while the splash plays. All at once: the engine compiles as it
    // arrives and its runtime starts meanwhile, so the game starts as soon as the last byte is in.
    const first = [...index.first, ...((params.get('scene') && index.scenes[params.get('scene')]) || [])];
    let done = 0;
    const total = first.reduce((n, name) => n + index.packages[name].bytes, 0) + index.files['zedway.wasm'].bytes;
    const seen = (n) => { done += n; showProgress(done, total); };
    showProgress(0, total);
    const failed = (err) => {
      problem('The game could not be fetched: ' + err.message + '. Check the connection and reload the page.');
      throw err;
    };
    const engine = compileEngine(versioned('zedway.wasm', index.files['zedway.wasm'].hash), seen).catch(failed);
    const packages = Promise.all(first.map((name) => fetchPackage(name, seen))).catch(failed);
    Module.instantiateWasm = (imports, receive) => {
      engine.then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
            .catch((err) => problem('The game could not start: ' + err.message));
      return {};
    };
    // The runtime's files go in before it starts (preRun runs once the engine is compiled).
    Module.preRun.unshift(() => {
      addRunDependency('zedway-boot');
      packages.then((all) => {
        all.forEach((bytes, i) => mount(first[i], bytes));
        Module.setStatus('Starting…');
        removeRunDependency('zedway-boot');
      }, () => {});
    });
    const script = document.createElement('script');
    script.src = versioned('zedway.js', index.files['zedway.js'].hash);
    document.body.appendChild(script);
  }

  window.Module = {
    arguments: args,
    canvas: el('canvas'),
    preRun: [mountData, lockData, fetchPlay],
    print: (text) => { log.push(text); console.log(text); },
    printErr: (text) => { log.push(text); console.warn(text); },
    setStatus: (text) => {
      el('status').textContent = text;
      el('status').hidden = !text;
    },
    onRuntimeInitialized: () => {
      el('status').hidden = true;
      el('progress').hidden = true;
      Module.startedAt = performance.now();
      setTimeout(fetchTheRest, 0);
    },
    // Called by the game when its run stops; anything but 0 failed.
    onGameExit: (status) => {
      Module.exitStatus = status;
      Module.setStatus('The game has ended. Reload the page to play again.');
      if (status === 0) return;
      const said = log.filter((l) => l.startsWith('zedway:')).pop() || 'status ' + status;
      // A browser whose WebGL 2 would not start for the game: said in the player's words.
      problem(/OpenGL|WebGL|GL context/.test(said) ? kNoWebGl2 : 'The game stopped: ' + said);
    },
    syncData,
    dataSyncs: 0,
    // True in a tab that found the game open in another one: read by the game at its start.
    dataHeldElsewhere: false,
    exitStatus: null,
    soundUnlocked: false,
    gestures: 0,
    fetchedPackages,
    sceneFilesReady,
    fullscreenTries: 0,
    log,
    // The running game's state dump (scene, player state...), parsed; null when not running.
    stateDump: () => JSON.parse(UTF8ToString(Module._zedway_state_dump())),
    // Where to touch an active UI object, in page pixels from the canvas' top left; null if none.
    uiPoint: (name) => {
      const p = JSON.parse(Module.ccall('zedway_ui_point', 'string', ['string'], [name]));
      if (!p) return null;
      const c = Module.canvas, sx = c.clientWidth / c.width, sy = c.clientHeight / c.height;
      return { x: p[0] * sx, y: (c.height - p[1]) * sy };
    },
    // Every control on the screen now, each {name, x, y, width, height} in page pixels from the
    // canvas' top left: how large a finger's target is, and where.
    uiControls: () => {
      const list = JSON.parse(Module.ccall('zedway_ui_controls', 'string', [], []));
      const c = Module.canvas, sx = c.clientWidth / c.width, sy = c.clientHeight / c.height;
      return list.map(([name, x, y, w, h]) => ({ name, x: x * sx, y: (c.height - y - h) * sy, width: w * sx, height: h * sy }));
    },
    touchUi,
  };
  // The browser may take the graphics back (a phone short of memory, the GPU reset): the game's
  // meshes, textures and shaders are gone with them. The page says so, keeps what was saved, and
  // starts the game afresh once the browser gives them back.
  el('canvas').addEventListener('webglcontextlost', (e) => {
    e.preventDefault(); // so the browser offers the graphics back
    Module.contextLost = true;
    if (Module.calledRun) syncData();
    el('lost').hidden = false;
  });
  el('canvas').addEventListener('webglcontextrestored', () => {
    Module.contextRestored = true;
    el('lost').textContent = 'The graphics are back: starting the game again…';
    setTimeout(() => location.reload(), 300);
  });
  window.addEventListener('error', (e) => problem(String(e.message)));
  boot();
})();
