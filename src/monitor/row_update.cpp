#include "monitor/row_update.h"

#include <cstdint>
#include <string>

namespace {
// The list writes counters as signed 32-bit numbers; a text is wider when it has more characters.
std::size_t DecimalLength(std::uint32_t value)
{
    return std::to_string(static_cast<std::int32_t>(value)).size();
}

bool GotLonger(std::uint32_t before, std::uint32_t after)
{
    return DecimalLength(after) > DecimalLength(before);
}
}  // namespace

RowDuration DurationFromSeconds(std::int32_t seconds)
{
    // A negative time from the server is taken as its unsigned bit pattern, so that minutes and
    // seconds stay within their ranges.
    const auto s = static_cast<std::uint32_t>(seconds);
    return RowDuration{static_cast<std::uint8_t>((s / 3600) & 0xFF),
                       static_cast<std::uint8_t>((s % 3600) / 60),
                       static_cast<std::uint8_t>((s % 3600) % 60)};
}

RowRefresh ApplySampleToRow(ConnectionRecord& row, const ChannelStatus& sample, std::string capiText)
{
    const ConnectionRecord before = row;

    // The channel text is assigned as one character: assigning a literal here makes GCC 12 at -O3
    // warn falsely of overlapping copies (-Wrestrict).
    switch (sample.state) {
    case 'G':
        row.stateIcon = kRowIconGreen;
        // The channel number is the server's and may be anything: the sum is taken unsigned, so
        // that a number far out of range gives its low byte instead of overflowing.
        row.channelText.assign(1, static_cast<char>('1' + static_cast<std::uint32_t>(sample.channel)));
        break;
    case 'R':
        row.stateIcon = kRowIconRed;
        row.channelText.assign(1, '-');
        break;
    case 'Y':
        row.stateIcon = kRowIconYellow;
        row.channelText.assign(1, '-');
        break;
    default:
        break;
    }

    row.rxKB = sample.rxBytes / 1024;
    row.txKB = sample.txBytes / 1024;
    row.rxPackets = sample.rxPackets;
    row.txPackets = sample.txPackets;
    row.duration = DurationFromSeconds(sample.seconds);
    row.bytesPerSecond = sample.bytesPerSecond;
    row.costs = sample.costs;
    row.capiText = std::move(capiText);

    const bool textChanged = row.stateIcon != before.stateIcon || GotLonger(before.rxKB, row.rxKB) ||
                             GotLonger(before.txKB, row.txKB) || GotLonger(before.rxPackets, row.rxPackets) ||
                             GotLonger(before.txPackets, row.txPackets) ||
                             GotLonger(before.bytesPerSecond, row.bytesPerSecond) ||
                             GotLonger(before.costs, row.costs) || row.capiText.size() > before.capiText.size();
    return textChanged ? RowRefresh::textChanged : RowRefresh::reposition;
}

std::optional<RowRefresh> ReleaseChannelFromRow(ConnectionRecord& row)
{
    if (row.stateIcon == kRowIconRed && row.channelText == "-")
        return std::nullopt;
    const bool iconChanged = row.stateIcon != kRowIconRed;
    row.stateIcon = kRowIconRed;
    row.channelText.assign(1, '-');
    return iconChanged ? RowRefresh::textChanged : RowRefresh::reposition;
}

std::optional<std::string> ChannelRows::Record(int channel, std::optional<std::string> rowName)
{
    if (channel < 0 || static_cast<std::size_t>(channel) >= names_.size())
        return std::nullopt;
    std::optional<std::string>& shown = names_[static_cast<std::size_t>(channel)];
    std::optional<std::string> released;
    if (shown && shown != rowName)
        released = std::move(shown);
    if (rowName) {
        for (auto& other : names_) {
            if (other == rowName)
                other.reset();
        }
    }
    shown = std::move(rowName);
    return released;
}

void ChannelRows::Forget()
{
    names_ = {};
}
