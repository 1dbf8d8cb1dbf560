#include "monitor/qt/monitor_window.h"

#include "config/qt/widget_placement.h"
#include "dialogs/qt/dialog_services.h"
#include "dialogs/qt/pipe_name_dialog.h"
#include "dialogs/qt/product_info_dialog.h"
#include "calllog/qt/call_log_window.h"
#include "monitor/qt/connection_list_model.h"
#include "monitor/qt/connection_list_view.h"
#include "monitor/qt/kept_picture.h"
#include "monitor/qt/lamp_picture.h"
#include "monitor/qt/monitor_dialog.h"
#include "monitor/qt/pipe_health_tip.h"
#include "calllog/qt/traffic_window.h"
#include "pipe/qt/event_loop_waiter.h"
#include "platform/help/qt/help_instance.h"
#include "platform/os/pipe_names.h"
#include "platform/window/qt/presentation_drops.h"
#include "platform/window/qt/qt_window_ids.h"
#include "platform/window/qt/window_stacking.h"
#include "config/program_state.h"
#include "resources/resource_ids.h"
#include "resources/qt/art_catalog.h"
#include "resources/qt/resource_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QCursor>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QTreeView>

namespace {

constexpr std::array<ResourceId, kChannelCount> kMeterIds{monitor_control::kChannel1Meter,
                                                          monitor_control::kChannel2Meter};

// A meter is a sunken gauge: an empty light trough at no load, its ribbon filled green up to the
// arm, which is a thin dark mark.
constexpr const char* kMeterStyle =
    "QSlider::groove:horizontal { height: 5px; background: #ffffff; border: 1px solid #606060; }"
    "QSlider::sub-page:horizontal { background: #00a000; border: 1px solid #606060; border-right: 0; }"
    "QSlider::add-page:horizontal { background: #ffffff; border: 1px solid #606060; border-left: 0; }"
    "QSlider::handle:horizontal { width: 1px; margin: 0; background: #004000; }";

// Shows what a menu's items depend on, as the menu opens.
void ApplyMenuItemStates(const QWidget* menu, const std::vector<MenuItemState>& items)
{
    for (const MenuItemState& item : items) {
        QAction* action = FindMenuItem(menu, item.id);
        if (!action)
            continue;
        if (item.text)
            SetMenuItemText(menu, item.id, *item.text);
        if (item.enabled)
            action->setEnabled(*item.enabled);
        if (item.checked) {
            action->setCheckable(true);
            action->setChecked(*item.checked);
        }
    }
}

}  // namespace

class MonitorWindow::FrameWindow : public QMainWindow {
public:
    FrameWindow(MonitorWindow& window, QWidget* owner) : QMainWindow(owner, Qt::Window), window_(window) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The window system's close (the title bar's button) is spontaneous; Beenden, Ctrl+X and
        // a signal close the frame from the program.
        if (window_.closeHides_ && window_.closeHides_(event->spontaneous())) {
            event->ignore();
            hide();
            return;
        }
        window_.CloseRequested();
        event->accept();
    }
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::ActivationChange)
            window_.ActivationChanged(isActiveWindow());
        QMainWindow::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange && !isMinimized())
            window_.FitFrameToRows();
    }
    void showEvent(QShowEvent* event) override
    {
        QMainWindow::showEvent(event);
        // The keyboard starts in the list: a focus given while the frame was hidden does not
        // last, and the window's first tab stops may be disabled buttons.
        if (!event->spontaneous() && window_.List() && !window_.List()->isAncestorOf(focusWidget()))
            window_.List()->setFocus(Qt::OtherFocusReason);
    }

private:
    MonitorWindow& window_;
};

MonitorWindow::MonitorWindow(ProgramState& state, ServerWaits waits)
    : state_(state), waiter_(waits == ServerWaits::inEventLoop ? std::make_unique<EventLoopWaiter>() : nullptr),
      controller_(std::make_unique<MonitorController>(state, *this, waiter_.get()))
{
}

