// The pipe name and product information dialogs through their real widgets.
#include "dialogs/qt/pipe_name_dialog.h"
#include "dialogs/qt/product_info_dialog.h"

#include "platform/window/qt/qt_window_ids.h"
#include "platform/window/qt/task_size_pos.h"
#include "resources/resource_ids.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace {

void Flush()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PipeNameDialogTest : public ::testing::Test {
protected:
    PipeNameDialogTest()
    {
        ResetTaskCascade();
        SetName("\\PIPE\\TARVIK.CMD");
    }
    void SetName(const std::string& name)
    {
        std::snprintf(settings.pipeName, sizeof settings.pipeName, "%s", name.c_str());
    }
    // Runs the dialog modally; act does what the user does once it is open.
    DialogResult Run(const std::function<void(PipeNameDialog&)>& act)
    {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<PipeNameDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            act(*dialog);
        });
        return RunPipeNameDialog(&owner, settings, nullptr);
    }
    static void Type(PipeNameDialog& dialog, const QString& text)
    {
        dialog.NameField()->selectAll();
        QTest::keyClick(dialog.NameField(), Qt::Key_Delete);
        QTest::keyClicks(dialog.NameField(), text);
    }
    static void Press(PipeNameDialog& dialog, std::uint16_t button)
    {
        qobject_cast<QPushButton*>(WindowFromId(&dialog, button))->click();
    }

    Settings settings;
    QWidget owner;
};

