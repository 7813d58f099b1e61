"""End-to-end fixture for Halvane: a private D-Bus bus with python3-dbusmock's
logind on it, optionally an Xvfb display, and helpers to run the real
executable against them.

Nothing here ever talks to the real system or session bus: every child gets
DBUS_SYSTEM_BUS_ADDRESS (and HALVANE_TEST_BUS) set to the private system
bus's socket in a temporary directory, and DBUS_SESSION_BUS_ADDRESS (and
HALVANE_TEST_SESSION_BUS) set to a private session bus beside it; and
HalvaneFixture.run/launch refuse to start halvane unless both buses are up
and are the ones they set. A notification server (dbusmock's template) and
a portal can be started on the private session bus.

halvane_test_clock (the program a scenario that moves clocks is given in
place of halvane) reads its countdown clocks moved by the offsets in the file
named by HALVANE_TEST_CLOCK (set_clock_offsets), so a scenario can skip
minutes or fake a suspend without waiting; the shipped halvane has no such
clock.

Use from a scenario file (run with Debian's /usr/bin/python3, halvane's path
as the first argument):

    import halvane_fixture as hf

    class Countdown(hf.HalvaneTestCase):
        XVFB = True                      # also start a display
        def test_something(self):
            proc = self.fx.launch(["/DELAYS", "3"], display=True)
            self.assertIsNotNone(self.fx.wait_for_window("Halvane", timeout=10))
            ...
            self.assertEqual(self.fx.poweroff_calls(), [[True]])

    if __name__ == "__main__":
        hf.main()
"""

import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import dbus

LOGIND_NAME = "org.freedesktop.login1"
LOGIND_PATH = "/org/freedesktop/login1"
LOGIND_MANAGER = "org.freedesktop.login1.Manager"
MOCK_IFACE = "org.freedesktop.DBus.Mock"
INTERACTIVE_AUTH_REQUIRED = "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"
BLOCKED_BY_INHIBITOR = "org.freedesktop.login1.BlockedByInhibitorLock"
NOTIFY_NAME = "org.freedesktop.Notifications"
NOTIFY_PATH = "/org/freedesktop/Notifications"
PORTAL_NAME = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
PORTAL_INHIBIT = "org.freedesktop.portal.Inhibit"

# Set by main() from the command line.
HALVANE = None

_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

_REAL_BUS_MARKERS = ("/run/dbus/system_bus_socket", "/var/run/dbus")


class FixtureError(RuntimeError):
    pass


