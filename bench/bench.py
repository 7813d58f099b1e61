#!/usr/bin/python3
"""Measures Halvane beside the floor (a minimal Qt Widgets countdown) and the
peer (kshutdown), all in the same run on the same machine, and writes the
table of medians with min and max to bench/RESULTS.md.

Every program runs inside BenchEnv: Xvfb, a private system bus with the mock
logind, a private session bus. Nothing here can power the machine off: the
only PowerOff any program can reach is the mock's, the peer is only ever
given a one-hour countdown and is killed after measuring, and Halvane's
short waits are started only after BenchEnv.guard() has passed.

Usage: bench.py --build DIR [--runs N] [--startup-runs N] [--tick-runs N] [--idle-seconds S]
                [--only STEPS] [--out FILE]
"""
import argparse
import datetime
import json
import os
import platform as pyplatform
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from benchenv import BenchEnv  # noqa: E402

CLK_TCK = os.sysconf("SC_CLK_TCK")


# ------------------------------------------------------------------ helpers
class Figure:
    """One row of the table: samples per program, in one unit."""

    def __init__(self, name, unit, scale=1.0, digits=1, note=""):
        self.name, self.unit, self.scale, self.digits, self.note = name, unit, scale, digits, note
        self.samples = {}
        self.errors = {}
        self.load = 0.0  # the highest one-minute load average seen at a sample

    def add(self, program, value):
        self.samples.setdefault(program, []).append(value * self.scale)
        self.load = max(self.load, load_average())

    def loaded(self):
        """True when a sample was taken with more runnable work than cores."""
        return self.load > os.cpu_count()

    def fail(self, program, why):
        self.errors[program] = why

    def median(self, program):
        xs = self.samples.get(program)
        return statistics.median(xs) if xs else None

    def cell(self, program):
        xs = self.samples.get(program)
        if not xs:
            return "n/a" + (f" ({self.errors[program]})" if program in self.errors else "")
        f = f"{{:.{self.digits}f}}"
        text = f"{f.format(statistics.median(xs))} ({f.format(min(xs))}–{f.format(max(xs))})"
        if program in self.errors:
            text += f" [{self.errors[program]}]"
        return text

    def ratio(self, a, b):
        ma, mb = self.median(a), self.median(b)
        if ma is None or mb is None or mb == 0:
            return "–"
        return f"{ma / mb:.2f}×"


def read(path):
    with open(path) as f:
        return f.read()


def load_average():
    return float(read("/proc/loadavg").split()[0])


def proc_times(pid):
    """(CPU seconds from utime+stime, on-CPU ns of every thread, voluntary and
    involuntary context switches of every thread, thread count)."""
    fields = read(f"/proc/{pid}/stat").rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / CLK_TCK
    ns = vol = invol = threads = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            ns += int(read(f"/proc/{pid}/task/{tid}/schedstat").split()[0])
            for line in read(f"/proc/{pid}/task/{tid}/status").splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    vol += int(line.split()[1])
                elif line.startswith("nonvoluntary_ctxt_switches:"):
                    invol += int(line.split()[1])
            threads += 1
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended while we read
    return cpu, ns, vol, invol, threads


def proc_memory(pid):
    """(RSS KiB, PSS KiB, shared libraries mapped)."""
    rollup = {}
    for line in read(f"/proc/{pid}/smaps_rollup").splitlines()[1:]:
        parts = line.split()
        if len(parts) >= 2 and parts[0].endswith(":"):
            rollup[parts[0][:-1]] = int(parts[1])
    libs = set()
    for line in read(f"/proc/{pid}/maps").splitlines():
        parts = line.split(None, 5)
        if len(parts) == 6 and re.search(r"\.so(\.[0-9.]+)?$", parts[5].strip()):
            libs.add(parts[5].strip())
    return rollup.get("Rss", 0), rollup.get("Pss", 0), len(libs)


