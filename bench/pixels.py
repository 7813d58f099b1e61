#!/usr/bin/python3
"""Screenshots of the countdown window from two builds, compared to the pixel.

Usage: bench/pixels.py BEFORE/halvane AFTER/halvane [--keep DIR]

Each scene starts the program in the bench's closed world (Xvfb, private
buses, the mock logind) and takes a screenshot of the screen half a second
after each of the first ticks, so that the first display and the repaints of
later ticks are both looked at: 1:00:01, 9:59 (the minutes lose a digit),
0:09 in red, and a two-line /LABEL. The frames of the two programs are
compared with ImageMagick (`compare -metric AE`: the number of pixels that
differ; -1 when no frame could be taken). A scene whose frames differ (a
frame may catch a tick half drawn) is taken again.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchenv import BenchEnv  # noqa: E402

TWO_LINES = ("The backup has finished and the machine will now be switched off for the night, "
             "as was agreed")
# name -> (arguments, seconds at the first display, frames)
SCENES = {
    "1:00:01": (["/DELAY", "1:00:03"], 3, 3),
    "9:59": (["/DELAY", "10:01"], 601, 3),
    "0:09 red": (["/DELAYS", "11"], 11, 3),
    "two-line label": (["/DELAY", "1:00:03", "/LABEL", TWO_LINES], 3, 3),
}


def wait_window(env, title="Halvane", timeout=30):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=env,
                           capture_output=True, text=True)
        if r.stdout.strip():
            return
        time.sleep(0.02)
    raise RuntimeError("the window did not appear")


def shoot(env, path):
    subprocess.run(["import", "-window", "root", path], env=env, check=True, capture_output=True, timeout=30)


def frames(env, program, args, count, outdir, tag):
    """Screenshots half a second after each of the first `count` displays."""
    p = subprocess.Popen([program] + args, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        wait_window(env)
        shown = time.monotonic()
        paths = []
        for i in range(count):
            time.sleep(max(0.0, shown + 0.5 + i - time.monotonic()))
            path = os.path.join(outdir, f"{tag}-{i}.png")
            shoot(env, path)
            paths.append(path)
        return paths
    finally:
        p.kill()
        p.wait()


def differing_pixels(a, b):
    r = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    try:
        return int(float(r.stderr.split()[0]))
    except (IndexError, ValueError):
        return -1


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--keep", help="keep the screenshots in this folder")
    ap.add_argument("--tries", type=int, default=3, help="rounds for a scene whose frames differ")
    opts = ap.parse_args()
    outdir = opts.keep or tempfile.mkdtemp(prefix="halvane-pixels-")
    os.makedirs(outdir, exist_ok=True)
    failed = False
    with BenchEnv() as env:
        for name, (args, first, count) in SCENES.items():
            slug = name.replace(" ", "-").replace(":", "")
            diffs = [-1] * count
            for attempt in range(opts.tries):
                try:
                    before = frames(env.env, opts.before, args, count, outdir, f"{slug}-before")
                    after = frames(env.env, opts.after, args, count, outdir, f"{slug}-after")
                except RuntimeError as e:  # a start too slow on a loaded machine
                    print(f"{name}: {e}; again", file=sys.stderr)
                    continue
                diffs = [differing_pixels(a, b) for a, b in zip(before, after)]
                if all(d == 0 for d in diffs):
                    break
            shown = ", ".join(f"{first - i} s: {d}" for i, d in enumerate(diffs))
            print(f"{name:16} pixels that differ ({shown})")
            failed |= any(d != 0 for d in diffs)
    print(f"screenshots in {outdir}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
