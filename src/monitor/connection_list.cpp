#include "monitor/connection_list.h"

#include "pipe/monitor_protocol.h"
#include "pipe/user_list_bound.h"

#include <algorithm>

struct ConnectionList::Rebuilding {
    std::vector<ConnectionRecord> rows;
    UserListBound bound;
    std::function<void()> then;
};

ConnectionList::ConnectionList(const ProgramState& state, ConnectionListDisplay& display, ListLayout& layout,
                               PipeRequestQueue& requests, CapiTextCache& capiTexts)
    : state_(state), display_(display), layout_(layout), requests_(requests), capiTexts_(capiTexts)
{
}

void ConnectionList::Rebuild(std::function<void()> then)
{
    auto rebuilding = std::make_shared<Rebuilding>();
    rebuilding->then = std::move(then);
    AskNextUser(std::move(rebuilding), true);
}

// The enumeration ends at the first failing request (the server's end of the list, or any
// transport error), or where the bound says so.
void ConnectionList::AskNextUser(std::shared_ptr<Rebuilding> rebuilding, bool first)
{
    AskUser(requests_, first, [this, rebuilding = std::move(rebuilding)](os2::Result result, UserEntry entry) mutable {
        if (result != os2::NO_ERROR || !rebuilding->bound.Take(entry)) {
            FinishRebuild(*rebuilding);
            return;
        }
        ConnectionRecord row;
        row.name = std::move(entry.name);
        row.number = std::move(entry.number);
        row.protocol = std::move(entry.protocol);
        rebuilding->rows.push_back(std::move(row));
        AskNextUser(std::move(rebuilding), false);
    });
}

void ConnectionList::FinishRebuild(Rebuilding& rebuilding)
{
    display_.BeginRowsReset();
    rows_ = std::move(rebuilding.rows);
    channelRows_.Forget();
    // Each user goes before the ones already listed.
    std::reverse(rows_.begin(), rows_.end());
    ++rowsGeneration_;
    display_.EndRowsReset();

    if (!rows_.empty())
        display_.SelectRow(0);
    else
        ApplySelectionRule(std::nullopt);  // nothing left for the buttons to act on
    layout_.ApplyColumnMask();
    if (requests_.Pipe().IsOpen()) {
        for (std::size_t channel = 0; channel < kChannelCount; ++channel)
            UpdateRow(static_cast<int>(channel));
    }
    layout_.RowsReplaced();
    if (rebuilding.then)
        rebuilding.then();
}

void ConnectionList::UpdateRow(int channel)
{
    if (const auto selected = Selected())
        ApplySelectionRule(selected);

    const ChannelStatus& sample = state_.channelSamples[static_cast<std::size_t>(channel)];
    const auto found = FindFirstRowOf(sample.userName);
    const auto shownBefore =
        channelRows_.Record(channel, found == rows_.end() ? std::nullopt : std::optional(found->name));
    if (shownBefore)
        ReleaseChannelRow(*shownBefore);
    if (found == rows_.end()) {
        ApplySelectionRule(Selected());
        return;
    }

    const RowRefresh refresh = ApplySampleToRow(*found, sample, capiTexts_.LookUp(sample.capiStatus, state_.programPath));
    display_.RefreshRow(static_cast<std::size_t>(found - rows_.begin()), refresh);
    // Dial and hang-up act on the selected row, so the buttons keep following it.
    ApplySelectionRule(Selected());
}

// The channel now serves another user: the row that showed it is no longer connected there.
void ConnectionList::ReleaseChannelRow(const std::string& name)
{
    const auto row = FindFirstRowOf(name);
    if (row == rows_.end())
        return;
    if (const auto refresh = ReleaseChannelFromRow(*row))
        display_.RefreshRow(static_cast<std::size_t>(row - rows_.begin()), *refresh);
}

void ConnectionList::SelectionChanged(std::optional<std::size_t> row) { ApplySelectionRule(row); }

std::optional<std::size_t> ConnectionList::Selected() const
{
    const auto row = display_.SelectedRow();
    if (row && *row < rows_.size())
        return row;
    return std::nullopt;
}

const ConnectionRecord* ConnectionList::FirstRowOf(const std::string& name) const
{
    const auto row =
        std::find_if(rows_.begin(), rows_.end(), [&](const ConnectionRecord& record) { return record.name == name; });
    return row == rows_.end() ? nullptr : &*row;
}

std::vector<ConnectionRecord>::iterator ConnectionList::FindFirstRowOf(const std::string& name)
{
    const ConnectionRecord* row = FirstRowOf(name);
    return row ? rows_.begin() + (row - rows_.data()) : rows_.end();
}

void ConnectionList::ApplySelectionRule(std::optional<std::size_t> row)
{
    if (!row || *row >= rows_.size()) {
        display_.SetDialEnabled(false);
        display_.SetHangUpEnabled(false);
        display_.SetAutodialCheck(kAutodialUndetermined);
        return;
    }
    const ConnectionRecord& record = rows_[*row];
    display_.SetDialEnabled(!IsConnected(record));
    display_.SetHangUpEnabled(IsConnected(record));
    display_.SetAutodialCheck(record.autodial);
}

void ConnectionList::Dial()
{
    if (const auto row = Selected())
        AskConnectUser(requests_, rows_[*row].name, true);
}

void ConnectionList::HangUp()
{
    if (const auto row = Selected())
        AskConnectUser(requests_, rows_[*row].name, false);
}

void ConnectionList::AutodialClicked()
{
    const auto row = Selected();
    if (!row) {
        display_.SetAutodialCheck(kAutodialUndetermined);
        return;
    }
    ConnectionRecord& record = rows_[*row];
    record.autodial = record.autodial == kAutodialOn ? kAutodialOff : kAutodialOn;
    display_.SetAutodialCheck(record.autodial);
    const std::uint64_t generation = rowsGeneration_;
    AskSetUserAutodial(requests_, record.name, record.autodial == kAutodialOn,
                       [this, row = *row, generation](os2::Result result) {
                           // A rebuild meanwhile took the row away: the answer has nothing left to mark.
                           if (generation != rowsGeneration_ || row >= rows_.size())
                               return;
                           MarkAutodial(row, result == os2::NO_ERROR ? rows_[row].autodial : kAutodialUndetermined);
                       });
}

void ConnectionList::ConnectUser(const std::string& name, bool dial)
{
    const ConnectionRecord* row = FirstRowOf(name);
    if (!row || IsConnected(*row) == dial)
        return;
    AskConnectUser(requests_, name, dial);
}

void ConnectionList::SwitchAutodialOff(const std::string& name)
{
    const std::uint64_t generation = rowsGeneration_;
    AskSetUserAutodial(requests_, name, false, [this, name, generation](os2::Result result) {
        if (result != os2::NO_ERROR || generation != rowsGeneration_)
            return;
        for (std::size_t row = 0; row < rows_.size(); ++row) {
            if (rows_[row].name == name)
                MarkAutodial(row, kAutodialOff);
        }
    });
}

void ConnectionList::MarkAutodial(std::size_t row, AutodialState state)
{
    rows_[row].autodial = state;
    if (Selected() == row)
        display_.SetAutodialCheck(state);
    display_.RefreshRow(row, RowRefresh::reposition);
}
