#include "platform/window/qt/plain_text.h"

#include <QLabel>
#include <QTextDocument>

QString PlainText(const QString& text, TextPlace place)
{
    switch (place) {
    case TextPlace::toolTip:
        // Qt decides by this very test; "pre" keeps the line breaks and blanks and wraps nothing,
        // so the escaped text looks exactly as the plain one.
        if (!Qt::mightBeRichText(text))
            return text;
        return QStringLiteral("<qt style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</qt>");
    case TextPlace::mnemonic:
        return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
    case TextPlace::windowTitle:
        // Qt shows a doubled mark as one and leaves it in place.
        return QString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    case TextPlace::markup:
        return text.toHtmlEscaped();
    }
    return text;
}

QString PlainText(const std::string& utf8, TextPlace place) { return PlainText(QString::fromStdString(utf8), place); }

void SetPlainText(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}
