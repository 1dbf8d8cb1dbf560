// Texts from outside shown as they stand in the places where Qt reads meaning into a text.
#include "platform/window/qt/plain_text.h"
#include "support/qt/shown_text.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

const char* const kTexts[] = {
    "<h1>GROSS</h1>: Kanal 1, 0:00:05, 800 B/s, 1 Einheit",
    "<b>Zentrale<!--: Kanal 2\nKosten heute: 3 Einheiten",
    "<img\xC2\xA0src=/nowhere/picture.png>",  // a no-break space after the tag's name
    "&lt;b&gt; is how a tag is written",
    "Müller&Söhne:  two blanks\nand a second line",
    "3<4 and 5>2",
};

QImage Drawn(QLabel& label)
{
    label.adjustSize();
    return label.grab().toImage();
}

// A tool tip guesses its format and wraps its words when it takes the text for markup.
TEST(PlainText, AToolTipShowsEveryTextAsThePlainTextWouldBeShown)
{
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        const QString plain = QString::fromUtf8(text);
        QLabel asPlain;
        asPlain.setTextFormat(Qt::PlainText);
        asPlain.setText(plain);
        QLabel guessing;
        const QString given = PlainText(std::string(text), TextPlace::toolTip);
        guessing.setWordWrap(Qt::mightBeRichText(given));
        guessing.setText(given);
        EXPECT_EQ(ShownText(given), plain);
        EXPECT_TRUE(Drawn(guessing) == Drawn(asPlain));
    }
    // A text that does not look like markup goes on unchanged, to a tray host on the bus too.
    EXPECT_EQ(PlainText(QString("3<4 and 5>2\nZentrale"), TextPlace::toolTip), QString("3<4 and 5>2\nZentrale"));
}

TEST(PlainText, AMenuItemOrAWindowTitleShowsItsMarksAsWritten)
{
    QAction item;
    item.setText(PlainText(QString("Müller&Söhne"), TextPlace::mnemonic));
    EXPECT_EQ(item.iconText(), QString("Müller&Söhne"));
    EXPECT_TRUE(QKeySequence::mnemonic(item.text()).isEmpty());

    for (const QString& title : {QString("A [*] B"), QString("[*][*]"), QString("[*]")}) {
        QWidget window;
        window.setWindowTitle(PlainText(title, TextPlace::windowTitle));
        window.show();
        ASSERT_NE(window.windowHandle(), nullptr);
        EXPECT_EQ(window.windowHandle()->title(), title);
    }
}

}  // namespace
