#pragma once
// The monitor window's behaviour without a window system, put together from its parts: the poll
// (channel_poll.h), the connection list (connection_list.h), the list's layout (list_layout.h),
// the lamps (lamp_panel.h), the commands (command_dispatch.h) and the call log they feed. A view
// (the Qt window, or a test's fake) shows what they decide. Every exchange with the server goes
// through one request queue, which owns the command pipe: with an ExchangeWaiter (the window's
// event loop) a handler only asks, and the poll, the rebuild or the command goes on when the reply
// is there; without one each reply is waited for at once.
#include "calllog/call_log_writer.h"
#include "calllog/traffic_history.h"
#include "monitor/channel_poll.h"
#include "monitor/command_dispatch.h"
#include "monitor/connection_list.h"
#include "monitor/lamp_panel.h"
#include "monitor/list_layout.h"
#include "monitor/monitor_view.h"
#include "pipe/capi_text_cache.h"
#include "pipe/pipe_request_queue.h"

#include <cstdint>
#include <functional>
#include <string>

struct ProgramState;

class MonitorController {
public:
    MonitorController(ProgramState& state, MonitorView& view, ExchangeWaiter* waiter = nullptr);

    // The window's set-up after its controls exist and all LEDs show red: LEDs, list, buttons.
    void Initialise();

    // The two timers: the poll (100) and the blink timer (99).
    void Poll() { poll_.Poll(); }
    void BlinkTick() { lamps_.BlinkTick(); }
    void Activated(bool active) { layout_.Activated(active); }
    // A command of a menu, an accelerator or a button.
    void Command(ResourceId id) { commands_.Command(id); }
    MenuContext CurrentMenuContext() const { return commands_.CurrentMenuContext(); }
    // The monitor ends: connections still running go into the call log, marked as such.
    void EndMonitoring() { callLog_.MonitorEnds(); }

    LampPanel& Lamps() { return lamps_; }
    ConnectionList& List() { return list_; }
    ListLayout& Layout() { return layout_; }
    ChannelPoll& Polling() { return poll_; }
    CallLogWriter& CallLog() { return callLog_; }

    // What the window and its companions read most, said once here.
    const std::vector<ConnectionRecord>& Rows() const { return list_.Rows(); }
    const std::array<LedRow, kLedCount>& Leds() const { return lamps_.Leds(); }
    void SetLed(int led, LedBitmap bitmap, bool blink) { lamps_.Set(led, bitmap, blink); }
    void RebuildConnectionList(std::function<void()> then = {}) { list_.Rebuild(std::move(then)); }
    void SelectionChanged(std::optional<std::size_t> row) { list_.SelectionChanged(row); }
    void AutodialClicked() { list_.AutodialClicked(); }
    void ConnectUser(const std::string& name, bool dial) { list_.ConnectUser(name, dial); }
    void SwitchAutodialOff(const std::string& name) { list_.SwitchAutodialOff(name); }
    void SetPollObserver(std::function<void()> observer) { poll_.SetObserver(std::move(observer)); }
    bool PollPending() const { return poll_.Pending(); }
    std::uint64_t LostLogRecords() const { return callLog_.LostRecords(); }
    std::string CallLogFilePath() const { return callLog_.FilePath(); }
    // Each channel's rates of the last 15 minutes, one point a poll.
    const TrafficHistory& Traffic() const { return traffic_; }
    // The text the rows show for a CAPI code.
    std::string CapiText(std::int32_t code);

    // Every exchange with the server: commands queue here behind the request in flight.
    PipeRequestQueue& Requests() { return requests_; }
    const PipeRequestQueue& Requests() const { return requests_; }

private:
    ProgramState& state_;
    CapiTextCache capiTexts_;
    TrafficHistory traffic_;
    CallLogWriter callLog_;
    LampPanel lamps_;
    ListLayout layout_;
    ConnectionList list_;
    ChannelPoll poll_;
    CommandDispatch commands_;
    // Last: it goes first, and no handler runs on a half-destroyed controller. The parts above
    // only keep a reference to it until then.
    PipeRequestQueue requests_;
};
