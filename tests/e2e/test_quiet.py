"""End-to-end: /QUIET under Xvfb against the logind mock on a private bus
(halvane_fixture.py). The program is the build whose activity counters the
test drives (fake_counters_main.cpp): a CPU burner in that machine holds
the quiet time off, whatever else this machine is doing."""

import os
import time

import halvane_fixture as hf


class Quiet(hf.HalvaneTestCase):
    XVFB = True

    def set_machine(self, state):
        path = os.path.join(self.fx.tmp, "activity")
        with open(path + ".new", "w") as f:
            f.write(state + "\n")
        os.replace(path + ".new", path)
        return path

    def test_a_busy_machine_holds_the_countdown_off_until_quiet_for_a_minute(self):
        activity = self.set_machine("busy")
        proc = self.fx.launch(["/QUIET", "1", "/DELAYS", "3"], display=True,
                              env={"HALVANE_FAKE_ACTIVITY": activity})
        self.assertIsNotNone(self.fx.wait_for_window("Halvane", timeout=15), "no waiting window")
        # Longer than the quiet time and the countdown together: still waiting.
        time.sleep(70)
        self.assertEqual(self.fx.poweroff_calls(), [], "powered off while the machine was busy")
        self.assertIsNone(proc.poll(), "halvane ended while waiting")
        self.fx.screenshot(os.path.join(self.fx.tmp, "quiet-waiting.png"))
        quiet_since = time.monotonic()
        self.set_machine("quiet")
        self.assertTrue(hf.wait_until(self.fx.poweroff_calls, 110), "no PowerOff after a quiet minute")
        took = time.monotonic() - quiet_since
        # A minute of quiet from the first look after the burner ended (looks
        # are five seconds apart), then three seconds; more on a loaded machine.
        self.assertGreater(took, 62)
        self.assertLess(took, 100)
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])

    def test_bad_values_are_refused_with_the_option(self):
        code, _, err = self.fx.run(["/QUIET", "5", "/CPU", "0"])
        self.assertEqual(code, 2)
        self.assertEqual(self.fx.poweroff_calls(), [])
        self.assertIn("Illegal limit", err)
        self.assertIn("/CPU 0", err)


if __name__ == "__main__":
    hf.main()
