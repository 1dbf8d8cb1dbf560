#include "platform/window/qt/plain_text.h"
#include "platform/window/qt/qt_geometry.h"
#include "platform/window/qt/qt_window_ids.h"
#include "resources/qt/dialog_controls.h"
#include "resources/qt/dialog_font.h"
#include "resources/dialog_templates.h"
#include "resources/qt/resource_builder.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace {

Qt::FocusPolicy FocusPolicyOf(const DialogControl& c, const QWidget* widget)
{
    if (widget->focusPolicy() == Qt::NoFocus)
        return Qt::NoFocus;  // statics and read-only meters never take the focus
    // Without WS_TABSTOP a control is reached by the mouse only, not by Tab.
    return c.has(WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

// An entry field with ES_MARGIN draws its border outside the template rectangle, which is the
// text area: one line of the dialog font. Grow it by the border and to the height the field
// needs for its font, around the same centre.
QRect EntryFieldGeometry(const QRect& textArea, const QWidget* field, const DialogUnitScale& scale)
{
    const int margin = (scale.averageCharWidth + 1) / 2;
    QRect outer = textArea.adjusted(-margin, -margin, margin, margin);
    const int missing = field->sizeHint().height() - outer.height();
    if (missing > 0)
        outer.adjust(0, -missing / 2, 0, missing - missing / 2);
    return outer;
}

QPixmap ImageFor(const DialogControl& c, const QSize& room)
{
    if (c.imageId == 0)
        return {};
    if (c.has(SS_ICON)) {
        const QIcon icon = LoadIcon(c.imageId);
        return icon.isNull() ? QPixmap() : icon.pixmap(room);
    }
    // The template's picture is a placeholder that may be larger than its control.
    const QPixmap bitmap = LoadBitmap(c.imageId);
    const QSize size = bitmap.deviceIndependentSize().toSize();
    if (bitmap.isNull() || (size.width() <= room.width() && size.height() <= room.height()))
        return bitmap;
    QPixmap fitted = bitmap.scaled(room * bitmap.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(bitmap.devicePixelRatio());
    return fitted;
}

// A control's text as the user sees it: a single '&' marks the mnemonic and is not drawn, "&&"
// draws one '&'.
QString ShownText(QString text)
{
    return text.replace(QLatin1String("&&"), QChar(0x1)).remove(QLatin1Char('&')).replace(QChar(0x1), QLatin1Char('&'));
}

// The one-line text a control shows, or nothing.
QString OneLineText(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->wordWrap())
        return label->text();
    return {};
}

// The width a control needs to show its text whole. A push button's size hint holds the style's
// least width for buttons as well, which says nothing about its text.
int WidthForText(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        const QString shown = ShownText(button->text());
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                           button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        return button->fontMetrics().horizontalAdvance(shown) + 2 * margin;
    }
    return widget->sizeHint().width();
}

bool TextIsCut(const QWidget* widget)
{
    return !OneLineText(widget).isEmpty() && WidthForText(widget) > widget->width();
}

// The templates were laid out for the original system's narrower check marks and button
// margins, so a text can be a few pixels too long for its box in the fonts found here
// ("Automatisch Anwahl" in 8-point Helvetica). Such a control grows into the free space beside
// it, first to the right, then to the left, keeping clear of every control it does not overlap
// already and of the dialog's edges.
void GrowCutControlsIntoFreeSpace(const std::vector<QWidget*>& controls, const QWidget* dialog)
{
    constexpr int kGap = 2;
    for (QWidget* widget : controls) {
        if (!TextIsCut(widget))
            continue;
        const QRect place = widget->geometry();
        int right = dialog->width();
        int left = 0;
        for (const QWidget* other : controls) {
            const QRect o = other->geometry();
            if (other == widget || o.intersects(place) || o.bottom() < place.top() || o.top() > place.bottom())
                continue;
            if (o.left() > place.right())
                right = std::min(right, o.left() - kGap);
            else if (o.right() < place.left())
                left = std::max(left, o.right() + 1 + kGap);
        }
        int missing = WidthForText(widget) - place.width();
        const int toRight = std::clamp(right - (place.right() + 1), 0, missing);
        missing -= toRight;
        const int toLeft = std::clamp(place.left() - left, 0, missing);
        widget->setGeometry(place.adjusted(-toLeft, 0, toRight, 0));
    }
}

// Assistive tools and desktop automation find a control by its accessible name: a control's own
// text, or for an entry field the text of the label before it on its line. Controls without
// either (pictures, meters, lists) are named by the window that gives them their meaning.
void NameForAssistiveTools(const std::vector<QWidget*>& controls)
{
    for (QWidget* widget : controls) {
        QString name = OneLineText(widget);
        if (const auto* label = qobject_cast<const QLabel*>(widget); name.isEmpty() && label)
            name = label->text();
        if (name.isEmpty() && qobject_cast<const QLineEdit*>(widget)) {
            const QRect field = widget->geometry();
            int nearest = -1;
            for (const QWidget* other : controls) {
                const auto* before = qobject_cast<const QLabel*>(other);
                const QRect o = other->geometry();
                if (before && !before->text().isEmpty() && o.right() < field.left() && o.bottom() >= field.top() &&
                    o.top() <= field.bottom() && o.right() > nearest) {
                    nearest = o.right();
                    name = before->text();
                }
            }
        }
        name = ShownText(name);
        if (!name.trimmed().isEmpty())
            widget->setAccessibleName(name.trimmed());
    }
}

// What still does not fit is shown whole as the tool tip, so nothing the user should read is lost.
void OfferCutTextAsToolTip(QWidget* widget)
{
    if (TextIsCut(widget))
        widget->setToolTip(PlainText(ShownText(OneLineText(widget)), TextPlace::toolTip));
}

}  // namespace

