#include "monitor/monitor_controller.h"

#include "calllog/call_log_csv.h"
#include "pipe/capi_text_cache.h"
#include "monitor/left_pane_fit.h"
#include "monitor/row_update.h"
#include "pipe/user_list_bound.h"
#include "platform/os/ascii_text.h"
#include "config/program_state.h"

#include <algorithm>
#include <cstring>

int MeterPosition(std::uint32_t bytesPerSecond)
{
    return static_cast<int>(std::min<std::uint32_t>(bytesPerSecond / kBytesPerMeterStep, kMeterSteps));
}

std::optional<LedBitmap> LedBitmapForState(char state)
{
    switch (state) {
    case 'G':
        return kLedGreen;
    case 'R':
        return kLedRed;
    case 'Y':
        return kLedYellow;
    default:
        return std::nullopt;
    }
}

bool SameSample(const ChannelStatus& a, const ChannelStatus& b)
{
    return a.state == b.state && a.userName == b.userName && a.channel == b.channel && a.rxBytes == b.rxBytes &&
           a.txBytes == b.txBytes && a.rxPackets == b.rxPackets && a.txPackets == b.txPackets &&
           a.seconds == b.seconds && a.bytesPerSecond == b.bytesPerSecond && a.costs == b.costs &&
           a.capiStatus == b.capiStatus;
}

struct MonitorController::Rebuild {
    std::vector<ConnectionRecord> rows;
    UserEntry entry;
    UserListBound bound;
    std::function<void()> then;
};

MonitorController::MonitorController(ProgramState& state, MonitorView& view, ExchangeWaiter* waiter)
    : state_(state), view_(view), hidden_(InitialHiddenColumns()), requests_(CommandPipeOf(state), waiter)
{
}

void MonitorController::Initialise()
{
    // The LEDs already show red, so these only record what the poll will start from.
    SetLed(kPipeLed, kLedRed, true);
    SetLed(1, kLedRed, false);
    SetLed(2, kLedRed, false);
    fitOnActivate_ = true;
    view_.SetTitlesShown((state_.settings.columns & kColumnTitlesBit) != 0);
    firstPoll_ = true;
    RebuildConnectionList([this] {
        view_.SetDialEnabled(false);
        view_.SetHangUpEnabled(false);
        view_.SetAutodialCheck(kAutodialUndetermined);
    });
}

void MonitorController::SetLed(int led, LedBitmap bitmap, bool blink)
{
    if (view_.ShownLedBitmap(led) == bitmap)
        return;
    LedRow& row = leds_[static_cast<std::size_t>(led)];
    row.blinking = false;
    row.litBitmap = bitmap;
    view_.ShowLedBitmap(led, bitmap);
    row.blinking = blink;
    TellBlinkWork();
}

void MonitorController::TellBlinkWork()
{
    const bool blinking = std::any_of(leds_.begin(), leds_.end(), [](const LedRow& row) { return row.Blinks(); });
    view_.BlinkWorkChanged(blinking, state_.settings.alwaysOnTop != 0);
}

void MonitorController::BlinkTick()
{
    if (state_.settings.alwaysOnTop)
        view_.RaiseFrame();
    for (int led = 0; led < kLedCount; ++led) {
        const LedRow& row = leds_[static_cast<std::size_t>(led)];
        if (!row.Blinks())
            continue;
        view_.ShowLedBitmap(led, view_.ShownLedBitmap(led) == kLedDark ? row.litBitmap : kLedDark);
    }
}

void MonitorController::Poll()
{
    if (pollPending_)
        return;
    pollPending_ = true;
    TellBlinkWork();  // whether raising by hand is needed may have changed with the desktop
    QueryChannel(0, std::make_shared<const std::array<ChannelStatus, 2>>(state_.channelSamples));
}

// The previous samples are the ones from before the tick: each query replaces its live sample.
// What channel 0's answer changes is taken in once channel 1 has answered too, in the same order
// as before, so that the window repaints a poll's rows, LEDs and meters once, not once for each
// answer (every repaint wakes the program again when the X server reports it done).
void MonitorController::QueryChannel(int channel, std::shared_ptr<const std::array<ChannelStatus, 2>> previous,
                                     bool firstSampled)
{
    auto& live = state_.channelSamples[static_cast<std::size_t>(channel)];
    AskChannelStatus(requests_, state_.clock, channel, &live, [this, channel, previous, firstSampled](os2::Result result) {
        const bool sampled = result == os2::NO_ERROR;
        if (channel == 0) {
            QueryChannel(1, previous, sampled);
            return;
        }
        TakeInSample(0, (*previous)[0], firstSampled);
        TakeInSample(1, (*previous)[1], sampled);
        PollAnswered();
    });
}

