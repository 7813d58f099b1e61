"""Start-up of the Windows program under Wine, beside a bare Qt window (the
floor, bench/floor) cross-built the same way on the same static Qt, and the
size of halvane.exe and of the zip. Writes bench/RESULTS-windows.md.

    /usr/bin/python3 bench/wine_startup.py build-windows [rounds]

Both programs start in one private prefix with a private display and buses
(tests/e2e/windows/wine_fixture.py), in alternating rounds after one warm-up
start each; the figure is the time from the start of the Wine loader to the
map of the program's first window on the X server (bench/tools/mapwait.c),
which Wine does when the window is first shown, right before its first
paint. The program timed is halvane-test.exe, the shipped program with its
power-off recorded (never asked of the system); it counts an hour and is
ended as soon as its window is up.
"""

import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e", "windows"))
import wine_fixture as wf  # noqa: E402


NOTES = """Where the time goes: a start of about 10.7 s instead of 0.6 to 1 s happens to
both programs alike, more often on a loaded machine. With WINEDEBUG=+timestamp
it is a COM start inside the Qt windows platform's own set-up, before any
window (Qt initialises OLE there for drag and drop and the clipboard), waiting
for Wine's RpcSs service: "err:ole:start_rpcss Failed to start RpcSs service"
10 s after the attempt. That is Wine's, not Halvane's: Halvane itself makes
no COM or OLE call before its first window; only the spreadsheet driver,
which nothing in the program calls, uses COM."""


def map_seconds(fx, mapwait, program, args, title):
    env = fx.env()
    fx.check_private(env)
    line = subprocess.run([mapwait, "--title", title, "--timeout", "120", "--", fx.wine, program, *args],
                          env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          text=True, timeout=180).stdout
    info = dict(kv.split("=", 1) for kv in line.split()[:4] if "=" in kv)
    if "map_s" not in info:
        raise RuntimeError(f"{program} mapped no window titled {title!r}")
    # The Windows process may outlive the loader mapwait ended: wait for the
    # prefix to be quiet before the next round.
    time.sleep(1.0)
    return float(info["map_s"])


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-windows")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    halvane = os.path.join(build, "halvane.exe")
    timed = os.path.join(build, "tests", "e2e", "windows", "halvane-test.exe")
    floor = os.path.join(build, "bench-floor", "floor.exe")
    mapwait = os.path.join(build, "bench-floor", "mapwait")
    zips = [f for f in os.listdir(build) if f.endswith("-windows-x86_64.zip")]
    package = os.path.join(build, zips[0]) if zips else None
    stripped = os.path.join(build, zips[0][:-4], "halvane.exe") if zips else None

    fx = wf.WineFixture(build)
    try:
        fx.start()
        results = {"halvane": [], "floor": []}
        map_seconds(fx, mapwait, timed, ["/DELAY", "1:00:00"], "Halvane")
        map_seconds(fx, mapwait, floor, [], "floor")
        for _ in range(rounds):
            results["halvane"].append(map_seconds(fx, mapwait, timed, ["/DELAY", "1:00:00"], "Halvane"))
            results["floor"].append(map_seconds(fx, mapwait, floor, [], "floor"))
    finally:
        fx.stop()

    med = {name: statistics.median(values) for name, values in results.items()}
    mb = 1024 * 1024
    lines = [
        "# Windows program under Wine",
        "",
        f"Wine {subprocess.run([fx.wine, '--version'], capture_output=True, text=True).stdout.strip()}, "
        f"private prefix (visual style on) and Xvfb; {rounds} alternating rounds after one warm-up each; "
        "time from the start of the Wine loader to the map of the first window (mapwait).",
        "",
        "| program | median (s) | min (s) | max (s) |",
        "|---|---|---|---|",
    ]
    for name in ("halvane", "floor"):
        values = results[name]
        lines.append(f"| {name} | {med[name]:.3f} | {min(values):.3f} | {max(values):.3f} |")
    lines += ["", f"Ratio halvane / floor: {med['halvane'] / med['floor']:.2f}", ""]
    lines.append("| file | size (MB) |")
    lines.append("|---|---|")
    lines.append(f"| halvane.exe as built (with its symbols) | {os.path.getsize(halvane) / mb:.1f} |")
    if stripped and os.path.exists(stripped):
        lines.append(f"| halvane.exe as shipped (stripped) | {os.path.getsize(stripped) / mb:.1f} |")
    if package:
        lines.append(f"| {os.path.basename(package)} | {os.path.getsize(package) / mb:.1f} |")
    lines.append(f"| floor.exe (bare Qt window, same static Qt) | {os.path.getsize(floor) / mb:.1f} |")
    lines += ["", NOTES]
    text = "\n".join(lines) + "\n"
    with open(os.path.join(HERE, "RESULTS-windows.md"), "w", encoding="utf-8") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
