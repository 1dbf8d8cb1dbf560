#include "dialogs/qt/config_path_dialog.h"

#include "dialogs/qt/dialog_services.h"
#include "platform/help/qt/help_instance.h"
#include "platform/help/qt/help_window.h"
#include "platform/window/qt/qt_window_ids.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

void Press(QWidget* widget, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

void Click(QWidget* dialog, ResourceId button)
{
    auto* found = qobject_cast<QAbstractButton*>(WindowFromId(dialog, button));
    ASSERT_NE(found, nullptr) << button;
    found->click();
}

ConfigLocation FailedAt(const std::string& profile)
{
    return {"/opt/tarvik/tarvikrm", "/opt/tarvik/", profile};
}

// The directory that failed is the user's (a temporary one), so the dialog offers it as it is.
class ConfigPathDialogTest : public ::testing::Test {
protected:
    std::string T(const std::string& rest) const { return dir_.path() + rest; }
    ConfigLocation Failed() const { return FailedAt(T("/ro/tarvikrm.INI")); }

    TempDir dir_;
};

// Runs one pass of the dialog; act gets the dialog once it is shown and ends it somehow (or
// not: the pass then ends by closing the window, which counts as a cancel).
DialogResult RunPass(ConfigLocation& location, const std::function<void(ConfigPathDialog&)>& act,
                     HelpInstance* help = nullptr)
{
    bool acted = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ConfigPathDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        acted = true;
        act(*dialog);
        if (dialog->isVisible())
            QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
    });
    const DialogResult result = RunConfigPathDialog(location, help);
    EXPECT_TRUE(acted);
    return result;
}

TEST_F(ConfigPathDialogTest, ShowsTheFailedDirectoryWithItsTitleAndFocusInTheEntry)
{
    ConfigLocation location = Failed();
    RunPass(location, [&](ConfigPathDialog& dialog) {
        EXPECT_EQ(WindowId(&dialog), 276);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Pfad für INI-Datei wählen"));
        ASSERT_NE(dialog.Entry(), nullptr);
        EXPECT_EQ(dialog.Entry()->text().toStdString(), T("/ro/"));
        EXPECT_EQ(dialog.Entry()->maxLength(), 254);
        EXPECT_EQ(dialog.focusWidget(), dialog.Entry());
        EXPECT_EQ(dialog.parentWidget(), nullptr) << "owned by the desktop";
    });
    EXPECT_EQ(location.configDirectory, T("/ro/")) << "the dialog keeps what it showed";
}

TEST_F(ConfigPathDialogTest, OkTakesTheTypedDirectoryAndOnlyOkAndCancelEndIt)
{
    const struct {
        const char* what;
        std::function<void(ConfigPathDialog&)> act;
        DialogResult result;
        std::string profile;
        std::string directory;
    } cases[] = {
        {"OK", [&](ConfigPathDialog& d) {
             d.Entry()->setText(QString::fromStdString(T("/cfg/ANY.INI")));
             Click(&d, config_path_control::kOk);
         }, DialogResult::ok, T("/cfg/tarvikrm.INI"), T("/cfg/ANY.INI")},
        {"Enter presses OK", [&](ConfigPathDialog& d) {
             d.Entry()->setText(QString::fromStdString(T("/cfg")));
             Press(d.Entry(), Qt::Key_Return);
         }, DialogResult::ok, T("/tarvikrm.INI"), T("/cfg")},
        {"Abbruch", [](ConfigPathDialog& d) {
             d.Entry()->setText("/elsewhere/");
             Click(&d, config_path_control::kCancel);
         }, DialogResult::cancelled, T("/ro/tarvikrm.INI"), T("/ro/")},
        {"closing the window", [](ConfigPathDialog& d) { d.close(); }, DialogResult::cancelled,
         T("/ro/tarvikrm.INI"), T("/ro/")},
        {"Escape and other commands do nothing", [](ConfigPathDialog& d) {
             Press(d.Entry(), Qt::Key_Escape);
             d.Command(DID_CANCEL);
             d.Command(1);
             d.Command(1502);
             EXPECT_TRUE(d.isVisible());
         }, DialogResult::cancelled, T("/ro/tarvikrm.INI"), T("/ro/")},  // then closed by RunPass
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigLocation location = Failed();
        EXPECT_EQ(RunPass(location, c.act), c.result);
        EXPECT_EQ(location.configFilePath, c.profile);
        EXPECT_EQ(location.configDirectory, c.directory);
    }
    EXPECT_TRUE(std::filesystem::is_directory(T("/cfg"))) << "OK makes the directory for the save";
    EXPECT_FALSE(std::filesystem::exists("/elsewhere"));
}

TEST_F(ConfigPathDialogTest, HelpShowsPanel1700)
{
    HelpInit init;
    init.helpTable = HelpTable();
    init.searchPath = {std::string(TARVIK_SOURCE_DIR) + "/data"};
    const std::unique_ptr<HelpInstance> help = CreateHelpInstance(init);
    ASSERT_NE(help, nullptr);
    ConfigLocation location = Failed();
    RunPass(location, [&](ConfigPathDialog& dialog) {
        EXPECT_EQ(AssociatedHelpInstance(&dialog), help.get());
        Click(&dialog, config_path_control::kHelp);
        ASSERT_NE(help->Window(), nullptr);
        EXPECT_EQ(help->Window()->CurrentPage(), HelpPage::Panel(1700));
        EXPECT_TRUE(dialog.isVisible()) << "help ends nothing";
    }, help.get());
}

}  // namespace
