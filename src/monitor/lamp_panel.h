#pragma once
// The monitor's lamps: the pipe LED and one LED for each B channel, which blink by the blink
// timer, and the channels' load meters. It also tells the window whether the blink timer has
// work, since every tick wakes the program.
#include "config/settings.h"
#include "pipe/server_records.h"
#include "resources/resource_ids.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The LEDs in the order the window shows them: the pipe's first, then one for each channel.
inline constexpr int kPipeLed = 0;
inline constexpr int kLedCount = 1 + static_cast<int>(kChannelCount);
inline constexpr int ChannelLed(int channel) { return 1 + channel; }

inline constexpr int kMeterSteps = 10;
inline constexpr std::uint32_t kBytesPerMeterStep = 800;

// Meter position for a rate: one step per 800 bytes per second, at most ten.
int MeterPosition(std::uint32_t bytesPerSecond);

// The LED picture for a channel state; nothing for a letter without one.
std::optional<LedBitmap> LedBitmapForState(char state);

struct LedRow {
    ResourceId labelId;
    ResourceId ledId;
    LedBitmap litBitmap{};  // none until the LED is first set
    bool blinking = false;
    // What the blink tick toggles: a blinking LED that has a picture to show.
    bool Blinks() const { return blinking && litBitmap != LedBitmap{}; }
};

// What the lamps ask of the window.
class LampDisplay {
public:
    virtual ~LampDisplay() = default;
    // LED statics: the bitmap shown now, and showing (and repainting) another one.
    virtual LedBitmap ShownLedBitmap(int led) const = 0;
    virtual void ShowLedBitmap(int led, LedBitmap bitmap) = 0;
    virtual void SetMeter(int channel, int position) = 0;
    // What the LED shows, in words (monitor/state_words.h), for assistive technology: told once
    // for each change of what it shows, never for a blink.
    virtual void DescribeLed(int led, const std::string& text)
    {
        (void)led;
        (void)text;
    }
    // Brings the frame to the top of the z-order without taking the focus, where the window
    // system does not keep it there by itself and another program's window covers it.
    virtual void RaiseFrame() = 0;
    // What the blink timer has to do: blink an LED, or keep the frame on top. A view may stop the
    // timer while it has nothing to do.
    virtual void BlinkWorkChanged(bool ledsBlink, bool keepOnTop)
    {
        (void)ledsBlink;
        (void)keepOnTop;
    }
};

class LampPanel {
public:
    // settings.alwaysOnTop is read at each tick: the blink timer also keeps the frame on top.
    LampPanel(const Settings& settings, LampDisplay& display) : settings_(settings), display_(display) {}

    // Shows bitmap on the LED unless it shows it already; a blinking LED alternates with dark.
    void Set(int led, LedBitmap bitmap, bool blink);
    void ShowLoad(int channel, std::uint32_t bytesPerSecond) { display_.SetMeter(channel, MeterPosition(bytesPerSecond)); }
    // Tells the window what the LED shows in words, unless it was told that already.
    void Describe(int led, std::string text);
    // The blink timer (99).
    void BlinkTick();
    // Tells the window again what the blink timer has to do (after a change of alwaysOnTop).
    void TellBlinkWork();

    const std::array<LedRow, kLedCount>& Leds() const { return leds_; }

private:
    const Settings& settings_;
    LampDisplay& display_;
    std::array<LedRow, kLedCount> leds_{{{monitor_control::kPipeLabel, monitor_control::kPipeLed},
                                         {monitor_control::kChannel1Label, monitor_control::kChannel1Led},
                                         {monitor_control::kChannel2Label, monitor_control::kChannel2Led}}};
    std::array<std::string, kLedCount> described_;
};
