#pragma once
// The monitor window's behaviour without a window system: the one-second poll, the blinking LEDs,
// the load meters, the connection rows and the selection rule; a view (the Qt window, or a test's
// fake) shows what it decides. Every exchange with the server goes through one request queue:
// with an ExchangeWaiter (the window's event loop) a handler only asks, and the poll, the rebuild
// or the command goes on when the reply is there; without one each reply is waited for at once.
#include "calllog/call_log_file.h"
#include "pipe/capi_text_cache.h"
#include "calllog/connection_life.h"
#include "monitor/connection_record.h"
#include "monitor/list_columns.h"
#include "monitor/monitor_commands.h"
#include "monitor/monitor_view.h"
#include "monitor/row_update.h"
#include "calllog/traffic_history.h"
#include "pipe/monitor_protocol.h"
#include "pipe/pipe_request_queue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct ProgramState;

struct LedRow {
    ResourceId labelId;
    ResourceId ledId;
    LedBitmap litBitmap{};  // none until the LED is first set
    bool blinking = false;
    // What the blink tick toggles: a blinking LED that has a picture to show.
    bool Blinks() const { return blinking && litBitmap != LedBitmap{}; }
};

inline constexpr int kMeterSteps = 10;
inline constexpr std::uint32_t kBytesPerMeterStep = 800;

// Meter position for a rate: one step per 800 bytes per second, at most ten.
int MeterPosition(std::uint32_t bytesPerSecond);

// The LED picture for a channel state; nothing for a letter without one.
std::optional<LedBitmap> LedBitmapForState(char state);

// Equal for the poll: every field but the time the sample was taken.
bool SameSample(const ChannelStatus& a, const ChannelStatus& b);

class MonitorController {
public:
    MonitorController(ProgramState& state, MonitorView& view, ExchangeWaiter* waiter = nullptr);

    // The window's set-up after its controls exist and all LEDs show red: LEDs, list, buttons.
    void Initialise();

    // Poll timer (100). A tick that comes while the previous one still waits is skipped.
    void Poll();
    void BlinkTick();  // blink timer (99)
    void Activated(bool active);

    void SetLed(int led, LedBitmap bitmap, bool blink);

    // Empties and refills the list; the new rows replace the old ones once the server's list has
    // been read, then `then` runs.
    void RebuildConnectionList(std::function<void()> then = {});
    void UpdateConnectionRow(int channel);
    void ApplyColumnMask();
    void ToggleColumn(ColumnMask bit);
    void ToggleColumnTitles();
    bool FitLeftPane(std::size_t columnCount);

    // The list reports its selection here; no row: nullopt.
    void SelectionChanged(std::optional<std::size_t> row);
    void Dial();
    void HangUp();
    void AutodialClicked();
    // Dial or hang up the first row of that name (the tray's menu), by the buttons' rule: dial
    // only while it is not connected, hang up only while it is; nothing for a name not listed.
    void ConnectUser(const std::string& name, bool dial);
    // Asks the server to switch the user's autodial off; once it agrees, the user's rows know it.
    void SwitchAutodialOff(const std::string& name);
    // Runs once at the end of every poll, after the LEDs and any rebuild the poll caused.
    void SetPollObserver(std::function<void()> observer) { pollObserver_ = std::move(observer); }
    // A command of a menu, an accelerator or a button; pop-up items are translated first.
    void Command(ResourceId id);
    // What the menus show for the selected row and the current settings.
    MenuContext CurrentMenuContext() const;

    // Every exchange with the server: commands queue here behind the request in flight.
    PipeRequestQueue& Requests() { return requests_; }
    bool PollPending() const { return pollPending_; }

    // The monitor ends: connections still running go into the call log, marked as such.
    void EndMonitoring();
    // Records of the call log that could not be written since the start.
    std::uint64_t LostLogRecords() const { return callLog_.LostRecords(); }
    // Where the call log lies (logFile in the configuration directory unless absolute).
    std::string CallLogFilePath() const;
    // Each channel's rates of the last 15 minutes, one point a poll.
    const TrafficHistory& Traffic() const { return traffic_; }

    const std::vector<ConnectionRecord>& Rows() const { return rows_; }
    const std::array<LedRow, kLedCount>& Leds() const { return leds_; }
    const std::array<bool, kColumnCount>& HiddenColumns() const { return hidden_; }
    bool FitOnActivate() const { return fitOnActivate_; }
    // The text the rows show for a CAPI code.
    std::string CapiText(std::int32_t code);

private:
    struct Rebuild;
    void QueryChannel(int channel, std::shared_ptr<const std::array<ChannelStatus, 2>> previous,
                      bool firstSampled = false);
    void TakeInSample(int channel, const ChannelStatus& previous, bool sampled);
    void TellBlinkWork();
    void ChannelSampled(int channel, const ChannelStatus& previous);
    void PollAnswered();
    void FollowConnection(int channel, bool sampled);
    void LogConnection(const LoggedConnection& connection);
    void PollFinished();
    void AskNextUser(std::shared_ptr<Rebuild> rebuild, bool first);
    void FinishRebuild(Rebuild& rebuild);
    void ReleaseChannelRow(const std::string& name);
    void ApplySelectionRule(std::optional<std::size_t> row);
    void ChangePipeName();
    std::optional<std::size_t> Selected() const;
    // The first row of that user, or rows_.end(): a user listed twice is shown in the first row.
    std::vector<ConnectionRecord>::iterator FirstRowOf(const std::string& name);

    ProgramState& state_;
    MonitorView& view_;
    std::vector<ConnectionRecord> rows_;
    ChannelRows channelRows_;
    std::array<LedRow, kLedCount> leds_{{{monitor_control::kPipeLabel, monitor_control::kPipeLed},
                                         {monitor_control::kChannel1Label, monitor_control::kChannel1Led},
                                         {monitor_control::kChannel2Label, monitor_control::kChannel2Led}}};
    std::array<bool, kColumnCount> hidden_;
    bool fitOnActivate_ = false;
    bool firstPoll_ = false;
    PipeHandle lastPipeHandle_ = 0;
    bool pollPending_ = false;
    std::uint64_t rowsGeneration_ = 0;  // counts rebuilds, so that a late answer finds its rows gone
    CapiTextCache capiTexts_;
    ConnectionLife connections_;
    CallLogFile callLog_;
    TrafficHistory traffic_;
    std::function<void()> pollObserver_;
    // Last: it goes first, and no handler runs on a half-destroyed controller.
    PipeRequestQueue requests_;
};
