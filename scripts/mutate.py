#!/usr/bin/env python3
"""Planted-fault run over the rules and the pure parts of the platform layer.

Plants one fault at a time in a copy of the tree, and builds and runs the
unit-test programs that link the object it is in (for a header, an object
compiled with it) one after the other, the file's own test first, until one
fails (or hangs): the fault is then caught. The faults:

  cmp      a comparison made strict or inclusive, or flipped (< <= > >=),
           an equality turned round (== !=)
  const    an integer constant off by one (+1, -1)
  cond     one operand of && or || dropped (taken as always true for &&,
           always false for ||)
  term     the right-hand term of a + or - dropped
  args     two neighbouring arguments of a call swapped
  return   a return under an if removed
  planted  the faults listed by hand in tests/mutants-planted.txt

A fault that does not compile in a program built for it is not counted. The faults that no behaviour
can tell apart from the code are listed, each with the reason, in
tests/mutants-equivalent.txt, and are counted apart. The result goes to
tests/mutants.md.

Only unit-test programs of the rules run, as ctest would run them (with its
environment, whose private buses the test main insists on): no program of
the windows, none of the platform backends, no end-to-end test.
"""

import argparse
import importlib.util
import json
import os
import random
import re
import shutil
import subprocess
import sys
import threading
import time
import traceback
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# The files faults are planted in: every source of the rules library (the
# pure code of the platform layer among them), as scripts/check-includes.py
# finds the tiers, and the headers of the rules with lines that carry a rule
# (header_lines). A header's faults run the tests that link an object
# compiled with it or are compiled with it. Not among them:
NOT_PLANTED = {
    "src/platform/platform.h": "its constants are the platform interface's values (error codes, handles, the "
    "wait limits), given their meaning by the backends and checked by the backends' tests; a fault in it "
    "rebuilds every program",
}


def rules_files():
    """The files of the rules' tier that faults are planted in, by path."""
    spec = importlib.util.spec_from_file_location("check_includes", ROOT / "scripts" / "check-includes.py")
    tiers = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(tiers)
    src = str(ROOT / "src")
    listed, _ = tiers.listed_sources(src)
    tier, _ = tiers.tiers_of_files(src, listed)
    files = []
    for path, name in sorted(tier.items()):
        f = f"src/{path}"
        if name != "rules" or f in NOT_PLANTED:
            continue
        if f.endswith(".cpp") or header_lines((ROOT / f).read_text()):
            files.append(f)
    return files


# Quick to build; the standard library's own checks make a fault that reads
# past the end of a string or a vector abort instead of reading on.
CXX_FLAGS = "-O0 -g0 -D_GLIBCXX_ASSERTIONS"
# clang compiles the tests' tables of cases about twice as fast as g++ at
# -O0: a fault costs about a second, one in a header that tests include a
# few. The program's own builds stay with g++. The linker stays the
# system's: lld takes an archive's object for a symbol that a later archive
# wants (the string functions clang emits in every object), so every test
# program would link every rule and run for every fault.
COMPILERS = ["-DCMAKE_C_COMPILER=clang", "-DCMAKE_CXX_COMPILER=clang++"]

# Test programs of the platform backends never run here, whatever they link.
BACKEND_TESTS = re.compile(r"/tests/platform/(linux|windows)/")

# ---------------------------------------------------------------- lexing


@dataclass
class Tok:
    kind: str  # id, num, str, chr, op
    text: str
    start: int
    end: int
    line: int
    space_before: bool = False
    space_after: bool = False
    pp: bool = False  # inside a preprocessor line


PUNCT = sorted(
    """<<= >>= <=> ... -> ++ -- << >> <= >= == != && || += -= *= /= %= &= |= ^= ::
    { } [ ] ( ) ; : , . ? ~ ! + - * / % ^ & | = < > #""".split(),
    key=len,
    reverse=True,
)
ID_RE = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
NUM_RE = re.compile(r"(0[xX][0-9A-Fa-f']+|[0-9][0-9']*)(\.[0-9]*)?([eE][+-]?[0-9]+)?([uUlLfF]*)")
STR_PREFIX = re.compile(r"(u8|u|U|L)?R?\"")


