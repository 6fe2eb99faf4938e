'use strict';
// The page around the game: the command line from the address, the data folder kept in the
// browser's storage, sound on the first touch or click, and what tests read back.
//
// Address options (all optional): ?scene=Level_1  &play=scripts/run.json (same site only)
// &frames=N  &dt=SECONDS. The game checks each value as it checks its own command line.
(function () {
  const params = new URLSearchParams(location.search);
  const args = [];
  for (const name of ['scene', 'frames', 'dt']) {
    const value = params.get(name);
    if (value !== null) args.push('--' + name, value);
  }
  const playPath = '/play.json';
  let playUrl = null;
  if (params.get('play') !== null) {
    playUrl = new URL(params.get('play'), location.href);
    args.push('--play', playPath);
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
  // (a helper that this toolchain's runtime lacks), and the first gesture resumes it.
  const gestures = ['pointerdown', 'touchstart', 'keydown'];
  const audio = [];
  window.autoResumeAudioContext = (ctx) => {
    audio.push(ctx);
    if (Module.soundUnlocked && ctx.state !== 'running') ctx.resume();
  };
  function firstGesture() {
    for (const g of gestures) window.removeEventListener(g, firstGesture, true);
    for (const ctx of audio) if (ctx.state !== 'running') ctx.resume();
    el('sound').hidden = true;
    Module.soundUnlocked = true;
    // On a phone, full screen is what lets the page keep landscape.
    if (matchMedia('(pointer: coarse)').matches && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('landscape'))
        .catch(() => {});
    }
  }
  for (const g of gestures) window.addEventListener(g, firstGesture, true);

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
    onRuntimeInitialized: () => { el('status').hidden = true; },
    // Called by the game when its run stops; anything but 0 failed.
    onGameExit: (status) => {
      Module.exitStatus = status;
      Module.setStatus('The game has ended. Reload the page to play again.');
      if (status !== 0) problem('The game stopped: ' + (log.filter((l) => l.startsWith('zedway:')).pop() || 'status ' + status));
    },
    syncData,
    dataSyncs: 0,
    // True in a tab that found the game open in another one: read by the game at its start.
    dataHeldElsewhere: false,
    exitStatus: null,
    soundUnlocked: false,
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
  };
  window.addEventListener('error', (e) => problem(String(e.message)));
})();
