"""End-to-end: a second Halvane while one counts down. It says that one is
already running and offers to replace it or to run beside it, through the
per-user mark on the private session bus; an immediate power-off is never
held back by it. The real executable under Xvfb against the logind mock."""

import os
import signal
import subprocess
import time

import halvane_fixture as hf

BOX = "Halvane is already running"


class SecondInstance(hf.HalvaneTestCase):
    XVFB = True

    def countdown(self, title, seconds="600"):
        proc = self.fx.launch(["/DELAYS", seconds, "/TITLE", title], display=True)
        self.assertIsNotNone(self.fx.wait_for_window(title, timeout=15), f"no window {title}")
        return proc

    def second(self, title):
        proc = self.fx.launch(["/DELAYS", "300", "/TITLE", title], display=True)
        box = self.fx.wait_for_window(BOX, timeout=15)
        self.assertIsNotNone(box, "no box about the running countdown")
        keep = os.environ.get("HALVANE_SHOTS")
        if keep:
            time.sleep(0.5)
            self.fx.screenshot(os.path.join(keep, "second-instance.png"))
        return proc, box

    def frame(self, window):
        result = self.fx.xdotool("getwindowgeometry", "--shell", window)
        v = dict(line.split("=", 1) for line in result.stdout.split() if "=" in line)
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    def end(self, *procs):
        for proc in procs:
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
            self.assertEqual(proc.wait(10), 0)

    def test_replace_ends_the_first_without_power_off(self):
        first = self.countdown("First")
        second, box = self.second("Second")
        self.fx.press_key(box, "Return")  # Replace it, the default
        try:
            self.assertEqual(first.wait(15), 0)
        except subprocess.TimeoutExpired:
            self.fail("the first countdown did not give way")
        self.assertIsNotNone(self.fx.wait_for_window("Second", timeout=15), "the second did not open")
        self.assertEqual(self.fx.find_windows("First"), [])
        self.end(second)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_beside_opens_where_both_are_seen(self):
        first = self.countdown("First")
        second, box = self.second("Second")
        self.fx.press_key(box, "alt+b")  # Run beside it
        window = self.fx.wait_for_window("Second", timeout=15)
        self.assertIsNotNone(window, "the second did not open")
        time.sleep(0.5)
        x1, y1, w1, h1 = self.frame(self.fx.find_windows("First")[0])
        x2, y2, w2, h2 = self.frame(window)
        overlap = x1 < x2 + w2 and x2 < x1 + w1 and y1 < y2 + h2 and y2 < y1 + h1
        self.assertFalse(overlap, f"the windows overlap: {(x1, y1, w1, h1)} and {(x2, y2, w2, h2)}")
        self.assertIsNone(first.poll(), "the first ended")
        self.end(first, second)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_cancel_starts_nothing_and_leaves_the_first(self):
        first = self.countdown("First")
        second, box = self.second("Second")
        self.fx.press_key(box, "Escape")
        self.assertEqual(second.wait(10), 0)
        self.assertEqual(self.fx.find_windows("Second"), [])
        self.assertIsNone(first.poll(), "the first ended")
        self.end(first)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_an_immediate_power_off_is_not_held_back(self):
        first = self.countdown("First")
        code, _, err = self.fx.run(["/DELAYS", "0"], display=True, timeout=20)
        self.assertEqual(code, 0, err)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])
        self.assertEqual(self.fx.find_windows(BOX), [])
        self.end(first)

    def test_the_mark_goes_with_a_killed_first(self):
        first = self.countdown("First")
        first.kill()
        first.wait(10)
        # Nobody holds the mark now: the next one opens at once.
        proc = self.countdown("Next")
        self.assertEqual(self.fx.find_windows(BOX), [])
        self.end(proc)


if __name__ == "__main__":
    hf.main()