def lex(src):
    toks = []
    i, n, line = 0, len(src), 1
    at_line_start = True
    in_pp = False
    while i < n:
        c = src[i]
        if c == "\n":
            if not (i > 0 and src[i - 1] == "\\"):
                in_pp = False
            line += 1
            at_line_start = True
            i += 1
            continue
        if c in " \t\r":
            i += 1
            continue
        if src.startswith("//", i):
            j = src.find("\n", i)
            i = n if j < 0 else j
            continue
        if src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            line += src.count("\n", i, j)
            i = j
            continue
        if c == "#" and at_line_start:
            in_pp = True
        at_line_start = False
        m = STR_PREFIX.match(src, i)
        if m and (m.group(0).endswith('"')) and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == "_")):
            j = m.end()
            if "R" in m.group(0):
                d_end = src.index("(", j)
                delim = ")" + src[j:d_end] + '"'
                j = src.index(delim, d_end) + len(delim)
            else:
                while src[j] != '"':
                    j += 2 if src[j] == "\\" else 1
                j += 1
            toks.append(Tok("str", src[i:j], i, j, line, pp=in_pp))
            line += src.count("\n", i, j)
            i = j
            continue
        m = re.match(r"(u8|u|U|L)?'", src[i:])
        if m and (i == 0 or not (src[i - 1].isalnum() or src[i - 1] == "_")):
            j = i + m.end()
            while src[j] != "'":
                j += 2 if src[j] == "\\" else 1
            j += 1
            toks.append(Tok("chr", src[i:j], i, j, line, pp=in_pp))
            i = j
            continue
        if c.isalpha() or c == "_":
            m = ID_RE.match(src, i)
            toks.append(Tok("id", m.group(0), i, m.end(), line, pp=in_pp))
            i = m.end()
            continue
        if c.isdigit():
            m = NUM_RE.match(src, i)
            toks.append(Tok("num", m.group(0), i, m.end(), line, pp=in_pp))
            i = m.end()
            continue
        for p in PUNCT:
            if src.startswith(p, i):
                toks.append(Tok("op", p, i, i + len(p), line, pp=in_pp))
                i += len(p)
                break
        else:
            i += 1
    for k, t in enumerate(toks):
        t.space_before = t.start > 0 and src[t.start - 1] in " \t\n"
        t.space_after = t.end < n and src[t.end] in " \t\n"
    return [t for t in toks if not t.pp]


# ------------------------------------------------------------- mutants


@dataclass
class Mutant:
    path: str
    kind: str
    start: int
    end: int
    replacement: str
    line: int
    what: str  # the change, readably
    key: str = ""  # stable across edits elsewhere in the file
    outcome: str = ""
    seconds: float = 0.0


