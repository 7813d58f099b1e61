"""End to end: the real Windows program (halvane-test.exe, the shipped
program with its power-off recorded) under Wine, in a private prefix with a
private display and buses (wine_fixture.py)."""

import os
import re
import time

import wine_fixture as wf

POWER_OFF = "0x19 0"  # EWX_SHUTDOWN | EWX_POWEROFF | EWX_FORCEIFHUNG, reason 0
SECOND_BOX = "Halvane is already running"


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

    # ------------------------------------------------ a second Halvane

    def _countdown(self, title, seconds="600"):
        proc = self.fx.launch(["/DELAYS", seconds, "/TITLE", title])
        window = self.fx.wait_for_window(title)
        self.assertIsNotNone(window, f"no countdown window {title}")
        return proc, window

    def _second(self, title):
        proc = self.fx.launch(["/DELAYS", "300", "/TITLE", title])
        box = self.fx.wait_for_window(SECOND_BOX)
        self.assertIsNotNone(box, "no box about the running countdown")
        return proc, box

    def _end(self, proc, window):
        self.fx.press_key(window, "Escape")
        self.assertEqual(wf.wait_exit(proc, 20), 0)

    def test_a_second_names_the_first_and_replace_ends_it_without_a_power_off(self):
        first, _ = self._countdown("First")
        (first_pid, _), = self.fx.window_frames("First")
        second, box = self._second("Second")
        keep = os.environ.get("HALVANE_SHOTS")
        if keep:
            self.fx.screenshot("root", os.path.join(keep, "windows-second-instance.png"))
        # The box copies its caption and text on Ctrl+C.
        self.fx.press_key(box, "ctrl+c")
        text = wf.wait_until(lambda: SECOND_BOX in self.fx.clipboard() and self.fx.clipboard(), 10) or ""
        said = re.search(r"Halvane is already counting down \(process (\d+)\): \u201cFirst\u201d, "
                         r"power-off in \d+ m \d\d s, at \d\d:\d\d:\d\d\.", text)
        self.assertIsNotNone(said, f"the box does not say who runs: {text!r}")
        self.assertEqual(int(said.group(1)), first_pid)
        self.assertIn("Replace it with this one, or run this one beside it?", text)
        self.fx.press_key(box, "Return")  # Replace it, the default
        self.assertEqual(wf.wait_exit(first, 20), 0, "the first did not give way")
        window = self.fx.wait_for_window("Second")
        self.assertIsNotNone(window, "the second did not open")
        self.assertEqual(self.fx.find_windows("First"), [])
        self._end(second, window)
        self.assertEqual(self.fx.power_requests(), [])

    def test_beside_opens_the_second_where_both_are_seen(self):
        # Under the first, centred as it opens, and above it once it has been
        # moved near the bottom: the frames as Windows has them (title bars
        # and borders too) apart, the second's on the screen.
        for moved_to in (None, 760):
            with self.subTest(first_at=moved_to):
                first, first_window = self._countdown("First")
                if moved_to is not None:
                    self.fx.xdotool("windowmove", first_window, "419", str(moved_to))
                    wf.wait_until(lambda: self.fx.window_frames("First")[0][1][1] > moved_to - 40, 10)
                second, box = self._second("Second")
                self.fx.press_key(box, "alt+b")  # Run beside it
                window = self.fx.wait_for_window("Second")
                self.assertIsNotNone(window, "the second did not open")
                time.sleep(0.5)
                one, two = self.fx.window_frames("First", "Second")
                self.assertIsNotNone(one)
                self.assertIsNotNone(two)
                (l1, t1, r1, b1), (l2, t2, r2, b2) = one[1], two[1]
                self.assertFalse(l1 < r2 and l2 < r1 and t1 < b2 and t2 < b1,
                                 f"the windows' frames overlap: {one[1]} and {two[1]}")
                self.assertEqual(t2 > t1, moved_to is None, f"not {'under' if moved_to is None else 'above'} it")
                self.assertTrue(0 <= l2 and 0 <= t2 and r2 <= 1280 and b2 <= 1024, f"off the screen: {two[1]}")
                self.assertIsNone(first.poll(), "the first ended")
                self._end(second, window)
                self._end(first, first_window)
        self.assertEqual(self.fx.power_requests(), [])

    def test_cancel_starts_nothing_and_leaves_the_first(self):
        first, first_window = self._countdown("First")
        second, box = self._second("Second")
        self.fx.press_key(box, "Escape")
        self.assertEqual(wf.wait_exit(second, 20), 0)
        self.assertEqual(self.fx.find_windows("Second"), [])
        self.assertIsNone(first.poll(), "the first ended")
        self._end(first, first_window)
        self.assertEqual(self.fx.power_requests(), [])

    def test_an_immediate_power_off_is_not_held_back_and_the_mark_goes_with_a_killed_first(self):
        first, _ = self._countdown("First")
        now = self.fx.launch(["/DELAYS", "0"])
        self.assertEqual(wf.wait_exit(now, 30), 0)
        self.assertEqual(self.fx.power_requests(), [POWER_OFF])
        self.assertEqual(self.fx.find_windows(SECOND_BOX), [])
        first.kill()
        first.wait(10)
        # Nobody holds the mark now: the next one opens at once.
        proc, window = self._countdown("Next")
        self.assertEqual(self.fx.find_windows(SECOND_BOX), [])
        self._end(proc, window)


if __name__ == "__main__":
    wf.main()