// A failed query leaves the sample as it was and changes nothing for its channel.
void MonitorController::TakeInSample(int channel, const ChannelStatus& previous, bool sampled)
{
    if (sampled)
        ChannelSampled(channel, previous);
    FollowConnection(channel, sampled);
}

void MonitorController::ChannelSampled(int channel, const ChannelStatus& previous)
{
    const ChannelStatus& live = state_.channelSamples[static_cast<std::size_t>(channel)];
    if (SameSample(live, previous))
        return;
    UpdateConnectionRow(channel);
    // A state without a picture leaves the LED as it was.
    if (const auto bitmap = LedBitmapForState(live.state))
        SetLed(channel + 1, *bitmap, *bitmap == kLedGreen);
    view_.SetMeter(channel, MeterPosition(live.bytesPerSecond));
}

// The call log sees every sample the poll takes; it asks the server for nothing.
void MonitorController::FollowConnection(int channel, bool sampled)
{
    ChannelTraffic& traffic = traffic_.channels[static_cast<std::size_t>(channel)];
    if (!sampled) {
        connections_.QueryFailed(channel);
        traffic.Failed(state_.clock());
        return;
    }
    const ChannelStatus& live = state_.channelSamples[static_cast<std::size_t>(channel)];
    traffic.Sampled(live);
    if (const auto ended = connections_.Sampled(channel, live))
        LogConnection(*ended);
    // Number and protocol are the user list's: taken from the row while the connection runs, so
    // that a row gone by the end (a rebuild) leaves them known.
    LoggedConnection* running = connections_.Running(channel);
    if (running && running->number.empty() && running->protocol.empty()) {
        const auto row = FirstRowOf(running->name);
        if (row != rows_.end()) {
            running->number = row->number;
            running->protocol = row->protocol;
        }
    }
}

void MonitorController::LogConnection(const LoggedConnection& connection)
{
    if (state_.settings.logEnabled == 0)
        return;
    const std::string capiText = CapiTextForLog(capiTexts_.LookUp(connection.capiStatus, state_.programPath));
    callLog_.Append(CallLogFilePath(), CsvLine(CallLogFields(connection, capiText)));
}

std::string MonitorController::CallLogFilePath() const
{
    return CallLogPath(std::string_view(state_.settings.logFile, ::strnlen(state_.settings.logFile, sizeof state_.settings.logFile)),
                       state_.configFilePath);
}

void MonitorController::EndMonitoring()
{
    for (const LoggedConnection& connection : connections_.MonitorEnds(state_.clock()))
        LogConnection(connection);
}

void MonitorController::PollAnswered()
{
    view_.TrafficHistoryChanged();
    if (state_.commandPipeHandle != 0)
        SetLed(kPipeLed, kLedGreen, false);
    else
        SetLed(kPipeLed, kLedRed, true);

    if (firstPoll_) {
        firstPoll_ = false;
        lastPipeHandle_ = state_.commandPipeHandle;
    }
    if (lastPipeHandle_ == state_.commandPipeHandle) {
        PollFinished();
        return;
    }
    // Part of the tick: the next one waits until the list is read.
    RebuildConnectionList([this] {
        lastPipeHandle_ = state_.commandPipeHandle;
        PollFinished();
    });
}

void MonitorController::PollFinished()
{
    pollPending_ = false;
    if (pollObserver_)
        pollObserver_();
}

std::string MonitorController::CapiText(std::int32_t code) { return capiTexts_.LookUp(code, state_.programPath); }

void MonitorController::Activated(bool active)
{
    if (!fitOnActivate_)
        return;
    if (active)
        FitLeftPane(2);
    else
        fitOnActivate_ = false;
}

void MonitorController::RebuildConnectionList(std::function<void()> then)
{
    auto rebuild = std::make_shared<Rebuild>();
    rebuild->then = std::move(then);
    AskNextUser(std::move(rebuild), true);
}

// The enumeration ends at the first failing request (the server's end of the list, or any
// transport error), or where the bound says so.
void MonitorController::AskNextUser(std::shared_ptr<Rebuild> rebuild, bool first)
{
    Rebuild* run = rebuild.get();
    AskUser(requests_, first, &run->entry, [this, rebuild = std::move(rebuild)](os2::Result result) mutable {
        if (result != os2::NO_ERROR || !rebuild->bound.Take(rebuild->entry)) {
            FinishRebuild(*rebuild);
            return;
        }
        ConnectionRecord row;
        row.name = std::move(rebuild->entry.name);
        row.number = std::move(rebuild->entry.number);
        row.protocol = std::move(rebuild->entry.protocol);
        rebuild->rows.push_back(std::move(row));
        rebuild->entry = UserEntry{};
        AskNextUser(std::move(rebuild), false);
    });
}