MonitorWindow::~MonitorWindow()
{
    // The timers and the list die with the frame; nothing may call back into the controller after.
    if (blinkTimer_)
        blinkTimer_->stop();
    if (blinkWait_)
        blinkWait_->stop();
    if (pollTimer_)
        pollTimer_->stop();
    if (frame_) {
        AssociateHelpInstance(nullptr, frame_.get());
        if (dialog_)
            DialogServiceProc::Destroy(frame_.get(), dialog_);
    }
    frame_.reset();
    controller_.reset();  // before the waiter it may still watch with
}

QMainWindow* MonitorWindow::Frame() const { return frame_.get(); }

HelpInstance* MonitorWindow::Help() const
{
    const WindowDataRecord* data = dialog_ ? QueryWindowData(dialog_) : nullptr;
    return data ? data->helpInstance : nullptr;
}

bool MonitorWindow::Create(HelpInstance* helpInstance, QWidget* owner)
{
    auto record = std::make_unique<WindowDataRecord>();
    record->helpInstance = helpInstance;
    return Create(std::move(record), owner);
}

bool MonitorWindow::Create(std::unique_ptr<WindowDataRecord> record, QWidget* owner)
{
    if (owner && WindowId(owner) == FID_CLIENT)
        owner = owner->parentWidget();
    frame_ = std::make_unique<FrameWindow>(*this, owner);
    SetWindowId(frame_.get(), dialog_id::kMonitor);
    frame_->setWindowTitle(QString());
    frame_->setWindowIcon(LoadIcon(dialog_id::kMonitor));
    auto command = [this](ResourceId id) { Command(id); };
    if (QMenuBar* menu = LoadMenuBar(dialog_id::kMonitor, frame_.get(), command)) {
        frame_->setMenuBar(menu);
        PrepareMenusOnOpening();
    }
    AttachAcceleratorTable(dialog_id::kMonitor, frame_.get(), command);
    if (!BuildClient(std::move(record))) {
        frame_.reset();
        return false;
    }
    SetStaysOnTop(frame_.get(), state_.settings.alwaysOnTop != 0);
    return true;
}

bool MonitorWindow::BuildClient(std::unique_ptr<WindowDataRecord> record)
{
    if (!BuildDialog())
        return false;
    HostDialogInFrame(std::move(record));
    TitleAndPlaceFrame();
    EnablePresentationDrops(list_);
    LoadPictures();
    if (!SetUpLamps())
        return false;
    PlaceLeds();
    AttachLampTips();
    if (!SetUpMeters() || !SetUpButtons())
        return false;
    NameControlsWithoutText();
    SetUpColumnTitles();
    FollowTheList();
    controller_->Initialise();
    StartTimers();
    return true;
}

// Dialog 256 from its template, with the connection list in place of the template's container.
bool MonitorWindow::BuildDialog()
{
    dialog_ = new MonitorDialog;
    if (!BuildDialogFromTemplate(dialog_id::kMonitor, dialog_)) {
        delete dialog_;
        dialog_ = nullptr;
        return false;
    }
    ReplaceListControl();
    dialog_->RecordControlPlaces();
    return true;
}

// Hosted: the services make the dialog the frame's client, size and place the frame, and pass
// size changes on. The window saves its placement itself on close. The record's help instance
// serves the frame.
void MonitorWindow::HostDialogInFrame(std::unique_ptr<WindowDataRecord> record)
{
    DialogServiceHandlers handlers;
    handlers.size = [this](QSize, QSize) { dialog_->LayOut(); };
    handlers.passesClose = false;
    DialogServiceProc::InitDialog(frame_.get(), dialog_, std::move(record), std::move(handlers));
    if (const WindowDataRecord* data = QueryWindowData(dialog_))
        AssociateHelpInstance(data->helpInstance, frame_.get());
    InstallHelpKeys(frame_.get());
    if (HelpInstance* help = Help())
        help->SetHelpWindowOwner(frame_.get());
}

void MonitorWindow::TitleAndPlaceFrame()
{
    SetTitleFromStringId(frame_.get(), string_id::kMonitorTitle);
    // Fitted whenever RestorePlacement has no position to give, so the window gets one or the other.
    fitFrameToRows_ = !state_.settings.mainPlacement.holdsPosition();
    RestorePlacement(frame_.get(), list_, state_.settings.mainPlacement, true);
}