class Started:
    """A program started under mapwait --keep, with its window mapped."""

    def __init__(self, env, mapwait, cmd, title=None, name=None, timeout=60, paint=False):
        args = [mapwait, "--keep", "--timeout", str(timeout)]
        if paint:
            # Also the first full paint: the last drawing before PAINT_QUIET_MS without any.
            args += ["--paint", str(PAINT_QUIET_MS)]
        if title:
            args += ["--title", title]
        if name:
            args += ["--name", name]
        self.proc = subprocess.Popen(args + ["--"] + cmd, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, text=True)
        self.line = self.proc.stdout.readline()
        if not self.line.startswith("pid="):
            rc = self.proc.wait(timeout=30)
            raise RuntimeError({3: "ended before its window showed", 4: "no window"}.get(rc, f"mapwait {rc}"))
        info = dict(kv.split("=", 1) for kv in self.line.split() if "=" in kv)
        self.paint_s = float(info["paint_s"]) if "paint_s" in info else None
        self.pid = int(info["pid"])
        self.map_s = float(info["map_s"])
        self.map_epoch = float(info["map_epoch"])

    def signal(self, sig):
        """Signals the program only while it is still mapwait's child: once
        mapwait has reaped it, its pid may already name another process."""
        try:
            fd = os.pidfd_open(self.pid)
        except ProcessLookupError:
            return
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
            if parent == self.proc.pid:
                signal.pidfd_send_signal(fd, sig)
        except (OSError, ValueError, IndexError):
            pass
        finally:
            os.close(fd)

    def stop(self):
        if self.proc.poll() is None:
            self.signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.signal(signal.SIGKILL)
                self.proc.wait(timeout=10)


# ----------------------------------------------------------- the programs
class Programs:
    def __init__(self, build):
        self.mapwait = os.path.join(build, "bench", "mapwait")
        self.halvane = os.path.join(build, "halvane")
        self.floor = os.path.join(build, "bench", "floor", "floor")
        self.proclist = os.path.join(build, "bench", "proclist_bench")
        self.look = os.path.join(build, "bench", "look_bench")
        self.peer = shutil.which("kshutdown")

    def counting(self):
        """name -> (command counting down one hour, exact title, title part)."""
        progs = {"halvane": ([self.halvane, "/DELAY", "1:00:00"], "Halvane", None),
                 "floor": ([self.floor], "floor", None)}
        if self.peer:
            # kshutdown's window title becomes its remaining time; it maps as "KShutdown".
            progs["kshutdown"] = ([self.peer, "--shutdown", "1h"], None, "KShutdown")
        return progs


# -------------------------------------------------------------- figures
STARTUP_SETTLE_S = 1.0
LOADED_MARK = " (loaded)"
# A paint is over when the window has seen no drawing for this long; well
# under the one-second tick, well over the gaps between a paint's pieces.
PAINT_QUIET_MS = 150


def bench_startup(env, progs, runs, figs):
    fig = Figure("Start-up: exec to window mapped", "ms", 1000, 1,
                 f"MapNotify on the root window, event-driven (mapwait); {runs} rounds, the programs "
                 f"interleaved and their order rotated each round, {STARTUP_SETTLE_S:.0f} s apart; one warm-up round "
                 "discarded")
    paint = Figure("Start-up: exec to the first full paint of the window", "ms", 1000, 1,
                   "the Damage extension watches each top-level window from its creation; the first full paint "
                   f"is the last drawing into the window after its map before {PAINT_QUIET_MS} ms without any "
                   "(mapwait --paint); same rounds as the map")
    libs = Figure("Shared libraries mapped at the window's first paint", "", 1, 0,
                  "/proc/PID/maps read as soon as mapwait reports the first full paint")
    counting = list(progs.counting().items())
    for r in range(runs + 1):
        shift = r % len(counting)
        for name, (cmd, title, part) in counting[shift:] + counting[:shift]:
            try:
                s = Started(env.env, progs.mapwait, cmd, title, part, paint=True)
                try:
                    mapped = proc_memory(s.pid)[2]
                except (FileNotFoundError, ProcessLookupError):
                    mapped = None
                s.stop()
                # What a program leaves behind as it ends (the peer's session
                # services) slows the next start by 25-30 ms; a pause keeps
                # each start from paying for the one before.
                time.sleep(STARTUP_SETTLE_S)
                if r > 0:
                    fig.add(name, s.map_s)
                    paint.add(name, s.paint_s)
                    if mapped is not None:
                        libs.add(name, mapped)
            except RuntimeError as e:
                fig.fail(name, str(e))
    figs.extend([paint, fig, libs])


