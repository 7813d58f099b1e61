"""End-to-end: the countdown window of the real executable waiting for
processes (/PID) under Xvfb, against the logind mock on a private bus
(halvane_fixture.py)."""

import subprocess
import time

import halvane_fixture as hf


def free_pid():
    """An id that names no process: a child that has ended and been reaped."""
    child = subprocess.Popen(["true"])
    child.wait()
    return child.pid


class Watcher(hf.HalvaneTestCase):
    XVFB = True

    def sleeper(self):
        proc = subprocess.Popen(["sleep", "300"])
        self.addCleanup(lambda: (proc.kill(), proc.wait()))
        return proc

    def end(self, proc):
        proc.kill()
        proc.wait()

    def wait_poweroff(self, timeout):
        """Seconds until a PowerOff call is logged, or None after timeout."""
        start = time.monotonic()
        while time.monotonic() - start < timeout:
            if self.fx.poweroff_calls():
                return time.monotonic() - start
            time.sleep(0.05)
        return None

    def test_counts_down_only_after_the_process_ends(self):
        sleeper = self.sleeper()
        proc = self.fx.launch(["/PID", str(sleeper.pid), "/DELAYS", "2"], display=True)
        window = self.fx.wait_for_window("Halvane", timeout=15)
        self.assertIsNotNone(window, "no waiting window")
        # Longer than the countdown: still waiting, nothing asked.
        time.sleep(3)
        self.assertEqual(self.fx.poweroff_calls(), [])
        self.assertIsNone(proc.poll())
        self.end(sleeper)
        took = self.wait_poweroff(20)
        self.assertIsNotNone(took, "no PowerOff after the process ended")
        # The two-second countdown runs after the end, not before it.
        self.assertGreater(took, 1.5)
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])

    def test_waits_for_every_process_in_any_order(self):
        first, second = self.sleeper(), self.sleeper()
        proc = self.fx.launch(["/PID", str(first.pid), "/PID", str(second.pid), "/DELAYS", "0"], display=True)
        self.assertIsNotNone(self.fx.wait_for_window("Halvane", timeout=15))
        self.end(second)
        time.sleep(2)
        self.assertEqual(self.fx.poweroff_calls(), [], "powered off while a process still runs")
        self.end(first)
        # No countdown left: the power-off follows the end at once.
        took = self.wait_poweroff(10)
        self.assertIsNotNone(took, "no PowerOff after the last process ended")
        self.assertLess(took, 5)
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])

    def test_abort_while_waiting_ends_at_once_without_poweroff(self):
        sleeper = self.sleeper()
        proc = self.fx.launch(["/PID", str(sleeper.pid), "/DELAYS", "0"], display=True)
        window = self.fx.wait_for_window("Halvane", timeout=15)
        self.assertIsNotNone(window)
        self.fx.press_key(window, "Return")
        self.assertEqual(hf.wait_exit(proc, 10), 0, "halvane did not end on Abort")
        # The process ending afterwards starts nothing.
        self.end(sleeper)
        time.sleep(1)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_a_process_that_cannot_be_opened_gives_the_error_box(self):
        proc = self.fx.launch(["/PID", str(free_pid()), "/DELAYS", "0"], display=True)
        self.assertTrue(self.fx.answer_box("Halvane error", timeout=15), "no error box")
        self.assertEqual(hf.wait_exit(proc, 10), 2)
        self.assertEqual(self.fx.poweroff_calls(), [])


if __name__ == "__main__":
    hf.main()
