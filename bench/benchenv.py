"""The closed world the benchmarks run in: Xvfb, a private system bus with
python3-dbusmock's logind on it, a private session bus, a private HOME and
runtime directory, and optionally a private null-sink sound server
(`sound_env`; `env` itself names no sound server).

Nothing started here can reach the real system bus: every child gets
DBUS_SYSTEM_BUS_ADDRESS and DBUS_SESSION_BUS_ADDRESS naming sockets in a
fresh temporary directory, and `guard()` refuses to go on unless the mock
logind answers on that private bus.
"""
import os
import shutil
import signal
import subprocess
import tempfile
import time

PYTHON = "/usr/bin/python3"  # Debian's Python, the one with dbusmock
REAL_BUSES = ("/run/dbus/system_bus_socket", "/var/run/dbus")

_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{kind}</type>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_type="method_call"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
"""


class BenchEnv:
    def __init__(self, sound=False):
        self.sound = sound
        self.sound_env = None  # env with PULSE_SERVER naming the private null-sink server
        self.procs = []
        self.dir = tempfile.mkdtemp(prefix="halvane-bench-")
        self.env = None

    # ------------------------------------------------------------ set-up
    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _spawn(self, args, **kw):
        p = subprocess.Popen(args, stdin=subprocess.DEVNULL, start_new_session=True, **kw)
        self.procs.append(p)
        return p

    def _bus(self, kind, name=None):
        name = name or kind
        path = os.path.join(self.dir, f"{name}_bus_socket")
        conf = os.path.join(self.dir, f"{name}.conf")
        with open(conf, "w") as f:
            f.write(_BUS_CONFIG.format(kind=kind, path=path))
        self._spawn(["dbus-daemon", "--nofork", "--nopidfile", f"--config-file={conf}"],
                    stdout=subprocess.DEVNULL, stderr=open(os.path.join(self.dir, f"{name}-bus.log"), "w"))
        _wait_for(lambda: os.path.exists(path), 10, f"private {kind} bus")
        return f"unix:path={path}"

    def _start(self):
        home = os.path.join(self.dir, "home")
        runtime = os.path.join(self.dir, "run")
        os.makedirs(os.path.join(home, ".config"))
        os.makedirs(runtime, mode=0o700)
        system_bus = self._bus("system")
        session_bus = self._bus("session")
        assert not any(r in system_bus for r in REAL_BUSES)

        # Xvfb picks a free display and writes its number to the pipe.
        rfd, wfd = os.pipe()
        # -noreset: between two measured programs no client is left, and a
        # server that resets then refuses the next program's connection.
        self._spawn(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                     "-noreset"],
                    pass_fds=(wfd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(wfd)
        display = ":" + os.read(rfd, 16).decode().strip()
        os.close(rfd)

        env = {k: v for k, v in os.environ.items() if not k.startswith(("DBUS_", "XDG_", "PULSE_", "QT_"))}
        env.update({
            "DISPLAY": display, "HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_RUNTIME_DIR": runtime, "DBUS_SYSTEM_BUS_ADDRESS": system_bus,
            "HALVANE_TEST_BUS": system_bus, "DBUS_SESSION_BUS_ADDRESS": session_bus,
            "LANG": "C.UTF-8", "LC_ALL": "", "LC_MESSAGES": "", "TZ": "UTC",
            "PULSE_SERVER": "unix:" + os.path.join(self.dir, "no-pulse"),
        })
        self.env = env
        self.calls_log = os.path.join(self.dir, "logind-calls.log")
        self.logind = self._spawn([PYTHON, "-m", "dbusmock", "--template", "logind", "-l", self.calls_log],
                                  env=env, stdout=subprocess.DEVNULL,
                                  stderr=open(os.path.join(self.dir, "logind.log"), "w"))
        _wait_for(self._logind_up, 20, "mock logind on the private bus")
        if self.sound:
            self._start_pulse()
        self.guard()

    def _start_pulse(self):
        sock = os.path.join(self.dir, "pulse")
        self._spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                     "-L", "module-null-sink", "-L", f"module-native-protocol-unix socket={sock} auth-anonymous=1"],
                    env=self.env, stdout=subprocess.DEVNULL,
                    stderr=open(os.path.join(self.dir, "pulse.log"), "w"))
        _wait_for(lambda: os.path.exists(sock), 15, "private sound server")
        self.sound_env = dict(self.env, PULSE_SERVER="unix:" + sock)

    def own_session(self):
        """The environment with a session bus of its own, for a Halvane that
        runs beside another: on a shared session bus the second one would ask
        whether to replace the first."""
        self.sessions = getattr(self, "sessions", 0) + 1
        return dict(self.env, DBUS_SESSION_BUS_ADDRESS=self._bus("session", f"session{self.sessions}"))

    def keep_sink_running(self):
        """Plays silence to the null sink at 20 ms latency, so that the sink runs
        as a desktop's does while something plays; an idle null sink wakes only
        every 2 s and makes each new stream wait for that. Killed by close()."""
        return self._spawn(["pacat", "--latency-msec=20", "--raw", "/dev/zero"], env=self.sound_env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _dbus_call(self, *args, timeout=5):
        return subprocess.run(["dbus-send", "--system", "--print-reply", *args], env=self.env,
                              capture_output=True, text=True, timeout=timeout)

    def _logind_up(self):
        r = self._dbus_call("--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.login1")
        return r.returncode == 0 and "boolean true" in r.stdout

    def guard(self):
        """Refuses to go on unless the children's system bus is ours and the mock answers on it."""
        bus = self.env.get("DBUS_SYSTEM_BUS_ADDRESS", "")
        if (not bus.startswith("unix:path=" + self.dir) or any(r in bus for r in REAL_BUSES)
                or self.logind.poll() is not None or not self._logind_up()):
            raise SystemExit("refusing to run: the private system bus with the mock logind is not in place")

    # ------------------------------------------------------------ queries
    def poweroff_times(self):
        """Wall-clock times of the PowerOff calls the mock logind has logged."""
        if not os.path.exists(self.calls_log):
            return []
        out = []
        with open(self.calls_log) as f:
            for line in f:
                parts = line.split()
                # "<time> PowerOff True"; a refusal adds "<time> PowerOff raised: ...".
                if len(parts) == 3 and parts[1] == "PowerOff" and parts[2] in ("True", "False"):
                    out.append(float(parts[0]))
        return out

    # ------------------------------------------------------------ clean-up
    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        for p in reversed(self.procs):
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(p.pid, signal.SIGKILL)
                p.wait()
        self.procs = []
        shutil.rmtree(self.dir, ignore_errors=True)


def _wait_for(predicate, seconds, what):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if predicate():
            return
        time.sleep(0.05)
    raise SystemExit(f"{what} did not come up within {seconds} s")
