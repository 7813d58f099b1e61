"""End-to-end: /IDLE on Wayland from the compositor's idle notification. The
window is on Xvfb; WAYLAND_DISPLAY names the stand-in compositor
(halvane_fake_compositor, named by HALVANE_FAKE_COMPOSITOR), which cannot show
a window but says "idled" and "resumed" when the scenario tells it to."""

import os
import subprocess
import time

import halvane_fixture as hf

SOCKET = "wayland-halvane-idle"
# The notification's own time without input before it says "idled".
NOTICE_SECONDS = 1.0


class CompositorIdle(hf.HalvaneTestCase):
    XVFB = True

    def setUp(self):
        super().setUp()
        program = os.environ.get("HALVANE_FAKE_COMPOSITOR")
        self.assertTrue(program and os.access(program, os.X_OK), "HALVANE_FAKE_COMPOSITOR names no program")
        self.compositor = subprocess.Popen([program, SOCKET], env=self.fx.base_env(), stdin=subprocess.PIPE,
                                           stdout=subprocess.PIPE, text=True)
        self.addCleanup(self.fx._end, self.compositor)
        self.addCleanup(self.compositor.stdin.close)
        self.expect("ready")

    def tell(self, command):
        self.compositor.stdin.write(command + "\n")
        self.compositor.stdin.flush()

    def expect(self, line, timeout=15):
        self.assertEqual(hf._read_line(self.compositor.stdout, timeout).strip(), line)

    def launch(self):
        proc = self.fx.launch(["/IDLE", "1", "/DELAYS", "2"], display=True, env={"WAYLAND_DISPLAY": SOCKET})
        self.expect(f"notification {int(NOTICE_SECONDS * 1000)}")
        return proc

    def test_the_countdown_starts_a_minute_after_the_last_input(self):
        proc = self.launch()
        self.tell("idle")
        self.expect("idled 1")
        time.sleep(30)
        # Input half-way through: the minute starts again from it.
        self.tell("resume")
        self.expect("resumed 1")
        self.tell("idle")
        self.expect("idled 1")
        last_input = time.monotonic() - NOTICE_SECONDS
        self.assertEqual(self.fx.poweroff_calls(), [])
        # A minute, the two seconds' count, and a look every five seconds.
        self.assertTrue(hf.wait_until(self.fx.poweroff_calls, 60 + 2 + 5 + 20, interval=0.2),
                        "no PowerOff a minute after the last input")
        self.assertGreater(time.monotonic() - last_input, 60)
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])

    def test_logind_takes_over_when_the_compositor_goes_away(self):
        # logind says idle for two minutes, but the compositor, asked first,
        # says somebody is at the keyboard: no countdown while it is there.
        self.fx.add_idle_session(120)
        proc = self.launch()
        time.sleep(8)
        self.assertEqual(self.fx.poweroff_calls(), [])
        self.tell("quit")
        self.assertEqual(hf.wait_exit(self.compositor, 10), 0)
        self.assertTrue(hf.wait_until(self.fx.poweroff_calls, 5 + 2 + 20),
                        "no PowerOff from logind's idle hint after the compositor went")
        self.assertEqual(hf.wait_exit(proc, 10), 0)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])


if __name__ == "__main__":
    hf.main()