bool BuildDialogFromTemplate(ResourceId dialogId, QWidget* dialog)
{
    const DialogTemplate* t = FindDialogTemplate(dialogId);
    if (!t || !dialog)
        return false;

    if (const std::optional<QFont> font = PresentationFontToQFont(t->font))
        dialog->setFont(*font);
    const DialogUnitScale scale = DialogUnitScaleForFont(dialog->font());
    const PmRect size = DialogSizeToPixels(t->cx, t->cy, scale);
    dialog->resize(size.cx, size.cy);
    SetWindowId(dialog, t->id);

    std::vector<QWidget*> controls;
    std::vector<QWidget*> tabChain;
    QWidget* firstTabStop = nullptr;
    for (const DialogControl& c : t->controls) {
        QWidget* widget = CreateDialogControl(c, dialog);
        SetWindowId(widget, c.id);
        const QRect rect = ToQtRect(DialogRectToPixels(c.rect, scale), size.cy);
        const bool outsideBorder = c.controlClass == ControlClass::EntryField && c.has(ES_MARGIN);
        widget->setGeometry(outsideBorder ? EntryFieldGeometry(rect, widget, scale) : rect);
        controls.push_back(widget);
        widget->setFocusPolicy(FocusPolicyOf(c, widget));
        if (c.imageId != 0)
            SetControlImage(widget, ImageFor(c, widget->size()));
        if (widget->focusPolicy() != Qt::NoFocus)
            tabChain.push_back(widget);
        if (!firstTabStop && c.has(WS_TABSTOP))
            firstTabStop = widget;
        widget->setVisible(c.has(WS_VISIBLE));
    }
    GrowCutControlsIntoFreeSpace(controls, dialog);
    for (QWidget* widget : controls)
        OfferCutTextAsToolTip(widget);
    NameForAssistiveTools(controls);
    for (std::size_t i = 1; i < tabChain.size(); ++i)
        QWidget::setTabOrder(tabChain[i - 1], tabChain[i]);
    if (firstTabStop)
        firstTabStop->setFocus(Qt::OtherFocusReason);
    return true;
}

bool SetControlImage(QWidget* control, const QPixmap& image)
{
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setPixmap(image);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // At its own size, centred: a scaled-down bitmap turns blurred. A picture a little larger
        // than the button's inside covers part of its bevel rather than lose its detail.
        button->setIcon(QIcon(image));
        button->setIconSize(image.deviceIndependentSize().toSize());
        return true;
    }
    return false;
}