def callgrind_total(path):
    """The instruction count of a callgrind dump (its summary line)."""
    with open(path) as f:
        for line in f:
            if line.startswith(("summary:", "totals:")):
                return int(line.split()[1])
    raise RuntimeError(f"no summary in {path}")


def bench_ticks(env, progs, runs, seconds, figs, workdir):
    """Instructions each program runs while counting, under callgrind: the
    counters are zeroed once the window has been up a few seconds and dumped
    `seconds` later; one tick a second."""
    fig = Figure(f"Instructions per second while counting (callgrind, {seconds} s)", "k", 1 / 1000, 0,
                 "valgrind --tool=callgrind, counters zeroed 5 s after the map and dumped after the idle "
                 "period, every thread; one tick a second; halvane and floor only")
    figs.append(fig)
    if shutil.which("valgrind") is None or shutil.which("callgrind_control") is None:
        fig.fail("halvane", "valgrind is not installed")
        return
    counting = {k: v for k, v in progs.counting().items() if k in ("halvane", "floor")}
    for r in range(runs):
        for name, (cmd, title, part) in counting.items():
            out = os.path.join(workdir, f"callgrind-{name}-{r}")
            try:
                s = Started(env.env, progs.mapwait,
                            ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + cmd,
                            title, part, timeout=120)
            except RuntimeError as e:
                fig.fail(name, str(e))
                continue
            try:
                time.sleep(5)
                ctl = lambda *a: subprocess.run(["callgrind_control", *a, str(s.pid)], timeout=60,  # noqa: E731
                                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                ctl("-z")
                time.sleep(seconds)
                ctl("-d")
                dumps = sorted(p for p in os.listdir(workdir) if p.startswith(f"callgrind-{name}-{r}."))
                if dumps:
                    fig.add(name, callgrind_total(os.path.join(workdir, dumps[-1])) / seconds)
                else:
                    fig.fail(name, "no callgrind dump")
            finally:
                s.stop()


def bench_immediate(env, progs, runs, figs, workdir):
    fig = Figure("Start-up: `/DELAYS 0` exec to exit (no window, mock PowerOff)", "ms", 1000, 1,
                 "hyperfine, 2 warm-up runs; each run's PowerOff checked in the mock's log")
    figs.append(fig)
    env.guard()
    before = len(env.poweroff_times())
    # One probe with a time limit first: a failed request would leave an error box open.
    try:
        subprocess.run([progs.halvane, "/DELAYS", "0"], env=env.env, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        fig.fail("halvane", "did not exit (error box?)")
        return
    if len(env.poweroff_times()) != before + 1:
        fig.fail("halvane", "no PowerOff reached the mock")
        return
    n = max(runs, 10)
    out = os.path.join(workdir, "immediate.json")
    before = len(env.poweroff_times())
    subprocess.run(["hyperfine", "-N", "--warmup", "2", "--runs", str(n), "--export-json", out,
                    f"{progs.halvane} /DELAYS 0"], env=env.env, check=True, timeout=300,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for t in json.load(open(out))["results"][0]["times"]:
        fig.add("halvane", t)
    calls = len(env.poweroff_times()) - before
    if calls != n + 2:
        fig.fail("halvane", f"{calls} PowerOff calls for {n + 2} runs")


def bench_idle(env, progs, runs, seconds, figs):
    """All programs count side by side; each round measures `seconds` of idling."""
    names = ["RSS while counting", "PSS while counting", "Shared libraries mapped",
             f"CPU time over {seconds} s idle (utime+stime)", f"On-CPU time over {seconds} s idle (schedstat)",
             f"Voluntary context switches over {seconds} s", f"Involuntary context switches over {seconds} s",
             "Threads while counting", "Threads 5 s after the map"]
    units = [("MiB", 1 / 1024, 1), ("MiB", 1 / 1024, 1), ("", 1, 0), ("ms", 1000, 0), ("ms", 1e-6, 2),
             ("", 1, 0), ("", 1, 0), ("", 1, 0), ("", 1, 0)]
    f = [Figure(n, u, s, d) for n, (u, s, d) in zip(names, units)]
    f[0].note = f[1].note = "/proc/PID/smaps_rollup at the end of each idle round"
    f[3].note = f"/proc/PID/stat, {CLK_TCK} Hz ticks"
    f[4].note = "sum of /proc/PID/task/*/schedstat"
    f[5].note = "sum of /proc/PID/task/*/status"
    figs.extend(f)
    counting = progs.counting()
    for _ in range(runs):
        started = {}
        for name, (cmd, title, part) in counting.items():
            try:
                started[name] = Started(env.env, progs.mapwait, cmd, title, part)
            except RuntimeError as e:
                f[0].fail(name, str(e))
        time.sleep(5)  # let start-up work (fonts, caches, first paints) settle
        first = {}
        for n, s in list(started.items()):
            try:
                first[n] = proc_times(s.pid)
                f[8].add(n, first[n][4])
            except (FileNotFoundError, ProcessLookupError):
                f[0].fail(n, "ended while counting")
                del started[n]
        time.sleep(seconds)
        for n, s in started.items():
            try:
                cpu, ns, vol, invol, threads = proc_times(s.pid)
                rss, pss, libs = proc_memory(s.pid)
            except (FileNotFoundError, ProcessLookupError):
                f[0].fail(n, "ended while counting")
                continue
            c0, ns0, v0, i0, _ = first[n]
            for fig, value in zip(f, [rss, pss, libs, cpu - c0, ns - ns0, vol - v0, invol - i0, threads]):
                fig.add(n, value)
        for s in started.values():
            s.stop()


SOUND_SETUPS = [
    ("no sound server", None),
    ("null sink kept running", "running"),
    ("idle null sink", "idle"),
]


# The power-off request is due this close to the end: the last tick never
# holds it back, whatever the sound server does.
ON_TIME_MS = 10


def bench_accuracy(env, progs, runs, delay, figs):
    """The countdown's length with no sound server, with a null sink that is
    kept running (a desktop's sound server while something plays), and with
    an idle null sink, which wakes only every 2 s. Each figure is how late
    PowerOff comes after the window mapped plus the delay; the aim is within
    ON_TIME_MS either way."""
    for label, setup in SOUND_SETUPS:
        fig = Figure(f"`/DELAYS {delay}`, {label}: PowerOff minus (window mapped + {delay} s)", "ms", 1000, 1,
                     "wall clock of the map (mapwait) against the mock logind's log timestamp (ms)")
        figs.append(fig)
        silence = env.keep_sink_running() if setup == "running" else None
        time.sleep(1 if silence else 0)
        run_env = env.env if setup is None else env.sound_env
        try:
            for _ in range(runs):
                if not measure_countdown(env, progs, run_env, delay, fig):
                    break
        finally:
            if silence:
                silence.kill()
                silence.wait()
        late = fig.samples.get("halvane", [])
        on_time = sum(1 for ms in late if abs(ms) <= ON_TIME_MS)
        fig.note += f"; {on_time} of {len(late)} runs within {ON_TIME_MS} ms"


def measure_countdown(env, progs, run_env, delay, fig):
    env.guard()
    before = len(env.poweroff_times())
    try:
        s = Started(run_env, progs.mapwait, [progs.halvane, "/DELAYS", str(delay)], "Halvane")
    except RuntimeError as e:
        fig.fail("halvane", str(e))
        return False
    try:
        s.proc.wait(timeout=delay + 40)
    except subprocess.TimeoutExpired:
        s.stop()
        fig.fail("halvane", "no exit after the countdown")
        return True
    calls = env.poweroff_times()[before:]
    if len(calls) != 1:
        fig.fail("halvane", f"{len(calls)} PowerOff calls in one run")
    if calls:
        fig.add("halvane", calls[0] - s.map_epoch - delay)
    return True


def bench_process_wait(env, progs, runs, figs):
    fig = Figure("`/DELAYS 0 /PID p`: awaited process's exit to PowerOff", "ms", 1000, 1,
                 "SIGKILL of a sleeping child, then the mock logind's log timestamp (ms resolution)")
    figs.append(fig)
    for _ in range(runs):
        env.guard()
        sleeper = subprocess.Popen(["sleep", "600"])
        before = len(env.poweroff_times())
        try:
            s = Started(env.env, progs.mapwait, [progs.halvane, "/DELAYS", "0", "/PID", str(sleeper.pid)], "Halvane")
        except RuntimeError as e:
            sleeper.kill()
            sleeper.wait()
            fig.fail("halvane", str(e))
            return
        time.sleep(1.0)
        t_end = time.time()
        sleeper.kill()
        sleeper.wait()
        try:
            s.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            s.stop()
            fig.fail("halvane", "no exit after the process ended")
            continue
        calls = env.poweroff_times()[before:]
        if len(calls) != 1:
            fig.fail("halvane", f"{len(calls)} PowerOff calls in one run")
        if calls:
            fig.add("halvane", calls[0] - t_end)


# Beside a wait by name, a build's pace of new processes: the machine keeps
# at least this many processes, and a new short-lived one starts this often.
NAME_WAIT_PROCESSES = 300
NAME_WAIT_SPAWN_S = 0.05


def processes_created():
    """Processes (and threads) created since boot: the "processes" line of /proc/stat."""
    for line in read("/proc/stat").splitlines():
        if line.startswith("processes "):
            return int(line.split()[1])
    return 0


def bench_name_wait(env, progs, runs, seconds, figs):
    """Waiting by name against counting, side by side in each round, while a
    stand-in for a build starts a process every NAME_WAIT_SPAWN_S beside them
    on a machine with at least NAME_WAIT_PROCESSES processes: the name watch
    reads the process table only when an awaited process ends."""
    names = [f"On-CPU time over {seconds} s waiting by name (`/NAME`, one process), processes starting beside it",
             f"On-CPU time over {seconds} s counting (`/DELAY 1:00:00`), same rounds"]
    f = [Figure(n, "ms", 1e-6, 2, "sum of /proc/PID/task/*/schedstat, 3 s after the map") for n in names]
    ratio = Figure("`/NAME` on-CPU time over counting's, each round", "×", 1, 2, "at most 1.10")
    figs.extend(f + [ratio])
    # Each Halvane on a session bus of its own, as two users' would be.
    sessions = [env.own_session() for _ in range(2)]
    sleepers = Sleepers()
    sleepers.grow(max(0, NAME_WAIT_PROCESSES - sum(1 for d in os.listdir("/proc") if d.isdigit())))
    # /bin/true and sleep: two new processes each turn of the loop.
    builder = subprocess.Popen(["sh", "-c", f"while :; do /bin/true; sleep {NAME_WAIT_SPAWN_S}; done"],
                               stdin=subprocess.DEVNULL, start_new_session=True)
    created = measured = 0.0
    total = 0
    try:
        for _ in range(runs):
            env.guard()
            job = subprocess.Popen(["zzbenchjob", "3600"], executable="/bin/sleep")
            started = []
            try:
                for cmd, session in zip(([progs.halvane, "/NAME", "zzbenchjob"],
                                         [progs.halvane, "/DELAY", "1:00:00"]), sessions):
                    started.append(Started(session, progs.mapwait, cmd, "Halvane"))
                time.sleep(3)
                first = [proc_times(st.pid)[1] for st in started]
                before = processes_created()
                time.sleep(seconds)
                used = [proc_times(st.pid)[1] - ns0 for st, ns0 in zip(started, first)]
                created += processes_created() - before
                measured += seconds
                total = max(total, sum(1 for d in os.listdir("/proc") if d.isdigit()))
                for fig, value in zip(f, used):
                    fig.add("halvane", value)
                ratio.add("halvane", used[0] / used[1])
            except RuntimeError as e:
                f[0].fail("halvane", str(e))
            finally:
                for st in started:
                    st.stop()
                job.kill()
                job.wait()
    finally:
        os.killpg(builder.pid, signal.SIGKILL)
        builder.wait()
        sleepers.close()
    f[0].note += (f"; {created:.0f} processes and threads created on the machine during the measured "
                  f"{measured:.0f} s ({created / max(measured, 1):.0f} a second; /proc/stat), one every "
                  f"{NAME_WAIT_SPAWN_S * 1000:.0f} ms at least from a loop of `/bin/true` and `sleep` beside "
                  f"it; at least {NAME_WAIT_PROCESSES} processes on the machine (up to {total} at the ends of the rounds)")


def bench_conditions(env, progs, runs, seconds, figs):
    """Waiting for the quiet and idle conditions against counting, side by
    side in each round: /QUIET reads three /proc files and /IDLE asks the X
    server every five seconds. Neither condition can be met in the round
    (ten minutes each; the X server's idle time is set back by a pointer
    move before each round, as a bench run is longer than that), so nothing
    reaches a power-off."""
    names = [f"On-CPU time over {seconds} s waiting for quiet (`/QUIET 10`)",
             f"On-CPU time over {seconds} s waiting for nobody at the keyboard (`/IDLE 10`)",
             f"On-CPU time over {seconds} s counting (`/DELAY 1:00:00`), same rounds"]
    f = [Figure(n, "ms", 1e-6, 2, "sum of /proc/PID/task/*/schedstat, 3 s after the map") for n in names]
    ratios = [Figure(f"{what} on-CPU time over counting's, each round", "×", 1, 2, "at most 1.10")
              for what in ("`/QUIET 10`", "`/IDLE 10`")]
    figs.extend(f + ratios)
    cmds = ([progs.halvane, "/QUIET", "10"], [progs.halvane, "/IDLE", "10"], [progs.halvane, "/DELAY", "1:00:00"])
    sessions = [env.own_session() for _ in cmds]
    for _ in range(runs):
        env.guard()
        subprocess.run(["xdotool", "mousemove_relative", "--", "1", "1"], env=env.env, check=True, timeout=10)
        started = []
        try:
            for cmd, session in zip(cmds, sessions):
                started.append(Started(session, progs.mapwait, cmd, "Halvane"))
            time.sleep(3)
            first = [proc_times(st.pid)[1] for st in started]
            time.sleep(seconds)
            used = [proc_times(st.pid)[1] - ns0 for st, ns0 in zip(started, first)]
            for fig, value in zip(f, used):
                fig.add("halvane", value)
            for fig, value in zip(ratios, used[:2]):
                fig.add("halvane", value / used[2])
        except RuntimeError as e:
            f[0].fail("halvane", str(e))
        finally:
            for st in started:
                st.stop()


class Sleepers:
    """Extra sleeping processes, killed and reaped on exit."""

    def __init__(self):
        self.procs = []

    def grow(self, total):
        while len(self.procs) < total:
            self.procs.append(subprocess.Popen(["sleep", "3600"], stdin=subprocess.DEVNULL))

    def close(self):
        for p in self.procs:
            p.kill()
        for p in self.procs:
            p.wait()
        self.procs = []


def bench_proclist(env, progs, runs, figs, workdir):
    iterations = max(runs, 20)
    sleepers = Sleepers()
    try:
        for extra in (0, 200, 2000):
            sleepers.grow(extra)
            total = sum(1 for d in os.listdir("/proc") if d.isdigit())
            refill = Figure(f"Process list refill, {extra} extra processes ({total} in all)", "ms", 1000, 2,
                            "FillProcessList on an offscreen check-list box, platform registry backend")
            query = Figure(f"  of which the performance-data query ({extra} extra)", "ms", 1000, 2,
                           "RegQueryValueEx of HKEY_PERFORMANCE_DATA: /proc is read for the first query, "
                           "and each retry with a buffer 25600 bytes larger is answered from that snapshot")
            figs.extend([refill, query])
            r = subprocess.run([progs.proclist, str(iterations)], env=env.env, capture_output=True,
                               text=True, timeout=600)
            if r.returncode != 0:
                refill.fail("halvane", (r.stderr.strip().splitlines() or [f"exit {r.returncode}"])[-1])
            else:
                for line in r.stdout.splitlines():
                    kv = dict(x.split("=", 1) for x in line.split())
                    refill.add("halvane", float(kv["refill_s"]))
                    query.add("halvane", float(kv["query_s"]))
                items = int(kv["items"]) if r.stdout else 0
                refill.note += f"; {items} items listed (user processes: kernel threads are left out)"
                query.note += f"; {kv.get('queries', '?')} queries per refill"
            out = os.path.join(workdir, f"ps-{extra}.json")
            subprocess.run(["hyperfine", "-N", "--warmup", "2", "--runs", str(iterations), "--export-json", out,
                            "ps -e -o pid=,comm="], check=True, timeout=600,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for t in json.load(open(out))["results"][0]["times"]:
                refill.add("ps -e", t)
    finally:
        sleepers.close()


def bench_looks(env, progs, runs, figs):
    """A later look at the process table of a wait by name, as the wait makes
    one a second and six at the end it confirms."""
    iterations = max(runs, 50)
    sleepers = Sleepers()
    try:
        for extra in (0, 2000):
            sleepers.grow(extra)
            fig = Figure(f"A look at the process table while waiting by name, {extra} extra processes", "ms",
                         1000, 3, "RefreshProcesses on the table of the look before (bench/proclist/look_bench); "
                         "a wait makes one a second, and six for the end it confirms")
            figs.append(fig)
            r = subprocess.run([progs.look, str(iterations)], env=env.env, capture_output=True, text=True,
                               timeout=600)
            if r.returncode != 0:
                fig.fail("halvane", (r.stderr.strip().splitlines() or [f"exit {r.returncode}"])[-1])
                continue
            for line in r.stdout.splitlines():
                kv = dict(x.split("=", 1) for x in line.split())
                fig.add("halvane", float(kv["look_s"]))
            fig.note += f"; {kv['processes']} processes listed"
    finally:
        sleepers.close()


# -------------------------------------------------------------- report
def machine():
    cpu = next((l.split(":", 1)[1].strip() for l in read("/proc/cpuinfo").splitlines()
                if l.startswith("model name")), pyplatform.processor())
    mem = next(l.split()[1] for l in read("/proc/meminfo").splitlines() if l.startswith("MemTotal"))

    def pkg(name):
        r = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True, text=True)
        return r.stdout.strip() or "not installed"

    def git(*args):
        r = subprocess.run(["git", *args], capture_output=True, text=True,
                           cwd=os.path.dirname(os.path.abspath(__file__)))
        return r.stdout.strip()

    return [("CPU", cpu), ("Cores", str(os.cpu_count())), ("Memory", f"{int(mem) / 1048576:.1f} GiB"),
            ("Kernel", pyplatform.release()), ("Debian", read("/etc/debian_version").strip()),
            ("Qt", pkg("libqt6core6")), ("kshutdown", pkg("kshutdown")),
            ("Halvane commit", git("rev-parse", "--short", "HEAD") + (" (with local changes)" if git("status", "--porcelain", "--untracked-files=no") else "")),
            ("Date", datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"))]


NOTES_HEADING = "## Notes"


def kept_notes(path):
    """The hand-written notes at the end of the results file, from their
    heading on: a run replaces the figures and keeps the notes."""
    try:
        text = read(path)
    except FileNotFoundError:
        return ""
    at = text.find("\n" + NOTES_HEADING + "\n")
    return text[at + 1:].rstrip() if at >= 0 else ""


def write_results(path, figs, runs, elapsed, progs):
    cols = ["halvane", "floor", "kshutdown"]
    lines = ["# Benchmark results", "",
             "Written by `make bench` (bench/run.sh, bench/bench.py); the figures are replaced at each run, "
             f"the notes under \"{NOTES_HEADING}\" are kept.", "",
             "## Machine", "", "| | |", "|---|---|"]
    lines += [f"| {k} | {v} |" for k, v in machine()]
    lines += ["", "## Figures", "",
              f"Median (min–max) over {runs} runs unless the note says otherwise; all programs measured "
              "side by side in the same run. floor: a minimal Qt 6 Widgets window with one label updated "
              "once a second (bench/floor). kshutdown: Debian's package, `kshutdown --shutdown 1h`, on the "
              "private buses only.", "",
              "| figure | unit | halvane | floor | kshutdown | halvane/floor | halvane/kshutdown |",
              "|---|---|---|---|---|---|---|"]
    proc_rows = []
    for fig in figs:
        if "ps -e" in fig.samples or fig.name.startswith("  of which"):
            proc_rows.append(fig)
            continue
        lines.append(f"| {fig.name}{LOADED_MARK if fig.loaded() else ''} | {fig.unit} | {fig.cell('halvane')} | {fig.cell('floor')} | "
                     f"{fig.cell('kshutdown')} | {fig.ratio('halvane', 'floor')} | {fig.ratio('halvane', 'kshutdown')} |")
    if proc_rows:
        lines += ["", "### Process list against `ps -e -o pid=,comm=`", "",
                  "| figure | unit | halvane | ps -e | halvane/ps |", "|---|---|---|---|---|"]
        for fig in proc_rows:
            lines.append(f"| {fig.name}{LOADED_MARK if fig.loaded() else ''} | {fig.unit} | {fig.cell('halvane')} | {fig.cell('ps -e')} | "
                         f"{fig.ratio('halvane', 'ps -e')} |")
    if any(fig.loaded() for fig in figs):
        lines += ["", f"{LOADED_MARK} taken while the load average was above the {os.cpu_count()} cores: "
                  "other work competed for the processor, so the figure may read high."]
    lines += ["", "## How each figure was taken", ""]
    for fig in figs:
        if fig.note:
            lines.append(f"- {fig.name.strip()}: {fig.note} (highest load average {fig.load:.1f}).")
    lines += ["", f"Whole run: {elapsed / 60:.1f} min."]
    notes = kept_notes(path)
    if notes:
        lines += ["", notes]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("\n".join(lines))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--startup-runs", type=int, default=20,
                    help="rounds of the start-up figure (at least 20: fewer swing too much)")
    ap.add_argument("--tick-runs", type=int, default=2, help="callgrind rounds of the tick figure")
    ap.add_argument("--idle-seconds", type=int, default=30)
    ap.add_argument("--delay", type=int, default=20)
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "RESULTS.md"))
    ap.add_argument("--only", default="",
                    help="comma-separated subset: startup,immediate,idle,ticks,accuracy,wait,names,conditions,proclist,"
                         "looks")
    a = ap.parse_args()
    if a.runs < 5:
        ap.error("at least five runs")
    if a.startup_runs < 20:
        ap.error("at least twenty start-up runs")
    progs = Programs(os.path.abspath(a.build))
    for p in (progs.mapwait, progs.floor):
        if not os.access(p, os.X_OK):
            sys.exit(f"missing {p}: run bench/run.sh, which builds it")
    for p in (progs.halvane, progs.proclist, progs.look):
        if not os.access(p, os.X_OK):
            print(f"warning: missing {p}; its figures will read n/a", file=sys.stderr)
    only = set(filter(None, a.only.split(",")))
    want = lambda k: not only or k in only  # noqa: E731
    figs = []
    start = time.monotonic()
    workdir = tempfile.mkdtemp(prefix="halvane-bench-out-")
    try:
        with BenchEnv(sound=True) as env:
            steps = [("startup", lambda: bench_startup(env, progs, a.startup_runs, figs)),
                     ("immediate", lambda: bench_immediate(env, progs, a.runs, figs, workdir)),
                     ("idle", lambda: bench_idle(env, progs, a.runs, a.idle_seconds, figs)),
                     ("ticks", lambda: bench_ticks(env, progs, a.tick_runs, a.idle_seconds, figs, workdir)),
                     ("accuracy", lambda: bench_accuracy(env, progs, a.runs, a.delay, figs)),
                     ("wait", lambda: bench_process_wait(env, progs, a.runs, figs)),
                     ("names", lambda: bench_name_wait(env, progs, a.runs, a.idle_seconds, figs)),
                     ("conditions", lambda: bench_conditions(env, progs, a.runs, a.idle_seconds, figs)),
                     ("proclist", lambda: bench_proclist(env, progs, a.runs, figs, workdir)),
                     ("looks", lambda: bench_looks(env, progs, a.runs, figs))]
            for key, step in steps:
                if want(key):
                    print(f"== {key}", flush=True)
                    step()
    finally:
        shutil.rmtree(workdir, ignore_errors=True)
    write_results(a.out, figs, a.runs, time.monotonic() - start, progs)


if __name__ == "__main__":
    main()
