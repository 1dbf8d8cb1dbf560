#!/usr/bin/env python3
"""The plain-text check on small trees: what it must refuse, naming file and line, and what it lets pass."""
import importlib.util
import pathlib
import sys
import tempfile
import unittest

module_source = importlib.util.spec_from_file_location("check_plain_text", sys.argv.pop(1))
check_plain_text = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(check_plain_text)


def tree(test, text):
    directory = tempfile.TemporaryDirectory()
    test.addCleanup(directory.cleanup)
    root = pathlib.Path(directory.name)
    path = root / "src/desktop/qt/tray.cpp"
    path.parent.mkdir(parents=True)
    path.write_text(text)
    return root.resolve()


class CheckPlainText(unittest.TestCase):
    def test_texts_from_the_helper_or_the_string_table_pass(self):
        text = ('icon->setToolTip(PlainText(tip, TextPlace::toolTip));\n'
                'QToolTip::showText(help->globalPos(), PlainText(text_(), TextPlace::toolTip), lamp);\n'
                'setWindowTitle(LoadQtString(string_id::kCallLogTitle));\n'
                'frame->setWindowTitle(QString());\n'
                'void setToolTip(const QString& text);\n')
        self.assertEqual(check_plain_text.check(tree(self, text)), [])

    def test_other_texts_are_refused_with_file_and_line(self):
        cases = [
            'icon->setToolTip(QString::fromStdString(tip));\n',
            'QToolTip::showText(pos,\n    QString::fromStdString(text), lamp);\n',
            'setWindowTitle(LoadQtStringFormatted(string_id::kTitle, name.c_str()));\n',
            'QMessageBox::warning(this, title, QString::fromUtf8(name));\n',
        ]
        for text in cases:
            with self.subTest(text):
                problems = check_plain_text.check(tree(self, "// a call\n" + text))
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith("src/desktop/qt/tray.cpp:2: "), problems)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