TEST_F(PipeNameDialogTest, OkStoresTheTypedNameAbbruchAndCloseKeepTheOld)
{
    struct Case {
        const char* what;
        QString typed;
        std::function<void(PipeNameDialog&)> end;
        DialogResult result;
        const char* stored;
        bool placementSaved;
    };
    auto ok = [](PipeNameDialog& d) { Press(d, pipe_name_control::kOk); };
    auto abbruch = [](PipeNameDialog& d) { Press(d, pipe_name_control::kCancel); };
    auto close = [](PipeNameDialog& d) { d.close(); };
    const Case cases[] = {
        {"OK unchanged", "\\PIPE\\TARVIK.CMD", ok, DialogResult::ok, "\\PIPE\\TARVIK.CMD", true},
        {"OK in other letter case", "\\pipe\\tarvik.cmd", ok, DialogResult::ok, "\\pipe\\tarvik.cmd", true},
        {"OK changed", "\\PIPE\\OTHER", ok, DialogResult::ok, "\\PIPE\\OTHER", true},
        {"OK empty", "", ok, DialogResult::ok, "", true},
        {"Abbruch", "\\PIPE\\OTHER", abbruch, DialogResult::cancelled, "\\PIPE\\TARVIK.CMD", true},
        {"closed", "\\PIPE\\OTHER", close, DialogResult::cancelled, "\\PIPE\\TARVIK.CMD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetName("\\PIPE\\TARVIK.CMD");
        settings.pipeDialogPlacement = WindowPlacement{};
        const DialogResult result = Run([&](PipeNameDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QString("Tarvik Pipename"));
            EXPECT_EQ(dialog.NameField()->text(), QString("\\PIPE\\TARVIK.CMD"));
            EXPECT_EQ(dialog.focusWidget(), dialog.NameField());
            Type(dialog, c.typed);
            c.end(dialog);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_STREQ(settings.pipeName, c.stored);
        EXPECT_EQ(settings.pipeDialogPlacement.fl() != 0, c.placementSaved);
        Flush();
        EXPECT_TRUE(owner.findChildren<PipeNameDialog*>().isEmpty()) << "each use makes a new dialog";
    }
}

TEST_F(PipeNameDialogTest, EscapeLeavesTheDialogOpen)
{
    const DialogResult result = Run([](PipeNameDialog& dialog) {
        QTest::keyClick(dialog.NameField(), Qt::Key_Escape);
        Flush();
        EXPECT_TRUE(dialog.isVisible());
        Press(dialog, pipe_name_control::kCancel);
    });
    EXPECT_EQ(result, DialogResult::cancelled);
}

TEST_F(PipeNameDialogTest, TypingStopsAt32CharactersButALongerStoredNameSurvivesOk)
{
    const QString thirtyTwo = QString("\\PIPE\\") + QString(26, 'A');
    Run([&](PipeNameDialog& dialog) {
        Type(dialog, thirtyTwo + "B");
        EXPECT_EQ(dialog.NameField()->text(), thirtyTwo);
        Press(dialog, pipe_name_control::kOk);
    });
    EXPECT_EQ(QString(settings.pipeName), thirtyTwo);

    const std::string longName = "\\PIPE\\" + std::string(50, 'L');
    SetName(longName);
    Run([&](PipeNameDialog& dialog) {
        EXPECT_EQ(dialog.NameField()->text().toStdString(), longName) << "shown whole";
        dialog.NameField()->setCursorPosition(10);
        QTest::keyClicks(dialog.NameField(), "X");
        EXPECT_EQ(dialog.NameField()->text().toStdString(), longName) << "typing does not make it longer";
        dialog.NameField()->setCursorPosition(static_cast<int>(longName.size()));
        QTest::keyClick(dialog.NameField(), Qt::Key_Backspace);
        QTest::keyClick(dialog.NameField(), Qt::Key_Backspace);
        QTest::keyClicks(dialog.NameField(), "Z");
        EXPECT_EQ(dialog.NameField()->text().toStdString(), longName.substr(0, longName.size() - 2))
            << "past 32 characters nothing more can be typed";
        Press(dialog, pipe_name_control::kCancel);
    });
    EXPECT_EQ(settings.pipeName, longName);
    Run([&](PipeNameDialog& dialog) { Press(dialog, pipe_name_control::kOk); });
    EXPECT_EQ(settings.pipeName, longName) << "OK keeps a long stored name unchanged";
}

TEST_F(PipeNameDialogTest, ASavedPlacementIsRestoredWithoutItsSize)
{
    // Positions are kept by the lower-left corner, so that corner stays where it was.
    QPoint firstCorner;
    QSize designSize;
    Run([&](PipeNameDialog& dialog) {
        designSize = dialog.size();
        dialog.move(dialog.pos() + QPoint(40, 30));
        dialog.resize(dialog.size() + QSize(100, 50));
        firstCorner = dialog.geometry().bottomLeft();
        Press(dialog, pipe_name_control::kCancel);
    });
    Run([&](PipeNameDialog& dialog) {
        EXPECT_EQ(dialog.geometry().bottomLeft(), firstCorner);
        EXPECT_EQ(dialog.size(), designSize);
        Press(dialog, pipe_name_control::kCancel);
    });
}

class ProductInfoDialogTest : public ::testing::Test {
protected:
    ProductInfoDialogTest() { ResetTaskCascade(); }
    QString Text(const QWidget& dialog, std::uint16_t id) const
    {
        return qobject_cast<QLabel*>(WindowFromId(&dialog, id))->text();
    }
    WindowPlacement placement;
    QWidget owner;
};

TEST_F(ProductInfoDialogTest, ShowsTheSignatureOfTheBuiltProgram)
{
    ProductInfoDialog dialog(TARVIKRM_PATH, placement, nullptr, &owner);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QString("Produktinformation"));
    EXPECT_EQ(Text(dialog, product_info_control::kVersion), QString("Version 1.00.3"));
    EXPECT_EQ(Text(dialog, product_info_control::kDescription), QString("Tarvik Remote Monitor"));
    EXPECT_EQ(Text(dialog, 1002), QString("für OS/2 Presentation Manager"));
    EXPECT_FALSE(qobject_cast<QLabel*>(WindowFromId(&dialog, product_info_control::kPicture))->pixmap().isNull());
    EXPECT_EQ(dialog.focusWidget(), WindowFromId(&dialog, product_info_control::kOk));
}

TEST_F(ProductInfoDialogTest, WithoutASignatureShowsTheFallbacks)
{
    TempDir dir;
    const std::string program = dir.file("tarvikrm");
    std::FILE* file = std::fopen(program.c_str(), "wb");
    ASSERT_TRUE(file);
    std::fputs(std::string(600, 'x').c_str(), file);
    std::fclose(file);
    ProductInfoDialog dialog(program, placement, nullptr, &owner);
    EXPECT_EQ(Text(dialog, product_info_control::kVersion), QString("Version ?"));
    EXPECT_EQ(Text(dialog, product_info_control::kDescription), QString("Tarvik Remote Monitor"));
}

TEST_F(ProductInfoDialogTest, OkRemembersPlaceAndSizeCloseDoesNot)
{
    QPointer<ProductInfoDialog> dialog = new ProductInfoDialog(TARVIK_SOURCE_DIR, placement, nullptr, &owner);
    dialog->show();
    dialog->Command(4711);
    EXPECT_TRUE(dialog->isVisible()) << "other commands are ignored";
    dialog->close();
    Flush();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(placement.fl(), 0u);

    dialog = new ProductInfoDialog(TARVIK_SOURCE_DIR, placement, nullptr, &owner);
    dialog->show();
    dialog->resize(dialog->size() + QSize(60, 40));
    const QSize grown = dialog->size();
    dialog->Command(product_info_control::kOk);
    EXPECT_EQ(dialog->result(), 1);
    EXPECT_NE(placement.fl(), 0u);
    delete dialog.data();

    ProductInfoDialog again(TARVIK_SOURCE_DIR, placement, nullptr, &owner);
    EXPECT_EQ(again.size(), grown) << "the size is restored too";
}

}  // namespace
