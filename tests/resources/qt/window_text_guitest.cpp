#include "platform/window/qt/qt_window_ids.h"
#include "resources/qt/resource_builder.h"
#include "resources/resource_ids.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SetTitleFromStringId, SetsClearsAndLeavesEmpty)
{
    QWidget window;
    SetTitleFromStringId(&window, 3);
    EXPECT_EQ(window.windowTitle(), "Pfad für INI-Datei wählen");
    SetTitleFromStringId(&window, 0);
    EXPECT_EQ(window.windowTitle(), "");
    SetTitleFromStringId(&window, 1);
    SetTitleFromStringId(&window, 5);  // no such string: no title text
    EXPECT_EQ(window.windowTitle(), "");
}

TEST(SetWindowText, ReachesTheTextOfEachKindOfControl)
{
    QWidget dialog;
    ASSERT_TRUE(BuildDialogFromTemplate(259, &dialog));
    SetWindowText(WindowFromId(&dialog, 1001), "~Nein");
    EXPECT_EQ(qobject_cast<QPushButton*>(WindowFromId(&dialog, 1001))->text(), "&Nein");
    SetTitleFromStringId(&dialog, 4);
    EXPECT_EQ(dialog.windowTitle(), "Tarvik Pipename");

    QLabel label;
    SetWindowText(&label, "<b>fett</b>");
    EXPECT_EQ(label.text(), "<b>fett</b>");
}

TEST(LoadQtString, GivesTheTablesTextMnemonicOrFormatted)
{
    EXPECT_EQ(LoadQtString(string_id::kCallLogAllUsers), "Alle Benutzer");
    EXPECT_EQ(LoadQtString(string_id::kDialButtonName), "Anwählen");
    EXPECT_EQ(LoadQtMnemonicString(string_id::kCallLogFromDay), "&ab");
    EXPECT_EQ(LoadQtMnemonicString(string_id::kCallLogExportButton), "Auswahl &exportieren...");
    EXPECT_EQ(LoadQtMnemonicString(string_id::kCallLogDayTotalsTab), "Summen je &Tag");
    EXPECT_EQ(LoadQtStringFormatted(string_id::kCallLogLostRecords, 0ull), "Nicht geschriebene Einträge: 0");
    EXPECT_EQ(LoadQtStringFormatted(string_id::kChannelName, 1), "B-Kanal 1");
    // An id without a string gives an empty text.
    EXPECT_TRUE(LoadQtString(5).isEmpty());
    EXPECT_TRUE(LoadQtMnemonicString(5).isEmpty());
    EXPECT_TRUE(LoadQtStringFormatted(5, 1).isEmpty());
}

// Accelerator table 256 on a shown, active window; keys arrive as the user types them.
class Accelerators : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AttachAcceleratorTable(256, &window, [this](ResourceId id) { commands.push_back(id); }));
        window.resize(200, 100);
        window.show();
        window.activateWindow();
        for (int i = 0; i < 50 && QApplication::activeWindow() != &window; ++i)
            QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), &window);
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(&window, &release);
    }

    QWidget window;
    std::vector<ResourceId> commands;
};

TEST_F(Accelerators, SmallAndCapitalLettersWithCtrlReachTheirCommand)
{
    const struct {
        Qt::Key key;
        bool shift;
        ResourceId command;
    } kCases[] = {
        {Qt::Key_X, false, 257}, {Qt::Key_X, true, 257}, {Qt::Key_D, false, 260},
        {Qt::Key_D, true, 260},  {Qt::Key_H, false, 282}, {Qt::Key_H, true, 282},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.key << (c.shift ? " shift" : ""));
        commands.clear();
        const QString controlCharacter(QChar(static_cast<char16_t>(c.key - Qt::Key_A + 1)));
        Press(c.key, c.shift ? (Qt::ControlModifier | Qt::ShiftModifier) : Qt::ControlModifier, controlCharacter);
        EXPECT_EQ(commands, std::vector<ResourceId>{c.command});
    }
}

TEST_F(Accelerators, OtherKeysDoNothing)
{
    Press(Qt::Key_D, Qt::NoModifier, "d");
    Press(Qt::Key_Y, Qt::ControlModifier, QString(QChar(0x19)));
    Press(Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, {});
    EXPECT_TRUE(commands.empty());
    EXPECT_FALSE(AttachAcceleratorTable(258, &window, {}));
}

}  // namespace
