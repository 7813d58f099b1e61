"""End-to-end: halvane /CONFIG under Xvfb against the logind mock on the
private bus. The dialog is driven with xdotool, and closed as a window
manager's close box does: a WM_DELETE_WINDOW message to the window."""

import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import halvane_fixture as hf  # noqa: E402

DIALOG = "Halvane configuration"
COUNTDOWN = "Halvane"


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


class ConfigDialog(hf.HalvaneTestCase):
    XVFB = True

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

    def test_process_given_at_start_is_still_waited_for_after_apply(self):
        sleeper = subprocess.Popen(["sleep", "300"])
        self.addCleanup(lambda: sleeper.poll() is None and sleeper.kill())
        proc, window = self.open_dialog(["/PID", str(sleeper.pid)])
        self.fx.xdotool("windowfocus", "--sync", window)
        for text in ("0", "0", "1"):
            self.fx.xdotool("key", "--clearmodifiers", "Tab")
            self.fx.xdotool("type", "--delay", "30", text)
        self.fx.xdotool("key", "--clearmodifiers", "alt+a")
        self.assertIsNotNone(self.fx.wait_for_window(COUNTDOWN, timeout=5), "no countdown window")
        time.sleep(2.5)
        self.assertEqual(self.fx.poweroff_calls(), [], "powered off before the process ended")
        sleeper.send_signal(signal.SIGTERM)
        sleeper.wait(5)
        self.assertTrue(hf.wait_until(lambda: self.fx.poweroff_calls(), 10), "no PowerOff")
        self.assertEqual(self.wait_exit(proc), 0)


if __name__ == "__main__":
    hf.main()
