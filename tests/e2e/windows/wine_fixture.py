"""End-to-end fixture for the Windows program under Wine: a private Wine
prefix, a private Xvfb display and private system and session buses (Wine's
own services look for the system bus), all in one temporary directory, and
helpers to run halvane-test.exe in them.

halvane-test.exe is halvane.exe linked with a recorder in place of
ExitWindowsEx (exit_windows_recorder.cpp): its power-off requests are lines in
a file of the fixture, and the system is never asked. The fixture refuses to
start a program that lacks the recorder's marker, and refuses to run unless
the prefix, the display and both buses are its own.

Run a scenario file with Debian's /usr/bin/python3, giving the build folder:
    /usr/bin/python3 test_windows_app.py build-windows
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SEAM_MARKER = b"HALVANE_TEST_SEAM: ExitWindowsEx is recorded, never called"

# Set by main() from the command line.
BUILD = None

_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class FixtureError(RuntimeError):
    pass


def wait_until(predicate, timeout, interval=0.1):
    """Polls predicate until it gives a true value or timeout seconds pass."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def wait_exit(proc, timeout):
    """The exit code of proc, or None when it still runs after timeout s."""
    try:
        return proc.wait(timeout)
    except subprocess.TimeoutExpired:
        return None


def cache_value(build, name):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith(name + ":"):
                return line.split("=", 1)[1].strip()
    return ""


def contains(path, marker):
    with open(path, "rb") as f:
        return marker in f.read()


