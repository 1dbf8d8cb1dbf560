#pragma once
// Text that did not come from the program itself (the server's names, the lines of a file, what
// the user typed or chose) shown as it stands. Qt reads meaning into some texts: a tool tip or a
// label that looks like markup is taken for markup (an "<img>" in a name makes Qt open and read
// the file it names), "&" in a menu item or a button marks the mnemonic, "[*]" in a window title
// is the place of the modified mark. Every place that shows such a text takes it from here
// (the list of places: docs/decisions.md, "Text from outside").
#include <QString>

#include <string>

class QLabel;

enum class TextPlace {
    // Tool tips (a widget's, QToolTip's, the tray icon's) and message box texts, which Qt takes
    // for markup when they look like it. Such a text comes escaped inside "<qt>", which Qt shows
    // as the plain text would be shown; any other text comes as it is, so that a tray host on the
    // session bus, which may show it as plain text, gets it unchanged in the ordinary case.
    toolTip,
    // Menu items and submenu titles, buttons, tabs.
    mnemonic,
    windowTitle,
    // What is always read as markup: the body of a desktop notice for a service that says it
    // reads markup.
    markup,
};

QString PlainText(const QString& text, TextPlace place);
QString PlainText(const std::string& utf8, TextPlace place);

// A label shows text as plain text, whatever it looks like.
void SetPlainText(QLabel* label, const QString& text);
