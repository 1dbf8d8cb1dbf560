#include "calllog/qt/traffic_window.h"

#include "calllog/qt/traffic_chart.h"
#include "calllog/traffic_history.h"
#include "resources/qt/resource_builder.h"
#include "resources/resource_ids.h"

#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QString Legend()
{
    return QStringLiteral("<span style=\"color:%1\">&#9644; %2</span>&nbsp;&nbsp;&nbsp;"
                          "<span style=\"color:%3\">&#9644; %4</span>&nbsp;&nbsp;&nbsp;%5")
        .arg(kReceiveColour.name(), LoadQtString(string_id::kLegendReceived), kSendColour.name(),
             LoadQtString(string_id::kLegendSent), LoadQtString(string_id::kLegendUnit));
}

}  // namespace

TrafficWindow::TrafficWindow(const TrafficHistory& history, QWidget* owner) : QWidget(owner, Qt::Window)
{
    setWindowTitle(LoadQtString(string_id::kTrafficHistoryTitle));
    setObjectName(QStringLiteral("trafficWindow"));
    // Escape closes the window, as it cancels a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    for (std::size_t channel = 0; channel < kChannelCount; ++channel) {
        const int number = static_cast<int>(channel) + 1;
        auto* box = new QGroupBox(LoadQtStringFormatted(string_id::kChannelName, number), this);
        auto* inner = new QVBoxLayout(box);
        auto* chart = new TrafficChart(history.channels[channel], box);
        chart->setAccessibleName(LoadQtStringFormatted(string_id::kChannelChartName, number));
        inner->addWidget(chart);
        layout->addWidget(box, 1);
        charts_[channel] = chart;
    }
    layout->addWidget(new QLabel(Legend(), this));
    resize(640, 440);
}

void TrafficWindow::Refresh()
{
    for (TrafficChart* chart : charts_)
        chart->Refresh();
}

LampTrafficTip::LampTrafficTip(const ChannelTraffic& traffic, QString title, QWidget* lamp)
    : QObject(lamp), traffic_(traffic), title_(std::move(title)), lamp_(lamp)
{
    lamp_->installEventFilter(this);
}

LampTrafficTip::~LampTrafficTip() { delete tip_; }

void LampTrafficTip::Refresh()
{
    if (chart_)
        chart_->Refresh();
}

bool LampTrafficTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lamp_)
        return false;
    if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
        if (tip_)
            tip_->hide();
        return false;
    }
    if (event->type() != QEvent::ToolTip)
        return false;
    if (!tip_) {
        tip_ = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        tip_->setObjectName(QStringLiteral("trafficTip"));
        auto* layout = new QVBoxLayout(tip_);
        layout->setContentsMargins(6, 4, 6, 4);
        layout->addWidget(new QLabel(title_ + QStringLiteral(" – ") + Legend(), tip_));
        chart_ = new TrafficChart(traffic_, tip_);
        chart_->setFixedSize(340, 130);
        layout->addWidget(chart_);
    }
    const QPoint at = static_cast<QHelpEvent*>(event)->globalPos() + QPoint(12, 16);
    tip_->adjustSize();
    QRect place(at, tip_->size());
    if (const QScreen* screen = lamp_->screen()) {
        const QRect free = screen->availableGeometry();
        if (place.right() > free.right())
            place.moveRight(free.right());
        if (place.bottom() > free.bottom())
            place.moveBottom(at.y() - 32);
    }
    tip_->move(place.topLeft());
    tip_->show();
    return true;
}
