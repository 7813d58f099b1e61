#!/usr/bin/env python3
"""Fails on any include under src/ that goes up a tier or closes a loop of folders.

Each file's tier is the library its folder's CMakeLists.txt names it in
(target_sources, add_library, add_executable). A header that is named
nowhere takes the tier of the source beside it with the same name, or with
that name and a suffix (handle_notifier.h beside handle_notifier_linux.cpp).
A file may include files of its own tier and of the tiers below it; and the
folders under src/ (platform/linux counts as platform) must not include
each other, directly or round a loop. Usage: scripts/check-includes.py [root]
"""
import os
import re
import sys

# The tiers from the bottom up, and the libraries of each.
TIERS = ["rules", "platform", "services", "forms", "windows", "app"]
TIER_OF_TARGET = {
    "halvane_rules": "rules",
    "halvane_platform": "platform",
    "halvane_calc": "platform",
    "halvane_services": "services",
    # The translations and the code that installs them: objects linked
    # beside the services library.
    "halvane_translations": "services",
    "halvane_forms": "forms",
    "halvane_windows": "windows",
    "halvane_excel": "windows",
    "halvane_app": "app",
    "halvane": "app",
}
SOURCE = re.compile(r"\.(c|cpp|h|ui)$")
CODE = re.compile(r"\.(c|cpp|h)$")
COMMAND = re.compile(r"\b(target_sources|add_library|add_executable)\s*\(([^)]*)\)", re.S)
KEYWORDS = {"PRIVATE", "PUBLIC", "INTERFACE", "STATIC", "SHARED", "MODULE", "OBJECT", "WIN32", "EXCLUDE_FROM_ALL"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def listed_sources(src):
    """{path under src: target} from every CMakeLists.txt under src/."""
    listed, errors = {}, []
    for folder, _, files in os.walk(src):
        if "CMakeLists.txt" not in files:
            continue
        text = open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8").read()
        text = re.sub(r"#[^\n]*", "", text)
        for match in COMMAND.finditer(text):
            words = match.group(2).split()
            if not words:
                continue
            target, names = words[0], [w for w in words[1:] if w not in KEYWORDS and SOURCE.search(w)]
            if names and target not in TIER_OF_TARGET:
                errors.append(f"{folder}/CMakeLists.txt: {target} is no tier's library ({', '.join(TIER_OF_TARGET)})")
                continue
            for name in names:
                path = os.path.relpath(os.path.join(folder, name), src)
                if path in listed and TIER_OF_TARGET[listed[path]] != TIER_OF_TARGET[target]:
                    errors.append(f"src/{path} is named in two tiers ({listed[path]}, {target})")
                listed[path] = target
    return listed, errors


def tiers_of_files(src, listed):
    tier, errors = {}, []
    code = []
    for folder, _, files in os.walk(src):
        for name in files:
            if CODE.search(name):
                code.append(os.path.relpath(os.path.join(folder, name), src))
    for path in sorted(code):
        if path in listed:
            tier[path] = TIER_OF_TARGET[listed[path]]
            continue
        if not path.endswith(".h"):
            errors.append(f"src/{path} is in no tier's library: name it in its folder's CMakeLists.txt")
            continue
        folder, stem = os.path.split(path[: -len(".h")])
        twins = {
            TIER_OF_TARGET[target]
            for other, target in listed.items()
            if not other.endswith(".h")
            and os.path.dirname(other) == folder
            and re.fullmatch(re.escape(stem) + r"(_\w+)?", os.path.splitext(os.path.basename(other))[0])
        }
        if len(twins) == 1:
            tier[path] = twins.pop()
        else:
            what = "sources of several tiers" if twins else "no source"
            errors.append(f"src/{path} has {what} beside it: name it in its folder's CMakeLists.txt")
    return tier, errors


def includes(src, tier):
    """[(includer, included)] of the includes that name a file under src/."""
    found = []
    for path in sorted(tier):
        text = open(os.path.join(src, path), encoding="utf-8").read()
        for name in INCLUDE.findall(text):
            if name in tier:
                found.append((path, name))
    return found


def folder_of(path):
    return path.split("/", 1)[0]


def folder_loops(edges):
    """The loops among folders, each as a list of folders round it."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
    loops, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                loops.append(stack[stack.index(nxt) :] + [nxt])
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = "done"

    for node in sorted(graph):
        if node not in state:
            visit(node)
    return loops


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    src = os.path.join(root, "src")
    listed, errors = listed_sources(src)
    tier, more = tiers_of_files(src, listed)
    errors += more
    found = includes(src, tier)
    for a, b in found:
        if TIERS.index(tier[a]) < TIERS.index(tier[b]):
            errors.append(f'src/{a} ({tier[a]}) includes "{b}" ({tier[b]}), a tier above its own')
    edges = {(folder_of(a), folder_of(b)) for a, b in found if folder_of(a) != folder_of(b)}
    for loop in folder_loops(edges):
        steps = []
        for a, b in zip(loop, loop[1:]):
            by = next(f"src/{x}" for x, y in found if folder_of(x) == a and folder_of(y) == b)
            steps.append(f"{a} -> {b} ({by})")
        errors.append("folders include each other: " + ", ".join(steps))
    for error in errors:
        print(error, file=sys.stderr)
    if errors:
        print(f"check-includes: {len(errors)} fault(s); the tiers are in README.md, For developers", file=sys.stderr)
        return 1
    print(f"check-includes: {len(tier)} files, {len(found)} includes, {len(edges)} folder links, no fault")
    return 0


if __name__ == "__main__":
    sys.exit(main())