class WineFixture:
    def __init__(self, build):
        self.build = os.path.abspath(build)
        self.exe = os.path.join(self.build, "tests", "e2e", "windows", "halvane-test.exe")
        self.child = os.path.join(self.build, "tests", "e2e", "windows", "e2e_child.exe")
        self.release = os.path.join(self.build, "halvane.exe")
        self.wine = cache_value(self.build, "HALVANE_WINE")
        self.wineserver = shutil.which("wineserver", path=os.path.dirname(self.wine)) or \
            shutil.which("wineserver64", path=os.path.dirname(self.wine)) or shutil.which("wineserver")
        self.tmp = None
        self._procs = []
        self._runs = 0

    # ------------------------------------------------------------ set-up

    def start(self):
        if not self.wine or not os.access(self.wine, os.X_OK):
            raise FixtureError(f"no Wine loader in {self.build}/CMakeCache.txt")
        if not os.path.isfile(self.exe) or not contains(self.exe, SEAM_MARKER):
            raise FixtureError(f"{self.exe} is not the test build with the power-off recorder: refusing to run it")
        self.tmp = tempfile.mkdtemp(prefix="halvane-wine-e2e-")
        self.prefix = os.path.join(self.tmp, "prefix")
        self.power_log = os.path.join(self.tmp, "power.log")
        os.makedirs(self.prefix)
        self.system_bus = self._start_bus("system")
        self.session_bus = self._start_bus("session")
        self._start_xvfb()
        env = self.env()
        # Output goes to files, never to pipes: Wine's services, started on
        # the way, keep what they inherit open for as long as they live.
        log = os.path.join(self.tmp, "wine-setup.log")
        with open(log, "w", encoding="utf-8") as out:
            subprocess.run([self.wineserver, "-p"], env=env, stdout=out, stderr=out, check=True, timeout=30)
            boot = subprocess.run([self.wine, "wineboot", "--init"], env=env, stdout=out, stderr=out,
                                  stdin=subprocess.DEVNULL, timeout=300)
        if boot.returncode != 0:
            with open(log, encoding="utf-8", errors="replace") as f:
                raise FixtureError("wineboot --init failed:\n" + f.read())
        self._use_visual_style()
        return self

    def _use_visual_style(self):
        """Turns on Wine's own visual style ("Light", which Wine installs into
        every prefix), as a Windows desktop has one: controls are then drawn
        by the theme, not by the palette."""
        style = os.path.join(self.prefix, "drive_c", "windows", "resources", "themes", "light", "light.msstyles")
        if not os.path.isfile(style):
            raise FixtureError(f"Wine installed no visual style ({style})")
        reg = os.path.join(self.tmp, "theme.reg")
        with open(reg, "w", encoding="utf-8") as f:
            f.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager]\n"
                    "\"ThemeActive\"=\"1\"\n"
                    "\"DllName\"=\"C:\\\\windows\\\\resources\\\\themes\\\\light\\\\light.msstyles\"\n"
                    "\"ColorName\"=\"Blue\"\n\"SizeName\"=\"NormalSize\"\n")
        done = subprocess.run([self.wine, "regedit", "/S", "Z:" + reg.replace("/", "\\")], env=self.env(),
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=120)
        if done.returncode != 0:
            raise FixtureError("the visual style could not be turned on")

    def stop(self):
        """Ends the prefix's Wine processes and server, then the display and buses."""
        if self.tmp is not None and os.path.isdir(self.prefix):
            quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
            subprocess.run([self.wineserver, "-k"], env=self.env(), timeout=30, **quiet)
            subprocess.run([self.wineserver, "-w"], env=self.env(), timeout=30, **quiet)
        for proc in reversed(self._procs):
            if proc.poll() is None:
                proc.kill()
            proc.wait()
        if self.tmp is not None:
            shutil.rmtree(self.tmp, ignore_errors=True)

    def _spawn(self, args, **kwargs):
        proc = subprocess.Popen(args, **kwargs)
        self._procs.append(proc)
        return proc

    def _start_bus(self, kind):
        socket = os.path.join(self.tmp, f"{kind}_bus")
        config = os.path.join(self.tmp, f"{kind}_bus.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write(_BUS_CONFIG.format(socket=socket))
        self._spawn(["dbus-daemon", "--nofork", "--config-file", config], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL)
        if not wait_until(lambda: os.path.exists(socket), 10):
            raise FixtureError(f"the private {kind} bus did not start")
        return f"unix:path={socket}"

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     "-noreset"], pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = pipe.readline().strip()
        if not number.isdigit():
            raise FixtureError("Xvfb did not start")
        self.display = f":{number}"

    def env(self, extra=None):
        env = {name: value for name, value in os.environ.items()
               if not name.startswith(("WINE", "DBUS_", "HALVANE_", "QT_", "LC_")) and
               name not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "LANG")}
        env.update({
            "WINEPREFIX": self.prefix,
            "WINEDEBUG": "-all",
            # No menu entries or file associations written to the user's desktop,
            # and no offer to install Mono or Gecko.
            "WINEDLLOVERRIDES": "winemenubuilder.exe=d;mscoree=;mshtml=",
            "DISPLAY": self.display,
            "DBUS_SYSTEM_BUS_ADDRESS": self.system_bus,
            "DBUS_SESSION_BUS_ADDRESS": self.session_bus,
            "LANG": "C.UTF-8",
            "HALVANE_TEST_POWER_LOG": "Z:" + self.power_log.replace("/", "\\"),
        })
        env.update(extra or {})
        return env

    def check_private(self, env):
        """Refuses to start a program unless everything it could reach is the fixture's."""
        inside = self.tmp + os.sep
        checks = {
            "WINEPREFIX": env.get("WINEPREFIX", ""),
            "DBUS_SYSTEM_BUS_ADDRESS": env.get("DBUS_SYSTEM_BUS_ADDRESS", "").removeprefix("unix:path="),
            "DBUS_SESSION_BUS_ADDRESS": env.get("DBUS_SESSION_BUS_ADDRESS", "").removeprefix("unix:path="),
        }
        for name, value in checks.items():
            if not value.startswith(inside):
                raise FixtureError(f"{name} is not the fixture's own ({value!r}): refusing to start")
        if env.get("DISPLAY") != self.display:
            raise FixtureError("DISPLAY is not the fixture's Xvfb: refusing to start")

    # ------------------------------------------------------------ running

    def launch(self, args, extra=None, program=None):
        """Starts the program; its output goes to files in the fixture's folder."""
        env = self.env(extra)
        self.check_private(env)
        self._runs += 1
        out = open(os.path.join(self.tmp, f"run-{self._runs}.log"), "w", encoding="utf-8")
        try:
            return self._spawn([self.wine, program or self.exe, *args], env=env, stdin=subprocess.DEVNULL,
                               stdout=out, stderr=out)
        finally:
            out.close()

    def start_child(self):
        """A Wine process that writes its Windows process id and lives until
        its standard input is closed: (process, id)."""
        env = self.env()
        self.check_private(env)
        proc = self._spawn([self.wine, self.child], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
        line = proc.stdout.readline().strip()
        if not line.isdigit():
            raise FixtureError(f"the child process wrote no id: {line!r}")
        return proc, int(line)

    def window_frames(self, *titles):
        """For each title, (Windows process id, (left, top, right, bottom))
        of the top-level window of that title as Windows sees it, or None."""
        env = self.env()
        self.check_private(env)
        path = os.path.join(self.tmp, "frames.txt")
        with open(path, "w", encoding="utf-8") as out:
            subprocess.run([self.wine, self.child, "frames", *titles], env=env, stdin=subprocess.DEVNULL,
                           stdout=out, stderr=subprocess.DEVNULL, timeout=60)
        with open(path, encoding="utf-8") as f:
            lines = [line.split() for line in f]
        frames = [(int(v[0]), tuple(int(n) for n in v[1:5])) if len(v) == 5 else None for v in lines]
        return frames + [None] * (len(titles) - len(frames))

    def power_requests(self):
        """The recorded ExitWindowsEx calls, one "flags reason" string each."""
        try:
            with open(self.power_log, encoding="ascii") as f:
                return [line.strip() for line in f if line.strip()]
        except FileNotFoundError:
            return []

    # ------------------------------------------------------------ windows

    def xdotool(self, *args, timeout=10):
        return subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True,
                              timeout=timeout)

    def find_windows(self, name):
        import re
        result = self.xdotool("search", "--onlyvisible", "--name", f"^{re.escape(name)}$")
        return [line for line in result.stdout.split() if line.isdigit()]

    def wait_for_window(self, name, timeout=30):
        found = wait_until(lambda: self.find_windows(name), timeout)
        return found[0] if found else None

    def wait_gone(self, name, timeout=15):
        return wait_until(lambda: not self.find_windows(name), timeout)

    def press_key(self, window, key):
        """Gives the window the keyboard focus, waits until Wine has made it
        the active window (on the focus event), and presses key."""
        self.xdotool("windowfocus", "--sync", window)
        wait_until(lambda: self.xdotool("getwindowfocus").stdout.strip() == window, 10)
        time.sleep(0.5)
        self.xdotool("key", "--clearmodifiers", key)

    def wait_painted(self, window, timeout=20):
        """Waits until the countdown window shows its numbers; its screenshot then."""
        path = os.path.join(self.tmp, "painted.png")

        def numbers_shown():
            shot = self.screenshot(window, path)
            return shot if count_pixels(shot, is_navy) > 100 else None

        return wait_until(numbers_shown, timeout, interval=0.3)

    def clipboard(self):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=self.env(),
                                capture_output=True, text=True, timeout=10)
        return result.stdout if result.returncode == 0 else ""

    def screenshot(self, window, path):
        """The window as (width, height, rgb bytes), also written to path as PNG."""
        subprocess.run(["import", "-window", window, path], env=self.env(), capture_output=True, timeout=30,
                       check=True)
        size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                              timeout=30, check=True).stdout.split()
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, timeout=30,
                             check=True).stdout
        return int(size[0]), int(size[1]), raw


