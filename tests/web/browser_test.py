#!/usr/bin/python3
"""The game's page in headless Chromium, as a player uses it.

Clicks "Click to play", waits for the menu, walks it with the keyboard (Tab, Enter), plays Map1
with the arrow keys for a few seconds and quits with Esc; the menu and the first frame of play
are checked against the desktop build's (the same layout; not pixel for pixel). Then a second
visit chooses another map and wall texture and quits at the menu; after a reload the menu opens
with those choices. The page's console must stay free of errors throughout. Last, a browser
without Web Audio and one that refuses it a context: the game plays without sound, saying so
in one console warning.
Usage: browser_test.py SITE_DIR DESKTOP_REPLAY OUT_DIR
"""
import base64
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cdp import Browser, serve  # noqa: E402
from replay_compare import psnr  # noqa: E402

# The menu is drawn by the same code from the same fonts: nearly the same pixels. The first
# frame of play differs where the ghosts and the coins' spin have got to.
MENU_MIN_PSNR = 25.0
PLAY_MIN_PSNR = 16.0

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def canvas_png(b, path):
    data = b.evaluate("document.getElementById('canvas').toDataURL('image/png').split(',')[1]")
    with open(path, "wb") as f:
        f.write(base64.b64decode(data))
    return path


def crop(src, dst, w, h, x, y):
    subprocess.run(["convert", src, "-crop", f"{w}x{h}+{x}+{y}", "+repage", dst], check=True)
    return dst


def shown(window):
    return f"window.gmEvents && window.gmEvents.some(e => e.event == 'shown' && e.window == '{window}')"


def desktop_frames(replay, out):
    """The desktop build's menu and first frame of play, from its replay."""
    script = os.path.join(out, "desktop.txt")
    with open(script, "w") as f:
        f.write("at 10100 shot menu menu.png\nat 10200 key Tab down\nat 10210 key Tab up\n"
                "at 10220 key Tab down\nat 10230 key Tab up\nat 10240 key Enter down\n"
                "at 10250 key Enter up\nat 10400 shot game play.png\nat 10500 end\n")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    subprocess.run([replay, "--out", out, script], env=env, check=True, capture_output=True)
    return os.path.join(out, "menu.png"), os.path.join(out, "play.png")


def start_game(b, url, before_click=None):
    b.open(url)
    b.wait_for("!document.getElementById('play').hidden || !document.getElementById('problem').hidden",
               120, "the page to load")
    check(b.evaluate("document.getElementById('problem').hidden"), "the page loads without a problem")
    if before_click:
        b.evaluate(before_click)
    b.click_element("#play")
    b.move_pointer_off_canvas()
    try:
        b.wait_for(shown("Form1"), 60, "the menu")
    except TimeoutError:
        print("page events:", b.evaluate("JSON.stringify(window.gmEvents)"))
        print("console:", b.console, b.exceptions)
        raise
    b.pump(0.5)