void MonitorController::FinishRebuild(Rebuild& rebuild)
{
    view_.BeginRowsReset();
    rows_ = std::move(rebuild.rows);
    channelRows_.Forget();
    // Each user goes before the ones already listed.
    std::reverse(rows_.begin(), rows_.end());
    ++rowsGeneration_;
    view_.EndRowsReset();

    if (!rows_.empty())
        view_.SelectRow(0);
    else
        ApplySelectionRule(std::nullopt);  // nothing left for the buttons to act on
    ApplyColumnMask();
    if (state_.commandPipeHandle != 0) {
        UpdateConnectionRow(0);
        UpdateConnectionRow(1);
    }
    // The names of a new list may be wider or narrower than the last ones: the left pane follows
    // them until the user has placed the split bar himself.
    if (!view_.SplitMovedByUser())
        FitLeftPane(2);
    if (rebuild.then)
        rebuild.then();
}

void MonitorController::UpdateConnectionRow(int channel)
{
    if (const auto selected = Selected())
        ApplySelectionRule(selected);

    const ChannelStatus& sample = state_.channelSamples[static_cast<std::size_t>(channel)];
    const auto found = FirstRowOf(sample.userName);
    const auto shownBefore =
        channelRows_.Record(channel, found == rows_.end() ? std::nullopt : std::optional(found->name));
    if (shownBefore)
        ReleaseChannelRow(*shownBefore);
    if (found == rows_.end()) {
        ApplySelectionRule(Selected());
        return;
    }

    const RowRefresh refresh = ApplySampleToRow(*found, sample, capiTexts_.LookUp(sample.capiStatus, state_.programPath));
    view_.RefreshRow(static_cast<std::size_t>(found - rows_.begin()), refresh);
    // Dial and hang-up act on the selected row, so the buttons keep following it.
    ApplySelectionRule(Selected());
}

// The channel now serves another user: the row that showed it is no longer connected there.
void MonitorController::ReleaseChannelRow(const std::string& name)
{
    const auto row = FirstRowOf(name);
    if (row == rows_.end())
        return;
    if (const auto refresh = ReleaseChannelFromRow(*row))
        view_.RefreshRow(static_cast<std::size_t>(row - rows_.begin()), *refresh);
}

void MonitorController::ApplyColumnMask()
{
    hidden_ = ::ApplyColumnMask(state_.settings.columns, hidden_);
    view_.SetHiddenColumns(hidden_);
}

void MonitorController::ToggleColumn(ColumnMask bit)
{
    state_.settings.columns = ToggleColumnBit(state_.settings.columns, bit);
    ApplyColumnMask();
}

void MonitorController::ToggleColumnTitles()
{
    const bool shown = !view_.TitlesShown();
    view_.SetTitlesShown(shown);
    state_.settings.columns = WithTitlesShown(state_.settings.columns, shown);
}

bool MonitorController::FitLeftPane(std::size_t columnCount)
{
    std::vector<int> widths;
    widths.reserve(columnCount);
    for (std::size_t column = 0; column < columnCount; ++column)
        widths.push_back(view_.ColumnDataWidth(column));
    view_.SetSplitPosition(LeftPaneSplitPosition(widths, view_.AverageCharWidth()));
    return true;
}

void MonitorController::SelectionChanged(std::optional<std::size_t> row) { ApplySelectionRule(row); }

std::optional<std::size_t> MonitorController::Selected() const
{
    const auto row = view_.SelectedRow();
    if (row && *row < rows_.size())
        return row;
    return std::nullopt;
}

std::vector<ConnectionRecord>::iterator MonitorController::FirstRowOf(const std::string& name)
{
    return std::find_if(rows_.begin(), rows_.end(), [&](const ConnectionRecord& row) { return row.name == name; });
}

void MonitorController::ApplySelectionRule(std::optional<std::size_t> row)
{
    if (!row || *row >= rows_.size()) {
        view_.SetDialEnabled(false);
        view_.SetHangUpEnabled(false);
        view_.SetAutodialCheck(kAutodialUndetermined);
        return;
    }
    const ConnectionRecord& record = rows_[*row];
    view_.SetDialEnabled(!IsConnected(record));
    view_.SetHangUpEnabled(IsConnected(record));
    view_.SetAutodialCheck(record.autodial);
}

void MonitorController::Dial()
{
    if (const auto row = Selected())
        AskConnectUser(requests_, rows_[*row].name, true);
}

