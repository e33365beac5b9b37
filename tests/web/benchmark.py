#!/usr/bin/python3
"""The browser build's figures, printed (never asserted): the download, the start, the frame rate.

Download: the page's .wasm, .data and .js files, raw and gzip-compressed. Start: from the click
on "Click to play" to the splash's first picture, and with the splash skipped (--skip-splash)
to the menu's. Frame rate: the replay on the real clock walking Map1 and the Labyrinth for ten
seconds, in headless Chromium (WebGL 2 on SwiftShader) and in the desktop build (llvmpipe) in the
same run; with vsync (the browser's animation frames) and without (as fast as it goes).
Usage: benchmark.py SITE_DIR DESKTOP_BIN_DIR OUT_DIR
"""
import gzip
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, serve  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WALKS = {"Map1": "bench_map1.txt", "Labyrinth": "bench_labyrinth.txt"}


def download_sizes(site):
    names = ["ghostmaze.wasm", "ghostmaze.data", "ghostmaze.js", "ghostmaze.data.js", "index.html",
             "page.js", "page.css"]
    raw = packed = 0
    rows = []
    for name in names:
        data = open(os.path.join(site, name), "rb").read()
        z = len(gzip.compress(data, 9))
        raw += len(data)
        packed += z
        rows.append((name, len(data), z))
    return rows, raw, packed


def start_times(url):
    """Milliseconds from the click to the splash's first picture, and to the menu's (splash skipped)."""
    out = {}
    for label, query, event in (("splash", "", "frmMain"), ("menu", "?arg=--skip-splash", "Form1")):
        with Browser() as b:
            b.open(url + "index.html" + query)
            b.wait_for("!document.getElementById('play').hidden", 120, "the page")
            b.click_element("#play")
            b.wait_for(f"window.gmEvents.some(e => e.event == 'painted' && e.window == '{event}')", 60, label)
            out[label] = b.evaluate(f"window.gmEvents.find(e => e.event == 'painted' && e.window == '{event}').at"
                                    " - window.gmTimes.click")
    return out


def fps_of(output):
    m = re.search(r"frames per second in play: ([0-9.]+)", output)
    return float(m.group(1)) if m else float("nan")


def web_fps(url, script, extra):
    with Browser() as b:
        b.open(url + "replay.html")
        b.wait_for("window.replayReady", 120, "the replay page")
        text = open(script).read()
        result = b.evaluate(f"runReplay({text!r}, {['--bench', '--real-time'] + extra!r})", await_promise=True)
        return fps_of(result["output"])


def desktop_fps(bin_dir, script, extra, out):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    run = subprocess.run([os.path.join(bin_dir, "ghostmaze-replay"), "--bench", "--real-time", "--out", out]
                         + extra + [script], env=env, capture_output=True, text=True)
    return fps_of(run.stdout + run.stderr)


def main():
    site, bin_dir, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    rows, raw, packed = download_sizes(site)
    print("== web benchmark")
    print("download (bytes):          raw       gzip")
    for name, r, z in rows:
        print(f"  {name:<20} {r:>10} {z:>10}")
    print(f"  {'all':<20} {raw:>10} {packed:>10}   ({raw / 1e6:.2f} MB raw, {packed / 1e6:.2f} MB gzip; goal <= 6 MB gzip)")
    server, url = serve(site)
    try:
        times = start_times(url)
        print(f"click to the splash's first picture: {times['splash']:.0f} ms (goal <= 2000)")
        print(f"click to the menu, splash skipped:   {times['menu']:.0f} ms (goal <= 3000)")
        print("frames per second in play, 800 x 600   browser (SwiftShader)   desktop (llvmpipe)")
        for mode, extra in (("vsync", []), ("no vsync", ["--no-vsync"])):
            for name, script in WALKS.items():
                path = os.path.join(HERE, script)
                web = web_fps(url, path, extra)
                desk = desktop_fps(bin_dir, path, extra, out)
                print(f"  {name:<10} {mode:<9}                {web:8.1f}               {desk:8.1f}")
        print("(goal: >= 30 frames per second on the Labyrinth in the browser)")
    finally:
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
