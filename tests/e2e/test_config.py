"""End-to-end: halvane /CONFIG under Xvfb against the logind mock on the
private bus. The dialog is driven with xdotool, and closed as a window
manager's close box does: a WM_DELETE_WINDOW message to the window."""

import ctypes
import ctypes.util
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import halvane_fixture as hf  # noqa: E402

DIALOG = "Halvane configuration"
COUNTDOWN = "Halvane"
ERROR_BOX = "Halvane error"

# Where the check boxes of the first two items of the process list lie, in
# the dialog's client area: the list at 20,119, items 18 pixels high, the box
# drawn 3 pixels in (Fusion, the style under Xvfb).
FIRST_BOX = (30, 128)
SECOND_BOX = (30, 146)


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def send_close_request(display, window):
    """Sends WM_DELETE_WINDOW to window, as the close box of a window manager does."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise hf.FixtureError(f"cannot open display {display}")
    try:
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window)
        event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        x11.XSendEvent(dpy, int(window), 0, 0, ctypes.byref(event))
        x11.XFlush(dpy)
    finally:
        x11.XCloseDisplay(dpy)


def display_names():
    """Near enough the names the process list shows: the base name of the
    first word of each process's command line, else its short name."""
    names = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                first = os.path.basename(f.read().split(b"\0")[0])
            if not first:
                with open(f"/proc/{entry}/comm", "rb") as f:
                    first = f.read().strip()
        except OSError:
            continue
        names.append(first.decode(errors="replace"))
    return names


