#!/usr/bin/python3
"""Runs every replay script in the browser build and in the desktop build and compares them.

events.jsonl must be the same byte for byte; every screenshot must match the desktop one
(Mesa's llvmpipe) within rasteriser noise: PSNR at least 35 dB.
Usage: replay_compare.py SITE_DIR DESKTOP_REPLAY SCRIPTS_DIR OUT_DIR [SCRIPT...]
"""
import base64
import math
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, serve  # noqa: E402

MIN_PSNR = 35.0
# Screenshots taken in full screen have the size of the screen, which is the offscreen driver's
# display on the desktop and the browser's screen on the web: only their events are compared.
SCREEN_SIZED = {("fullscreen.txt", "full.png")}
# Shots of a window that another lies over: the desktop reads the window's own pixels, the web's
# one canvas shows what is on top (here the menu, opened over the game window in the script's
# run without the splash setting its test gives it).
COVERED = {("drop_maps.txt", "ring.png")}


def psnr(a_path, b_path):
    """PSNR in dB of two PNGs of the same size (ImageMagick's compare); inf when identical."""
    run = subprocess.run(["compare", "-metric", "PSNR", a_path, b_path, "null:"],
                         capture_output=True, text=True)
    text = run.stderr.strip().split()[0] if run.stderr.strip() else ""
    if text in ("inf", "1.#INF"):
        return math.inf
    try:
        return float(text)
    except ValueError:
        raise RuntimeError(f"compare {a_path} {b_path}: {run.stderr.strip()}")


def run_web(site, script_text):
    with Browser() as b:
        b.open(site + "replay.html")
        b.wait_for("window.replayReady || window.replayAborted", 120, "the replay page")
        result = b.evaluate(f"runReplay({script_text!r}.replace(/\\r/g, ''))", await_promise=True)
        errors = [t for level, t in b.console if level in ("error", "log-error")] + b.exceptions
        return result, errors


def main():
    site_dir, desktop, scripts_dir, out_dir = sys.argv[1:5]
    server, site = serve(site_dir)
    names = sys.argv[5:] or sorted(n for n in os.listdir(scripts_dir) if n.endswith(".txt"))
    failures = []
    for name in names:
        script = os.path.join(scripts_dir, name)
        base = os.path.join(out_dir, name[:-4])
        native_dir, web_dir = base + "/desktop", base + "/web"
        os.makedirs(native_dir, exist_ok=True)
        os.makedirs(web_dir, exist_ok=True)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null",
                   SDL_AUDIODRIVER="dummy")
        native = subprocess.run([desktop, "--out", native_dir, script], env=env,
                                capture_output=True, text=True)
        started = time.time()
        with open(script) as f:
            result, errors = run_web(site, f.read())
        for rel, data in result["files"].items():
            path = os.path.join(web_dir, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(base64.b64decode(data))
        problems = []
        if result["status"] != native.returncode:
            problems.append(f"exit status {result['status']} on the web, {native.returncode} on the desktop")
        native_files = sorted(f for f in os.listdir(native_dir) if not f.startswith("."))
        web_files = sorted(result["files"])
        if native_files != web_files:
            problems.append(f"files differ: desktop {native_files}, web {web_files}")
        for rel in native_files:
            if rel not in result["files"]:
                continue
            a, b = os.path.join(native_dir, rel), os.path.join(web_dir, rel)
            if (name, rel) in SCREEN_SIZED or (name, rel) in COVERED:
                continue
            if rel.endswith(".png"):
                value = psnr(a, b)
                if value < MIN_PSNR:
                    problems.append(f"{rel}: PSNR {value:.1f} dB < {MIN_PSNR}")
            elif open(a, "rb").read() != open(b, "rb").read():
                problems.append(f"{rel} differs (diff {a} {b})")
        problems += [f"page console: {e}" for e in errors]
        verdict = "ok" if not problems else "FAILED"
        print(f"{name}: {verdict} ({time.time() - started:.1f} s in the browser)")
        for p in problems:
            print("   ", p)
        if problems:
            failures.append(name)
    if failures:
        print(f"replay comparison: {len(failures)} of {len(names)} scripts differ: {' '.join(failures)}")
        return 1
    print(f"replay comparison: all {len(names)} scripts match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