def main():
    site, replay, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    native_menu, native_play = desktop_frames(replay, out)
    server, url = serve(site)
    try:
        with Browser() as b:
            # First visit: the splash, the menu, Map1 with the arrows, Esc.
            start_game(b, url + "index.html")
            events = b.evaluate("window.gmEvents.map(e => e.event + ' ' + e.window)")
            check(events[:2] == ["shown frmMain", "painted frmMain"], "the splash comes first: " + str(events[:2]))
            check(b.evaluate("document.activeElement === document.getElementById('canvas')"),
                  "the canvas has the keyboard")
            b.screenshot(os.path.join(out, "page-menu.png"))
            canvas_png(b, os.path.join(out, "web-canvas-menu.png"))
            web_menu = crop(os.path.join(out, "web-canvas-menu.png"), os.path.join(out, "web-menu.png"),
                            *menu_rect(native_menu))
            value = psnr(native_menu, web_menu)
            check(value >= MENU_MIN_PSNR, f"the menu looks as on the desktop (PSNR {value:.1f} dB)")
            before = b.evaluate("window.scrollY")
            for key in ("Tab", "Tab", "Enter"):
                b.tap(key)
                b.pump(0.15)
            b.wait_for("(window.gmFrames || 0) > 2", 30, "the first frames of play")
            canvas_png(b, os.path.join(out, "web-play-start.png"))
            value = psnr(native_play, os.path.join(out, "web-play-start.png"))
            check(value >= PLAY_MIN_PSNR, f"the first frame of Map1 looks as on the desktop (PSNR {value:.1f} dB)")
            frames = b.evaluate("window.gmFrames")
            for key, hold in (("ArrowUp", 1.2), ("ArrowLeft", 0.6), ("ArrowUp", 1.0), ("ArrowRight", 0.4),
                              (" ", 0.1), ("ArrowDown", 0.5)):
                b.key(key, True)
                b.pump(hold)
                b.key(key, False)
            b.pump(0.3)
            b.screenshot(os.path.join(out, "page-play.png"))
            canvas_png(b, os.path.join(out, "web-play.png"))
            check(b.evaluate("window.gmFrames") - frames > 20, "frames come while the arrows are held")
            check(b.evaluate("window.scrollY") == before, "arrows and Space do not scroll the page")
            b.tap("Escape")
            b.wait_for("window.gmExitStatus !== undefined", 30, "the game to end")
            check(b.evaluate("window.gmExitStatus") == 0, "Esc ends the game with status 0")
            check(not b.evaluate("document.getElementById('thanks').hidden"), "the page thanks for playing")

            # Second visit: another map and wall texture, chosen with the keyboard; QUIT.
            b.reload()
            b.wait_for("!document.getElementById('play').hidden", 120, "the page to load again")
            b.click_element("#play")
            b.move_pointer_off_canvas()
            b.wait_for(shown("Form1"), 60, "the menu")
            b.pump(0.5)
            # SELECT THE MAP; the map's up arrow (the one before Map1: Labyrinth); the wall
            # texture's up arrow (wall 1); Back.
            for key in ("ArrowDown", "Enter", "Tab", "Enter", "Tab", " ", "Escape"):
                b.tap(key)
                b.pump(0.2)
            b.pump(0.3)
            chosen = canvas_png(b, os.path.join(out, "web-menu-chosen.png"))
            b.tap("Escape")  # QUIT THE GAME from the first screen
            b.wait_for("window.gmExitStatus !== undefined", 30, "the game to end at the menu")
            b.pump(0.5)

            # After a reload the menu opens with those choices.
            b.reload()
            b.wait_for("!document.getElementById('play').hidden", 120, "the page to load a third time")
            saved = b.evaluate("(() => { try { return new TextDecoder().decode(FS.readFile('/settings/settings.ini')); }"
                               " catch (e) { return ''; } })()")
            check("map = Labyrinth.mzr" in saved and "wall_texture = 1" in saved, "the settings came back from IndexedDB: " + saved.replace("\n", "; "))
            b.click_element("#play")
            b.move_pointer_off_canvas()
            b.wait_for(shown("Form1"), 60, "the menu after the reload")
            b.pump(0.5)
            b.tap("ArrowDown")  # the pointer to SELECT THE MAP, where Back left it
            b.pump(0.3)
            again = canvas_png(b, os.path.join(out, "web-menu-reloaded.png"))
            value = psnr(chosen, again)
            check(value >= 40, f"the menu opens with the last choices (PSNR {value:.1f} dB to before)")

            errors = [f"{level}: {text}" for level, text in b.console if "error" in (level or "")]
            errors += b.exceptions
            check(not errors, "no errors in the page's console" + ("".join("\n      " + e for e in errors)))
        for what, before_click in NO_SOUND:
            play_without_sound(url, what, before_click)
    finally:
        server.shutdown()
    if failures:
        print(f"browser test: {len(failures)} check(s) failed")
        return 1
    print("browser test: all checks passed")
    return 0


# Browsers where the game finds no sound to play on, as the page's script makes them.
NO_SOUND = [
    ("a browser without Web Audio", "delete window.AudioContext; delete window.webkitAudioContext"),
    ("a browser that refuses Web Audio a context",
     "window.AudioContext = function() { throw new DOMException('refused', 'NotAllowedError'); }"),
]


def play_without_sound(url, what, before_click):
    """A round of Map1 where no sound can be played: it plays on, silent, with one warning."""
    with Browser() as b:
        start_game(b, url + "index.html", before_click)
        for key in ("Tab", "Tab", "Enter"):
            b.tap(key)
            b.pump(0.15)
        b.wait_for("(window.gmFrames || 0) > 2", 30, "the first frames of play")
        frames = b.evaluate("window.gmFrames")
        b.key("ArrowUp", True)
        b.pump(1.0)
        b.key("ArrowUp", False)
        check(b.evaluate("window.gmFrames") - frames > 10, f"{what}: the round plays")
        b.tap("Escape")
        b.wait_for("window.gmExitStatus !== undefined", 30, "the game to end")
        check(b.evaluate("window.gmExitStatus") == 0, f"{what}: Esc ends the game with status 0")
        warnings = [text for level, text in b.console if "without sound" in text]
        check(len(warnings) == 1, f"{what}: one console warning says there is no sound: {warnings}")
        errors = [f"{level}: {text}" for level, text in b.console if "error" in (level or "")]
        errors += b.exceptions
        check(not errors, f"{what}: no errors in the page's console" + "".join("\n      " + e for e in errors))


def menu_rect(native_menu):
    """Where the menu window sits on the 800 x 600 canvas: centred."""
    size = subprocess.run(["identify", "-format", "%w %h", native_menu], capture_output=True,
                          text=True, check=True).stdout.split()
    w, h = int(size[0]), int(size[1])
    return w, h, (800 - w) // 2, (600 - h) // 2


if __name__ == "__main__":
    sys.exit(main())
