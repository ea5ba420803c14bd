#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The layer check against small made-up trees: each broken rule is named, a clean tree passes."""
import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import layers  # noqa: E402


def tree(files):
    root = tempfile.mkdtemp(prefix="kestrune_layers_")
    files = dict(files)
    files.setdefault("CMakeLists.txt", "set(KESTRUNE_LAYERS base engine app)\n")
    for name, text in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)
    return root


class LayerCheck(unittest.TestCase):
    def problems(self, files):
        return layers.scan(tree(files))[2]

    def test_includes_pointing_down_and_platform_headers_in_the_platform_pass(self):
        self.assertEqual(self.problems({
            "base/a.h": "#pragma once\n",
            "engine/b.cpp": '#include "engine/b.h"\n#include "base/a.h"\n#include <GL/glew.h>\n',
            "app/c.cpp": '#include <SDL.h>\n#include <FL/Fl.H>\n#include "engine/b.h"\n',
            "tools/d.cpp": '#include <SDL_mixer.h>\n#include "app/c.h"\n#include "tests/e.h"\n',
        }), [])

    def test_each_broken_rule_is_named_with_its_file_and_line(self):
        cases = [
            ({"engine/b.cpp": '#include "base/a.h"\n#include "app/window.h"\n'},
             "engine/b.cpp:2: engine/ includes app/, which lies above it"),
            ({"base/a.cpp": '#include "tools/render/x.h"\n'}, "base/a.cpp:1: base/ includes tools/, which lies above it"),
            ({"engine/b.cpp": "#include <SDL_mixer.h>\n"}, "engine/b.cpp:1: <SDL_mixer.h> belongs to app/ only"),
            ({"base/a.h": "  #  include <FL/Fl.H>\n"}, "base/a.h:1: <FL/Fl.H> belongs to app/ only"),
            ({"engine/b.cpp": "#include <pulse/pulseaudio.h>\n"},
             "engine/b.cpp:1: <pulse/pulseaudio.h> belongs to app/ only"),
        ]
        for files, expected in cases:
            with self.subTest(expected=expected):
                self.assertIn(expected, self.problems(files))

    def test_a_circle_of_folders_is_named(self):
        problems = self.problems({"tools/a.cpp": '#include "tests/b.h"\n', "tests/b.cpp": '#include "tools/a.h"\n'})
        self.assertEqual(problems, ["folders include each other in a circle: tests -> tools -> tests"])

    def test_the_graph_labels_each_folder_edge_with_its_include_count(self):
        root = tree({"engine/b.cpp": '#include "base/a.h"\n#include "base/c.h"\n', "app/c.cpp": '#include "engine/b.h"\n'})
        found, edges, _ = layers.scan(root)
        graph = layers.dot(found, edges)
        self.assertIn('"engine/" -> "base/" [label="2"];', graph)
        self.assertIn('"app/" -> "engine/" [label="1"];', graph)
        self.assertNotIn('"tests/" ->', graph)

    @unittest.skipUnless(shutil.which("dot"), "needs Graphviz's dot")
    def test_a_picture_of_another_graph_is_stale(self):
        root = tree({"engine/b.cpp": '#include "base/a.h"\n', "app/c.cpp": '#include "engine/b.h"\n'})
        picture = os.path.join(root, "layers.svg")
        self.assertEqual(layers.main(["picture", root, picture]), 0)
        self.assertEqual(layers.main(["stale", root, picture]), 0)
        with open(os.path.join(root, "engine/d.cpp"), "w", encoding="utf-8") as added:
            added.write('#include "base/a.h"\n')
        self.assertEqual(layers.main(["stale", root, picture]), 1)


if __name__ == "__main__":
    unittest.main()