void MonitorController::HangUp()
{
    if (const auto row = Selected())
        AskConnectUser(requests_, rows_[*row].name, false);
}

void MonitorController::AutodialClicked()
{
    const auto row = Selected();
    if (!row) {
        view_.SetAutodialCheck(kAutodialUndetermined);
        return;
    }
    ConnectionRecord& record = rows_[*row];
    record.autodial = record.autodial == kAutodialOn ? kAutodialOff : kAutodialOn;
    view_.SetAutodialCheck(record.autodial);
    const std::uint64_t generation = rowsGeneration_;
    AskSetUserAutodial(requests_, record.name, record.autodial == kAutodialOn,
                       [this, row = *row, generation](os2::Result result) {
                           // A rebuild meanwhile took the row away: the answer has nothing left to mark.
                           if (generation != rowsGeneration_ || row >= rows_.size())
                               return;
                           ConnectionRecord& answered = rows_[row];
                           if (result != os2::NO_ERROR)
                               answered.autodial = kAutodialUndetermined;
                           if (Selected() == row)
                               view_.SetAutodialCheck(answered.autodial);
                           view_.RefreshRow(row, RowRefresh::reposition);
                       });
}

void MonitorController::ConnectUser(const std::string& name, bool dial)
{
    const auto row = FirstRowOf(name);
    if (row == rows_.end() || IsConnected(*row) == dial)
        return;
    AskConnectUser(requests_, name, dial);
}

void MonitorController::SwitchAutodialOff(const std::string& name)
{
    const std::uint64_t generation = rowsGeneration_;
    AskSetUserAutodial(requests_, name, false, [this, name, generation](os2::Result result) {
        if (result != os2::NO_ERROR || generation != rowsGeneration_)
            return;
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            if (rows_[row].name != name)
                continue;
            rows_[row].autodial = kAutodialOff;
            if (Selected() == row)
                view_.SetAutodialCheck(kAutodialOff);
            view_.RefreshRow(row, RowRefresh::reposition);
        }
    });
}

void MonitorController::Command(ResourceId id)
{
    using namespace command_id;
    if (const auto translated = TranslatePopupCommand(id)) {
        Command(*translated);
        return;
    }
    switch (id) {
    case kQuit:
        view_.CloseFrame();
        return;
    case kDial:
        Dial();
        return;
    case kHangUp:
        HangUp();
        return;
    case kDialButton:
        Command(kDial);
        return;
    case kHangUpButton:
        Command(kHangUp);
        return;
    case kPipeName:
        ChangePipeName();
        return;
    case kHelpIndex:
        view_.ShowHelpIndex();
        return;
    case kExtendedHelp:
        view_.ShowExtendedHelp();
        return;
    case kHelpOnHelp:
        view_.DisplayHelp(help_panel::kHelpOnHelp);
        return;
    case kKeysHelp:
        view_.DisplayHelp(help_panel::kKeysHelp);
        return;
    case kProductInfo:
        view_.RunProductInfoDialog();
        return;
    case kCallLog:
        view_.ShowCallLog();
        return;
    case kTrafficHistory:
        view_.ShowTrafficHistory();
        return;
    case kAlwaysOnTop:
        state_.settings.alwaysOnTop = state_.settings.alwaysOnTop == 0 ? 1 : 0;
        view_.KeepOnTop(state_.settings.alwaysOnTop != 0);
        TellBlinkWork();
        return;
    case kColumnTitles:
        ToggleColumnTitles();
        return;
    default:
        if (const auto bit = ColumnBitOfCommand(id))
            ToggleColumn(*bit);
        return;
    }
}

// OK with a name that differs other than in letter case gives up the open pipe; the next request
// opens the pipe by the new name, and the poll then sees the handle change and rebuilds the list.
void MonitorController::ChangePipeName()
{
    const auto pipeName = [this] {
        const auto& name = state_.settings.pipeName;
        return std::string_view(name, ::strnlen(name, sizeof name));
    };
    const std::string previous(pipeName());
    if (view_.RunPipeNameDialog() != 1)
        return;
    // Names map to sockets by the letters A to Z alone, so only those may differ in case.
    if (EqualsIgnoringCase(previous, pipeName()))
        return;
    requests_.ClosePipe();
}

MenuContext MonitorController::CurrentMenuContext() const
{
    MenuContext context;
    if (const auto row = Selected())
        context.selected = &rows_[*row];
    context.titlesShown = view_.TitlesShown();
    context.columns = state_.settings.columns;
    context.alwaysOnTop = state_.settings.alwaysOnTop != 0;
    return context;
}
