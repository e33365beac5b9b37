// The replay's page: runs ghostmaze-replay in the browser and hands its files back. A test
// opens replay.html, waits for window.replayReady, then awaits
// runReplay(scriptText, extraArguments), which resolves with the exit status, what the replay
// printed and every file it wrote (base64), for comparison with the desktop build's.
'use strict';

const canvas = document.getElementById('canvas');
window.replayReady = false;
window.replayOutput = [];

var Module = {
  canvas,
  noInitialRun: true,
  print: (text) => { window.replayOutput.push(text); console.log(text); },
  printErr: (text) => { window.replayOutput.push(text); console.warn(text); },
  // The replay asks for SDL's offscreen driver unless told otherwise: the page has its canvas.
  preRun: [() => {
    ENV.SDL_VIDEODRIVER = 'emscripten';
    keepDrawingBuffer();
  }],
  onRuntimeInitialized: () => { window.replayReady = true; },
  onAbort: (what) => { window.replayAborted = String(what); },
};

// The canvas keeps what was drawn after the browser showed it, as the desktop's off-screen
// windows do: screenshots read it back after the frame.
function keepDrawingBuffer() {
  EGL.contextAttributes.preserveDrawingBuffer = true;
}

function base64Of(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text);
}

// Every file under a folder of the page's file system, by path relative to it.
function filesUnder(folder) {
  const out = {};
  const walk = (dir, prefix) => {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) walk(path, prefix + name + '/');
      else out[prefix + name] = base64Of(FS.readFile(path));
    }
  };
  walk(folder, '');
  return out;
}

// The replay runs once per page load (the game keeps its state in the module between runs).
window.runReplay = async (scriptText, extraArguments) => {
  FS.mkdirTree('/out');
  FS.writeFile('/script.txt', new TextEncoder().encode(scriptText));
  const args = ['ghostmaze-replay', '--app-dir', '/app', '--out', '/out']
                   .concat(extraArguments || [], ['/script.txt']);
  const argv = Module._malloc(4 * (args.length + 1));
  args.forEach((a, i) => { HEAP32[(argv >> 2) + i] = allocateUTF8(a); });
  HEAP32[(argv >> 2) + args.length] = 0;
  const status = await ccall('main', 'number', ['number', 'number'], [args.length, argv], { async: true });
  FS.ignorePermissions = true;  // the replay's files are its own, whatever their modes
  return { status, output: window.replayOutput.join('\n'), files: filesUnder('/out') };
};

for (const src of ['ghostmaze.data.js', 'ghostmaze-replay.js']) {
  const s = document.createElement('script');
  s.src = src;
  s.async = false;
  document.body.appendChild(s);
}
