#include "dialogs/qt/dialog_services.h"
#include "platform/window/qt/qt_window_ids.h"
#include "platform/window/qt/screen_metrics.h"
#include "platform/window/qt/system_pointers.h"
#include "platform/window/qt/task_size_pos.h"
#include "platform/window/qt/window_pos.h"
#include "resources/qt/resource_builder.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr ResourceId kNoResources = 4711;  // an id that names no menu, table or icon
constexpr ResourceId kPipeNameDialog = 259;

class DialogServicesTest : public ::testing::Test {
protected:
    DialogServicesTest() { ResetTaskCascade(); }
    ScopedScreenOverride screen_{QRect(0, 0, 1024, 768)};
};

PmRect RectOf(const QWidget& window)
{
    const SwpRecord swp = WinQueryWindowPos(&window);
    return PmRect{swp.x, swp.y, swp.cx, swp.cy};
}

QImage PictureOf(const QIcon& icon)
{
    return icon.pixmap(32, 32).toImage();
}

// A standalone dialog as the secondary dialogs make theirs: its id set, its size from the template.
QDialog* NewStandalone(ResourceId id, QSize size)
{
    auto* dialog = new QDialog;
    SetWindowId(dialog, id);
    new QPushButton("OK", dialog);
    dialog->resize(size);
    return dialog;
}

void Flush()
{
    QApplication::processEvents();
}

TEST_F(DialogServicesTest, StandaloneDialogWithoutResourcesHasTheSystemIconAndNoMenuBar)
{
    QDialog* dialog = NewStandalone(kNoResources, QSize(300, 200));
    DialogServiceProc::InitDialog(dialog, dialog, nullptr);

    EXPECT_EQ(WindowFromId(dialog, FID_MENU), nullptr);
    EXPECT_EQ(dialog->findChild<QMenuBar*>(), nullptr);
    EXPECT_FALSE(dialog->windowIcon().isNull());
    EXPECT_EQ(PictureOf(dialog->windowIcon()), PictureOf(QuerySystemApplicationIcon()));
    EXPECT_EQ(dialog->size(), QSize(300, 200));
    EXPECT_EQ(dialog->pos(), QPoint(0, 0)) << "the first proposal is the work area's top-left corner";
    EXPECT_EQ(QueryWindowData(dialog), nullptr);
    DialogServiceProc::Destroy(dialog, dialog);
    delete dialog;

    ASSERT_FALSE(LoadIcon(kPipeNameDialog).isNull());
    QDialog* withIcon = NewStandalone(kPipeNameDialog, QSize(300, 200));
    DialogServiceProc::InitDialog(withIcon, withIcon, nullptr);
    EXPECT_EQ(PictureOf(withIcon->windowIcon()), PictureOf(LoadIcon(kPipeNameDialog)));
    EXPECT_EQ(withIcon->findChild<QMenuBar*>(), nullptr) << "259 has no menu";
    EXPECT_EQ(withIcon->pos(), QPoint(24, 24)) << "the next window cascades";
    delete withIcon;
}

TEST_F(DialogServicesTest, StandaloneDialogWithAMenuGrowsByTheMenuBar)
{
    // No secondary dialog has a menu; the monitor's id has one, which shows what one would get.
    constexpr ResourceId kWithMenu = 256;
    ASSERT_NE(FindMenuTemplate(kWithMenu), nullptr);
    QDialog* dialog = NewStandalone(kWithMenu, QSize(300, 200));
    auto* button = dialog->findChild<QPushButton*>();
    button->move(10, 150);
    std::vector<ResourceId> commands;
    DialogServiceHandlers handlers;
    handlers.command = [&commands](ResourceId id) { commands.push_back(id); };
    DialogServiceProc::InitDialog(dialog, dialog, nullptr, std::move(handlers));

    QWidget* menuBar = WindowFromId(dialog, FID_MENU);
    ASSERT_NE(menuBar, nullptr);
    EXPECT_EQ(dialog->size(), QSize(300, 200 + menuBar->height()));
    EXPECT_EQ(menuBar->geometry().top(), 0);
    EXPECT_EQ(button->pos(), QPoint(10, 150 + menuBar->height())) << "controls keep their distance from the bottom";
    QAction* quit = FindMenuItem(menuBar, 257);
    ASSERT_NE(quit, nullptr);
    quit->trigger();
    EXPECT_EQ(commands, std::vector<ResourceId>{257});
    delete dialog;
}

