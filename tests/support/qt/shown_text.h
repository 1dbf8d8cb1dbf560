#pragma once
// What a reader sees of a text that Qt, or a tray host built with it, shows in a place that
// guesses its format (a tool tip, a label left to guess): markup read as markup, plain text as
// it is. Line breaks come as "\n".
#include <QLabel>
#include <QString>
#include <QTextDocument>

#include <ostream>

inline QString ShownText(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    // The raw text keeps what toPlainText would change (a no-break space stays one).
    QString shown = document.toRawText();
    shown.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::LineSeparator, QLatin1Char('\n'));
    return shown;
}

inline QString ShownText(const QLabel& label)
{
    return label.textFormat() == Qt::PlainText ? label.text() : ShownText(label.text());
}

// Test messages show a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