// The rows' icons, and the lamp pictures without their ground.
void MonitorWindow::LoadPictures()
{
    model_->SetRowIcons(LoadIcon(ResourceIdOf(kRowIconRed)), LoadIcon(ResourceIdOf(kRowIconYellow)),
                        LoadIcon(ResourceIdOf(kRowIconGreen)));
    for (const LedBitmap bitmap : kLedBitmaps)
        bitmaps_[bitmap] = WithoutBackground(LoadBitmap(ResourceIdOf(bitmap)));
}

// The three lamps, red at first; false when the template lacks one.
bool MonitorWindow::SetUpLamps()
{
    const std::array<ResourceId, kLedCount> ledIds{monitor_control::kPipeLed, monitor_control::kChannel1Led,
                                                   monitor_control::kChannel2Led};
    QList<QPixmap> bitmaps;
    for (const auto& [bitmap, picture] : bitmaps_)
        bitmaps.append(picture);
    for (std::size_t i = 0; i < kLedCount; ++i) {
        leds_[i] = qobject_cast<QLabel*>(WindowFromId(dialog_, ledIds[i]));
        if (!leds_[i])
            return false;
        leds_[i]->setFixedSize(kLedSize, kLedSize);
        // Painted from pictures of the lamp on its caption box, so that a blink repaints the
        // lamp's square alone, not the caption and the box behind it.
        lampPictures_[i] = new KeptLampPictures(leds_[i], WindowFromId(dialog_, controller_->Leds()[i].labelId),
                                                bitmaps);
        lampPictures_[i]->Show(bitmaps_[kLedRed]);
        shownLeds_[i] = kLedRed;
    }
    return true;
}

// The pipe lamp tells the pipe's health, each channel lamp shows its channel's traffic.
void MonitorWindow::AttachLampTips()
{
    new PipeHealthTip([this] { return PipeHealthNow(); }, leds_[kPipeLed]);
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        const QString title = LoadQtStringFormatted(string_id::kChannelName, static_cast<int>(channel + 1));
        lampTips_[channel] = new LampTrafficTip(controller_->Traffic().channels[channel], title, leds_[channel + 1]);
    }
}

// The load meters, empty at first; false when the template lacks one.
bool MonitorWindow::SetUpMeters()
{
    for (std::size_t i = 0; i < kChannelCount; ++i) {
        meters_[i] = qobject_cast<QSlider*>(WindowFromId(dialog_, kMeterIds[i]));
        if (!meters_[i])
            return false;
        meters_[i]->setStyleSheet(QString::fromLatin1(kMeterStyle));
        meters_[i]->setAutoFillBackground(true);  // a new value repaints the meter alone
        new KeptPictures(meters_[i]);
        meters_[i]->setValue(0);
    }
    return true;
}

// The dial and hang-up buttons with their pictures, and the autodial switch, each tied to what it
// does; false when the template lacks one.
bool MonitorWindow::SetUpButtons()
{
    dialButton_ = qobject_cast<QAbstractButton*>(WindowFromId(dialog_, monitor_control::kDialButton));
    hangUpButton_ = qobject_cast<QAbstractButton*>(WindowFromId(dialog_, monitor_control::kHangUpButton));
    autodialBox_ = qobject_cast<QCheckBox*>(WindowFromId(dialog_, monitor_control::kAutodialBox));
    if (!dialButton_ || !hangUpButton_ || !autodialBox_)
        return false;
    SetControlImage(dialButton_, LoadBitmap(bitmap_id::kDialButton));
    SetControlImage(hangUpButton_, LoadBitmap(bitmap_id::kHangUpButton));
    QObject::connect(dialButton_, &QAbstractButton::clicked, dialog_, [this] { Command(command_id::kDialButton); });
    QObject::connect(hangUpButton_, &QAbstractButton::clicked, dialog_, [this] { Command(command_id::kHangUpButton); });
    QObject::connect(autodialBox_, &QAbstractButton::clicked, dialog_, [this] { controller_->AutodialClicked(); });
    return true;
}

// The list's selection goes to the controller, its pop-up menu request opens the menu.
void MonitorWindow::FollowTheList()
{
    QObject::connect(list_, &ConnectionListView::SelectionChanged, dialog_,
                     [this](std::optional<std::size_t> row) { controller_->SelectionChanged(row); });
    QObject::connect(list_, &ConnectionListView::ContextMenuRequested, dialog_, [this] { OpenPopupMenu(); });
}

