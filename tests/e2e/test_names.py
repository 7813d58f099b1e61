"""End-to-end: waiting for processes by name (/NAME) with the real executable
under Xvfb, against the logind mock on a private bus (halvane_fixture.py)."""

import os
import signal
import subprocess
import time

import halvane_fixture as hf

JOB = "zznamejob"


class ByName(hf.HalvaneTestCase):
    XVFB = True

    def job(self):
        """A process the tests wait for by name, killed after the test."""
        proc = subprocess.Popen([JOB, "600"], executable="/bin/sleep", start_new_session=True)
        self.addCleanup(lambda: (proc.poll() is None and os.killpg(proc.pid, signal.SIGKILL), proc.wait()))
        hf.wait_cmdline(proc.pid, JOB)
        return proc

    def end(self, proc):
        proc.kill()
        proc.wait()

    def assertNoPowerOffFor(self, seconds, proc):
        time.sleep(seconds)
        self.assertEqual(self.fx.poweroff_calls(), [], "powered off while an awaited process runs")
        self.assertIsNone(proc.poll(), "halvane ended while waiting")

    def test_waits_for_every_process_of_the_name_also_one_started_later(self):
        first = self.job()
        proc = self.fx.launch(["/NAME", JOB, "/DELAYS", "1"], display=True)
        self.assertIsNotNone(self.fx.wait_for_window("Halvane", timeout=15), "no waiting window")
        second = self.job()
        self.end(first)
        # Longer than a look at the table and the countdown: the second runs.
        self.assertNoPowerOffFor(3, proc)
        self.end(second)
        self.assertTrue(hf.wait_until(self.fx.poweroff_calls, 15), "no PowerOff after the last one ended")
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])

    def test_name_and_id_together(self):
        named = self.job()
        sleeper = subprocess.Popen(["sleep", "600"])
        self.addCleanup(lambda: (sleeper.kill(), sleeper.wait()))
        proc = self.fx.launch(["/NAME", JOB, "/PID", str(sleeper.pid), "/DELAYS", "0"], display=True)
        self.assertIsNotNone(self.fx.wait_for_window("Halvane", timeout=15), "no waiting window")
        self.end(named)
        self.assertNoPowerOffFor(2.5, proc)
        self.end(sleeper)
        self.assertTrue(hf.wait_until(self.fx.poweroff_calls, 15), "no PowerOff after both ended")
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])

    def test_a_name_that_matches_nothing_is_refused(self):
        proc = self.fx.launch(["/NAME", "zznosuchprogram", "/DELAYS", "0"], display=True)
        box = self.fx.wait_for_window("Halvane error", timeout=15)
        self.assertIsNotNone(box, "no error box for a name that matches nothing")
        self.fx.press_key(box, "Return")
        self.assertEqual(hf.wait_exit(proc, 10), 2)
        self.assertEqual(self.fx.poweroff_calls(), [])


if __name__ == "__main__":
    hf.main()
