"""End-to-end: the countdown window where a Wayland compositor is what there
is (weston's headless backend, on a socket in the fixture's folder). With
Wayland alone the window opens through Qt's Wayland plugin, never aborting;
with DISPLAY as well, it opens on X11, where it can stay on top and be
centred; with a Wayland socket nobody serves, the error goes to standard
error."""

import os
import signal
import subprocess
import time

import halvane_fixture as hf

SOCKET = "wayland-halvane"


class Wayland(hf.HalvaneTestCase):
    XVFB = True

    def setUp(self):
        super().setUp()
        env = self.fx.base_env()
        self.weston = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", f"--socket={SOCKET}", "--idle-time=0"],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.fx._end, self.weston)
        path = os.path.join(self.fx.tmp, SOCKET)
        self.assertTrue(hf.wait_until(lambda: os.path.exists(path), 15), "weston did not start")

    def test_wayland_alone_opens_the_window_without_aborting(self):
        proc = self.fx.launch(["/DELAYS", "60"], env={"WAYLAND_DISPLAY": SOCKET})
        # Qt's abort would end it within a moment; a window keeps it running.
        time.sleep(3)
        if proc.poll() is not None:
            self.fail(f"ended with {proc.returncode}: {proc.stderr.read()}")
        proc.send_signal(signal.SIGTERM)
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [])

    def test_display_beside_wayland_uses_x11(self):
        proc = self.fx.launch(["/DELAYS", "60"], display=True,
                              env={"WAYLAND_DISPLAY": SOCKET, "QT_QPA_PLATFORM": ""})
        self.assertIsNotNone(self.fx.wait_for_window("Halvane", timeout=15), "no window on the X display")
        proc.send_signal(signal.SIGTERM)
        self.assertEqual(hf.wait_exit(proc, 10), 0)

    def test_wayland_socket_nobody_serves_goes_to_standard_error(self):
        code, _, err = self.fx.run(["/DELAYS", "60"], env={"WAYLAND_DISPLAY": "wayland-nobody"}, timeout=20)
        self.assertEqual(code, 1)
        self.assertEqual(err, "Halvane error\nCannot open the countdown window: no display.\n")
        self.assertEqual(self.fx.poweroff_calls(), [])


if __name__ == "__main__":
    hf.main()
