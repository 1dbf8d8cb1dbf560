#include "monitor/qt/kept_picture.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace {
// A slider has few values; sizes and looks change seldom.
constexpr qsizetype kMostKept = 64;
}  // namespace

KeptPictures::KeptPictures(QAbstractSlider* control) : QObject(control), control_(control)
{
    control->installEventFilter(this);
}

KeptPictures::Look KeptPictures::LookNow() const
{
    return {control_->value(),
            control_->width(),
            control_->height(),
            control_->devicePixelRatioF(),
            control_->isEnabled(),
            control_->isActiveWindow(),
            control_->underMouse(),
            control_->hasFocus(),
            control_->isSliderDown(),
            control_->palette().cacheKey(),
            control_->style()};
}

// A picture is taken only outside any painting, once the control has painted itself with a look
// not kept yet: painting it into a picture while it or its window is being painted (or grabbed)
// would interfere with that painting.
void KeptPictures::Take()
{
    pending_ = false;
    const Look look = LookNow();
    if (kept_.contains(look) || control_->size().isEmpty())
        return;
    if (kept_.size() >= kMostKept)
        kept_.clear();
    // The whole control as it paints itself, its own background too (it fills it), so that every
    // pixel of the picture is the control's.
    QPixmap picture(control_->size() * look.scale);
    picture.setDevicePixelRatio(look.scale);
    picture.fill(Qt::transparent);
    taking_ = true;
    control_->render(&picture);
    taking_ = false;
    kept_.insert(look, picture);
}

bool KeptPictures::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != control_ || event->type() != QEvent::Paint || taking_)
        return QObject::eventFilter(watched, event);
    const auto kept = kept_.constFind(LookNow());
    if (kept == kept_.constEnd()) {
        if (!pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] { Take(); });
        }
        return QObject::eventFilter(watched, event);
    }
    QPainter painter(control_);
    painter.drawPixmap(0, 0, *kept);
    return true;
}
