"""End-to-end: the countdown window of the real executable under Xvfb, against
the logind mock on a private bus (halvane_fixture.py)."""

import os
import subprocess
import time
import unittest

import halvane_fixture as hf


class Countdown(hf.HalvaneTestCase):
    XVFB = True

    def test_three_seconds_then_one_poweroff(self):
        proc = self.fx.launch(["/DELAYS", "3"], display=True)
        window = self.fx.wait_for_window("Halvane", timeout=15)
        self.assertIsNotNone(window, "no window named Halvane was mapped")
        shown = time.monotonic()
        # Still counting: nothing asked yet.
        self.assertEqual(self.fx.poweroff_calls(), [])
        code = hf.wait_exit(proc, 20)
        self.assertEqual(code, 0, "halvane did not end after its countdown")
        # Three ticks of a second each; allow for a slow machine, but a run
        # that ends at once has not counted.
        self.assertGreater(time.monotonic() - shown, 1.5)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])
        self.assertEqual(proc.stderr.read(), "")

    def test_return_aborts_without_poweroff(self):
        proc = self.fx.launch(["/DELAYS", "30"], display=True)
        window = self.fx.wait_for_window("Halvane", timeout=15)
        self.assertIsNotNone(window)
        self.fx.press_key(window, "Return")
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def italian_locale(self):
        """Extra environment for a working it_IT.UTF-8 locale: none when it is
        installed, else one compiled into the fixture's directory."""
        installed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
        if "it_IT.utf8" in installed:
            return {}
        path = os.path.join(self.fx.tmp, "locale")
        os.makedirs(path, exist_ok=True)
        made = subprocess.run(["localedef", "-i", "it_IT", "-f", "UTF-8", os.path.join(path, "it_IT.UTF-8")],
                              capture_output=True, timeout=60)
        if made.returncode not in (0, 1):  # 1: made, with warnings
            self.skipTest("no it_IT.UTF-8 locale")
        return {"LOCPATH": path}

    def test_texts_from_the_command_line(self):
        title = "Spegnimento è vicino"
        for lang, extra in (("C.UTF-8", None), ("it_IT.UTF-8", self.italian_locale())):
            with self.subTest(lang=lang):
                proc = self.fx.launch(["/TITLE", title, "/BUTTON", "&Stop", "/LABEL", "Fra poco:",
                                       "/DELAY", "5:00"], display=True, lang=lang, env=extra)
                window = self.fx.wait_for_window(title, timeout=15)
                self.assertIsNotNone(window, f"no window named {title!r}")
                self.assertEqual(self.fx.find_windows("Halvane"), [])
                self.fx.press_key(window, "Return")
                self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_refused_poweroff_at_zero_shows_the_box_and_ends(self):
        self.fx.refuse_poweroff("Interactive authentication required.")
        proc = self.fx.launch(["/DELAYS", "1"], display=True)
        self.assertTrue(self.fx.answer_box("Halvane error", timeout=20), "no error box")
        self.assertEqual(hf.wait_exit(proc, 10), 1)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])


class NoDisplay(hf.HalvaneTestCase):
    def test_no_display_ends_quietly_without_poweroff(self):
        # No display at all, X11 or Wayland asked for by name with nothing to
        # connect to, and a DISPLAY that names no server (where Qt itself
        # would abort).
        unused = next(n for n in range(90, 200) if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
        for extra in (None, {"QT_QPA_PLATFORM": "xcb"}, {"QT_QPA_PLATFORM": "wayland"},
                      {"DISPLAY": f":{unused}"}):
            with self.subTest(env=extra):
                code, _, err = self.fx.run(["/DELAYS", "3"], display=False, env=extra, timeout=20)
                self.assertEqual(code, 1)
                self.assertEqual(err, "Halvane error\nCannot open the countdown window: no display.\n")
        code, _, err = self.fx.run(["/DELAYS", "3"], display=False, lang="it_IT.UTF-8", timeout=20)
        self.assertEqual(code, 1)
        self.assertEqual(err, "Errore di Halvane\nImpossibile aprire la finestra del conto alla rovescia: "
                              "nessuno schermo disponibile.\n")
        self.assertEqual(self.fx.poweroff_calls(), [])


if __name__ == "__main__":
    hf.main()