// The blink and poll timers, named by their ids; the blink timer runs only while it is wanted.
void MonitorWindow::StartTimers()
{
    blinkTimer_ = new QTimer(dialog_);
    blinkTimer_->setObjectName(QStringLiteral("blink%1").arg(kBlinkTimerId));
    blinkTimer_->setInterval(kBlinkIntervalMs);
    QObject::connect(blinkTimer_, &QTimer::timeout, dialog_, [this] { BlinkTimerTicked(); });
    blinkWait_ = new QTimer(dialog_);
    blinkWait_->setSingleShot(true);
    blinkWait_->setInterval(kBlinkWaitMs);
    QObject::connect(blinkWait_, &QTimer::timeout, dialog_, [this] { BlinkNow(); });
    // A timer, not a posted call: a posted event wakes the event loop through its wake-up file
    // once more, a timer at 0 only shortens the loop's next wait.
    blinkTurn_ = new QTimer(dialog_);
    blinkTurn_->setSingleShot(true);
    blinkTurn_->setInterval(0);
    QObject::connect(blinkTurn_, &QTimer::timeout, dialog_, [this] { BlinkAfterTheTick(); });
    pollTimer_ = new QTimer(dialog_);
    pollTimer_->setObjectName(QStringLiteral("poll%1").arg(kPollTimerId));
    pollTimer_->setInterval(kPollIntervalMs);
    QObject::connect(pollTimer_, &QTimer::timeout, dialog_, [this] { controller_->Poll(); });
    if (blinkWanted_)
        blinkTimer_->start();
    pollTimer_->start();
}

void MonitorWindow::ReplaceListControl()
{
    QWidget* placeholder = WindowFromId(dialog_, monitor_control::kList);
    model_ = new ConnectionListModel(controller_->Rows(), dialog_);
    list_ = new ConnectionListView(model_, dialog_);
    SetWindowId(list_, monitor_control::kList);
    if (placeholder) {
        list_->setFont(placeholder->font());
        list_->setGeometry(placeholder->geometry());
        delete placeholder;
    }
    list_->lower();
    QWidget::setTabOrder(list_, WindowFromId(dialog_, monitor_control::kDialButton));
    list_->setFocus(Qt::OtherFocusReason);
}

// The list and the picture buttons take the titles of their help panels; the lamps and meters,
// which have no help of their own, the caption they stand at.
void MonitorWindow::NameControlsWithoutText()
{
    const std::array<std::pair<QWidget*, ResourceId>, 3> helped{{{list_, string_id::kListName},
                                                                  {dialButton_, string_id::kDialButtonName},
                                                                  {hangUpButton_, string_id::kHangUpButtonName}}};
    for (const auto& [control, fallback] : helped) {
        const HelpPanel* panel = Help() ? Help()->Library().FindPanel(WindowId(control)) : nullptr;
        control->setAccessibleName(panel ? QString::fromUtf8(panel->title.c_str()) : LoadQtString(fallback));
    }
    const std::array<LedRow, kLedCount>& rows = controller_->Leds();
    for (std::size_t i = 0; i < kLedCount; ++i) {
        const auto* caption = qobject_cast<const QLabel*>(WindowFromId(dialog_, rows[i].labelId));
        const QByteArray name = caption ? caption->text().trimmed().toUtf8() : QByteArray();
        leds_[i]->setAccessibleName(LoadQtStringFormatted(string_id::kLampName, name.constData()));
        if (i > 0)
            meters_[i - 1]->setAccessibleName(LoadQtStringFormatted(string_id::kMeterName, name.constData()));
    }
}

void MonitorWindow::PlaceLeds()
{
    const std::array<LedRow, kLedCount>& rows = controller_->Leds();
    for (std::size_t i = 0; i < kLedCount; ++i) {
        const QWidget* caption = WindowFromId(dialog_, rows[i].labelId);
        if (!caption)
            continue;
        const PmRect place = dialog_->PlaceOf(caption);
        // At the right end of the caption, centred in its height, so that it lies inside the box
        // drawn around the caption.
        dialog_->PlaceControl(leds_[i], PmRect{place.x + place.cx - kLedSize - 1, place.y + (place.cy - kLedSize) / 2,
                                               kLedSize, kLedSize});
        leds_[i]->raise();
    }
    dialog_->SetCaptionIds({rows[0].labelId, rows[1].labelId, rows[2].labelId});
}

