#!/usr/bin/python3
"""End-to-end fault tests: the real halvane under Xvfb, against
python3-dbusmock's logind on a private system bus (or no logind at all),
through halvane_fixture.

Each test checks that nothing is powered off that should not be, that the
program reports or carries on within a bounded time, that PowerOff is never
requested twice, and that every process the test started is reaped.

Usage: test_faults.py HALVANE [unittest options]   (ctest runs it, label e2e)
"""
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import halvane_fixture as hf  # noqa: E402

PYTHON = "/usr/bin/python3"


class FaultTest(hf.HalvaneTestCase):
    XVFB = True

    def spawn(self, args, **kw):
        """A helper process of the test, killed and reaped after the test."""
        kw.setdefault("stdout", subprocess.DEVNULL)
        kw.setdefault("stderr", subprocess.DEVNULL)
        p = subprocess.Popen(args, stdin=subprocess.DEVNULL, start_new_session=True, **kw)

        def reap():
            if p.poll() is None:
                os.killpg(p.pid, signal.SIGKILL)
            p.wait(timeout=10)
            if p.stdout:
                p.stdout.close()
        self.addCleanup(reap)
        return p

    def halvane(self, *args, env=None):
        return self.fx.launch(list(args), display=True, env=env)

    def reach_poweroff(self, name, args):
        """Starts halvane on one of PATHS; on the countdown's, moves its clock
        past the countdown once the window is up, so it ends at once."""
        proc = self.halvane(*args)
        if name == "after countdown":
            self.assertIsNotNone(self.fx.wait_for_window("Halvane", 15), "no countdown window")
            self.skipped_ms = getattr(self, "skipped_ms", 0) + COUNTDOWN_MS
            self.fx.set_clock_offsets(self.skipped_ms)
        return proc

    def logged_poweroffs(self):
        """PowerOff calls in the mock's log, refused ones included. Unlike
        GetMethodCalls this works while the mock is busy inside a call."""
        path = os.path.join(self.fx.tmp, "logind-calls.log")
        if not os.path.exists(path):
            return 0
        with open(path) as f:
            return sum(1 for line in f if line.split()[1:2] == ["PowerOff"] and "raised:" not in line)

    def reuse_id(self, pid, args, **kw):
        """A new process of the test under the id of one that has ended,
        through the kernel's last-pid knob; skips the test where the id
        cannot be chosen (not root) or is not handed out again."""
        try:
            for _ in range(20):
                with open("/proc/sys/kernel/ns_last_pid", "w") as f:
                    f.write(str(pid - 1))
                p = self.spawn(args, **kw)
                if p.pid == pid:
                    return p
        except OSError as e:
            self.skipTest(f"cannot choose the next process id here: {e}")
        self.skipTest("the id was not handed out again")

    def assertEnds(self, proc, seconds, code=0):
        try:
            self.assertEqual(proc.wait(timeout=seconds), code, "exit code")
        except subprocess.TimeoutExpired:
            self.fail(f"halvane still running after {seconds} s")

    def assertErrorBoxThenEnd(self, proc, seconds=20):
        """The box of a power-off that failed, then the end with exit code 1."""
        box = self.fx.wait_for_window("Halvane error", seconds)
        self.assertIsNotNone(box, "no error box")
        self.assertIsNone(proc.poll(), "ended while its error box should be open")
        self.fx.press_key(box, "Return")
        self.assertEnds(proc, 10, code=1)


