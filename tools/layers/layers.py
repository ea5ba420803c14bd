#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The folders' include graph against the layer rule.

The layers, lowest first, are the KESTRUNE_LAYERS list of the top CMakeLists.txt. A file in a
layer may include files of its own layer and of the layers below it, never above; tools/,
tests/ and bench/ sit on top and may include any layer. SDL, SDL_mixer, FLTK and
libpulse headers belong to the platform layer (the last) and to those three folders only.

  layers.py check [ROOT]        exit 1 with one line per broken rule, 0 when all hold
  layers.py dot [ROOT]          the folder graph in Graphviz form on standard output
  layers.py picture [ROOT] OUT  the graph drawn by Graphviz's dot into OUT (.svg or .png)
  layers.py stale ROOT SVG      exit 1 when the SVG no longer shows the graph of the code:
                                its folders, arrows and include counts, whatever the layout
"""
import collections
import html
import os
import re
import subprocess
import sys
import tempfile

TOP_FOLDERS = ("tools", "tests", "bench")
PLATFORM_HEADER = re.compile(r"#\s*include\s*<(SDL[^>]*|FL/[^>]*|pulse/[^>]*)>")
PROJECT_HEADER = re.compile(r'#\s*include\s*"([^"/]+)/[^"]*"')


def read_layers(root):
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as cmake:
        match = re.search(r"set\(KESTRUNE_LAYERS\s+([^)]*)\)", cmake.read())
    if not match:
        sys.exit("CMakeLists.txt: no set(KESTRUNE_LAYERS ...) list")
    return match.group(1).split()


def sources(root, folders):
    for folder in folders:
        for directory, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(directory, name)
                    yield os.path.relpath(path, root), path


def scan(root):
    """(layers, edges, problems): edges maps (from folder, to folder) to the files behind it."""
    layers = read_layers(root)
    rank = {layer: index for index, layer in enumerate(layers)}
    edges = collections.defaultdict(list)
    problems = []
    for relative, path in sources(root, layers + list(TOP_FOLDERS)):
        folder = relative.split(os.sep)[0]
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                where = f"{relative}:{number}"
                platform = PLATFORM_HEADER.search(line)
                if platform and folder in rank and folder != layers[-1]:
                    problems.append(f"{where}: <{platform.group(1)}> belongs to {layers[-1]}/ only")
                included = PROJECT_HEADER.search(line)
                if not included or included.group(1) not in rank and included.group(1) not in TOP_FOLDERS:
                    continue
                target = included.group(1)
                if target != folder:
                    edges[(folder, target)].append(relative)
                if folder in rank and (target not in rank or rank[target] > rank[folder]):
                    problems.append(f"{where}: {folder}/ includes {target}/, which lies above it")
    cycle = find_cycle(edges)
    if cycle:
        problems.append("folders include each other in a circle: " + " -> ".join(cycle))
    return layers, edges, problems


def find_cycle(edges):
    following = collections.defaultdict(set)
    for source, target in edges:
        following[source].add(target)
    state = {}

    def visit(node, path):
        state[node] = "open"
        for target in sorted(following[node]):
            if state.get(target) == "open":
                return path[path.index(target):] + [node, target] if target in path else [node, target]
            if target not in state:
                found = visit(target, path + [node])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(following):
        if node not in state:
            found = visit(node, [])
            if found:
                return found
    return None


def dot(layers, edges):
    lines = ["digraph layers {", '  rankdir=BT; node [shape=box, fontname="Helvetica"];',
             '  edge [color="#777777", fontname="Helvetica", fontsize=9];']
    # The tests and benchmarks may use every layer; their many edges would hide the rest.
    lines.append('  { rank=same; "tools/"; "tests/ bench/" [label="tests/  bench/\\n(any layer)", style=dashed]; }')
    for index, layer in enumerate(layers):
        lines.append(f'  "{layer}/" [label="{index + 1}  {layer}/"];')
    for index in range(1, len(layers)):
        # Keeps the layers stacked in order even where no include joins two neighbours.
        lines.append(f'  "{layers[index]}/" -> "{layers[index - 1]}/" [style=invis];')
    for (source, target), files in sorted(edges.items()):
        if source in ("tests", "bench") or target in ("tests", "bench"):
            continue
        lines.append(f'  "{source}/" -> "{target}/" [label="{len(files)}"];')
    lines.append("}")
    return "\n".join(lines) + "\n"


def draw(graph, output):
    try:
        subprocess.run(["dot", "-T" + os.path.splitext(output)[1].lstrip("."), "-o", output], input=graph.encode(),
                       check=True)
    except FileNotFoundError:
        sys.exit("Graphviz's dot is not installed (apt-get install graphviz)")


# What a drawing shows, apart from where: its node and edge names and its labels, in order.
def shown(svg_path):
    with open(svg_path, encoding="utf-8") as svg:
        text = svg.read()
    return sorted(html.unescape(item) for item in re.findall(r"<(?:title|text)[^>]*>([^<]*)</", text))


def main(arguments):
    if not arguments or arguments[0] not in ("check", "dot", "picture", "stale"):
        sys.exit(__doc__)
    command = arguments[0]
    root = arguments[1] if len(arguments) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    layers, edges, problems = scan(root)
    if command == "check":
        for problem in problems:
            print(problem)
        print(f"{len(problems)} broken layer rule(s) in {len(layers)} layers" if problems else
              f"layers hold: {' -> '.join(reversed(layers))}")
        return 1 if problems else 0
    graph = dot(layers, edges)
    if command == "dot":
        sys.stdout.write(graph)
        return 0
    if len(arguments) < 3:
        sys.exit(command + " needs ROOT and an SVG or PNG file")
    output = arguments[2]
    if command == "picture":
        draw(graph, output)
        return 0
    with tempfile.TemporaryDirectory() as folder:
        fresh = os.path.join(folder, "layers.svg")
        draw(graph, fresh)
        if shown(fresh) == shown(output):
            print(f"{output} shows the code's layers")
            return 0
    print(f"{output} is stale: redraw it with tools/layers/layers.py picture {root} {output}")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
