#include "desktop/qt/monitor_tray.h"

#include "monitor/monitor_commands.h"
#include "monitor/monitor_controller.h"
#include "monitor/qt/lamp_picture.h"
#include "platform/os/code_page.h"
#include "platform/window/qt/plain_text.h"
#include "resources/menu_text.h"
#include "resources/qt/art_catalog.h"
#include "resources/qt/resource_builder.h"
#include "resources/resource_ids.h"

#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace {

constexpr int kIconSize = 32;

LedBitmap PipeLamp(bool open) { return open ? kLedGreen : kLedRed; }

LedBitmap ChannelLampBitmap(ChannelLamp lamp)
{
    switch (lamp) {
    case ChannelLamp::connected:
        return kLedGreen;
    case ChannelLamp::dialling:
        return kLedYellow;
    case ChannelLamp::idle:
        break;
    }
    return kLedDark;
}

QString MenuText(const std::string& text) { return QString::fromStdString(MnemonicTextToQt(text)); }

}  // namespace

MonitorTray::MonitorTray(MonitorController& controller, QObject* parent)
    : QObject(parent), controller_(controller), menu_(std::make_unique<QMenu>()),
      icon_(std::make_unique<QSystemTrayIcon>())
{
    icon_->setContextMenu(menu_.get());
    QObject::connect(menu_.get(), &QMenu::aboutToShow, this, [this] { PrepareMenu(); });
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
        if (why == QSystemTrayIcon::Trigger)
            Q_EMIT ToggleWindowRequested();
    });
    PrepareMenu();
    Show(TrayState{}, TrayToolTip(false, {}, {}));
    icon_->show();
}

MonitorTray::~MonitorTray()
{
    icon_->hide();
    icon_.reset();
}

QIcon MonitorTray::Draw(const TrayState& state)
{
    // A screen of twice the density gets the lamps drawn for it, beside those of the plain one.
    QIcon icon;
    for (int scale = 1; scale <= ArtScaleForScreens(); ++scale)
        icon.addPixmap(DrawAt(state, scale));
    return icon;
}

QPixmap MonitorTray::DrawAt(const TrayState& state, int scale)
{
    QPixmap picture(kIconSize * scale, kIconSize * scale);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const auto lamp = [&](LedBitmap bitmap, int x, int y) {
        painter.drawPixmap(x, y, WithoutBackground(LoadBitmapAt(ResourceIdOf(bitmap), scale)));
    };
    // The pipe above, the two channels below it, as the status bar orders them.
    lamp(PipeLamp(state.pipeOpen), (kIconSize - kLedSize) / 2, 1);
    lamp(ChannelLampBitmap(state.channels[0]), 1, kIconSize - kLedSize - 1);
    lamp(ChannelLampBitmap(state.channels[1]), kIconSize - kLedSize - 1, kIconSize - kLedSize - 1);
    painter.end();
    return picture;
}

void MonitorTray::Show(const TrayState& state, const std::string& toolTip)
{
    if (shown_ != state) {
        icon_->setIcon(Draw(state));
        shown_ = state;
        ++redraws_;
    }
    if (toolTip != toolTip_) {
        // Where there is an X tray, Qt shows the tip as a widget's tool tip, which takes a name
        // that looks like markup for markup; a tray host on the session bus gets the same text.
        icon_->setToolTip(PlainText(toolTip, TextPlace::toolTip));
        toolTip_ = toolTip;
    }
}

void MonitorTray::PrepareMenu()
{
    menu_->clear();
    for (const UserCommands& user : TrayUserCommands(controller_.Rows())) {
        QMenu* submenu = menu_->addMenu(PlainText(Cp850ToUtf8ForDisplay(user.name), TextPlace::mnemonic));
        QAction* dial = submenu->addAction(MenuText(user.dialText));
        dial->setEnabled(user.dialEnabled);
        QObject::connect(dial, &QAction::triggered, this, [this, name = user.name] { controller_.ConnectUser(name, true); });
        QAction* hangUp = submenu->addAction(MenuText(user.hangUpText));
        hangUp->setEnabled(user.hangUpEnabled);
        QObject::connect(hangUp, &QAction::triggered, this,
                         [this, name = user.name] { controller_.ConnectUser(name, false); });
    }
    if (!menu_->isEmpty())
        menu_->addSeparator();
    QObject::connect(menu_->addAction(LoadQtMnemonicString(string_id::kTrayShowWindow)), &QAction::triggered, this,
                     &MonitorTray::ShowWindowRequested);
    QObject::connect(menu_->addAction(LoadQtMnemonicString(string_id::kTrayQuit)), &QAction::triggered, this,
                     &MonitorTray::QuitRequested);
}
