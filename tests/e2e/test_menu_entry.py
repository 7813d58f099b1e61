"""End-to-end: the menu entry's commands, as a desktop starts them, against
the logind mock on a private bus. The entry opens the configuration dialog,
never a countdown; its actions open a countdown that waits; none powers off
on its own."""

import configparser
import os
import shlex
import signal
import time

import halvane_fixture as hf

DESKTOP_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                            "halvane.desktop")


def menu_commands():
    """(name, arguments) of the entry and of each action, the program's name left out."""
    entry = configparser.RawConfigParser(interpolation=None, delimiters=("=",))
    entry.optionxform = str
    entry.read(DESKTOP_FILE, encoding="utf-8")
    sections = ["Desktop Entry"] + [f"Desktop Action {a}" for a in
                                    entry["Desktop Entry"]["Actions"].rstrip(";").split(";")]
    commands = []
    for section in sections:
        words = shlex.split(entry[section]["Exec"])
        assert words[0] == "halvane", words
        commands.append((entry[section]["Name"], words[1:]))
    return commands


class MenuEntry(hf.HalvaneTestCase):
    XVFB = True

    def test_each_command_opens_its_window_and_waits(self):
        expected = {"Halvane": "Halvane configuration", "Power off in 30 minutes": "Halvane",
                    "Power off in 1 hour": "Halvane"}
        commands = menu_commands()
        self.assertEqual(sorted(name for name, _ in commands), sorted(expected))
        for name, args in commands:
            with self.subTest(name):
                proc = self.fx.launch(args, display=True)
                self.assertIsNotNone(self.fx.wait_for_window(expected[name], timeout=15),
                                     f"no window named {expected[name]!r}")
                time.sleep(2)
                self.assertIsNone(proc.poll(), "ended on its own")
                proc.send_signal(signal.SIGTERM)
                self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [])


if __name__ == "__main__":
    hf.main()
