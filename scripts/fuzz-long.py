#!/usr/bin/python3
"""The long fuzzing run: every libFuzzer target of build-fuzz/fuzz at once,
each to RUNS runs from its seed corpus (fuzz/corpus/<target>, read only) and
its growing corpus in build-fuzz/corpus/<target>, on one core each. Writes
each target's figures under "### Fuzzing" in the notes of bench/RESULTS.md
and fails when any target found a fault (its log and crash file stay in
build-fuzz/logs/).

Usage: scripts/fuzz-long.py RUNS"""
import datetime
import glob
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESULTS = os.path.join(ROOT, "bench", "RESULTS.md")


def main():
    runs = int(sys.argv[1])
    targets = sorted(f for f in glob.glob(os.path.join(ROOT, "build-fuzz", "fuzz", "fuzz_*")) if os.access(f, os.X_OK))
    logs = os.path.join(ROOT, "build-fuzz", "logs")
    os.makedirs(logs, exist_ok=True)
    started = {}
    for target in targets:
        name = os.path.basename(target)
        corpus = os.path.join(ROOT, "build-fuzz", "corpus", name)
        os.makedirs(corpus, exist_ok=True)
        seeds = os.path.join(ROOT, "fuzz", "corpus", name)
        log = open(os.path.join(logs, name + ".log"), "w")
        args = [target, f"-runs={runs}", "-print_final_stats=1", f"-artifact_prefix={logs}/{name}-", corpus]
        if os.path.isdir(seeds):
            args.append(seeds)
        started[name] = (subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT), log)
    rows, failed = [], []
    for name, (proc, log) in started.items():
        code = proc.wait()
        log.close()
        text = open(log.name, errors="replace").read()
        done = re.search(r"Done (\d+) runs in (\d+) second", text)
        units = re.search(r"stat::number_of_executed_units:\s*(\d+)", text)
        corpus = len(os.listdir(os.path.join(ROOT, "build-fuzz", "corpus", name)))
        executed = int(units.group(1)) if units else int(done.group(1)) if done else 0
        seconds = int(done.group(2)) if done else 0
        rows.append((name, executed, seconds, corpus, "none" if code == 0 else f"exit {code}"))
        print(f"== {name}: {executed} runs in {seconds} s, corpus {corpus}, {'ok' if code == 0 else 'FAILED'}")
        if code != 0:
            failed.append(name)
    write_results(runs, rows)
    if failed:
        sys.exit("faults found by: " + ", ".join(failed) + f" (see {logs})")


def write_results(runs, rows):
    commit = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip()
    when = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    lines = ["### Fuzzing", "",
             f"The last long run (`make fuzz FUZZ_RUNS={runs}`, every target at once, one core each), "
             f"commit {commit}, {when}:", "",
             "| target | runs | seconds | corpus files | faults |", "|---|---|---|---|---|"]
    lines += [f"| {n} | {e:,} | {s} | {c} | {f} |" for n, e, s, c, f in rows]
    block = "\n".join(lines) + "\n"
    text = open(RESULTS).read() if os.path.exists(RESULTS) else "# Benchmark results\n\n## Notes\n"
    if "## Notes" not in text:
        text = text.rstrip("\n") + "\n\n## Notes\n"
    # The block is the heading, its sentence and its table; the notes that
    # follow the table are others' and stay.
    old = re.search(r"### Fuzzing\n(?:(?![|#])[^\n]*\n)*(?:\|[^\n]*\n)+", text)
    if old:
        text = text[:old.start()] + block + text[old.end():]
    else:
        text = text.rstrip("\n") + "\n\n" + block
    open(RESULTS, "w").write(text.rstrip("\n") + "\n")


if __name__ == "__main__":
    main()