class ConfigDialog(hf.HalvaneTestCase):
    XVFB = True

    def spawn_named(self, name):
        """A sleeping process listed under name, ended after the test."""
        p = subprocess.Popen([name, "600"], executable="/bin/sleep", stdin=subprocess.DEVNULL)

        def end():
            if p.poll() is None:
                p.kill()
            p.wait(10)
        self.addCleanup(end)
        hf.wait_cmdline(p.pid, name)
        return p

    def end(self, process):
        process.kill()
        process.wait(10)

    def geometry(self, window):
        out = self.fx.xdotool("getwindowgeometry", window).stdout
        found = re.search(r"Geometry: (\d+)x(\d+)", out)
        self.assertIsNotNone(found, out)
        return int(found.group(1)), int(found.group(2))

    def to_process_mode(self, window, seconds):
        """From the first mode item: Wait for process, delay 0:0:seconds."""
        self.fx.xdotool("windowfocus", "--sync", window)
        for key in ("Down", "Down"):
            self.fx.xdotool("key", "--clearmodifiers", key)
        for text in ("0", "0", str(seconds)):
            self.fx.xdotool("key", "--clearmodifiers", "Tab")
            self.fx.xdotool("type", "--delay", "30", text)

    def check_by_name(self, name):
        """Selects the item by typing its name into the list, and checks it."""
        self.fx.xdotool("type", "--delay", "30", name)
        self.fx.xdotool("key", "--clearmodifiers", "space")
        time.sleep(0.5)  # the list's type-ahead forgets what was typed

    def assertNoPowerOffFor(self, seconds, why):
        time.sleep(seconds)
        self.assertEqual(self.fx.poweroff_calls(), [], why)

    def assertPowersOff(self, proc, seconds=10):
        self.assertTrue(hf.wait_until(lambda: self.fx.poweroff_calls(), seconds), "no PowerOff")
        self.assertEqual(self.fx.poweroff_calls(), [[True]])
        self.assertEqual(self.wait_exit(proc), 0)

    def open_dialog(self, args=()):
        proc = self.fx.launch(["/CONFIG", *args], display=True)
        window = self.fx.wait_for_window(DIALOG, timeout=15)
        self.assertIsNotNone(window, "the configuration dialog did not appear")
        return proc, window

    def wait_exit(self, proc, timeout=15):
        code = hf.wait_exit(proc, timeout)
        if code is None:
            self.fail("halvane did not end")
        return code

    def test_shows_only_the_dialog_and_closing_it_ends_without_power_off(self):
        proc, window = self.open_dialog()
        time.sleep(0.5)
        self.assertEqual(self.fx.find_windows(COUNTDOWN), [], "the countdown window must stay hidden")
        self.assertEqual(self.geometry(window), (445, 291), "the dialog opens at its design size")
        send_close_request(self.fx.display, window)
        self.assertEqual(self.wait_exit(proc), 0)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_countdown_typed_and_applied_powers_off_after_it(self):
        proc, window = self.open_dialog()
        self.fx.xdotool("windowfocus", "--sync", window)
        # From the first mode item: Tab into the hours, minutes and seconds,
        # each selected as the focus enters it, then Alt+A clicks Apply.
        for text in ("0", "0", "2"):
            self.fx.xdotool("key", "--clearmodifiers", "Tab")
            self.fx.xdotool("type", "--delay", "30", text)
        self.fx.xdotool("key", "--clearmodifiers", "alt+a")
        applied = time.monotonic()
        self.assertIsNotNone(self.fx.wait_for_window(COUNTDOWN, timeout=5), "no countdown window")
        self.assertTrue(hf.wait_until(lambda: self.fx.poweroff_calls(), 10), "no PowerOff")
        elapsed = time.monotonic() - applied
        self.assertGreaterEqual(elapsed, 1.5)
        self.assertLess(elapsed, 6)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])
        self.assertEqual(self.wait_exit(proc), 0)

    def test_processes_given_at_start_open_checked_and_are_waited_for(self):
        sleeper = self.spawn_named("zzgivenatstart")
        proc, window = self.open_dialog(["/PID", str(sleeper.pid)])
        # Wait for process is the mode, the process checked: Apply at once.
        self.fx.xdotool("windowfocus", "--sync", window)
        self.fx.xdotool("key", "--clearmodifiers", "alt+a")
        self.assertIsNotNone(self.fx.wait_for_window(COUNTDOWN, timeout=5), "no countdown window")
        self.assertNoPowerOffFor(1.5, "powered off before the process ended")
        self.end(sleeper)
        # Then the dialog's delay of one minute: not waited for here.
        self.assertIsNotNone(self.fx.wait_for_window(COUNTDOWN, timeout=5))
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_countdown_applied_after_pid_is_a_countdown(self):
        sleeper = self.spawn_named("zzgivenatstart")
        proc, window = self.open_dialog(["/PID", str(sleeper.pid)])
        self.fx.xdotool("windowfocus", "--sync", window)
        # Up, Up: from Wait for process to Countdown; then a 1 s delay.
        for key in ("Up", "Up"):
            self.fx.xdotool("key", "--clearmodifiers", key)
        for text in ("0", "0", "1"):
            self.fx.xdotool("key", "--clearmodifiers", "Tab")
            self.fx.xdotool("type", "--delay", "30", text)
        self.fx.xdotool("key", "--clearmodifiers", "alt+a")
        self.assertIsNotNone(self.fx.wait_for_window(COUNTDOWN, timeout=5), "no countdown window")
        self.assertPowersOff(proc)
        self.assertIsNone(sleeper.poll(), "the process given at start was still running, as it should")

    def test_double_click_on_the_box_of_another_item_keeps_the_choice(self):
        tag = os.getpid()
        if any(n.casefold() < f"!!hv{tag}".casefold() for n in display_names() if not n.startswith(f"!!hv{tag}")):
            self.skipTest("another process is listed before the test's own")
        chosen = self.spawn_named(f"!!hv{tag}a")
        other = self.spawn_named(f"!!hv{tag}b")
        proc, window = self.open_dialog()
        self.to_process_mode(window, 1)
        self.fx.xdotool("key", "--clearmodifiers", "Tab")
        # The first item, current and checked; then a double-click on the
        # box of the second, which Qt does not make current.
        self.check_by_name(f"!!hv{tag}a")
        self.fx.xdotool("mousemove", "--window", window, *map(str, SECOND_BOX), "click", "--repeat", "2",
                        "--delay", "80", "1")
        time.sleep(0.5)
        self.fx.xdotool("key", "--clearmodifiers", "alt+a")
        self.assertIsNotNone(self.fx.wait_for_window(COUNTDOWN, timeout=5), "no countdown window")
        # Both are awaited: the end of the double-clicked one powers nothing off.
        self.end(other)
        self.assertNoPowerOffFor(2.5, "powered off while the chosen process still ran")
        self.end(chosen)
        self.assertPowersOff(proc)

    def test_timer_target_passed_while_open_is_refused(self):
        proc, window = self.open_dialog()
        self.fx.xdotool("windowfocus", "--sync", window)
        # Timer, then Tab into the time (the delay fields are disabled), typed
        # in whole: a target four seconds ahead.
        target = time.time() + 4
        if time.gmtime(target).tm_yday != time.gmtime().tm_yday:
            self.skipTest("too close to midnight")
        self.fx.xdotool("key", "--clearmodifiers", "Down")
        self.fx.xdotool("key", "--clearmodifiers", "Tab")
        self.fx.xdotool("type", "--delay", "30", time.strftime("%H%M%S", time.gmtime(target)))
        time.sleep(max(0.0, target - time.time()) + 1.5)
        self.fx.xdotool("key", "--clearmodifiers", "alt+a")
        box = self.fx.wait_for_window(ERROR_BOX, 5)
        self.assertIsNotNone(box, "no refusal")
        self.assertEqual(self.fx.poweroff_calls(), [])
        self.assertEqual(self.fx.find_windows(COUNTDOWN), [])
        self.fx.press_key(box, "Return")
        self.assertTrue(hf.wait_until(lambda: not self.fx.find_windows(ERROR_BOX), 5))
        self.assertIsNone(proc.poll(), "the dialog stays open")
        self.assertEqual(self.fx.find_windows(DIALOG), [window])
        # Closing it now ends the program, with nothing powered off.
        send_close_request(self.fx.display, window)
        self.assertEqual(self.wait_exit(proc), 0)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_f5_keeps_the_ticks_of_the_processes_still_running(self):
        # Both processes come checked by their ids: typed names would find a
        # process of another run of this test first, and the list's type-ahead
        # starts over after a pause that a loaded machine can make anywhere.
        kept = self.spawn_named("zzf5kept")
        gone = self.spawn_named("zzf5gone")
        proc, window = self.open_dialog(["/PID", str(kept.pid), "/PID", str(gone.pid)])
        self.fx.xdotool("windowfocus", "--sync", window)
        # From Wait for process, which has the focus: a delay of 1 s, then Tab
        # into the list, for F5.
        for text in ("0", "0", "1"):
            self.fx.xdotool("key", "--clearmodifiers", "Tab")
            self.fx.xdotool("type", "--delay", "30", text)
        self.fx.xdotool("key", "--clearmodifiers", "Tab")
        self.end(gone)
        self.fx.xdotool("key", "--clearmodifiers", "F5")
        self.fx.xdotool("key", "--clearmodifiers", "alt+a")
        # Apply is still enabled, and the countdown waits for the one left.
        self.assertIsNotNone(self.fx.wait_for_window(COUNTDOWN, timeout=5), "no countdown window")
        self.assertNoPowerOffFor(2.5, "powered off while a checked process still ran")
        self.end(kept)
        self.assertPowersOff(proc)


if __name__ == "__main__":
    hf.main()
