#pragma once
// What the monitor's logic asks of its window. The Qt window implements it; tests use a fake.
#include "monitor/connection_record.h"
#include "monitor/list_columns.h"
#include "monitor/row_update.h"
#include "resources/resource_ids.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// LED pictures are the program's bitmaps LedBitmap (shell/resource_ids.h).
inline constexpr int kPipeLed = 0;
inline constexpr int kLedCount = 3;

class MonitorView {
public:
    virtual ~MonitorView() = default;

    // LED statics: the bitmap shown now, and showing (and repainting) another one.
    virtual LedBitmap ShownLedBitmap(int led) const = 0;
    virtual void ShowLedBitmap(int led, LedBitmap bitmap) = 0;
    virtual void SetMeter(int channel, int position) = 0;
    // Keeps the frame above other programs' windows the way the window system offers, or stops.
    virtual void KeepOnTop(bool on) = 0;
    // Brings the frame to the top of the z-order without taking the focus, where the window
    // system does not keep it there by itself and another program's window covers it.
    virtual void RaiseFrame() = 0;
    // What the blink timer has to do: blink an LED, or keep the frame on top. A view may stop the
    // timer while it has nothing to do, since every tick wakes the program.
    virtual void BlinkWorkChanged(bool ledsBlink, bool keepOnTop)
    {
        (void)ledsBlink;
        (void)keepOnTop;
    }

    virtual void SetDialEnabled(bool enabled) = 0;
    virtual void SetHangUpEnabled(bool enabled) = 0;
    virtual void SetAutodialCheck(AutodialState state) = 0;

    // The rows are about to be replaced, and have been; between the two calls nothing reads them.
    virtual void BeginRowsReset() = 0;
    virtual void EndRowsReset() = 0;
    virtual void RefreshRow(std::size_t row, RowRefresh refresh) = 0;
    virtual std::optional<std::size_t> SelectedRow() const = 0;
    // Selecting a row makes the view report the new selection (MonitorController::SelectionChanged).
    virtual void SelectRow(std::size_t row) = 0;

    // Hides and shows columns and refreshes the column layout.
    virtual void SetHiddenColumns(const std::array<bool, kColumnCount>& hidden) = 0;
    virtual bool TitlesShown() const = 0;
    virtual void SetTitlesShown(bool shown) = 0;
    // Pixel width of the widest value of a column, and the list font's average character width.
    virtual int ColumnDataWidth(std::size_t column) const = 0;
    virtual int AverageCharWidth() const = 0;
    virtual void SetSplitPosition(int position) = 0;
    // Whether the user has moved the split bar between the panes since the window was made.
    virtual bool SplitMovedByUser() const = 0;

    // The close request to the frame: the window's close handling stores its placement and ends
    // the message loop.
    virtual void CloseFrame() = 0;
    // Messages to the help instance; without one they do nothing.
    virtual void ShowHelpIndex() = 0;
    virtual void ShowExtendedHelp() = 0;
    virtual void DisplayHelp(std::uint16_t panel) = 0;
    // The secondary dialogs, run modally with the monitor's frame as owner; the dismiss code
    // (1 OK, 2 cancelled).
    virtual int RunPipeNameDialog() = 0;
    virtual int RunProductInfoDialog() = 0;
    // The call log window: opened, or brought to the front when it is open.
    virtual void ShowCallLog() = 0;
    // The traffic history window: likewise.
    virtual void ShowTrafficHistory() = 0;
    // A poll added its points to the traffic history (MonitorController::Traffic()).
    virtual void TrafficHistoryChanged() {}
};