# Two ways to reach the power-off: at once, and at the end of a countdown,
# whose clock reach_poweroff moves past its end.
COUNTDOWN_MS = 30_000
PATHS = [("immediate", ["/DELAYS", "0"]), ("after countdown", ["/DELAYS", str(COUNTDOWN_MS // 1000)])]


class LogindAbsent(FaultTest):
    LOGIND = False

    def test_failure_is_shown_and_the_program_ends(self):
        for name, args in PATHS:
            with self.subTest(name):
                self.assertErrorBoxThenEnd(self.reach_poweroff(name, args))


class PowerOffRefused(FaultTest):
    ERRORS = [hf.INTERACTIVE_AUTH_REQUIRED, "org.freedesktop.DBus.Error.AccessDenied"]

    def test_refusal_is_shown_once(self):
        for error in self.ERRORS:
            self.fx.refuse_poweroff("refused for the test", error)
            for name, args in PATHS:
                with self.subTest(error=error, path=name):
                    self.fx.clear_calls()
                    self.assertErrorBoxThenEnd(self.reach_poweroff(name, args))
                    self.assertEqual(self.fx.poweroff_calls(), [[True]])


class PowerOffSlow(FaultTest):
    """PowerOff answers after some seconds (the mock blocks inside the call):
    the program must not hang with its window open, ask twice, or wait for
    ever. (That the answer may come later than a plain query's bound is
    test_linux_power_bus's.)"""

    ANSWER_S = 3

    def test_late_answer(self):
        for i, (name, args) in enumerate(PATHS):
            with self.subTest(name):
                # A fresh mock per path: a blocked one answers nothing else.
                if i > 0:
                    self.fx.stop_logind()
                    self.fx.start_logind()
                self.fx.set_logind_method("PowerOff", "b", "", f"time.sleep({self.ANSWER_S})")
                start = time.monotonic()
                proc = self.reach_poweroff(name, args)
                self.assertTrue(hf.wait_until(lambda: self.logged_poweroffs() == 1, 15), "no PowerOff")
                # While the call is outstanding the countdown window is gone,
                # and the program waits for the answer.
                time.sleep(1)
                self.assertEqual(self.fx.find_windows("Halvane"), [], "window still open during the call")
                self.assertIsNone(proc.poll(), "ended before logind answered")
                try:
                    proc.wait(timeout=self.ANSWER_S + 30)
                except subprocess.TimeoutExpired:
                    self.fail(f"still running 30 s after a PowerOff that answers in {self.ANSWER_S} s")
                self.assertLess(time.monotonic() - start, self.ANSWER_S + 45)
                self.assertEqual(proc.returncode, 0)
                self.assertEqual(self.logged_poweroffs(), 1, "PowerOff requested more than once")
                self.assertEqual(self.fx.find_windows("Halvane error"), [])


class Sound(FaultTest):
    DELAY = 3  # every second of it in the last ten, which tick

    def run_countdown(self, env=None, during=None):
        """Counts DELAY seconds down; `during` runs while it ticks.
        Returns the seconds from the window's appearance to PowerOff."""
        proc = self.halvane("/DELAYS", str(self.DELAY), env=env)
        self.assertIsNotNone(self.fx.wait_for_window("Halvane", 15), "no countdown window")
        shown = time.monotonic()
        if during:
            during()
        self.assertTrue(hf.wait_until(lambda: self.logged_poweroffs() >= 1, self.DELAY + 15), "no PowerOff")
        took = time.monotonic() - shown
        self.assertEnds(proc, 10)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])
        return took

    def test_no_sound_server(self):
        took = self.run_countdown()
        self.assertGreater(took, self.DELAY - 2)
        self.assertLess(took, self.DELAY + 3)

    def start_sound_server(self):
        """A private PulseAudio with only a null sink; gives (process, socket, log)."""
        if shutil.which("pulseaudio") is None:
            self.skipTest("pulseaudio is not installed (scripts/install-deps.sh installs it)")
        sock = os.path.join(self.fx.tmp, "pulse-socket")
        log = os.path.join(self.fx.tmp, "pulse.log")
        pulse = self.spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                            f"--log-target=file:{log}", "--log-level=info", "-L", "module-null-sink", "-L",
                            f"module-native-protocol-unix socket={sock} auth-anonymous=1"],
                           env=self.fx.env(extra={"HOME": self.fx.tmp}))
        self.assertTrue(hf.wait_until(lambda: os.path.exists(sock), 15), "private sound server did not start")
        return pulse, sock, log

    def test_slow_sound_server_keeps_the_countdown_on_time(self):
        # An idle null sink takes about two seconds to drain each tick; the
        # countdown must not wait for it.
        _, sock, log = self.start_sound_server()
        took = self.run_countdown({"PULSE_SERVER": f"unix:{sock}"})
        with open(log) as f:
            self.assertIn("Created input", f.read(), "no tick reached the sound server")
        self.assertLess(took, self.DELAY + 3)

    def test_sound_server_vanishes_during_the_ticks(self):
        pulse, sock, log = self.start_sound_server()

        def ticked():
            with open(log) as f:
                return "Created input" in f.read()

        def kill_server():
            # After the first tick, with the rest of the ticks still to come.
            self.assertTrue(hf.wait_until(ticked, 10), "no tick reached the sound server")
            self.assertIsNone(pulse.poll(), "sound server ended before it was killed")
            pulse.kill()
            pulse.wait(timeout=10)

        took = self.run_countdown({"PULSE_SERVER": f"unix:{sock}"}, during=kill_server)
        self.assertLess(took, self.DELAY + 4)


