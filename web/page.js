// The page around the game: loading, the "Click to play" start (browsers allow sound only after
// a gesture), the canvas's size and focus, full screen, the game's message boxes, the settings'
// lasting storage and the end of a game.
'use strict';

const $ = (id) => document.getElementById(id);
const canvas = $('canvas');
const SETTINGS_DIR = '/settings';
// Timings for the benchmark: performance.now() at the click and at the first frame shown.
window.gmTimes = {};

function showProblem(text) {
  for (const id of ['cover', 'thanks']) $(id).hidden = true;
  $('problem-text').textContent = text;
  $('problem').hidden = false;
}

// The canvas keeps its 800 x 600 pixels and is shown as large as the page allows at its ratio.
function fitCanvas() {
  const stage = $('stage');
  const scale = Math.min(stage.clientWidth / canvas.width, stage.clientHeight / canvas.height);
  canvas.style.width = Math.max(1, Math.floor(canvas.width * scale)) + 'px';
  canvas.style.height = Math.max(1, Math.floor(canvas.height * scale)) + 'px';
}
window.addEventListener('resize', fitCanvas);
new MutationObserver(fitCanvas).observe(canvas, { attributes: true, attributeFilter: ['width', 'height'] });

// Keys the game uses must not scroll the page or move the browser's focus.
const GAME_KEYS = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Tab',
                           'PageUp', 'PageDown', 'Home', 'End', 'Enter', 'F11', 'Escape']);
window.addEventListener('keydown', (e) => {
  if (running && GAME_KEYS.has(e.key)) e.preventDefault();
}, { capture: true });

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else $('stage').requestFullscreen().catch(() => {});
  canvas.focus();
}
$('fullscreen').addEventListener('click', toggleFullScreen);
document.addEventListener('fullscreenchange', () => setTimeout(fitCanvas, 50));

function showMessageBox(caption, text, isError) {
  $('message-caption').textContent = caption;
  $('message-text').textContent = text;
  $('message').hidden = false;
  $('message').dataset.error = isError ? '1' : '0';
  $('message-ok').focus();
}
$('message-ok').addEventListener('click', () => { $('message').hidden = true; canvas.focus(); });

let running = false;
let syncing = Promise.resolve();

var Module = {
  canvas,
  noInitialRun: true,
  // The application folder and the settings folder inside the page's file system.
  gameArguments: ['--app-dir', '/app', '--config-dir', SETTINGS_DIR],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  showMessageBox,
  preRun: [() => {
    // The canvas keeps what was drawn once shown: the game draws its windows over one another
    // (the menu over the game's picture) across frames, as on a desktop.
    EGL.contextAttributes.preserveDrawingBuffer = true;
    // The settings live in IndexedDB: read them back before the game starts.
    FS.mkdir(SETTINGS_DIR);
    FS.mount(IDBFS, {}, SETTINGS_DIR);
    Module.addRunDependency('settings');
    FS.syncfs(true, (err) => {
      if (err) console.warn('Ghost Maze: the saved settings cannot be read:', err);
      Module.removeRunDependency('settings');
    });
  }],
  // A file the game has written goes to IndexedDB at once (see OutputFile::Commit).
  fileWritten: (path) => {
    if (!path.startsWith(SETTINGS_DIR + '/')) return;
    syncing = syncing.then(() => new Promise((resolve) => FS.syncfs(false, (err) => {
      if (err) console.warn('Ghost Maze: the settings cannot be saved:', err);
      resolve();
    })));
  },
  onRuntimeInitialized: () => {
    $('status').textContent = '';
    $('play').hidden = false;
    $('play').focus();
  },

  onAbort: (what) => {
    running = false;
    showProblem('The game stopped: ' + what + '. Reload the page to try again.');
  },
};

// The game has ended (Esc, QUIT THE GAME, or a failure it has shown in a message box).
function gameEnded(status) {
  running = false;
  syncing.then(() => {
    window.gmExitStatus = status;
    if (status === 0) $('thanks').hidden = false;
    else if ($('message').hidden) showProblem('The game ended with an error (status ' + status + ').');
  });
}

// Runs the game's main() as an asynchronous call: Asyncify resolves the promise with main's
// status once the game's own loops have finished.
function runMain(args) {
  const all = ['ghostmaze'].concat(args);
  const argv = Module._malloc(4 * (all.length + 1));
  all.forEach((a, i) => { HEAP32[(argv >> 2) + i] = allocateUTF8(a); });
  HEAP32[(argv >> 2) + all.length] = 0;
  return ccall('main', 'number', ['number', 'number'], [all.length, argv], { async: true });
}

function start() {
  $('cover').hidden = true;
  fitCanvas();
  canvas.focus();
  running = true;
  window.gmTimes.click = performance.now();
  const args = Module.gameArguments.concat(new URLSearchParams(location.search).getAll('arg'));
  runMain(args).then(gameEnded, (e) => {
    running = false;
    showProblem('The game stopped: ' + e + '. Reload the page to try again.');
  });
}
$('play').addEventListener('click', start);
$('again').addEventListener('click', () => location.reload());
canvas.addEventListener('mousedown', () => canvas.focus());

window.addEventListener('error', (e) => {
  const text = String(e.message || e.error || e);
  if (/NetworkError|Failed to fetch|download|\.data|\.wasm/i.test(text))
    showProblem('The game\'s files could not be loaded (' + text + '). Check the connection and reload the page.');
});

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const s = document.createElement('script');
    s.src = src;
    s.onload = resolve;
    s.onerror = () => reject(new Error('cannot load ' + src));
    document.body.appendChild(s);
  });
}

(async () => {
  fitCanvas();
  if (!document.createElement('canvas').getContext('webgl2')) {
    showProblem('Ghost Maze draws with WebGL 2, which this browser does not offer or has turned ' +
                'off. Try a current Firefox, Chrome or Safari with hardware acceleration on.');
    return;
  }
  try {
    await loadScript('ghostmaze.data.js');
    await loadScript('ghostmaze.js');
  } catch (e) {
    showProblem('The game\'s files could not be loaded (' + e.message + '). Check the connection and reload the page.');
  }
})();

// What the game tells the page: windows shown, the first picture painted, frames presented.
window.gmEvents = [];
Module.gameEvent = (event, windowName) => {
  if (event === 'frame') {
    window.gmFrames = (window.gmFrames || 0) + 1;
    return;
  }
  if (!window.gmTimes.firstPaint && event === 'painted') window.gmTimes.firstPaint = performance.now();
  window.gmEvents.push({ event, window: windowName, at: performance.now() });
};