void MonitorWindow::SetUpColumnTitles()
{
    const std::array<ListColumn, kColumnCount> columns = SetUpColumns();
    std::array<QString, kColumnCount> titles;
    for (std::size_t i = 0; i < kColumnCount; ++i) {
        titles[i] = QString::fromUtf8(columns[i].title);
        if (const auto id = TitleStringIdFor(columns[i].field)) {
            if (const auto text = LoadStringFormatted(*id))
                titles[i] = QString::fromStdString(*text);
        }
    }
    model_->SetColumns(columns, titles);
}

void MonitorWindow::Command(ResourceId id)
{
    if (addedCommands_.contains(id)) {
        Q_EMIT AddedCommand(id);
        return;
    }
    controller_->Command(id);
}

void MonitorWindow::AddCommand(ResourceId id) { addedCommands_.insert(id); }

void MonitorWindow::RemoveCommand(ResourceId id) { addedCommands_.erase(id); }

void MonitorWindow::PrepareMenusOnOpening()
{
    for (const ResourceId menuId : {command_id::kConnectionMenu, command_id::kWindowMenu, command_id::kColumnsMenu}) {
        QAction* item = FindMenuItem(frame_->menuBar(), menuId);
        QMenu* menu = item ? item->menu() : nullptr;
        if (!menu)
            continue;
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu, menuId] {
            ApplyMenuItemStates(menu, PrepareMenuBarMenu(menuId, controller_->CurrentMenuContext()));
        });
    }
}

QMenu* MonitorWindow::OpenPopupMenu()
{
    QMenu* menu = LoadPopupMenu(menu_id::kConnectionPopup, frame_.get(), [this](ResourceId id) { Command(id); });
    if (!menu)
        return nullptr;
    // None is kept: the menu goes once it has closed (after its command, which is carried out
    // while the menu is already hidden).
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    ApplyMenuItemStates(menu, PreparePopupMenu(controller_->CurrentMenuContext()));
    // At the mouse pointer also when the keyboard asked, with no item chosen beforehand; Qt keeps
    // the menu on the screen.
    menu->popup(QCursor::pos());
    return menu;
}

void MonitorWindow::CloseRequested()
{
    SavePlacement(frame_.get(), list_, state_.settings.mainPlacement);
    controller_->EndMonitoring();
    QCoreApplication::quit();
}

void MonitorWindow::ActivationChanged(bool active) { controller_->Activated(active); }

LedBitmap MonitorWindow::ShownLedBitmap(int led) const { return shownLeds_[static_cast<std::size_t>(led)]; }

// Qt repaints a control on every set call, changed or not; these set only what changes.

void MonitorWindow::ShowLedBitmap(int led, LedBitmap bitmap)
{
    const auto i = static_cast<std::size_t>(led);
    if (shownLeds_[i] == bitmap)
        return;
    shownLeds_[i] = bitmap;
    lampPictures_[i]->Show(bitmaps_[bitmap]);
}

// Qt tells assistive technology of the new description, so a screen reader hears a connection
// come up without the focus on the lamp.
void MonitorWindow::DescribeLed(int led, const std::string& text)
{
    leds_[static_cast<std::size_t>(led)]->setAccessibleDescription(QString::fromStdString(text));
}

void MonitorWindow::SetMeter(int channel, int position)
{
    QSlider* meter = meters_[static_cast<std::size_t>(channel)];
    if (meter->value() != position)
        meter->setValue(position);
}

void MonitorWindow::KeepOnTop(bool on) { SetStaysOnTop(frame_.get(), on); }

void MonitorWindow::RaiseFrame() { RaiseIfCovered(frame_.get()); }