TEST_F(DialogServicesTest, ProposedPositionKeepsTopAndRightEdgesOnTheScreen)
{
    struct Case {
        const char* what;
        int proposedX, proposedY;
        QSize size;
        PmRect placed;
    };
    const Case cases[] = {
        {"top edge above the screen", 100, 700, {300, 200}, {100, 568, 300, 200}},
        {"right edge beyond the screen", 900, 100, {300, 200}, {724, 100, 300, 200}},
        {"larger than the screen", 10, 10, {1100, 800}, {-76, -32, 1100, 800}},
        {"below the screen's bottom: left there", 10, -50, {300, 200}, {10, -50, 300, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTaskPosOverride proposal(c.proposedX, c.proposedY);
        QDialog* dialog = NewStandalone(kNoResources, c.size);
        DialogServiceProc::InitDialog(dialog, dialog, nullptr);
        EXPECT_EQ(RectOf(*dialog), c.placed);
        delete dialog;
    }
}

struct HostedFixture {
    QMainWindow* frame = new QMainWindow;
    QWidget* dialog = new QWidget;
    WindowDataRecord* record = nullptr;
    std::vector<std::pair<QSize, QSize>> sizeMessages;

    explicit HostedFixture(bool withRecord = true)
    {
        frame->menuBar()->addMenu("&Datei")->addAction("&Beenden");
        SetWindowId(dialog, 256);
        new QPushButton("Wählen", dialog);
        dialog->resize(652, 200);
        auto data = withRecord ? std::make_unique<WindowDataRecord>() : nullptr;
        record = data.get();
        DialogServiceHandlers handlers;
        handlers.size = [this](QSize oldSize, QSize newSize) { sizeMessages.emplace_back(oldSize, newSize); };
        handlers.passesClose = false;
        DialogServiceProc::InitDialog(frame, dialog, std::move(data), std::move(handlers));
    }
    ~HostedFixture() { delete frame; }
};

TEST_F(DialogServicesTest, HostedDialogBecomesTheFramesClientAndTheFrameFitsIt)
{
    HostedFixture hosted;
    EXPECT_EQ(WindowId(hosted.dialog), FID_CLIENT);
    EXPECT_EQ(hosted.frame->centralWidget(), hosted.dialog);
    EXPECT_EQ(hosted.dialog->size(), QSize(652, 200)) << "the frame is just large enough for the dialog";
    EXPECT_EQ(hosted.frame->size(), QSize(652, 200 + hosted.frame->menuBar()->height()));
    EXPECT_EQ(hosted.frame->pos(), QPoint(0, 0));

    ASSERT_EQ(QueryWindowData(hosted.dialog), hosted.record);
    ASSERT_NE(hosted.record->layout, nullptr);
    EXPECT_EQ(hosted.record->layout->design, (PmRect{0, 0, 652, 200}));

    hosted.frame->show();
    Flush();
    EXPECT_EQ(hosted.dialog->size(), QSize(652, 200));
    EXPECT_TRUE(hosted.sizeMessages.empty()) << "showing is no size change";
    EXPECT_EQ(DialogOwnerFor(hosted.dialog), hosted.frame);
}

TEST_F(DialogServicesTest, ResizingTheFrameSendsOneSizeMessageMovingItNone)
{
    HostedFixture hosted;
    hosted.frame->show();
    Flush();

    hosted.frame->resize(hosted.frame->size() + QSize(50, 30));
    Flush();
    ASSERT_EQ(hosted.sizeMessages.size(), 1u);
    EXPECT_EQ(hosted.sizeMessages[0].first, QSize(652, 200));
    EXPECT_EQ(hosted.sizeMessages[0].second, QSize(702, 230));

    hosted.frame->move(hosted.frame->pos() + QPoint(40, 40));
    Flush();
    EXPECT_EQ(hosted.sizeMessages.size(), 1u);

    HostedFixture withoutRecord(false);
    withoutRecord.frame->show();
    Flush();
    withoutRecord.frame->resize(withoutRecord.frame->size() + QSize(50, 30));
    Flush();
    EXPECT_TRUE(withoutRecord.sizeMessages.empty()) << "no record, no layout, no size messages";
}

TEST_F(DialogServicesTest, ASizeGivenBeforeTheFirstShowArrivesAsOneSizeMessage)
{
    // The monitor window restores its saved size while it is still hidden.
    HostedFixture hosted;
    hosted.frame->resize(hosted.frame->size() + QSize(100, 60));
    hosted.frame->show();
    Flush();
    ASSERT_EQ(hosted.sizeMessages.size(), 1u);
    EXPECT_EQ(hosted.sizeMessages[0].first, QSize(652, 200));
    EXPECT_EQ(hosted.sizeMessages[0].second, QSize(752, 260));
}

TEST_F(DialogServicesTest, StandaloneDialogsGetNoSizeMessages)
{
    QDialog* dialog = NewStandalone(kNoResources, QSize(300, 200));
    int messages = 0;
    DialogServiceHandlers handlers;
    handlers.size = [&messages](QSize, QSize) { ++messages; };
    DialogServiceProc::InitDialog(dialog, dialog, std::make_unique<WindowDataRecord>(), std::move(handlers));
    dialog->show();
    Flush();
    dialog->resize(400, 300);
    Flush();
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(QueryWindowData(dialog)->layout, nullptr) << "standalone dialogs get no layout";
    delete dialog;
}

TEST_F(DialogServicesTest, CloseEndsTheDialogWithTwoAndDestroysIt)
{
    QPointer<QDialog> dialog = NewStandalone(kNoResources, QSize(300, 200));
    DialogServiceProc::InitDialog(dialog, dialog, nullptr);
    QTimer::singleShot(0, dialog, [&dialog] { dialog->close(); });
    EXPECT_EQ(dialog->exec(), DID_CANCEL);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    // A window that handles its close request itself keeps it.
    QPointer<QDialog> own = NewStandalone(kNoResources, QSize(300, 200));
    DialogServiceHandlers handlers;
    handlers.passesClose = false;
    DialogServiceProc::InitDialog(own, own, nullptr, std::move(handlers));
    QTimer::singleShot(0, own, [&own] { own->close(); });
    EXPECT_EQ(own->exec(), QDialog::Rejected);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(own.isNull());
    delete own;
}

TEST_F(DialogServicesTest, ClosingAStackDialogIsSafe)
{
    QDialog dialog;
    SetWindowId(&dialog, kNoResources);
    DialogServiceProc::InitDialog(&dialog, &dialog, nullptr);
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
    EXPECT_EQ(dialog.exec(), DID_CANCEL);
}  // destroyed here, before its pending deletion could run

TEST_F(DialogServicesTest, DestroyReleasesTheRecordAndNothingWithoutOne)
{
    QDialog* bare = NewStandalone(kNoResources, QSize(300, 200));
    DialogServiceProc::InitDialog(bare, bare, nullptr);
    DialogServiceProc::Destroy(bare, bare);
    DialogServiceProc::Destroy(bare, bare);
    EXPECT_EQ(QueryWindowData(bare), nullptr);
    EXPECT_NE(bare->findChild<QPushButton*>(), nullptr) << "the dialog itself is untouched";
    delete bare;

    QWidget never;
    DialogServiceProc::Destroy(&never, &never);  // never set up: nothing to free

    HostedFixture hosted;
    ASSERT_NE(QueryWindowData(hosted.dialog), nullptr);
    DialogServiceProc::Destroy(hosted.frame, hosted.dialog);
    EXPECT_EQ(QueryWindowData(hosted.dialog), nullptr);
    hosted.frame->resize(hosted.frame->size() + QSize(10, 10));
    Flush();
    EXPECT_TRUE(hosted.sizeMessages.empty()) << "without its layout the dialog gets no size messages";
}

}  // namespace
