#!/usr/bin/env python3
"""The layering check on small trees: what it must refuse, naming file and line, and what it lets pass."""
import importlib.util
import pathlib
import sys
import tempfile
import unittest

module_source = importlib.util.spec_from_file_location("check_layers", sys.argv.pop(1))
check_layers = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(check_layers)


def tree(test, files):
    directory = tempfile.TemporaryDirectory()
    test.addCleanup(directory.cleanup)
    root = pathlib.Path(directory.name)
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
    return root.resolve()


BASE = {
    "src/platform/os/profile.h": "#pragma once\n#include <string>\n",
    "src/shell/program_state.h": '#include "platform/os/profile.h"\n',
    "src/pipe/monitor_protocol.h": '#include "shell/program_state.h"\n',
    "src/monitor/qt/monitor_window.h": '#include "pipe/monitor_protocol.h"\n#include <QWidget>\n',
    "tools/tarvikctl/main.cpp": '#include "monitor/qt/monitor_window.h"\n',
}


class CheckLayers(unittest.TestCase):
    def test_downward_includes_pass(self):
        self.assertEqual(check_layers.check(tree(self, BASE)), [])

    def test_refusals_name_file_and_line(self):
        cases = [
            ("src/platform/os/profile.h", "#pragma once\n#include \"shell/program_state.h\"\n",
             'src/platform/os/profile.h:2: "shell/program_state.h" is on layer 1'),
            ("src/shell/program_state.h", '#include "pipe/monitor_protocol.h"\n',
             'src/shell/program_state.h:1: "pipe/monitor_protocol.h" is on layer 2'),
            ("src/pipe/monitor_protocol.h", "#include <QString>\n",
             "src/pipe/monitor_protocol.h:1: Qt header <QString>"),
            ("src/pipe/monitor_protocol.h", '#include "monitor/qt/monitor_window.h"\n',
             'src/pipe/monitor_protocol.h:1: "monitor/qt/monitor_window.h" is Qt code'),
            ("src/pipe/monitor_protocol.h", '#include "pipe/missing.h"\n',
             'src/pipe/monitor_protocol.h:1: "pipe/missing.h" is not a file of the tree'),
        ]
        for name, text, expected in cases:
            with self.subTest(expected):
                problems = check_layers.check(tree(self, {**BASE, name: text}))
                self.assertTrue(any(p.startswith(expected) for p in problems), problems)


if __name__ == "__main__":
    unittest.main()
