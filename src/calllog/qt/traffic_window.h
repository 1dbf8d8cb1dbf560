#pragma once
// The "Verlauf" window: the traffic history of both B channels, one chart each, and the lamp tool
// tip that shows one channel's chart while the pointer rests on its lamp.
#include "pipe/server_records.h"

#include <QObject>
#include <QWidget>

#include <array>

class TrafficChart;
struct TrafficHistory;
class ChannelTraffic;

class TrafficWindow : public QWidget {
public:
    explicit TrafficWindow(const TrafficHistory& history, QWidget* owner = nullptr);
    void Refresh();
    TrafficChart* Chart(int channel) const { return charts_[static_cast<std::size_t>(channel)]; }

private:
    std::array<TrafficChart*, kChannelCount> charts_{};
};

// Watches a channel lamp: its tool tip event shows the channel's chart in a tool tip window of
// its own (a text tool tip cannot hold a drawing), which goes when the pointer leaves the lamp.
class LampTrafficTip : public QObject {
public:
    LampTrafficTip(const ChannelTraffic& traffic, QString title, QWidget* lamp);
    ~LampTrafficTip() override;
    void Refresh();
    QWidget* Tip() const { return tip_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ChannelTraffic& traffic_;
    QString title_;
    QWidget* lamp_;
    QWidget* tip_ = nullptr;  // made at the first tool tip request
    TrafficChart* chart_ = nullptr;
};