OPEN = {"(": ")", "[": "]", "{": "}"}
CLOSE = {v: k for k, v in OPEN.items()}
ASSIGN = {"=", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<=", ">>="}
KEYWORDS_BEFORE_PAREN = {
    "if", "while", "for", "switch", "return", "sizeof", "catch", "decltype", "alignof", "noexcept",
    "static_assert", "defined", "alignas", "static_cast", "reinterpret_cast", "const_cast", "operator",
}
CMP = {"<": ["<=", ">"], "<=": ["<", ">="], ">": [">=", "<"], ">=": [">", "<="], "==": ["!="], "!=": ["=="]}


def matching(toks):
    """Index of the bracket that matches each bracket token."""
    match, stack = {}, []
    for k, t in enumerate(toks):
        if t.kind != "op":
            continue
        if t.text in OPEN:
            stack.append(k)
        elif t.text in CLOSE and stack:
            o = stack.pop()
            match[o], match[k] = k, o
    return match


def binary(t):
    # clang-format writes binary operators with a blank on each side and
    # template brackets, references and unary signs without: that tells them
    # apart without a parser.
    return t.kind == "op" and t.space_before and t.space_after


def operand_span(toks, match, k, step, stops):
    """The tokens of the operand next to toks[k] towards step (-1 or 1)."""
    j = k + step
    last = k
    while 0 <= j < len(toks):
        t = toks[j]
        if t.kind == "op":
            if (step < 0 and t.text in CLOSE) or (step > 0 and t.text in OPEN):
                if j not in match:
                    break
                last = match[j]
                j = match[j] + step
                continue
            if t.text in CLOSE or t.text in OPEN or t.text in stops or t.text in ASSIGN:
                break
            if t.text in (";", ",", "?", ":") or (binary(t) and t.text in STOP_ALWAYS):
                break
        elif t.kind == "id" and t.text in ("return", "case"):
            break
        last = j
        j += step
    if last == k:
        return None
    return (last, k - 1) if step < 0 else (k + 1, last)


STOP_ALWAYS = {"&&", "||"}


def line_key(src, t):
    ls = src.rfind("\n", 0, t.start) + 1
    le = src.find("\n", t.start)
    return src[ls : le if le >= 0 else len(src)].strip()


# The lines of a header that carry a rule: a constexpr value, a value that
# is not zero (a default, an enumerator), or the first line of a function
# defined in the header, each with the body it opens.
RULE_LINE = re.compile(r"\bconstexpr\b|=\s*[1-9]|0[xX][0-9A-Fa-f]*[1-9A-Fa-f]|\)\s*(const\s*)?(noexcept\s*)?\{|^\s*inline\b")


def header_lines(src):
    """Lines of a header worth planting in: see RULE_LINE."""
    lines = set()
    inside = 0
    for no, text in enumerate(src.split("\n"), 1):
        code = text.split("//", 1)[0]
        if inside:
            lines.add(no)
            inside += code.count("{") - code.count("}")
            continue
        if RULE_LINE.search(code) and not code.lstrip().startswith("#"):
            lines.add(no)
            depth = code.count("{") - code.count("}")
            if depth > 0:
                inside = depth
    return lines


def generate(path, src):
    toks = lex(src)
    match = matching(toks)
    allowed = header_lines(src) if path.endswith(".h") else None
    out = []

    def add(kind, a, b, repl, what, t):
        if allowed is not None and t.line not in allowed:
            return
        out.append(Mutant(path, kind, a, b, repl, t.line, what))

    for k, t in enumerate(toks):
        prev = toks[k - 1] if k else None
        nxt = toks[k + 1] if k + 1 < len(toks) else None
        # Comparisons.
        if t.kind == "op" and t.text in CMP and binary(t):
            for r in CMP[t.text]:
                add("cmp", t.start, t.end, r, f"`{t.text}` -> `{r}`", t)
        # Integer constants. The template argument of an array and the like
        # do not compile when changed and are dropped by the build.
        if t.kind == "num" and not re.search(r"[.eEfF]", t.text.lstrip("0xX")) or (
            t.kind == "num" and t.text.lower().startswith("0x")
        ):
            m = re.match(r"(0[xX][0-9A-Fa-f']+|[0-9][0-9']*)([uUlL]*)$", t.text)
            if m:
                digits, suffix = m.group(1).replace("'", ""), m.group(2)
                value = int(digits, 16) if digits.lower().startswith("0x") else int(digits, 10)
                hexa = digits.lower().startswith("0x")
                for v in (value + 1, value - 1):
                    if v < 0:
                        continue
                    text = (f"0x{v:X}" if hexa else str(v)) + suffix
                    add("const", t.start, t.end, text, f"`{t.text}` -> `{text}`", t)
        # Conditions dropped.
        if t.kind == "op" and t.text in ("&&", "||") and binary(t):
            keep = "true" if t.text == "&&" else "false"
            stops = {"&&", "||"} if t.text == "&&" else {"||"}
            for step in (-1, 1):
                span = operand_span(toks, match, k, step, stops)
                if span:
                    a, b = toks[span[0]].start, toks[span[1]].end
                    shown = re.sub(r"\s+", " ", src[a:b])
                    add("cond", a, b, keep, f"`{shown}` dropped", t)
        # Terms dropped.
        if t.kind == "op" and t.text in ("+", "-") and binary(t):
            stops = {"+", "-", "<<", ">>", "<", "<=", ">", ">=", "==", "!=", "&", "|", "^", "&&", "||"}
            span = operand_span(toks, match, k, 1, stops)
            if span:
                a, b = toks[span[0]].start, toks[span[1]].end
                shown = re.sub(r"\s+", " ", src[t.start : b])
                add("term", t.start, b, "", f"`{shown}` dropped", t)
        # Arguments swapped.
        if t.kind == "op" and t.text == "(" and prev is not None and k in match:
            callee = prev.kind == "id" and prev.text not in KEYWORDS_BEFORE_PAREN
            if callee and not (k >= 2 and toks[k - 2].kind == "id" and toks[k - 2].text not in ("return",)):
                args, depth, first = [], 0, k + 1
                for j in range(k + 1, match[k] + 1):
                    u = toks[j]
                    if u.kind == "op" and u.text in OPEN:
                        depth += 1
                    elif u.kind == "op" and u.text in CLOSE:
                        if j == match[k]:
                            args.append((first, j - 1))
                            break
                        depth -= 1
                    elif u.kind == "op" and u.text == "," and depth == 0:
                        args.append((first, j - 1))
                        first = j + 1
                texts = [src[toks[a].start : toks[b].end] for a, b in args if a <= b]
                declares = any(re.search(r"[\w>&*]\s+[&*]*[A-Za-z_]\w*\s*(=|$)", x) for x in texts)
                if len(texts) == len(args) and len(args) >= 2 and not declares:
                    for i in range(len(args) - 1):
                        (a1, b1), (a2, b2) = args[i], args[i + 1]
                        x, y = texts[i], texts[i + 1]
                        if x == y:
                            continue
                        s, e = toks[a1].start, toks[b2].end
                        between = src[toks[b1].end : toks[a2].start]
                        add("args", s, e, y + between + x,
                            f"`{prev.text}` arguments {i + 1} and {i + 2} swapped", t)
        # Early returns: a return under an if, braced or not.
        if t.kind == "id" and t.text == "return" and prev is not None:
            guarded = prev.text == ")" and (k - 1) in match and _is_if(toks, match[k - 1])
            if prev.text == "{" and k >= 2 and toks[k - 2].text == ")" and (k - 2) in match:
                guarded = _is_if(toks, match[k - 2])
            if prev.text == "else":
                guarded = True
            if guarded:
                j = k
                depth = 0
                while j < len(toks) and not (toks[j].text == ";" and depth == 0):
                    if toks[j].text in OPEN:
                        depth += 1
                    elif toks[j].text in CLOSE:
                        depth -= 1
                    j += 1
                if j < len(toks):
                    shown = re.sub(r"\s+", " ", src[t.start : toks[j].end])
                    add("return", t.start, toks[j].end, ";", f"`{shown}` removed", t)
    # Stable keys: the line's text and the how-manieth change of that text.
    seen = {}
    for m in out:
        base = f"{m.path} | {line_key(src, _tok_at(toks, m))} | {m.kind} {m.what}"
        seen[base] = seen.get(base, 0) + 1
        m.key = base if seen[base] == 1 else f"{base} #{seen[base]}"
    return out


def _tok_at(toks, m):
    for t in toks:
        if t.start >= m.start:
            return t
    return toks[-1]


def _is_if(toks, open_paren):
    return open_paren > 0 and toks[open_paren - 1].kind == "id" and toks[open_paren - 1].text == "if"


def planted(path_filter):
    """The faults written by hand: path, then the text and its replacement."""
    out = []
    listing = ROOT / "tests" / "mutants-planted.txt"
    if not listing.exists():
        return out
    entries = [e for e in listing.read_text().split("\n\n") if e.strip() and not e.lstrip().startswith("#")]
    for entry in entries:
        fields = {}
        for row in entry.strip().split("\n"):
            if row.startswith("#"):
                continue
            name, _, value = row.partition(":")
            fields[name.strip()] = value.strip()
        # A line break in the text is written as a backslash and n.
        path = fields["file"]
        was, now = (fields[k].replace("\\n", "\n") for k in ("was", "now"))
        if path_filter and path not in path_filter:
            continue
        src = (ROOT / path).read_text()
        at = src.find(was)
        if at < 0 or src.find(was, at + 1) >= 0:
            sys.exit(f"tests/mutants-planted.txt: `{was}` is not once in {path}")
        line = src.count("\n", 0, at) + 1
        m = Mutant(path, "planted", at, at + len(was), now, line, fields["fault"])
        m.key = f"{path} | planted {fields['fault']}"
        out.append(m)
    return out


def equivalents():
    """Keys of the faults no behaviour tells apart, with the reason."""
    listing = ROOT / "tests" / "mutants-equivalent.txt"
    known = {}
    if listing.exists():
        for row in listing.read_text().split("\n"):
            if not row.strip() or row.startswith("#"):
                continue
            key, _, why = row.rpartition(" | why: ")
            known[key.strip()] = why.strip()
    return known


# ------------------------------------------------------------- building


def run(cmd, **kw):
    # A fault may make a program print any bytes.
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace", **kw)


class Worker:
    def __init__(self, base, index):
        self.tree = base / f"tree-{index}"
        self.build = base / f"build-{index}"

    def prepare(self):
        files = run(["git", "-C", str(ROOT), "ls-files", "-z"]).stdout.split("\0")
        for f in files:
            if not f:
                continue
            dst = self.tree / f
            src = ROOT / f
            if not src.is_file():
                continue
            if dst.exists() and dst.read_bytes() == src.read_bytes():
                continue
            dst.parent.mkdir(parents=True, exist_ok=True)
            # A fresh time stamp: the copy must be newer than what the last
            # run built from the copy before it.
            shutil.copyfile(src, dst)
            shutil.copymode(src, dst)
        compilers = COMPILERS if shutil.which("clang++") else []
        # A build configured with another compiler is started afresh.
        cache = self.build / "CMakeCache.txt"
        if cache.exists() and (("clang++" in cache.read_text()) != bool(compilers)):
            shutil.rmtree(self.build)
        r = run(["cmake", "-S", str(self.tree), "-B", str(self.build), "-G", "Ninja",
                 "-DHALVANE_QT=OFF", "-DCMAKE_BUILD_TYPE=", f"-DCMAKE_CXX_FLAGS={CXX_FLAGS}",
                 "-DCMAKE_EXE_LINKER_FLAGS=", *compilers])
        if r.returncode != 0:
            sys.exit("configuring the planted-fault build failed:\n" + r.stdout)

    def ninja(self, targets, jobs=1):
        return run(["ninja", "-C", str(self.build), f"-j{jobs}"] + targets)


def ctest_tests(build):
    r = run(["ctest", "--show-only=json-v1"], cwd=build)
    data = json.loads(r.stdout)
    tests = {}
    for t in data["tests"]:
        env, where = {}, ""
        for p in t.get("properties", []):
            if p["name"] == "ENVIRONMENT":
                for kv in p["value"]:
                    k, _, v = kv.partition("=")
                    env[k] = v
            if p["name"] == "WORKING_DIRECTORY":
                where = p["value"]
        # ctest names the program only once it has been built.
        tests[t["name"]] = (t.get("command"), env, where + "/")
    return tests


def guard(name, env):
    """The same rule as the test main's: the buses must be the private ones."""
    system, session = env.get("DBUS_SYSTEM_BUS_ADDRESS", ""), env.get("DBUS_SESSION_BUS_ADDRESS", "")
    ok = (system and system == env.get("HALVANE_TEST_BUS") and "/run/dbus/system_bus_socket" not in system
          and session and session == env.get("HALVANE_TEST_SESSION_BUS"))
    if not ok:
        sys.exit(f"refusing to run {name}: its system and session buses are not the private test ones")


def defined_symbols(path):
    r = run(["nm", "--defined-only", "--extern-only", str(path)])
    return {line.split()[-1] for line in r.stdout.splitlines() if len(line.split()) >= 3 and line.split()[1] in "TDBR"}


def object_of(build, source):
    db = json.loads((build / "compile_commands.json").read_text())
    for entry in db:
        if os.path.realpath(entry["file"]) == os.path.realpath(source):
            out = entry.get("output") or re.search(r"-o (\S+)", entry["command"]).group(1)
            return Path(entry["directory"]) / out
    return None


def header_users(build):
    """{header's real path: [objects compiled with it]} from ninja's record of
    the headers each object was built with."""
    users, obj = {}, None
    for line in run(["ninja", "-C", str(build), "-t", "deps"]).stdout.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            obj = build / line.split(":")[0]
            continue
        header = os.path.realpath(os.path.join(build, line.strip()))
        users.setdefault(header, []).append(obj)
    return users


# ------------------------------------------------------------- the run


def sample_size(args, path):
    """The most faults planted in a file; 0 for every one."""
    if not args.per_file:
        return 0
    return args.per_header or args.per_file if path.endswith(".h") else args.per_file


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--jobs", type=int, default=2, help="faults built and tested at once (default 2)")
    ap.add_argument("--seed", type=int, default=29, help="seed of the sample (default 29)")
    # A fault in a header rebuilds every object compiled with it, several
    # times the cost of one in a source: headers are sampled thinner.
    ap.add_argument("--per-file", type=int, default=50,
                    help="at most this many faults a source file, sampled (0: all; default 50)")
    ap.add_argument("--per-header", type=int, default=12,
                    help="at most this many faults a header, sampled (0: as --per-file; default 12)")
    ap.add_argument("--build", default=str(ROOT / "build-mutate"), help="build folder (default build-mutate)")
    ap.add_argument("--report", default=str(ROOT / "tests" / "mutants.md"), help="where the result goes")
    ap.add_argument("--kinds", default="", help="only these kinds of fault, with commas (cmp,const,...,planted)")
    ap.add_argument("--list", action="store_true", help="only list the faults")
    ap.add_argument("--report-only", action="store_true",
                    help="write the report again from the last run's results, with the equivalents as listed now")
    ap.add_argument("files", nargs="*", help="only these files (paths from the top of the tree)")
    args = ap.parse_args()

    every_file = rules_files()
    files = args.files or every_file
    for f in files:
        if f not in every_file:
            sys.exit(f"{f} is not one of the files of the rules this run plants faults in")
    mutants = []
    every_key = {m.key for m in planted(None)}
    for f in every_file:
        every_key |= {m.key for m in generate(f, (ROOT / f).read_text())}
    for f in files:
        found = generate(f, (ROOT / f).read_text())
        limit = sample_size(args, f)
        if limit and len(found) > limit:
            # Each file draws from a generator of its own, so that a change in
            # one file leaves the sample of the others as it was.
            rng = random.Random(f"{args.seed}:{f}")
            found = sorted(rng.sample(found, limit), key=lambda m: (m.start, m.kind))
        mutants += found
    mutants += planted(set(files) if args.files else None)
    if args.kinds:
        mutants = [m for m in mutants if m.kind in args.kinds.split(",")]
    known = equivalents()
    if args.list:
        for m in mutants:
            print(f"{m.path}:{m.line}: {m.key}" + ("  [equivalent]" if m.key in known else ""))
        print(f"{len(mutants)} faults")
        return

    results = Path(args.build) / "results.json"
    if args.report_only:
        last = json.loads(results.read_text())
        mutants = [Mutant(**m) for m in last["mutants"]]
        args.per_file, args.seed, args.commit = last["per_file"], last["seed"], last.get("commit", "")
        args.per_header = last.get("per_header", 0)
        finish(args, last["files"], mutants, known, last["relevant"], last["seconds"], last["jobs"], every_key)
        return

    started = time.time()
    commit = run(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"]).stdout.strip()
    if run(["git", "-C", str(ROOT), "status", "--porcelain", "--untracked-files=no"]).stdout.strip():
        commit += " with changes not committed"
    base = Path(args.build)
    base.mkdir(parents=True, exist_ok=True)
    workers = [Worker(base, i) for i in range(args.jobs)]
    for w in workers:
        w.prepare()

    # The unit-test programs of the rules: built once, then mapped to the
    # sources whose objects they link.
    names = sorted(n for n, (_, _, where) in ctest_tests(workers[0].build).items() if not BACKEND_TESTS.search(where))
    for w in workers:
        r = w.ninja(names, jobs=args.jobs)
        if r.returncode != 0:
            sys.exit("building the unit tests failed:\n" + r.stdout[-4000:])
    tests = {n: (c[0], c[1]) for n, c in ctest_tests(workers[0].build).items() if n in names}
    for name, (command, env) in tests.items():
        if not command:
            sys.exit(f"ctest names no program for {name}")
    for name, (command, env) in tests.items():
        guard(name, env)
    exe_symbols = {n: defined_symbols(c[0][0]) for n, c in tests.items()}
    baseline = {}
    for name, (command, env) in tests.items():
        t0 = time.time()
        r = run(command, env={**os.environ, **env}, cwd=workers[0].build, timeout=600)
        baseline[name] = time.time() - t0
        if r.returncode != 0:
            sys.exit(f"{name} fails before any fault is planted:\n{r.stdout[-4000:]}")

    # A source's tests are those that link its object; a header's, those
    # that link an object compiled with it, or are compiled with it.
    compiled_with = header_users(workers[0].build)
    relevant = {}
    for f in files:
        if f.endswith(".cpp"):
            objects = [object_of(workers[0].build, workers[0].tree / f)]
        else:
            objects = compiled_with.get(os.path.realpath(workers[0].tree / f), [])
        users = set()
        for obj in filter(None, objects):
            own = re.search(r"/CMakeFiles/([^/]+)\.dir/", str(obj))
            if own and own.group(1) in exe_symbols:
                users.add(own.group(1))
                continue
            symbols = defined_symbols(obj)
            users |= {n for n, s in exe_symbols.items() if symbols & s}
        if not users:
            sys.exit(f"no unit test links {f} or an object compiled with it ({len(objects)} objects)")
        # The tests of the file itself first, those compiled with its header
        # next, then the quickest: most faults are caught by the first, and
        # the others are then neither built nor run.
        stem = Path(f).stem
        header = os.path.realpath(workers[0].tree / (f[: -len(".cpp")] + ".h" if f.endswith(".cpp") else f))
        direct = {re.search(r"/CMakeFiles/([^/]+)\.dir/", str(o)).group(1)
                  for o in compiled_with.get(header, []) if re.search(r"/CMakeFiles/([^/]+)\.dir/", str(o))}
        relevant[f] = sorted(users, key=lambda n: (n != f"test_{stem}", n not in direct, baseline[n], n))

    queue = sorted(mutants, key=lambda m: (m.path, m.start))
    lock = threading.Lock()
    done = [0]

    def plant(w, m):
        original = (ROOT / m.path).read_text()
        text = original[: m.start] + m.replacement + original[m.end :]
        (w.tree / m.path).write_text(text)
        try:
            t0 = time.time()
            names = relevant[m.path]
            outcome = "survived"
            for name in names:
                # Each program is built only when the ones before it let the
                # fault pass.
                if w.ninja([name]).returncode != 0:
                    outcome = "not compiled"
                    break
                command, env = tests[name]
                # Each worker runs the programs of its own build.
                command = [c.replace(str(workers[0].build), str(w.build)) for c in command]
                env = {k: v.replace(str(workers[0].build), str(w.build)) for k, v in env.items()}
                limit = 10 * baseline[name] + 3
                try:
                    r = run(command + ["--gtest_fail_fast"], env={**os.environ, **env}, cwd=w.build, timeout=limit)
                    failed = r.returncode != 0
                except subprocess.TimeoutExpired:
                    failed = True
                if failed:
                    outcome = "caught"
                    break
            m.outcome, m.seconds = outcome, time.time() - t0
        finally:
            (w.tree / m.path).write_text(original)

    # A fault that could not be tried ends the run: counted as anything, it
    # would make the report wrong.
    broken = []

    def work(w):
        while True:
            with lock:
                if not queue or broken:
                    break
                m = queue.pop(0)
            try:
                plant(w, m)
            except Exception:
                with lock:
                    broken.append(f"{m.key}:\n{traceback.format_exc()}")
                break
            with lock:
                done[0] += 1
                if done[0] % 50 == 0:
                    print(f"{done[0]}/{len(mutants)} faults, {time.time() - started:.0f} s", flush=True)

    threads = [threading.Thread(target=work, args=(w,)) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    if broken:
        sys.exit("the run stopped, as a fault could not be tried: " + broken[0])

    elapsed = time.time() - started
    results.write_text(json.dumps({"files": files, "relevant": relevant, "seconds": elapsed, "jobs": args.jobs,
                                   "per_file": args.per_file, "per_header": args.per_header, "seed": args.seed, "commit": commit,
                                   "mutants": [vars(m) for m in mutants]}))
    args.commit = commit
    finish(args, files, mutants, known, relevant, elapsed, args.jobs, every_key)


def finish(args, files, mutants, known, relevant, elapsed, jobs, every_key):
    for m in mutants:
        if m.outcome in ("survived", "equivalent"):
            m.outcome = "equivalent" if m.key in known else "survived"
    write_report(args, files, mutants, known, relevant, elapsed, jobs)
    survivors = [m for m in mutants if m.outcome == "survived"]
    print(f"done in {elapsed:.0f} s; {len(survivors)} survived; report in {args.report}")
    for m in survivors:
        print(f"  survived: {m.key}")
    stale = set(known) - every_key
    for k in sorted(stale):
        print(f"  listed as equivalent but not planted any more: {k}")


def write_report(args, files, mutants, known, relevant, elapsed, jobs):
    rows = []
    total = {"caught": 0, "survived": 0, "equivalent": 0, "not compiled": 0}
    for f in files:
        ms = [m for m in mutants if m.path == f]
        c = {k: sum(1 for m in ms if m.outcome == k) for k in total}
        for k in total:
            total[k] += c[k]
        live = c["caught"] + c["survived"]
        score = f"{100 * c['caught'] / live:.0f} %" if live else "-"
        rows.append(f"| `{f}` | {c['caught']} | {c['survived']} | {c['equivalent']} | {c['not compiled']} | {score} | "
                    + ", ".join(relevant[f]) + " |")
    live = total["caught"] + total["survived"]
    lines = [
        "# Planted faults in the rules",
        "",
        "Written by `make mutate` (scripts/mutate.py); do not edit by hand. The equivalent",
        "faults are listed with their reasons in tests/mutants-equivalent.txt, the faults",
        "written by hand in tests/mutants-planted.txt.",
        "",
        f"Last run: {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())}, {jobs} jobs, "
        + (f"{args.per_file} faults a source file and {sample_size(args, 'x.h')} a header sampled with seed {args.seed}"
           if args.per_file else "every fault")
        + f", {elapsed / 60:.1f} minutes, on {args.commit or 'a commit not recorded'}.",
        "",
        "Not planted: " + "; ".join(f"`{f}`, as {why}" for f, why in NOT_PLANTED.items()) + ".",
        "",
        "Caught: a unit test failed or hung. Equivalent: survived, and no behaviour can tell it from the code.",
        "Score: caught among the faults that compiled and are not equivalent.",
        "",
        "| file | caught | survived | equivalent | not compiled | score | tests run |",
        "|---|---|---|---|---|---|---|",
        *rows,
        f"| all | {total['caught']} | {total['survived']} | {total['equivalent']} | {total['not compiled']} | "
        + (f"{100 * total['caught'] / live:.1f} %" if live else "-") + " | |",
        "",
        "## Survivors",
        "",
    ]
    survivors = [m for m in mutants if m.outcome == "survived"]
    lines += [f"- `{m.path}:{m.line}` {m.kind}: {m.what}" for m in survivors] or ["None."]
    kinds = {}
    for m in mutants:
        kinds.setdefault(m.kind, {"caught": 0, "survived": 0, "equivalent": 0, "not compiled": 0})[m.outcome] += 1
    lines += ["", "## By kind of fault", "", "| kind | caught | survived | equivalent | not compiled |", "|---|---|---|---|---|"]
    for k, c in sorted(kinds.items()):
        lines.append(f"| {k} | {c['caught']} | {c['survived']} | {c['equivalent']} | {c['not compiled']} |")
    Path(args.report).write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
