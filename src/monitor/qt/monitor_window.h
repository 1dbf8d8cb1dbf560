#pragma once
// The monitor window: a standard frame (title, menu 256, icon 256, accelerators 256, sizing
// border) holding dialog 256 as its client, with the two timers that drive the poll and the
// blinking LEDs. The decisions are MonitorController's; this class shows them with Qt widgets.
#include "monitor/monitor_controller.h"
#include "monitor/monitor_view.h"
#include "pipe/server_records.h"
#include "resources/resources.h"

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>

class CallLogWindow;
class LampTrafficTip;
class TrafficWindow;
class ConnectionListModel;
class HelpInstance;
class KeptLampPictures;
class ConnectionListView;
class MonitorDialog;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QMainWindow;
class QMenu;
class QSlider;
class QTimer;
struct ProgramState;
struct WindowDataRecord;

// The timers' ids, which their object names carry ("blink99", "poll100").
inline constexpr int kBlinkTimerId = 99;
inline constexpr int kPollTimerId = 100;
inline constexpr int kBlinkIntervalMs = 500;
// A blink on the poll's tick waits this long at most for the poll's answers.
inline constexpr int kBlinkWaitMs = 50;
inline constexpr int kPollIntervalMs = 1000;

// How the window waits for the server's replies. The program lets its event loop wait, so that
// the window never stops for a slow or silent server; each reply waited for where it is asked is
// for tests that drive the timers' handlers by hand.
enum class ServerWaits { inPlace, inEventLoop };

class MonitorWindow : public QObject, public MonitorView {
    Q_OBJECT
public:
    MonitorWindow(ProgramState& state, ServerWaits waits);
    ~MonitorWindow() override;
    MonitorWindow(const MonitorWindow&) = delete;
    MonitorWindow& operator=(const MonitorWindow&) = delete;

    // Creates the frame and its client and initialises them; the frame stays hidden. The window
    // data record (its help instance) goes to the client's dialog services.
    bool Create(std::unique_ptr<WindowDataRecord> record, QWidget* owner);
    bool Create(HelpInstance* helpInstance, QWidget* owner);

    QMainWindow* Frame() const;
    MonitorDialog* Dialog() const { return dialog_; }
    ConnectionListView* List() const { return list_; }
    MonitorController& Controller() { return *controller_; }
    QTimer* BlinkTimer() const { return blinkTimer_; }
    QTimer* PollTimer() const { return pollTimer_; }
    // Stops both timers, and keeps the blink timer stopped whatever starts to blink: the ticks
    // then come from the caller (the tests drive the handlers themselves).
    void HoldTimers();
    QLabel* Led(int led) const { return leds_[static_cast<std::size_t>(led)]; }
    KeptLampPictures* LampPictures(int led) const { return lampPictures_[static_cast<std::size_t>(led)]; }
    QSlider* Meter(int channel) const { return meters_[static_cast<std::size_t>(channel)]; }
    QAbstractButton* DialButton() const { return dialButton_; }
    QAbstractButton* HangUpButton() const { return hangUpButton_; }
    QCheckBox* AutodialCheckBox() const { return autodialBox_; }
    HelpInstance* Help() const;  // the window data record's, or none

    // A menu or accelerator command, or a button (1005, 1007) as a command.
    void Command(ResourceId id);
    // The list's pop-up menu (258), made anew for each request and opened at the mouse pointer.
    QMenu* OpenPopupMenu();
    // The close request: remembers where the window and the list's font and colours are, then
    // ends the message loop.
    void CloseRequested();
    void ActivationChanged(bool active);
    // The program's additions: a command the window does not carry out itself but hands on as
    // AddedCommand, and whether a close (by the window's own close button or not) only hides the
    // frame. Not added, the command does nothing; unset, every close ends the program.
    void AddCommand(ResourceId id);
    void RemoveCommand(ResourceId id);
    // A function, not a signal: the frame needs its answer to decide how to close.
    void SetCloseHides(std::function<bool(bool byWindowButton)> hides) { closeHides_ = std::move(hides); }

