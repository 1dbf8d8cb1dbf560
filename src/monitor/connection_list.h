#pragma once
// The connection list: its rows as the server's user list gave them, each channel's sample copied
// into the row of its user, the selected row and what the dial, hang-up and autodial buttons may do
// for it. Rebuilding asks the server for its users, one request after the other.
#include "config/program_state.h"
#include "monitor/connection_record.h"
#include "monitor/list_layout.h"
#include "monitor/row_update.h"
#include "pipe/capi_text_cache.h"
#include "pipe/pipe_request_queue.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the list asks of the window's list and its buttons.
class ConnectionListDisplay {
public:
    virtual ~ConnectionListDisplay() = default;
    virtual void SetDialEnabled(bool enabled) = 0;
    virtual void SetHangUpEnabled(bool enabled) = 0;
    virtual void SetAutodialCheck(AutodialState state) = 0;

    // The rows are about to be replaced, and have been; between the two calls nothing reads them.
    virtual void BeginRowsReset() = 0;
    virtual void EndRowsReset() = 0;
    virtual void RefreshRow(std::size_t row, RowRefresh refresh) = 0;
    virtual std::optional<std::size_t> SelectedRow() const = 0;
    // Selecting a row makes the view report the new selection (ConnectionList::SelectionChanged).
    virtual void SelectRow(std::size_t row) = 0;
};

class ConnectionList {
public:
    // state: the channel samples that rows show and the program path the CAPI texts are found by.
    ConnectionList(const ProgramState& state, ConnectionListDisplay& display, ListLayout& layout,
                   PipeRequestQueue& requests, CapiTextCache& capiTexts);

    // Empties and refills the list; the new rows replace the old ones once the server's list has
    // been read, then `then` runs.
    void Rebuild(std::function<void()> then = {});
    // Copies the channel's sample into the row of its user.
    void UpdateRow(int channel);

    // The list reports its selection here; no row: nullopt.
    void SelectionChanged(std::optional<std::size_t> row);
    // The buttons act on the selected row.
    void Dial();
    void HangUp();
    void AutodialClicked();
    // Dial or hang up the first row of that name (the tray's menu), by the buttons' rule: dial
    // only while it is not connected, hang up only while it is; nothing for a name not listed.
    void ConnectUser(const std::string& name, bool dial);
    // Asks the server to switch the user's autodial off; once it agrees, the user's rows know it.
    void SwitchAutodialOff(const std::string& name);

    const std::vector<ConnectionRecord>& Rows() const { return rows_; }
    // The first row of that user: a user listed twice is shown in the first row.
    const ConnectionRecord* FirstRowOf(const std::string& name) const;
    // The selected row, while it is one of the rows.
    std::optional<std::size_t> Selected() const;

private:
    struct Rebuilding;
    void AskNextUser(std::shared_ptr<Rebuilding> rebuilding, bool first);
    void FinishRebuild(Rebuilding& rebuilding);
    void ReleaseChannelRow(const std::string& name);
    void ApplySelectionRule(std::optional<std::size_t> row);
    void MarkAutodial(std::size_t row, AutodialState state);
    std::vector<ConnectionRecord>::iterator FindFirstRowOf(const std::string& name);

    const ProgramState& state_;
    ConnectionListDisplay& display_;
    ListLayout& layout_;
    PipeRequestQueue& requests_;
    CapiTextCache& capiTexts_;
    std::vector<ConnectionRecord> rows_;
    ChannelRows channelRows_;
    std::uint64_t rowsGeneration_ = 0;  // counts rebuilds, so that a late answer finds its rows gone
};
