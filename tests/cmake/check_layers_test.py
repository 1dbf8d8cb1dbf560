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
    "src/config/program_state.h": '#include "platform/os/profile.h"\n',
    "src/pipe/monitor_protocol.h": '#include "platform/os/profile.h"\n',
    "src/monitor/monitor_controller.h": '#include "pipe/monitor_protocol.h"\n#include "config/program_state.h"\n',
    "src/monitor/qt/monitor_window.h": '#include "monitor/monitor_controller.h"\n#include <QWidget>\n',
    "src/app/qt/main.cpp": '#include "monitor/qt/monitor_window.h"\n',
    "tools/tarvikctl/main.cpp": '#include "monitor/qt/monitor_window.h"\n',
}


class CheckLayers(unittest.TestCase):
    def test_downward_includes_pass(self):
        self.assertEqual(check_layers.check(tree(self, BASE)), [])

    def test_refusals_name_file_and_line(self):
        cases = [
            ("src/platform/os/profile.h", "#pragma once\n#include \"config/program_state.h\"\n",
             'src/platform/os/profile.h:2: "config/program_state.h" is in config/, above this file\'s folder platform/'),
            ("src/pipe/monitor_protocol.h", '#include "platform/os/profile.h"\n#include "monitor/monitor_controller.h"\n',
             'src/pipe/monitor_protocol.h:2: "monitor/monitor_controller.h" is in monitor/, above this file\'s folder pipe/'),
            ("src/monitor/monitor_controller.h", '#include "app/qt/main.cpp"\n',
             'src/monitor/monitor_controller.h:1: "app/qt/main.cpp" is Qt code'),
            ("src/monitor/qt/monitor_window.h", '#include "app/qt/main.cpp"\n',
             'src/monitor/qt/monitor_window.h:1: "app/qt/main.cpp" is in app/, above this file\'s folder monitor/'),
            ("src/pipe/monitor_protocol.h", "#include <QString>\n",
             "src/pipe/monitor_protocol.h:1: Qt header <QString>"),
            ("src/pipe/monitor_protocol.h", '#include "pipe/missing.h"\n',
             'src/pipe/monitor_protocol.h:1: "pipe/missing.h" is not a file of the tree'),
            ("src/shell/main.cpp", "int main() {}\n",
             "src/shell/main.cpp:1: is in no folder of the order"),
        ]
        for name, text, expected in cases:
            with self.subTest(expected):
                problems = check_layers.check(tree(self, {**BASE, name: text}))
                self.assertTrue(any(p.startswith(expected) for p in problems), problems)

    def test_an_exception_takes_the_rank_it_names(self):
        files = {**BASE, "src/pipe/monitor_protocol.h": '#include "monitor/monitor_controller.h"\n'}
        saved = check_layers.EXCEPTIONS
        check_layers.EXCEPTIONS = [("src/pipe/monitor_protocol.h", check_layers.FOLDERS.index("monitor"), "test")]
        self.addCleanup(setattr, check_layers, "EXCEPTIONS", saved)
        self.assertEqual(check_layers.check(tree(self, files)), [])


if __name__ == "__main__":
    unittest.main()