def wait_until(predicate, timeout, interval=0.05):
    """Polls predicate until it gives a true value or timeout seconds pass."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def wait_exit(proc, timeout):
    """The exit code of proc, or None when it is still running after timeout s."""
    try:
        return proc.wait(timeout)
    except subprocess.TimeoutExpired:
        return None


def wait_cmdline(pid, word, timeout=10):
    """Waits until /proc/<pid>/cmdline begins with word. A spawned child's
    parent goes on before the new program's arguments are in place, so a look
    at the process list in that moment finds it under its short name."""
    wanted = word.encode() + b"\0"

    def shows_word():
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                return f.read().startswith(wanted)
        except OSError:
            return False

    if not wait_until(shows_word, timeout, interval=0.005):
        raise FixtureError(f"the command line of process {pid} never showed {word}")


def _read_line(stream, timeout):
    """One line from a pipe of a child, or '' after timeout seconds."""
    ready, _, _ = select.select([stream], [], [], timeout)
    return stream.readline() if ready else ""


class HalvaneFixture:
    def __init__(self, halvane=None, *, logind=True, logind_parameters=None, xvfb=False, xvfb_args=()):
        self.halvane = halvane or HALVANE
        if not self.halvane or not os.access(self.halvane, os.X_OK):
            raise FixtureError(f"halvane executable not found: {self.halvane!r}")
        self.want_logind = logind
        self.logind_parameters = logind_parameters or {}
        self.want_xvfb = xvfb
        self.xvfb_args = list(xvfb_args)
        self.tmp = None
        self.bus_address = None
        self.session_address = None
        self.display = None
        self._bus_proc = None
        self._session_proc = None
        self._mock_proc = None
        self._session_mocks = {}
        self._xvfb_proc = None
        self._conn = None
        self._session_conn = None
        self._children = []

    # ------------------------------------------------------------ life

    def start(self):
        self.tmp = tempfile.mkdtemp(prefix="halvane-e2e-")
        try:
            self._start_bus()
            if self.want_logind:
                self.start_logind(self.logind_parameters)
            if self.want_xvfb:
                self._start_xvfb()
        except BaseException:
            self.stop()
            raise
        return self

    def stop(self):
        for proc in self._children:
            self._end(proc)
        self._children = []
        self.stop_logind()
        for proc in self._session_mocks.values():
            self._end(proc)
        self._session_mocks = {}
        self._conn = self._session_conn = None
        for proc in (self._xvfb_proc, self._session_proc, self._bus_proc):
            if proc is not None:
                self._end(proc)
        self._xvfb_proc = self._session_proc = self._bus_proc = None
        if self.tmp:
            shutil.rmtree(self.tmp, ignore_errors=True)
            self.tmp = None

    @staticmethod
    def _end(proc, grace=3):
        if proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(grace)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(grace)
        for stream in (proc.stdout, proc.stderr):
            if stream is not None:
                stream.close()

    def _start_daemon(self, kind):
        socket = os.path.join(self.tmp, f"{kind}_bus_socket")
        config = os.path.join(self.tmp, f"{kind}-bus.conf")
        with open(config, "w") as f:
            f.write(_BUS_CONFIG.format(socket=socket))
        proc = subprocess.Popen(
            ["dbus-daemon", f"--config-file={config}", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if not _read_line(proc.stdout, 10):
            self._end(proc)
            raise FixtureError(f"the private {kind} dbus-daemon did not start")
        return proc, f"unix:path={socket}"

    def _start_bus(self):
        self._bus_proc, self.bus_address = self._start_daemon("system")
        self._conn = dbus.bus.BusConnection(self.bus_address)
        self._session_proc, self.session_address = self._start_daemon("session")
        self._session_conn = dbus.bus.BusConnection(self.session_address)
        self.check_private_bus(self.base_env())

    def start_logind(self, parameters=None):
        """Starts python3-dbusmock's logind template on the private bus."""
        if self._mock_proc is not None:
            raise FixtureError("logind mock already running")
        env = self.base_env()
        self.check_private_bus(env)
        cmd = ["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind",
               "-l", os.path.join(self.tmp, "logind-calls.log")]
        if parameters:
            cmd += ["-p", json.dumps(parameters)]
        self._mock_proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
        if not wait_until(lambda: self._conn.name_has_owner(LOGIND_NAME), 15):
            raise FixtureError("the logind mock did not appear on the private bus")

    def stop_logind(self):
        if self._mock_proc is not None:
            self._end(self._mock_proc)
            self._mock_proc = None
            if self._conn is not None:
                wait_until(lambda: not self._conn.name_has_owner(LOGIND_NAME), 5)

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        self._xvfb_proc = subprocess.Popen(
            # -noreset: between two tests no client is left, and a server that
            # resets then refuses the next test's first connection. A desktop
            # always has clients (its window manager, its panel).
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset", *self.xvfb_args],
            pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            number = _read_line(pipe, 15).strip()
        if not number.isdigit():
            raise FixtureError("Xvfb did not start")
        self.display = f":{number}"

    # ------------------------------------------------------------ guard

    def base_env(self):
        """The environment every child gets: the private buses as the system
        and session buses, no sound server, a fixed time zone, the clock
        offsets file."""
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS",
                     "XAUTHORITY", "LC_ALL", "LC_MESSAGES", "HALVANE_TEST_CLOCK"):
            env.pop(name, None)
        env["DBUS_SYSTEM_BUS_ADDRESS"] = self.bus_address
        env["HALVANE_TEST_BUS"] = self.bus_address
        env["DBUS_SESSION_BUS_ADDRESS"] = self.session_address
        env["HALVANE_TEST_SESSION_BUS"] = self.session_address
        env["HALVANE_TEST_CLOCK"] = os.path.join(self.tmp, "clock-offsets")
        env["PULSE_SERVER"] = f"unix:{self.tmp}/no-pulse-server"
        env["LANG"] = "C.UTF-8"
        env["TZ"] = "UTC"
        env["XDG_RUNTIME_DIR"] = self.tmp
        return env

    def check_private_bus(self, env):
        """Raises unless env points the system bus at this fixture's live
        private bus (never unset, never the real system bus)."""
        address = env.get("DBUS_SYSTEM_BUS_ADDRESS")
        if not address or address != env.get("HALVANE_TEST_BUS") or address != self.bus_address:
            raise FixtureError("refusing to run: DBUS_SYSTEM_BUS_ADDRESS is not the fixture's private bus")
        if any(marker in address for marker in _REAL_BUS_MARKERS) or not self.tmp \
                or not address.startswith(f"unix:path={self.tmp}/"):
            raise FixtureError(f"refusing to run: {address} is not a private bus")
        if self._bus_proc is None or self._bus_proc.poll() is not None or self._conn is None:
            raise FixtureError("refusing to run: the private bus is not up")
        session = env.get("DBUS_SESSION_BUS_ADDRESS")
        if not session or session != env.get("HALVANE_TEST_SESSION_BUS") or session != self.session_address \
                or not session.startswith(f"unix:path={self.tmp}/"):
            raise FixtureError("refusing to run: DBUS_SESSION_BUS_ADDRESS is not the fixture's private bus")
        if self._session_proc is None or self._session_proc.poll() is not None or self._session_conn is None:
            raise FixtureError("refusing to run: the private session bus is not up")
        try:
            for conn in (self._conn, self._session_conn):
                conn.call_blocking("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                   "org.freedesktop.DBus", "GetId", "", [], timeout=5)
        except dbus.exceptions.DBusException as error:
            raise FixtureError(f"refusing to run: a private bus does not answer ({error})")

    # ------------------------------------------------------------ halvane

    def env(self, *, display=False, lang=None, extra=None):
        env = self.base_env()
        if display:
            if self.display is None:
                raise FixtureError("no display: create the fixture with xvfb=True")
            env["DISPLAY"] = self.display
            env["QT_QPA_PLATFORM"] = "xcb"
        if lang:
            env["LANG"] = lang
        if extra:
            env.update(extra)
        return env

    def launch(self, args, *, display=False, lang=None, env=None):
        """Starts halvane with args and returns its Popen; stdout and stderr
        are text pipes. The fixture ends it at stop if it is still running."""
        if self.tmp is None:
            raise FixtureError("fixture not started")
        child_env = self.env(display=display, lang=lang, extra=env)
        self.check_private_bus(child_env)
        proc = subprocess.Popen([self.halvane, *args], env=child_env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self._children.append(proc)
        return proc

    def run(self, args, *, display=False, lang=None, env=None, timeout=30):
        """Runs halvane to its end; gives (exit code, stdout, stderr)."""
        proc = self.launch(args, display=display, lang=lang, env=env)
        try:
            out, err = proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
            raise FixtureError(f"halvane {args} did not end in {timeout} s; stderr: {err}")
        return proc.returncode, out, err

    # ------------------------------------------------------------ logind

    def _mock(self):
        if self._mock_proc is None:
            raise FixtureError("the logind mock is not running")
        return dbus.Interface(self._conn.get_object(LOGIND_NAME, LOGIND_PATH), MOCK_IFACE)

    def method_calls(self, method):
        """The argument lists of every call of a logind Manager method."""
        return [[_plain(a) for a in args] for _, args in self._mock().GetMethodCalls(method)]

    def poweroff_calls(self):
        return self.method_calls("PowerOff")

    def clear_calls(self):
        self._mock().ClearCalls()

    def set_logind_method(self, name, in_sig, out_sig, code):
        """Replaces a logind Manager method with dbusmock Python code."""
        self._mock().AddMethod(LOGIND_MANAGER, name, in_sig, out_sig, code)

    def refuse_poweroff(self, message="Interactive authentication required.",
                        error_name=INTERACTIVE_AUTH_REQUIRED):
        """Makes PowerOff fail with the given D-Bus error (calls are still logged)."""
        self.set_logind_method(
            "PowerOff", "b", "",
            f"raise dbus.exceptions.DBusException({message!r}, name={error_name!r})")

    def answer_can_poweroff(self, answer):
        self.set_logind_method("CanPowerOff", "", "s", f"ret = {answer!r}")

    def block_poweroff_while_inhibited(self, message="Operation inhibited by \"Backup tool\" (PID 77), "
                                       "reason is \"Copying\"."):
        """Gives the mock logind's Manager the BlockInhibited property (empty)
        and makes PowerOff raise BlockedByInhibitorLock, as systemd 257 does,
        while that property holds "shutdown"."""
        self._mock().AddProperty(LOGIND_MANAGER, "BlockInhibited", dbus.String(""))
        self.set_logind_method(
            "PowerOff", "b", "",
            "if 'shutdown' in self.props['org.freedesktop.login1.Manager']['BlockInhibited'].split(':'):\n"
            f"    raise dbus.exceptions.DBusException({message!r}, name={BLOCKED_BY_INHIBITOR!r})")

    def set_block_inhibited(self, value):
        """Sets BlockInhibited and sends PropertiesChanged, as logind does."""
        self._mock().UpdateProperties(LOGIND_MANAGER, {"BlockInhibited": dbus.String(value)})

    def logind_manager(self):
        """The mock logind's Manager, with the methods a scenario added."""
        self._mock()
        return dbus.Interface(self._conn.get_object(LOGIND_NAME, LOGIND_PATH), LOGIND_MANAGER)

    def hold_inhibitor(self, what, who, why, mode):
        """Takes an inhibitor lock through the mock's Inhibit; returns its
        descriptor, which releases the lock when closed."""
        return self.logind_manager().Inhibit(what, who, why, mode).take()

    def inhibitors(self):
        return [tuple(_plain(v) for v in lock) for lock in self.logind_manager().ListInhibitors()]

    def add_idle_session(self, idle_seconds):
        """A session in logind for whoever asks outside any ("auto"), idle
        for that many seconds on the monotonic clock."""
        session = self._mock().AddSession("auto", "seat0", dbus.UInt32(os.getuid()), "tester", True)
        since = dbus.UInt64(int((time.monotonic() - idle_seconds) * 1e6))
        self._conn.get_object(LOGIND_NAME, session).UpdateProperties(
            "org.freedesktop.login1.Session", {"IdleHint": True, "IdleSinceHintMonotonic": since},
            dbus_interface=MOCK_IFACE)

    def emit_logind_signal(self, name, signature, args):
        self._mock().EmitSignal(LOGIND_MANAGER, name, signature, args)

    # ------------------------------------------------------- session bus

    def _start_session_mock(self, key, args):
        if key in self._session_mocks:
            raise FixtureError(f"{key} already running")
        env = self.base_env()
        self.check_private_bus(env)
        cmd = ["/usr/bin/python3", "-m", "dbusmock", "--session", *args]
        self._session_mocks[key] = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL,
                                                    stderr=subprocess.DEVNULL)

    def start_notifications(self):
        """dbusmock's notification daemon on the private session bus."""
        self._start_session_mock("notifications", ["--template", "notification_daemon"])
        if not wait_until(lambda: self._session_conn.name_has_owner(NOTIFY_NAME), 15):
            raise FixtureError("the notification mock did not appear on the private session bus")

    def notifications(self):
        return dbus.Interface(self._session_conn.get_object(NOTIFY_NAME, NOTIFY_PATH), MOCK_IFACE)

    def notify_calls(self):
        """The argument lists of every Notify call."""
        return [[_plain(a) for a in args] for _, args in self.notifications().GetMethodCalls("Notify")]

    def emit_notification_signal(self, name, signature, args):
        """Sends a notification server's signal from the server itself."""
        self.notifications().EmitSignal(NOTIFY_NAME, name, signature, args)

    def start_portal(self):
        """A portal on the private session bus whose Inhibit makes a Request
        object that logs its Close."""
        self._start_session_mock("portal", [PORTAL_NAME, PORTAL_PATH, PORTAL_INHIBIT])
        if not wait_until(lambda: self._session_conn.name_has_owner(PORTAL_NAME), 15):
            raise FixtureError("the portal mock did not appear on the private session bus")
        self.portal().AddMethod(
            PORTAL_INHIBIT, "Inhibit", "sua{sv}", "o",
            "path = '/org/freedesktop/portal/desktop/request/halvane/' + str(args[2]['handle_token'])\n"
            "self.AddObject(path, 'org.freedesktop.portal.Request', {}, [('Close', '', '', '')])\n"
            "ret = dbus.ObjectPath(path)")

    def portal(self, path=PORTAL_PATH):
        return dbus.Interface(self._session_conn.get_object(PORTAL_NAME, path), MOCK_IFACE)

    def portal_calls(self, method, path=PORTAL_PATH):
        return [[_plain(a) for a in args] for _, args in self.portal(path).GetMethodCalls(method)]

    # ------------------------------------------------------------ clocks

    def set_clock_offsets(self, awake_ms, boot_ms=None, wall_ms=None):
        """Moves halvane's countdown clocks by these offsets from now on (a
        suspend: boot and wall ahead of awake)."""
        if not os.path.basename(self.halvane).startswith("halvane_test_clock"):
            raise FixtureError("only halvane_test_clock has clocks a test can move: "
                               "give this scenario that program in tests/e2e/CMakeLists.txt")
        boot_ms = awake_ms if boot_ms is None else boot_ms
        wall_ms = awake_ms if wall_ms is None else wall_ms
        path = os.path.join(self.tmp, "clock-offsets")
        with open(path + ".new", "w") as f:
            f.write(f"{int(awake_ms)} {int(boot_ms)} {int(wall_ms)}\n")
        os.replace(path + ".new", path)

    def poweroff_times(self):
        """Wall-clock times (time.time) of the PowerOff calls in the mock's log."""
        out = []
        path = os.path.join(self.tmp, "logind-calls.log")
        if not os.path.exists(path):
            return out
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 3 and parts[1] == "PowerOff" and parts[2] in ("True", "False"):
                    out.append(float(parts[0]))
        return out

    # ------------------------------------------------------------ windows

    def xdotool(self, *args, timeout=10):
        env = self.env(display=True)
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                              timeout=timeout)

    def find_windows(self, name):
        """Ids of the visible windows whose whole name is name."""
        import re
        result = self.xdotool("search", "--onlyvisible", "--name", f"^{re.escape(name)}$")
        return [line for line in result.stdout.split() if line.isdigit()]

    def wait_for_window(self, name, timeout=10):
        """The id of a visible window named name, or None after timeout seconds."""
        found = wait_until(lambda: self.find_windows(name), timeout, interval=0.1)
        return found[0] if found else None

    def press_key(self, window, key="Return"):
        """Gives the window the keyboard focus and presses key."""
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("key", "--clearmodifiers", key)

    def answer_box(self, caption, key="Return", timeout=10):
        """Waits for the box named caption and presses key in it; True if found."""
        window = self.wait_for_window(caption, timeout)
        if window is None:
            return False
        self.press_key(window, key)
        return True

    def window_size(self, window):
        """(width, height) of a window, or None."""
        result = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in result.stdout.split() if "=" in line)
        if "WIDTH" not in values:
            return None
        return int(values["WIDTH"]), int(values["HEIGHT"])

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env(display=True),
                       capture_output=True, timeout=30, check=False)


def _plain(value):
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, (dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16, dbus.UInt32, dbus.UInt64,
                          dbus.Byte)):
        return int(value)
    return value


class HalvaneTestCase(unittest.TestCase):
    """A test case with a started fixture in self.fx, stopped after each test."""

    XVFB = False
    XVFB_ARGS = ()
    LOGIND = True
    LOGIND_PARAMETERS = None

    def setUp(self):
        self.fx = HalvaneFixture(logind=self.LOGIND, logind_parameters=self.LOGIND_PARAMETERS,
                                 xvfb=self.XVFB, xvfb_args=self.XVFB_ARGS).start()
        self.addCleanup(self.fx.stop)


def main():
    """unittest.main for a scenario file run as: python3 test_x.py HALVANE [unittest args]."""
    global HALVANE
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} PATH_TO_HALVANE [unittest arguments]")
    HALVANE = os.path.abspath(sys.argv[1])
    unittest.main(argv=[sys.argv[0], *sys.argv[2:]], verbosity=2)
