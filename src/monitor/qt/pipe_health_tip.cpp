#include "monitor/qt/pipe_health_tip.h"

#include "platform/window/qt/plain_text.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

PipeHealthTip::PipeHealthTip(std::function<std::string()> text, QWidget* lamp)
    : QObject(lamp), text_(std::move(text)), lamp_(lamp)
{
    lamp_->installEventFilter(this);
}

bool PipeHealthTip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != lamp_ || event->type() != QEvent::ToolTip)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    // The pipe name is the user's, and the socket path follows from it.
    QToolTip::showText(help->globalPos(), PlainText(text_(), TextPlace::toolTip), lamp_);
    return true;
}