    // MonitorView
    LedBitmap ShownLedBitmap(int led) const override;
    void ShowLedBitmap(int led, LedBitmap bitmap) override;
    void DescribeLed(int led, const std::string& text) override;
    void SetMeter(int channel, int position) override;
    void KeepOnTop(bool on) override;
    void RaiseFrame() override;
    void BlinkWorkChanged(bool ledsBlink, bool keepOnTop) override;
    void SetDialEnabled(bool enabled) override;
    void SetHangUpEnabled(bool enabled) override;
    void SetAutodialCheck(AutodialState state) override;
    void BeginRowsReset() override;
    void EndRowsReset() override;
    void RefreshRow(std::size_t row, RowRefresh refresh) override;
    std::optional<std::size_t> SelectedRow() const override;
    void SelectRow(std::size_t row) override;
    void SetHiddenColumns(const std::array<bool, kColumnCount>& hidden) override;
    bool TitlesShown() const override;
    void SetTitlesShown(bool shown) override;
    int ColumnDataWidth(std::size_t column) const override;
    int AverageCharWidth() const override;
    void SetSplitPosition(int position) override;
    bool SplitMovedByUser() const override;
    void CloseFrame() override;
    void ShowHelpIndex() override;
    void ShowExtendedHelp() override;
    void DisplayHelp(std::uint16_t panel) override;
    DialogResult RunPipeNameDialog() override;
    DialogResult RunProductInfoDialog() override;
    void ShowCallLog() override;
    CallLogWindow* CallLog() const;  // the open call log window, or none
    void ShowTrafficHistory() override;
    void TrafficHistoryChanged() override;
    void PollFinished() override;
    TrafficWindow* TrafficHistoryWindow() const;  // the open traffic window, or none
    // What the pipe lamp's tool tip says now.
    std::string PipeHealthNow() const;
    LampTrafficTip* ChannelLampTip(int channel) const { return lampTips_[static_cast<std::size_t>(channel)]; }

Q_SIGNALS:
    // A menu or accelerator command that AddCommand took over from the window.
    void AddedCommand(ResourceId id);

private:
    class FrameWindow;
    // BuildClient's steps, in its order.
    bool BuildClient(std::unique_ptr<WindowDataRecord> record);
    bool BuildDialog();
    void HostDialogInFrame(std::unique_ptr<WindowDataRecord> record);
    void TitleAndPlaceFrame();
    void LoadPictures();
    bool SetUpLamps();
    void AttachLampTips();
    bool SetUpMeters();
    bool SetUpButtons();
    void FollowTheList();
    void StartTimers();
    void ReplaceListControl();
    void PlaceLeds();
    void SetUpColumnTitles();
    void PrepareMenusOnOpening();
    void BlinkTimerTicked();
    void BlinkAfterTheTick();
    void BlinkNow();
    void FitFrameToRows();
    void NameControlsWithoutText();

    ProgramState& state_;
    std::unique_ptr<ExchangeWaiter> waiter_;  // none: replies are waited for in place
    std::unique_ptr<MonitorController> controller_;
    std::unique_ptr<FrameWindow> frame_;
    MonitorDialog* dialog_ = nullptr;
    ConnectionListModel* model_ = nullptr;
    ConnectionListView* list_ = nullptr;
    std::array<QLabel*, kLedCount> leds_{};
    std::array<KeptLampPictures*, kLedCount> lampPictures_{};
    std::array<LedBitmap, kLedCount> shownLeds_{};
    std::array<QSlider*, kChannelCount> meters_{};
    QAbstractButton* dialButton_ = nullptr;
    QAbstractButton* hangUpButton_ = nullptr;
    QCheckBox* autodialBox_ = nullptr;
    QTimer* blinkTimer_ = nullptr;
    QTimer* blinkWait_ = nullptr;  // how long a blink waits for the poll's answers
    QTimer* blinkTurn_ = nullptr;  // at 0: the blink after the tick's other timers
    bool blinkAfterPoll_ = false;
    bool blinkWanted_ = true;
    bool timersHeld_ = false;
    QTimer* pollTimer_ = nullptr;
    std::map<LedBitmap, QPixmap> bitmaps_;
    QPointer<CallLogWindow> callLog_;  // while it is open
    QPointer<TrafficWindow> traffic_;   // while it is open
    std::array<LampTrafficTip*, kChannelCount> lampTips_{};
    std::set<ResourceId> addedCommands_;
    std::function<bool(bool)> closeHides_;
    // At the first start (no saved placement) the frame is sized to the server's rows until it
    // has shown some, or the user has sized it; the size it was given last.
    bool fitFrameToRows_ = false;
    QSize fittedFrameSize_;
};

// Creates, initialises and shows the monitor window (minimised when state.iconify is set, not
// shown at all when state.startHidden is);
// nullptr when the frame or its client cannot be made. The record's help instance (null: none)
// is associated with the frame; an owner that is a frame's client is replaced by that frame.
std::unique_ptr<MonitorWindow> CreateMonitorWindow(ProgramState& state, std::unique_ptr<WindowDataRecord> record,
                                                   QWidget* owner, ServerWaits waits);
std::unique_ptr<MonitorWindow> CreateMonitorWindow(ProgramState& state, HelpInstance* helpInstance, QWidget* owner,
                                                   ServerWaits waits);
