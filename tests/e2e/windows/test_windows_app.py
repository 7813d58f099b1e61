"""End to end: the real Windows program (halvane-test.exe, the shipped
program with its power-off recorded) under Wine, in a private prefix with a
private display and buses (wine_fixture.py)."""

import os
import time

import wine_fixture as wf

POWER_OFF = "0x19 0"  # EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCEIFHUNG, reason 0


class Program(wf.WineTestCase):

    def test_the_test_build_records_and_the_release_build_has_no_recorder(self):
        self.assertTrue(wf.contains(self.fx.exe, wf.SEAM_MARKER))
        self.assertTrue(os.path.isfile(self.fx.release), "halvane.exe was not built beside it")
        self.assertFalse(wf.contains(self.fx.release, wf.SEAM_MARKER),
                         "the shipped halvane.exe carries the power-off recorder")

    def test_countdown_counts_turns_red_at_nine_and_powers_off_once(self):
        proc = self.fx.launch(["/DELAYS", "14"])
        window = self.fx.wait_for_window("Halvane")
        self.assertIsNotNone(window, "no countdown window was mapped")
        first = self.fx.wait_painted(window)
        self.assertIsNotNone(first, "the countdown window never showed its numbers")
        time.sleep(1.5)
        second = self.fx.screenshot(window, os.path.join(self.fx.tmp, "later.png"))
        self.assertNotEqual(first[2], second[2], "the window did not change in 1.5 s: it does not count")
        self.assertEqual(self._red_parts(first), (0, 0), "red before the last ten seconds")
        # Under the theme of the prefix, which draws bars in its own colour.
        red = wf.wait_until(lambda: min(self._red_parts(self.fx.screenshot(
            window, os.path.join(self.fx.tmp, "red.png")))) > 0, 15, interval=0.5)
        self.assertTrue(red, "the seconds and the bar never both turned red: %s" % (self._red_parts(
            self.fx.screenshot(window, os.path.join(self.fx.tmp, "red.png"))),))
        self.assertEqual(self.fx.power_requests(), [], "asked to power off before zero")
        self.assertEqual(wf.wait_exit(proc, 30), 0, "halvane did not end after its countdown")
        self.assertEqual(self.fx.power_requests(), [POWER_OFF])

    @staticmethod
    def _red_parts(shot):
        """Red pixels of the numbers and of the bar. The logo (red itself) is
        the left third of the window; the numbers are above the bar, which
        runs across the rows from 55 to 70 per cent of the height."""
        width, height, _ = shot
        left = width * 3 // 10
        numbers = wf.count_pixels(shot, wf.is_red, 0, height * 55 // 100, left)
        bar = wf.count_pixels(shot, wf.is_red, height * 55 // 100, height * 70 // 100, left)
        return (numbers if numbers > 50 else 0, bar if bar > 200 else 0)

    def test_return_and_escape_abort_without_a_power_off(self):
        for key in ("Return", "Escape"):
            with self.subTest(key=key):
                proc = self.fx.launch(["/DELAYS", "60"])
                window = self.fx.wait_for_window("Halvane")
                self.assertIsNotNone(window)
                self.assertIsNotNone(self.fx.wait_painted(window))
                self.fx.press_key(window, key)
                self.assertEqual(wf.wait_exit(proc, 20), 0, f"{key} did not end halvane")
        self.assertEqual(self.fx.power_requests(), [])

    def test_an_option_error_shows_its_box_with_the_text(self):
        proc = self.fx.launch(["/DELAYS", "abc"])
        box = self.fx.wait_for_window("Halvane error")
        self.assertIsNotNone(box, "no box named Halvane error")
        # A message box copies its caption and text on Ctrl+C.
        self.fx.press_key(box, "ctrl+c")
        text = wf.wait_until(self.fx.clipboard, 10)
        self.assertIn("Illegal delay format.", text)
        self.assertIn("/DELAYS abc", text)
        self.fx.press_key(box, "Return")
        self.assertEqual(wf.wait_exit(proc, 20), 2, "a refused option ends with exit code 2")
        self.assertEqual(self.fx.power_requests(), [])

    def test_help_shows_the_help_box(self):
        proc = self.fx.launch(["/HELP"])
        box = self.fx.wait_for_window("Halvane help")
        self.assertIsNotNone(box, "no box named Halvane help")
        self.fx.press_key(box, "Return")
        self.assertEqual(wf.wait_exit(proc, 20), 0)
        self.assertEqual(self.fx.power_requests(), [])

    def test_config_apply_hands_over_to_the_countdown(self):
        proc = self.fx.launch(["/CONFIG"])
        dialog = self.fx.wait_for_window("Halvane configuration")
        self.assertIsNotNone(dialog, "no configuration dialog")
        self.assertEqual(self.fx.find_windows("Halvane"), [], "the countdown window shows beside the dialog")
        self.fx.press_key(dialog, "alt+a")  # Apply: the dialog's first choice, one minute
        window = self.fx.wait_for_window("Halvane")
        self.assertIsNotNone(window, "Apply did not show the countdown window")
        self.assertTrue(self.fx.wait_gone("Halvane configuration"))
        self.fx.press_key(window, "Escape")
        self.assertEqual(wf.wait_exit(proc, 20), 0)
        self.assertEqual(self.fx.power_requests(), [])

    def test_pid_waits_for_a_wine_process_then_powers_off(self):
        child, pid = self.fx.start_child()
        proc = self.fx.launch(["/PID", str(pid), "/DELAYS", "1"])
        window = self.fx.wait_for_window("Halvane")
        self.assertIsNotNone(window)
        time.sleep(3)
        self.assertIsNone(proc.poll(), "halvane did not wait for the process")
        self.assertEqual(self.fx.power_requests(), [])
        child.stdin.close()
        self.assertEqual(wf.wait_exit(child, 10), 0)
        self.assertEqual(wf.wait_exit(proc, 30), 0, "halvane did not end after the process and a second")
        self.assertEqual(self.fx.power_requests(), [POWER_OFF])


if __name__ == "__main__":
    wf.main()