// Every other blink falls on the poll's tick. Such a blink waits for the poll's answers, a few
// milliseconds, so that the window repaints the lamps with the rows and meters the answers change,
// once: a repaint costs about as much as the wake-up itself. It waits no longer than a moment
// for a slow or silent server. (Asked after the tick's other timers: the poll's may come next.)
// A blink half a second from the poll blinks at once: the turn through the event loop would cost
// a good part of the wake-up again.
void MonitorWindow::BlinkTimerTicked()
{
    // Both timers are coarse, so either may come some tens of milliseconds before the other: a
    // poll due within a quarter of a second belongs to this tick.
    constexpr int kPollFarMs = kBlinkIntervalMs / 2;
    const bool pollFar = pollTimer_ && pollTimer_->isActive() && pollTimer_->remainingTime() > kPollFarMs;
    if (pollFar && !controller_->PollPending()) {
        BlinkNow();
        return;
    }
    blinkTurn_->start();
}

void MonitorWindow::BlinkAfterTheTick()
{
    if (!controller_->PollPending()) {
        BlinkNow();
        return;
    }
    blinkAfterPoll_ = true;
    blinkWait_->start();
}

void MonitorWindow::BlinkNow()
{
    blinkAfterPoll_ = false;
    blinkWait_->stop();
    controller_->BlinkTick();
}

void MonitorWindow::PollFinished()
{
    if (blinkAfterPoll_)
        BlinkNow();
}

void MonitorWindow::HoldTimers()
{
    timersHeld_ = true;
    pollTimer_->stop();
    blinkTimer_->stop();
    blinkWait_->stop();
    blinkTurn_->stop();
    blinkAfterPoll_ = false;
}

// A tick wakes the program and costs about as much as a poll: it runs only while something blinks
// or the frame has to be raised by hand. Restarted, it keeps in step with the poll, since both
// coarse timers fall on the same half seconds.
void MonitorWindow::BlinkWorkChanged(bool ledsBlink, bool keepOnTop)
{
    blinkWanted_ = ledsBlink || (keepOnTop && RaisingByHandHelps());
    if (!blinkTimer_ || timersHeld_ || blinkTimer_->isActive() == blinkWanted_)
        return;
    if (blinkWanted_)
        blinkTimer_->start();
    else
        blinkTimer_->stop();
}

namespace {
// Disabled by its own state, not by a disabled frame (a modal dialog's owner).
void SetEnabledIfChanged(QWidget* control, bool enabled)
{
    if (control->testAttribute(Qt::WA_ForceDisabled) == enabled)
        control->setEnabled(enabled);
}
}  // namespace

void MonitorWindow::SetDialEnabled(bool enabled) { SetEnabledIfChanged(dialButton_, enabled); }

void MonitorWindow::SetHangUpEnabled(bool enabled) { SetEnabledIfChanged(hangUpButton_, enabled); }

void MonitorWindow::SetAutodialCheck(AutodialState state)
{
    const Qt::CheckState check = state == kAutodialOff  ? Qt::Unchecked
                                 : state == kAutodialOn ? Qt::Checked
                                                        : Qt::PartiallyChecked;
    if (autodialBox_->checkState() != check)
        autodialBox_->setCheckState(check);
}

void MonitorWindow::BeginRowsReset() { model_->BeginRowsReset(); }

void MonitorWindow::EndRowsReset()
{
    model_->EndRowsReset();
    // Once the rebuild has also set the columns and the split bar.
    if (fitFrameToRows_)
        QTimer::singleShot(0, dialog_, [this] { FitFrameToRows(); });
}