class AwaitedProcesses(FaultTest):
    def assertPowersOffSoon(self, proc, seconds=10):
        self.assertTrue(hf.wait_until(lambda: self.logged_poweroffs() >= 1, seconds), "no PowerOff")
        self.assertEnds(proc, 10)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])

    def test_zombie(self):
        # The helper's child exits at once and is never reaped: a zombie.
        helper = self.spawn([PYTHON, "-c", "import os, sys, time\npid = os.fork()\n"
                             "if pid == 0: os._exit(0)\nprint(pid, flush=True)\ntime.sleep(600)"],
                            stdout=subprocess.PIPE, text=True)
        zombie = int(helper.stdout.readline())

        def state():
            with open(f"/proc/{zombie}/stat") as f:
                return f.read().rsplit(")", 1)[1].split()[0]
        self.assertTrue(hf.wait_until(lambda: state() == "Z", 5), "the child did not become a zombie")
        self.assertPowersOffSoon(self.halvane("/DELAYS", "0", "/PID", str(zombie)))

    def test_id_reused_after_the_end(self):
        first = self.spawn(["sleep", "600"])
        pid = first.pid
        proc = self.halvane("/DELAYS", "0", "/PID", str(pid))
        self.assertIsNotNone(self.fx.wait_for_window("Halvane", 15), "no waiting window")
        time.sleep(1)
        self.assertEqual(self.logged_poweroffs(), 0, "powered off while the process runs")
        first.kill()
        first.wait()
        second = self.reuse_id(pid, ["sleep", "600"])
        self.assertPowersOffSoon(proc)
        self.assertIsNone(second.poll(), "the new process with the same id was touched")


DIALOG = "Halvane configuration"


def read_calls(pid):
    """The read system calls a process has made (/proc/PID/io)."""
    with open(f"/proc/{pid}/io") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("syscr:"))

# Spawns short-lived processes until the file named by its argument exists
# (or for 30 s at most), up to 500 alive at a time, so that /proc entries
# appear and vanish while the list is read.
CHURN = """import os, subprocess, sys, time
end = time.monotonic() + 30
print("started", flush=True)
while time.monotonic() < end and not os.path.exists(sys.argv[1]):
    batch = [subprocess.Popen(["sleep", "0.05"]) for _ in range(500)]
    for p in batch:
        p.wait()
"""


