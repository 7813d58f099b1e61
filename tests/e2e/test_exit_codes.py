"""End-to-end: the exit code of every way a run ends, as a table of command
lines, and --help and --version; against the logind mock on a private bus.

0: the power-off was requested, or the user ended the run; 1: the power-off
request failed, or the run could not go on; 2: an option was refused."""

import os
import signal
import subprocess

import halvane_fixture as hf
from test_config import send_close_request

COUNTDOWN = "Halvane"
DIALOG = "Halvane configuration"
ERROR_BOX = "Halvane error"


def ended_pid():
    """An id that names no process: a child that has ended and been reaped."""
    child = subprocess.Popen(["true"])
    child.wait()
    return child.pid


class ExitCodes(hf.HalvaneTestCase):
    XVFB = True

    # (name, arguments, with a display, what happens meanwhile, PowerOff
    # refused, exit code, PowerOff calls)
    CASES = [
        ("zero wait powers off", ["/DELAYS", "0"], False, None, False, 0, 1),
        ("refused zero wait", ["/DELAYS", "0"], False, None, True, 1, 1),
        ("unknown option", ["/X"], False, None, False, 2, 0),
        ("bad value", ["/DELAYS", "abc"], False, None, False, 2, 0),
        ("option error on a display", ["/TIME", "25:00:00"], True, ERROR_BOX, False, 2, 0),
        ("countdown without a display", ["/DELAYS", "30"], False, None, False, 1, 0),
        ("process that cannot be awaited", ["/PID", "ended", "/DELAYS", "5"], True, ERROR_BOX, False, 2, 0),
        ("name no process has", ["/NAME", "zznosuchprogram"], True, ERROR_BOX, False, 2, 0),
        ("countdown runs out", ["/DELAYS", "1"], True, None, False, 0, 1),
        ("refused at zero", ["/DELAYS", "1"], True, ERROR_BOX, True, 1, 1),
        ("abort pressed", ["/DELAYS", "60"], True, "abort", False, 0, 0),
        ("signal during the countdown", ["/DELAYS", "60"], True, "SIGTERM", False, 0, 0),
        ("dialog closed", ["/CONFIG"], True, "close dialog", False, 0, 0),
        ("help", ["/HELP"], False, None, False, 0, 0),
        ("version", ["--version"], False, None, False, 0, 0),
    ]

    def run_case(self, args, display, meanwhile):
        args = [str(ended_pid()) if a == "ended" else a for a in args]
        proc = self.fx.launch(args, display=display)
        if meanwhile == ERROR_BOX:
            self.assertTrue(self.fx.answer_box(ERROR_BOX, timeout=20), "no error box")
        elif meanwhile == "abort":
            window = self.fx.wait_for_window(COUNTDOWN, timeout=15)
            self.assertIsNotNone(window, "no countdown window")
            self.fx.press_key(window, "Return")
        elif meanwhile == "SIGTERM":
            self.assertIsNotNone(self.fx.wait_for_window(COUNTDOWN, timeout=15), "no countdown window")
            proc.send_signal(signal.SIGTERM)
        elif meanwhile == "close dialog":
            window = self.fx.wait_for_window(DIALOG, timeout=15)
            self.assertIsNotNone(window, "no configuration dialog")
            send_close_request(self.fx.display, window)
        code = hf.wait_exit(proc, 20)
        if code is None:
            proc.kill()
        _, err = proc.communicate()
        self.assertIsNotNone(code, f"still running; stderr: {err}")
        return code

    def test_each_ending_has_its_code(self):
        for name, args, display, meanwhile, refused, code, calls in self.CASES:
            with self.subTest(name):
                self.fx.clear_calls()
                if refused:
                    self.fx.refuse_poweroff()
                self.assertEqual(self.run_case(args, display, meanwhile), code)
                self.assertEqual(len(self.fx.poweroff_calls()), calls)
                if refused:
                    # The next case gets a logind that powers off again.
                    self.fx.stop_logind()
                    self.fx.start_logind()


class HelpAndVersion(hf.HalvaneTestCase):
    XVFB = True

    def test_version_on_standard_output(self):
        for display in (False, True):
            with self.subTest(display=display):
                proc = self.fx.launch(["--version"], display=display)
                out, err = proc.communicate(timeout=20)
                self.assertEqual((proc.returncode, out, err), (0, "halvane 1.0.0\n", ""))

    def test_long_help_goes_to_a_terminal_even_with_a_display(self):
        env = self.fx.env(display=True)
        self.fx.check_private_bus(env)
        leader, follower = os.openpty()
        try:
            proc = subprocess.Popen([self.fx.halvane, "--help"], env=env, stdin=subprocess.DEVNULL,
                                    stdout=follower, stderr=subprocess.PIPE, text=True)
            os.close(follower)
            follower = None
            code = hf.wait_exit(proc, 20)
            if code is None:
                proc.kill()
            _, err = proc.communicate()
            written = b""
            while True:
                try:
                    chunk = os.read(leader, 4096)
                except OSError:  # the terminal's other end has closed
                    break
                if not chunk:
                    break
                written += chunk
        finally:
            os.close(leader)
            if follower is not None:
                os.close(follower)
        self.assertEqual(code, 0, "waited for a box instead of writing to the terminal")
        self.assertEqual(err, "")
        text = written.decode().replace("\r\n", "\n")
        self.assertTrue(text.startswith("Available options:\n\n/BUTTON text"), text)
        self.assertEqual(self.fx.find_windows("Halvane help"), [])

    def test_long_help_into_a_pipe_shows_the_box(self):
        # Started from a menu or a script with a display, the text would go
        # unseen: the box is shown, as for /HELP.
        proc = self.fx.launch(["--help"], display=True)
        self.assertTrue(self.fx.answer_box("Halvane help"), "no help box")
        out, _ = proc.communicate(timeout=10)
        self.assertEqual((proc.returncode, out), (0, ""))


if __name__ == "__main__":
    hf.main()
