#include "calllog/qt/traffic_chart.h"

#include "calllog/traffic_history.h"
#include "resources/qt/resource_builder.h"
#include "resources/resource_ids.h"

#include <QPainter>
#include <QPainterPath>
#include <QPaintEvent>

namespace {

constexpr int kLeftMargin = 46;
constexpr int kRightMargin = 8;
constexpr int kTopMargin = 8;
constexpr int kBottomMargin = 18;
constexpr std::uint32_t kGridStep = 2000;
constexpr int kSpanSeconds = static_cast<int>(kTrafficHistoryPoints);

}  // namespace

TrafficChart::TrafficChart(const ChannelTraffic& traffic, QWidget* parent) : QWidget(parent), traffic_(traffic)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 90);
    top_ = ScaleTop(traffic_.Peak());
}

std::uint32_t TrafficChart::ScaleTop(std::uint32_t peak)
{
    // The channel's capacity and some room above it always show; a faster line widens the axis.
    const std::uint32_t least = kBChannelCapacity + kGridStep;
    if (peak <= least)
        return least;
    return (peak + kGridStep - 1) / kGridStep * kGridStep;
}

QRect TrafficChart::PlotRect() const
{
    return QRect(kLeftMargin, kTopMargin, std::max(1, width() - kLeftMargin - kRightMargin),
                 std::max(1, height() - kTopMargin - kBottomMargin));
}

void TrafficChart::Refresh()
{
    if (traffic_.Added() == drawnAdded_)
        return;
    if (!isVisible())
        return;  // painted as it is shown
    const std::uint32_t top = ScaleTop(traffic_.Peak());
    if (top != top_) {
        top_ = top;
        background_ = QPixmap();
        update();
        return;
    }
    update(PlotRect());
}

void TrafficChart::BuildBackground()
{
    ++backgroundBuilds_;
    background_ = QPixmap(size() * devicePixelRatioF());
    background_.setDevicePixelRatio(devicePixelRatioF());
    background_.fill(palette().color(QPalette::Base));
    QPainter p(&background_);
    const QRect plot = PlotRect();
    const auto yOf = [&](std::uint32_t rate) {
        return plot.bottom() - static_cast<int>(static_cast<double>(rate) * plot.height() / top_);
    };
    p.setFont(font());
    const QColor text = palette().color(QPalette::Text);
    QColor grid = palette().color(QPalette::Mid);
    grid.setAlpha(90);
    for (std::uint32_t rate = 0; rate <= top_; rate += kGridStep) {
        const int y = yOf(rate);
        p.setPen(grid);
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(text);
        p.drawText(QRect(0, y - 8, kLeftMargin - 4, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(rate));
    }
    // The B channel's 64 kbit/s each way.
    QPen capacity(QColor(0xc0, 0x20, 0x20), 1, Qt::DashLine);
    p.setPen(capacity);
    const int capacityY = yOf(kBChannelCapacity);
    p.drawLine(plot.left(), capacityY, plot.right(), capacityY);
    p.drawText(QRect(plot.left() + 4, capacityY - 15, plot.width() - 8, 14), Qt::AlignLeft | Qt::AlignBottom,
               LoadQtStringFormatted(string_id::kChartCapacity, static_cast<unsigned>(kBChannelCapacity)));
    p.setPen(text);
    for (int minutes = 15; minutes >= 0; minutes -= 5) {
        const int x = plot.right() - plot.width() * minutes / 15;
        p.setPen(grid);
        p.drawLine(x, plot.top(), x, plot.bottom());
        p.setPen(text);
        const QString label = minutes == 0 ? LoadQtString(string_id::kChartNow)
                                           : LoadQtStringFormatted(string_id::kChartMinutesAgo, minutes);
        const Qt::Alignment align = minutes == 15 ? Qt::AlignLeft : minutes == 0 ? Qt::AlignRight : Qt::AlignHCenter;
        const QRect box = minutes == 15 ? QRect(x, plot.bottom() + 2, 60, 16)
                          : minutes == 0 ? QRect(x - 60, plot.bottom() + 2, 60, 16)
                                         : QRect(x - 30, plot.bottom() + 2, 60, 16);
        p.drawText(box, align | Qt::AlignTop, label);
    }
    p.setPen(text);
    p.drawRect(plot.adjusted(0, 0, -1, -1));
}

void TrafficChart::paintEvent(QPaintEvent* event)
{
    // Checking the picture against the size here catches a resize and a change of pixel ratio.
    if (background_.isNull() || background_.size() != size() * devicePixelRatioF())
        BuildBackground();
    QPainter p(this);
    const QRect dirty = event->rect();
    p.drawPixmap(dirty, background_,
                 QRectF(dirty.topLeft() * devicePixelRatioF(), dirty.size() * devicePixelRatioF()));
    drawnAdded_ = traffic_.Added();
    if (traffic_.Size() == 0)
        return;
    ++plotPaints_;

    const QRect plot = PlotRect();
    p.setClipRect(plot.adjusted(1, 1, -1, -1));
    p.setRenderHint(QPainter::Antialiasing);
    const std::int32_t newest = traffic_.Newest().time;
    const auto xOf = [&](std::int32_t t) {
        return plot.right() - static_cast<double>(newest - t) * plot.width() / kSpanSeconds;
    };
    const auto yOf = [&](std::uint32_t rate) {
        return plot.bottom() - static_cast<double>(rate) * plot.height() / top_;
    };
    for (const bool receive : {true, false}) {
        QPainterPath path;
        bool open = false;
        for (std::size_t i = 0; i < traffic_.Size(); ++i) {
            const TrafficPoint& point = traffic_.At(i);
            if (!point.known || newest - point.time > kSpanSeconds) {
                open = false;  // a failed query breaks the line
                continue;
            }
            const QPointF at(xOf(point.time), yOf(receive ? point.rxRate : point.txRate));
            if (open)
                path.lineTo(at);
            else
                path.moveTo(at);
            open = true;
        }
        p.setPen(QPen(receive ? kReceiveColour : kSendColour, 1.5));
        p.drawPath(path);
    }
}
