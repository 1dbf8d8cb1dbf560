#include "platform/window/qt/presentation_drops.h"

#include "platform/window/qt/presentation_params.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include <optional>
#include <variant>

namespace {

constexpr const char* kFilterName = "tarvikPresentationDrops";

using DroppedParameter = std::variant<QColor, std::string>;  // a colour or a font text

std::optional<DroppedParameter> ParameterIn(const QMimeData* data)
{
    if (!data)
        return std::nullopt;
    if (data->hasColor()) {
        const QColor color = data->colorData().value<QColor>();
        if (color.isValid())
            return color;
    }
    if (data->hasText()) {
        const std::string text = data->text().trimmed().toStdString();
        if (ParseFontNameSize(text))
            return text;
    }
    return std::nullopt;
}

void Apply(QWidget* target, const DroppedParameter& parameter, Qt::KeyboardModifiers modifiers)
{
    if (const auto* color = std::get_if<QColor>(&parameter)) {
        const std::uint8_t bgr[] = {static_cast<std::uint8_t>(color->blue()), static_cast<std::uint8_t>(color->green()),
                                    static_cast<std::uint8_t>(color->red())};
        WinSetPresParam(target, (modifiers & Qt::ControlModifier) ? PP_FOREGROUNDCOLOR : PP_BACKGROUNDCOLOR, bgr);
        return;
    }
    const std::string& text = std::get<std::string>(parameter);
    const auto* begin = reinterpret_cast<const std::uint8_t*>(text.c_str());
    WinSetPresParam(target, PP_FONTNAMESIZE, std::span(begin, text.size() + 1));
}

class PresentationDropFilter : public QObject {
public:
    PresentationDropFilter(QWidget* target, QObject* parent) : QObject(parent), target_(target)
    {
        setObjectName(kFilterName);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!ParameterIn(drag->mimeData()))
                return false;  // not ours: the widget decides as before
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const auto parameter = ParameterIn(drop->mimeData());
            if (!parameter)
                return false;
            Apply(target_, *parameter, drop->modifiers());
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    QWidget* target_;
};

}  // namespace

void EnablePresentationDrops(QWidget* widget)
{
    if (!widget || widget->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly))
        return;
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(widget);
    QWidget* receiver = scrollArea ? scrollArea->viewport() : widget;
    auto* filter = new PresentationDropFilter(widget, widget);
    widget->setAcceptDrops(true);
    receiver->setAcceptDrops(true);
    receiver->installEventFilter(filter);
}