class ConfigDialogFaults(FaultTest):
    def open_in_process_mode(self, seconds):
        """/CONFIG, Wait for process mode, delay 0:0:seconds, focus in the process list."""
        proc = self.halvane("/CONFIG")
        window = self.fx.wait_for_window(DIALOG, 15)
        self.assertIsNotNone(window, "no configuration dialog")
        self.fx.xdotool("windowfocus", "--sync", window)
        for key in ("Down", "Down"):  # from Countdown to Wait for process
            self.fx.xdotool("key", "--clearmodifiers", key)
        for text in ("0", "0", str(seconds)):
            self.fx.xdotool("key", "--clearmodifiers", "Tab")
            self.fx.xdotool("type", "--delay", "30", text)
        self.fx.xdotool("key", "--clearmodifiers", "Tab")
        return proc, window

    def test_awaited_process_ends_between_the_list_and_apply(self):
        # A uniquely named process, found in the list by typing its name.
        target = self.spawn(["zzfaulttarget", "600"], executable="/bin/sleep")
        hf.wait_cmdline(target.pid, "zzfaulttarget")
        proc, _ = self.open_in_process_mode(1)
        self.fx.xdotool("type", "--delay", "30", "zzfaulttarget")
        self.fx.xdotool("key", "--clearmodifiers", "space")
        time.sleep(0.3)
        self.assertEqual(self.logged_poweroffs(), 0)
        target.kill()
        target.wait()
        self.fx.xdotool("key", "--clearmodifiers", "alt+a")
        applied = time.monotonic()
        # The process it was to wait for has ended: the countdown runs out
        # and the power-off is requested once, never before the delay.
        self.assertTrue(hf.wait_until(lambda: self.logged_poweroffs() >= 1, 15), "no PowerOff")
        self.assertGreater(time.monotonic() - applied, 0.7)
        self.assertEnds(proc, 10)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])

    def test_checked_process_whose_id_is_reused_before_apply_counts_as_ended(self):
        target = self.spawn(["zzreusedtarget", "600"], executable="/bin/sleep")
        hf.wait_cmdline(target.pid, "zzreusedtarget")
        proc, _ = self.open_in_process_mode(1)
        self.fx.xdotool("type", "--delay", "30", "zzreusedtarget")
        self.fx.xdotool("key", "--clearmodifiers", "space")
        time.sleep(0.3)
        pid = target.pid
        target.kill()
        target.wait()
        # Another process, under the same name too, takes the id before Apply.
        newcomer = self.reuse_id(pid, ["zzreusedtarget", "600"], executable="/bin/sleep")
        self.fx.xdotool("key", "--clearmodifiers", "alt+a")
        applied = time.monotonic()
        # The chosen process has ended: the countdown runs out and powers off,
        # and the newcomer is not waited for, nor touched.
        self.assertTrue(hf.wait_until(lambda: self.logged_poweroffs() >= 1, 15), "no PowerOff")
        self.assertGreater(time.monotonic() - applied, 0.7)
        self.assertEnds(proc, 10)
        self.assertEqual(self.fx.poweroff_calls(), [[True]])
        self.assertIsNone(newcomer.poll(), "the new process with the same id was touched")

    def test_refills_while_500_processes_come_and_go(self):
        from test_config import send_close_request
        proc, window = self.open_in_process_mode(5)
        stop = os.path.join(self.fx.tmp, "churn-stop")
        churn = self.spawn([PYTHON, "-c", CHURN, stop], stdout=subprocess.PIPE, text=True)
        self.assertEqual(churn.stdout.readline().strip(), "started")
        time.sleep(0.5)
        reads = read_calls(proc.pid)
        for _ in range(25):  # F5 refills the list while it has the focus
            self.fx.xdotool("key", "--clearmodifiers", "F5")
            time.sleep(0.1)
        # Each refill reads a few files of every /proc entry: hundreds of reads.
        self.assertGreater(read_calls(proc.pid) - reads, 5000, "the list was not refilled")
        self.assertIsNone(churn.poll(), "the processes stopped coming and going before the refills ended")
        open(stop, "w").close()
        churn.wait(timeout=30)
        self.assertIsNone(proc.poll(), "halvane ended during the refills")
        self.assertEqual(self.fx.find_windows(DIALOG), [window], "the dialog is gone")
        # Still answering: the close box ends it, with nothing powered off.
        send_close_request(self.fx.display, window)
        self.assertEnds(proc, 15)
        self.assertEqual(self.fx.poweroff_calls(), [])


if __name__ == "__main__":
    hf.main()