def count_pixels(shot, test, top=0, bottom=None, left=0):
    """Pixels for which test(r, g, b) holds, in rows [top, bottom) from column left."""
    width, height, raw = shot
    bottom = height if bottom is None else bottom
    count = 0
    for y in range(top, min(bottom, height)):
        row = raw[(y * width + left) * 3:(y + 1) * width * 3]
        for x in range(0, len(row), 3):
            if test(row[x], row[x + 1], row[x + 2]):
                count += 1
    return count


def is_red(r, g, b):
    """The alarm's reds: the bar's plain red and the seconds' darker one."""
    return r >= 170 and g <= 70 and b <= 70


def is_navy(r, g, b):
    """The countdown's numbers."""
    return r <= 60 and g <= 60 and b >= 100


class WineTestCase(unittest.TestCase):
    """One fixture (prefix, display, buses) for every test of the class."""

    @classmethod
    def setUpClass(cls):
        cls.fx = WineFixture(BUILD)
        try:
            cls.fx.start()
        except BaseException:
            cls.fx.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.fx.stop()

    def setUp(self):
        if os.path.exists(self.fx.power_log):
            os.remove(self.fx.power_log)


def main():
    global BUILD
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} BUILD_FOLDER [unittest arguments]")
    BUILD = sys.argv[1]
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
