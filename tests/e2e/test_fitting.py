"""End-to-end: screenshots of the countdown window under Xvfb with the longest
label, button and number it may be given. The navy numbers stay inside the
panel, right of the logo; the label's text stays in the room beside the logo;
the button's text stays inside the window. The pictures are left in the
fixture's folder while a test runs (HALVANE_SHOTS=DIR keeps copies)."""

import os
import shutil
import signal
import subprocess

import halvane_fixture as hf

LONG_LABEL = "Backup finished: this computer switches itself off when the count is over"
LONG_BUTTON = "Keep the computer running"
LONGEST_WAIT = "2147483647"

NAVY = "#000080"
TEXT = "#000000"
PANEL_LEFT, PANEL_TOP, LOGO = 8, 8, 128


def bounding_box(path, colour, crop=None):
    """(left, top, right, bottom) of the pixels near colour in the picture, or
    None when there are none; right and bottom are one past the last pixel."""
    args = ["convert", path]
    if crop:
        x, y, w, h = crop
        args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
    # Near colour to a marker, everything else to black, the marker to white.
    args += ["-fuzz", "20%", "-fill", "#FF00FF", "-opaque", colour, "-fuzz", "0",
             "-fill", "black", "+opaque", "#FF00FF", "-fill", "white", "-opaque", "#FF00FF",
             "-bordercolor", "black", "-border", "1", "-format", "%@", "info:"]
    out = subprocess.run(args, capture_output=True, text=True, timeout=30, check=True).stdout.strip()
    size, x, y = out.split("+")
    w, h = (int(v) for v in size.split("x"))
    if w == 0 or h == 0 or (w == 1 and h == 1 and out.endswith("+0+0")):
        return None
    left, top = int(x) - 1, int(y) - 1  # the border added one pixel
    if crop:
        left, top = left + crop[0], top + crop[1]
    return left, top, left + w, top + h


class Fitting(hf.HalvaneTestCase):
    XVFB = True

    def shoot(self, name, args):
        proc = self.fx.launch(args, display=True)
        window = self.fx.wait_for_window("Halvane", timeout=15)
        self.assertIsNotNone(window, "no countdown window")
        # The first display is painted once the window is mapped.
        hf.wait_until(lambda: False, 1.0)
        path = os.path.join(self.fx.tmp, f"{name}.png")
        subprocess.run(["import", "-window", window, path], env=self.fx.env(display=True),
                       capture_output=True, timeout=30, check=True)
        keep = os.environ.get("HALVANE_SHOTS")
        if keep:
            shutil.copy(path, keep)
        width = int(subprocess.run(["identify", "-format", "%w", path], capture_output=True, text=True,
                                   timeout=30, check=True).stdout)
        proc.send_signal(signal.SIGTERM)
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        return path, width

    def assertNumbersFit(self, path, width):
        panel_right = width - PANEL_LEFT
        navy = bounding_box(path, NAVY)
        self.assertIsNotNone(navy, "no numbers drawn")
        self.assertGreaterEqual(navy[0], PANEL_LEFT + LOGO, f"numbers over the logo: {navy}")
        self.assertLessEqual(navy[2], panel_right, f"numbers past the panel: {navy}")

    def test_longest_wait(self):
        for name, args in (("longest-delays", ["/DELAYS", LONGEST_WAIT]),
                           ("longest-delay", ["/DELAY", "999:59:59"])):
            with self.subTest(name):
                path, width = self.shoot(name, args)
                self.assertGreater(width, 441, "the window did not widen")
                self.assertNumbersFit(path, width)

    def test_longest_label_and_button(self):
        path, width = self.shoot("longest-texts", ["/LABEL", LONG_LABEL, "/BUTTON", LONG_BUTTON,
                                                   "/DELAYS", LONGEST_WAIT])
        self.assertNumbersFit(path, width)
        room_left, room_right = PANEL_LEFT + LOGO + 6, width - 2 * PANEL_LEFT
        # The label, on two lines above the numbers.
        label = bounding_box(path, TEXT, (room_left - 4, PANEL_TOP + 2, room_right - room_left + 8, 40))
        self.assertIsNotNone(label, "no label drawn")
        self.assertGreaterEqual(label[0], room_left)
        self.assertLessEqual(label[2], room_right)
        self.assertGreater(label[3] - label[1], 20, f"the label is not on two lines: {label}")
        # The button's text, inside the window and not cut at a side.
        text = bounding_box(path, TEXT, (0, 150, width, 28))
        self.assertIsNotNone(text, "no button text drawn")
        self.assertGreater(text[2] - text[0], 120, f"the button's text is cut: {text}")
        self.assertLess(abs(text[0] - (width - text[2])), 12, f"the button's text is not centred: {text}")


if __name__ == "__main__":
    hf.main()
