#pragma once
// A MonitorView that only remembers what it was told, and counts LED repaints.
#include "monitor/monitor_controller.h"
#include "monitor/monitor_view.h"

#include <array>
#include <functional>
#include <string>
#include <optional>
#include <vector>

namespace monitor_test {

class FakeMonitorView : public MonitorView {
public:
    MonitorController* controller = nullptr;

    std::array<LedBitmap, kLedCount> leds{kLedRed, kLedRed, kLedRed};
    std::array<int, kLedCount> ledRepaints{};
    std::array<std::vector<std::string>, kLedCount> ledTexts;  // every description, in order
    std::array<int, 2> meters{};
    int raises = 0;
    std::pair<bool, bool> blinkWork{true, false};  // LEDs blink, frame kept on top
    std::optional<bool> keptOnTop;
    bool dialEnabled = true;
    bool hangUpEnabled = true;
    AutodialState check = kAutodialOff;
    int resets = 0;
    std::vector<std::pair<std::size_t, RowRefresh>> refreshes;
    std::optional<std::size_t> selected;
    std::array<bool, kColumnCount> hidden{};
    bool titlesShown = false;
    std::array<int, kColumnCount> dataWidths{};
    int averageCharWidth = 6;
    int splitPosition = 130;
    bool splitMovedByUser = false;
    int closes = 0;
    std::vector<std::string> helpShown;  // "index", "extended" or the panel number
    int callLogShown = 0;
    int trafficHistoryShown = 0;
    DialogResult pipeDialogResult = DialogResult::cancelled;
    std::function<void()> duringPipeDialog;  // what the user does in the dialog
    int pipeDialogRuns = 0;
    int productDialogRuns = 0;

    LedBitmap ShownLedBitmap(int led) const override { return leds[static_cast<std::size_t>(led)]; }
    void ShowLedBitmap(int led, LedBitmap bitmap) override
    {
        leds[static_cast<std::size_t>(led)] = bitmap;
        ++ledRepaints[static_cast<std::size_t>(led)];
    }
    void DescribeLed(int led, const std::string& text) override { ledTexts[static_cast<std::size_t>(led)].push_back(text); }
    void SetMeter(int channel, int position) override { meters[static_cast<std::size_t>(channel)] = position; }
    void KeepOnTop(bool on) override { keptOnTop = on; }
    void RaiseFrame() override { ++raises; }
    void BlinkWorkChanged(bool ledsBlink, bool keepOnTop) override { blinkWork = {ledsBlink, keepOnTop}; }
    void SetDialEnabled(bool enabled) override { dialEnabled = enabled; }
    void SetHangUpEnabled(bool enabled) override { hangUpEnabled = enabled; }
    void SetAutodialCheck(AutodialState state) override { check = state; }
    void BeginRowsReset() override { selected.reset(); }
    void EndRowsReset() override { ++resets; }
    std::function<void()> onRefresh;  // called at every row refresh, before it is recorded
    void RefreshRow(std::size_t row, RowRefresh refresh) override
    {
        if (onRefresh)
            onRefresh();
        refreshes.emplace_back(row, refresh);
    }
    std::optional<std::size_t> SelectedRow() const override { return selected; }
    void SelectRow(std::size_t row) override
    {
        selected = row;
        if (controller)
            controller->SelectionChanged(row);
    }
    void SetHiddenColumns(const std::array<bool, kColumnCount>& columns) override { hidden = columns; }
    bool TitlesShown() const override { return titlesShown; }
    void SetTitlesShown(bool shown) override { titlesShown = shown; }
    int ColumnDataWidth(std::size_t column) const override { return dataWidths[column]; }
    int AverageCharWidth() const override { return averageCharWidth; }
    void SetSplitPosition(int position) override { splitPosition = position; }
    bool SplitMovedByUser() const override { return splitMovedByUser; }
    void CloseFrame() override { ++closes; }
    void ShowHelpIndex() override { helpShown.push_back("index"); }
    void ShowCallLog() override { ++callLogShown; }
    void ShowTrafficHistory() override { ++trafficHistoryShown; }
    void ShowExtendedHelp() override { helpShown.push_back("extended"); }
    void DisplayHelp(std::uint16_t panel) override { helpShown.push_back(std::to_string(panel)); }
    DialogResult RunPipeNameDialog() override
    {
        ++pipeDialogRuns;
        if (duringPipeDialog)
            duringPipeDialog();
        return pipeDialogResult;
    }
    DialogResult RunProductInfoDialog() override
    {
        ++productDialogRuns;
        return DialogResult::ok;
    }
};

}  // namespace monitor_test
