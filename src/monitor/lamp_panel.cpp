#include "monitor/lamp_panel.h"

#include <algorithm>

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

void LampPanel::Set(int led, LedBitmap bitmap, bool blink)
{
    if (display_.ShownLedBitmap(led) == bitmap)
        return;
    LedRow& row = leds_[static_cast<std::size_t>(led)];
    row.blinking = false;
    row.litBitmap = bitmap;
    display_.ShowLedBitmap(led, bitmap);
    row.blinking = blink;
    TellBlinkWork();
}

void LampPanel::Describe(int led, std::string text)
{
    std::string& told = described_[static_cast<std::size_t>(led)];
    if (told == text)
        return;
    told = std::move(text);
    display_.DescribeLed(led, told);
}

void LampPanel::TellBlinkWork()
{
    const bool blinking = std::any_of(leds_.begin(), leds_.end(), [](const LedRow& row) { return row.Blinks(); });
    display_.BlinkWorkChanged(blinking, settings_.alwaysOnTop != 0);
}

void LampPanel::BlinkTick()
{
    if (settings_.alwaysOnTop)
        display_.RaiseFrame();
    for (int led = 0; led < kLedCount; ++led) {
        const LedRow& row = leds_[static_cast<std::size_t>(led)];
        if (!row.Blinks())
            continue;
        display_.ShowLedBitmap(led, display_.ShownLedBitmap(led) == kLedDark ? row.litBitmap : kLedDark);
    }
}
