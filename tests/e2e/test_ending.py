"""End-to-end: every way to end a countdown early besides the Abort button
ends the real executable with exit code 0 and no power-off: SIGTERM, SIGINT
and SIGHUP (during a countdown and during a wait), Escape, and the window
destroyed by another program. Also: the window asks for no maximize button."""

import signal
import subprocess
import unittest

import halvane_fixture as hf

# _MOTIF_WM_HINTS bits for the maximize function and decoration.
MWM_FUNC_MAXIMIZE = 0x10
MWM_DECOR_MAXIMIZE = 0x40


class Ending(hf.HalvaneTestCase):
    XVFB = True

    def countdown(self, *extra):
        proc = self.fx.launch(["/DELAYS", "60", *extra], display=True)
        window = self.fx.wait_for_window("Halvane", timeout=15)
        self.assertIsNotNone(window, "no countdown window")
        return proc, window

    def assertEndsWithoutPowerOff(self, proc):
        try:
            code = proc.wait(10)
        except subprocess.TimeoutExpired:
            self.fail("halvane still running 10 s after it was asked to end")
        self.assertEqual(code, 0)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_signals_end_a_start_up_error_box(self):
        # The box of a name nobody runs, shown before the countdown's event
        # loop: it ends on each signal as the countdown does.
        for name in ("SIGTERM", "SIGINT", "SIGHUP"):
            with self.subTest(name):
                proc = self.fx.launch(["/NAME", "zz-nobody-runs-this", "/DELAYS", "60"], display=True)
                self.assertIsNotNone(self.fx.wait_for_window("Halvane error", timeout=15), "no error box")
                proc.send_signal(getattr(signal, name))
                try:
                    code = proc.wait(10)
                except subprocess.TimeoutExpired:
                    self.fail("halvane still running 10 s after it was asked to end")
                self.assertEqual(code, 2, "the refused option's exit code")
                self.assertEqual(self.fx.poweroff_calls(), [])

    def test_signals_abort_the_countdown(self):
        for name in ("SIGTERM", "SIGINT", "SIGHUP"):
            with self.subTest(name):
                proc, _ = self.countdown()
                proc.send_signal(getattr(signal, name))
                self.assertEndsWithoutPowerOff(proc)

    def test_a_signal_aborts_the_wait_for_a_process(self):
        sleeper = subprocess.Popen(["sleep", "120"])
        self.addCleanup(sleeper.wait)
        self.addCleanup(sleeper.kill)
        proc, _ = self.countdown("/PID", str(sleeper.pid))
        proc.send_signal(signal.SIGTERM)
        self.assertEndsWithoutPowerOff(proc)
        self.assertIsNone(sleeper.poll(), "the awaited process was touched")

    def test_escape_aborts(self):
        proc, window = self.countdown()
        self.fx.press_key(window, "Escape")
        self.assertEndsWithoutPowerOff(proc)

    def test_window_destroyed_by_another_program_counts_as_closed(self):
        proc, window = self.countdown()
        self.fx.xdotool("windowclose", window)
        self.assertEndsWithoutPowerOff(proc)

    def test_no_maximize_button_asked_for(self):
        proc, window = self.countdown()
        result = subprocess.run(["xprop", "-id", window, "_MOTIF_WM_HINTS", "WM_NORMAL_HINTS"],
                                env=self.fx.env(display=True), capture_output=True, text=True, timeout=10)
        lines = result.stdout.splitlines()
        hints = [int(v, 0) for v in lines[0].split("=", 1)[1].split(",")]
        flags, functions, decorations = hints[:3]
        self.assertTrue(flags & 1 and flags & 2, lines[0])
        self.assertFalse(functions & MWM_FUNC_MAXIMIZE, lines[0])
        self.assertFalse(decorations & MWM_DECOR_MAXIMIZE, lines[0])
        sizes = {line.split(":")[0].strip(): line.split(":")[1].strip() for line in lines[1:] if ":" in line}
        self.assertEqual(sizes["program specified minimum size"], sizes["program specified maximum size"])
        proc.send_signal(signal.SIGTERM)
        self.assertEndsWithoutPowerOff(proc)


if __name__ == "__main__":
    hf.main()