void MonitorWindow::FitFrameToRows()
{
    // A minimised window keeps the size it will come back with; it is sized once it is shown.
    if (!fitFrameToRows_ || frame_->isMinimized())
        return;
    if (fittedFrameSize_.isValid() && frame_->size() != fittedFrameSize_) {
        fitFrameToRows_ = false;  // the user has sized the window
        return;
    }
    constexpr int kMostRowsShown = 8;
    const int rows = std::clamp(model_->rowCount(), 1, kMostRowsShown);
    const QSize wanted = list_->SizeForRows(rows);
    QSize size = frame_->size() + QSize(std::max(0, wanted.width() - list_->width()), wanted.height() - list_->height());
    if (const QScreen* screen = frame_->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    frame_->resize(size);
    fittedFrameSize_ = frame_->size();
    if (model_->rowCount() > 0)
        fitFrameToRows_ = false;
}

void MonitorWindow::RefreshRow(std::size_t row, RowRefresh refresh)
{
    list_->RefreshRow(row);
    if (refresh == RowRefresh::textChanged)
        list_->RefreshColumnLayout();
}

std::optional<std::size_t> MonitorWindow::SelectedRow() const { return list_->SelectedRow(); }

void MonitorWindow::SelectRow(std::size_t row) { list_->SelectRow(row); }

void MonitorWindow::SetHiddenColumns(const std::array<bool, kColumnCount>& hidden) { list_->SetHiddenColumns(hidden); }

bool MonitorWindow::TitlesShown() const { return list_->TitlesShown(); }

void MonitorWindow::SetTitlesShown(bool shown) { list_->SetTitlesShown(shown); }

int MonitorWindow::ColumnDataWidth(std::size_t column) const { return list_->ColumnDataWidth(column); }

int MonitorWindow::AverageCharWidth() const { return list_->AverageCharWidth(); }

void MonitorWindow::SetSplitPosition(int position) { list_->SetSplitPosition(position); }

bool MonitorWindow::SplitMovedByUser() const { return list_->SplitMovedByUser(); }

void MonitorWindow::CloseFrame() { frame_->close(); }

void MonitorWindow::ShowHelpIndex()
{
    if (Help())
        Help()->ShowHelpIndex();
}

void MonitorWindow::ShowExtendedHelp()
{
    if (Help())
        Help()->ShowExtendedHelp(frame_.get());
}

void MonitorWindow::DisplayHelp(std::uint16_t panel)
{
    if (Help())
        Help()->DisplayHelp(panel);
}

DialogResult MonitorWindow::RunPipeNameDialog() { return ::RunPipeNameDialog(dialog_, state_.settings, Help()); }

DialogResult MonitorWindow::RunProductInfoDialog()
{
    return ::RunProductInfoDialog(dialog_, state_.programPath, state_.settings.productInfoPlacement, Help());
}

CallLogWindow* MonitorWindow::CallLog() const { return callLog_; }

TrafficWindow* MonitorWindow::TrafficHistoryWindow() const { return traffic_; }

std::string MonitorWindow::PipeHealthNow() const
{
    const PipeRequestQueue& requests = controller_->Requests();
    const std::string_view name = requests.Pipe().Name();
    return PipeHealthText(requests.Health(), name, PipeSocketPath(name).value_or(std::string()),
                          PipeHealth::Clock::now());
}

void MonitorWindow::ShowTrafficHistory()
{
    if (!traffic_) {
        traffic_ = new TrafficWindow(controller_->Traffic(), frame_.get());
        traffic_->setAttribute(Qt::WA_DeleteOnClose);
    }
    traffic_->show();
    traffic_->raise();
    traffic_->activateWindow();
}

void MonitorWindow::TrafficHistoryChanged()
{
    if (traffic_)
        traffic_->Refresh();
    for (LampTrafficTip* tip : lampTips_) {
        if (tip)
            tip->Refresh();
    }
}

void MonitorWindow::ShowCallLog()
{
    if (!callLog_) {
        MonitorController* controller = controller_.get();
        callLog_ = new CallLogWindow(controller->CallLogFilePath(), [controller] { return controller->LostLogRecords(); },
                                     Help(), frame_.get());
        callLog_->setAttribute(Qt::WA_DeleteOnClose);
    }
    callLog_->show();
    callLog_->raise();
    callLog_->activateWindow();
}

std::unique_ptr<MonitorWindow> CreateMonitorWindow(ProgramState& state, HelpInstance* helpInstance,
                                                   QWidget* owner, ServerWaits waits)
{
    auto record = std::make_unique<WindowDataRecord>();
    record->helpInstance = helpInstance;
    return CreateMonitorWindow(state, std::move(record), owner, waits);
}

std::unique_ptr<MonitorWindow> CreateMonitorWindow(ProgramState& state, std::unique_ptr<WindowDataRecord> record,
                                                   QWidget* owner, ServerWaits waits)
{
    auto window = std::make_unique<MonitorWindow>(state, waits);
    if (!window->Create(std::move(record), owner))
        return nullptr;
    if (state.startHidden)
        return window;  // in the tray: shown when the user asks for it
    if (state.iconify)
        window->Frame()->setWindowState(window->Frame()->windowState() | Qt::WindowMinimized);
    window->Frame()->show();
    KeepFrameOnScreen(window->Frame());  // the decoration is known now
    return window;
}
