#pragma once
// One B channel's traffic history as a small chart drawn with Qt's own painting: receive and send
// rate over the last 15 minutes, the axis in bytes per second with the channel's 8,000 bytes a
// second marked. The axes, grid and labels are drawn once into a picture kept until the size or
// the scale changes; a new point repaints only the plot, and only while the chart is visible.
#include <QPixmap>
#include <QWidget>

#include <cstdint>

class ChannelTraffic;

inline const QColor kReceiveColour{0x1f, 0x5f, 0xbf};
inline const QColor kSendColour{0xd0, 0x70, 0x10};

class TrafficChart : public QWidget {
public:
    explicit TrafficChart(const ChannelTraffic& traffic, QWidget* parent = nullptr);

    // The history may have new points: repaints what they change.
    void Refresh();

    // The top of the rate axis in bytes per second for the peak rate shown.
    static std::uint32_t ScaleTop(std::uint32_t peak);
    std::uint32_t Top() const { return top_; }
    // Times the plot was painted, and the background picture made (for tests and benchmarks).
    int PlotPaints() const { return plotPaints_; }
    int BackgroundBuilds() const { return backgroundBuilds_; }

    QSize sizeHint() const override { return {360, 150}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect PlotRect() const;
    void BuildBackground();

    const ChannelTraffic& traffic_;
    QPixmap background_;
    std::uint32_t top_ = 0;
    std::uint64_t drawnAdded_ = 0;
    int plotPaints_ = 0;
    int backgroundBuilds_ = 0;
};
