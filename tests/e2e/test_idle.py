"""End-to-end: /IDLE with the real executable under Xvfb, against the logind
mock on a private bus (halvane_fixture.py). Xvfb's own idle time is the
one the program reads; xdotool's pointer moves are the user's input."""

import os
import subprocess
import time

import halvane_fixture as hf

SOCKET = "wayland-halvane"


class Idle(hf.HalvaneTestCase):
    XVFB = True

    def move_pointer(self, x, y):
        self.assertEqual(self.fx.xdotool("mousemove", str(x), str(y)).returncode, 0)

    def shot(self, window, name):
        """The window's picture, to tell its waiting text from its numbers."""
        path = os.path.join(self.fx.tmp, name)
        subprocess.run(["import", "-window", window, path], env=self.fx.env(display=True),
                       capture_output=True, timeout=30, check=True)
        return path

    def differing_pixels(self, a, b):
        result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True,
                                timeout=30)
        return float(result.stderr.split()[0])

    def test_counts_down_after_the_idle_time_and_waits_again_on_input(self):
        self.move_pointer(5, 5)
        start = time.monotonic()
        proc = self.fx.launch(["/IDLE", "1", "/DELAYS", "20"], display=True)
        window = self.fx.wait_for_window("Halvane", timeout=15)
        self.assertIsNotNone(window, "no waiting window")
        time.sleep(max(0.0, start + 20 - time.monotonic()))
        waiting = self.shot(window, "waiting.png")  # "... 0 of 1 minutes"
        # The countdown starts a minute after the last input: by then it runs.
        time.sleep(max(0.0, start + 60 + 8 - time.monotonic()))
        self.assertEqual(self.fx.poweroff_calls(), [])
        counting = self.shot(window, "counting.png")
        self.assertGreater(self.differing_pixels(waiting, counting), 0, "no countdown after a minute")
        # Input during the countdown puts it back to waiting: the waiting
        # text as before, and no power-off when the twenty seconds would
        # have ended.
        self.move_pointer(300, 200)
        back = time.monotonic()
        self.assertTrue(hf.wait_until(lambda: self.differing_pixels(waiting, self.shot(window, "again.png")) == 0,
                                      10, interval=0.5), "not back to waiting after input")
        time.sleep(max(0.0, back + 25 - time.monotonic()))
        self.assertEqual(self.fx.poweroff_calls(), [], "the countdown went on after input")
        self.assertIsNone(proc.poll(), "halvane ended after input")
        # A minute without input, then the whole countdown again.
        self.assertTrue(hf.wait_until(self.fx.poweroff_calls, 80), "no PowerOff after idle again")
        took = time.monotonic() - back
        self.assertGreater(took, 60 + 19)
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])


class NoIdleTime(hf.HalvaneTestCase):
    """An X server without the screen-saver extension, and no session in
    logind: nothing tells the idle time."""
    XVFB = True
    XVFB_ARGS = ("-extension", "MIT-SCREEN-SAVER")

    def test_it_is_refused_with_a_box(self):
        proc = self.fx.launch(["/IDLE", "1", "/DELAYS", "0"], display=True)
        box = self.fx.wait_for_window("Halvane error", timeout=15)
        self.assertIsNotNone(box, "no error box without an idle time")
        self.assertIsNone(self.fx.wait_for_window("Halvane", timeout=1), "a countdown window opened")
        self.fx.press_key(box, "Return")
        # A refused option ends with 2.
        self.assertEqual(hf.wait_exit(proc, 10), 2)
        self.assertEqual(self.fx.poweroff_calls(), [])


class WaylandIdle(hf.HalvaneTestCase):
    """On Wayland without the compositor's idle notification, the idle time is
    the session's idle hint in logind."""

    def setUp(self):
        super().setUp()
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--idle-time=0"],
            env=self.fx.base_env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.addCleanup(self.fx._end, self.weston)
        path = os.path.join(self.fx.tmp, SOCKET)
        self.assertTrue(hf.wait_until(lambda: os.path.exists(path), 15), "weston did not start")

    def test_the_sessions_idle_hint_starts_the_countdown(self):
        # weston 10 has no idle notifier: the session's hint in logind is asked.
        self.fx.add_idle_session(120)
        proc = self.fx.launch(["/IDLE", "1", "/DELAYS", "2"], env={"WAYLAND_DISPLAY": SOCKET})
        self.assertTrue(hf.wait_until(self.fx.poweroff_calls, 20), "no PowerOff although idle for two minutes")
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])


if __name__ == "__main__":
    hf.main()
