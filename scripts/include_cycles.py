#!/usr/bin/env python3
"""Finds include cycles among the program's sources.

Each file points to the files it includes ("..." includes, looked up beside the file, then from
the source root). A header and its .cpp count as one unit, so a .cpp that includes a header which
includes its own header back is a cycle too. Prints each cycle found; exit status 1 if any.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def includes(root, path):
    found = []
    for name in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
        for candidate in (path.parent / name, root / name):
            if candidate.is_file():
                found.append(candidate.resolve())
                break
    return found


def unit(root, path):
    return str(path.relative_to(root).with_suffix(""))


def graph(root):
    edges = {}
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        source = unit(root, path.resolve())
        targets = edges.setdefault(source, set())
        targets.update(unit(root, target) for target in includes(root, path) if unit(root, target) != source)
    return edges


def cycles(edges):
    found, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for target in sorted(edges.get(node, ())):
            if state.get(target) == "open":
                found.append(stack[stack.index(target):] + [target])
            elif target not in state:
                visit(target)
        stack.pop()
        state[node] = "done"

    for node in sorted(edges):
        if node not in state:
            visit(node)
    return found


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else "src").resolve()
    edges = graph(root)
    found = cycles(edges)
    for cycle in found:
        print("include cycle: " + " -> ".join(cycle))
    print(f"{len(edges)} units, {sum(len(t) for t in edges.values())} include edges, {len(found)} cycles")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
