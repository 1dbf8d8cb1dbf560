#include "platform/window/qt/qt_geometry.h"
#include "platform/window/qt/qt_window_ids.h"
#include "shell/qt/dialog_controls.h"
#include "shell/qt/dialog_font.h"
#include "shell/dialog_templates.h"
#include "shell/qt/resource_builder.h"

#include <QAbstractButton>
#include <QLabel>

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
    if (bitmap.isNull() || (bitmap.width() <= room.width() && bitmap.height() <= room.height()))
        return bitmap;
    return bitmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The templates were laid out for the original system's narrower check marks and button
// margins, so a label can be a few pixels too long for its box in some fonts ("Automatisch
// Anwahl" in 8-point Helvetica). The box keeps the template's size; the whole text is shown as
// the tool tip, so nothing the user should read is lost.
void OfferCutTextAsToolTip(QWidget* widget)
{
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(widget); label && !label->wordWrap())
        text = label->text();
    if (!text.isEmpty() && widget->sizeHint().width() > widget->width())
        widget->setToolTip(QString(text).replace(QLatin1String("&&"), QChar(0x1)).remove(QLatin1Char('&'))
                               .replace(QChar(0x1), QLatin1Char('&')));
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

    std::vector<QWidget*> tabChain;
    QWidget* firstTabStop = nullptr;
    for (const DialogControl& c : t->controls) {
        QWidget* widget = CreateDialogControl(c, dialog);
        SetWindowId(widget, c.id);
        const QRect rect = ToQtRect(DialogRectToPixels(c.rect, scale), size.cy);
        const bool outsideBorder = c.controlClass == ControlClass::EntryField && c.has(ES_MARGIN);
        widget->setGeometry(outsideBorder ? EntryFieldGeometry(rect, widget, scale) : rect);
        OfferCutTextAsToolTip(widget);
        widget->setFocusPolicy(FocusPolicyOf(c, widget));
        if (c.imageId != 0)
            SetControlImage(widget, ImageFor(c, widget->size()));
        if (widget->focusPolicy() != Qt::NoFocus)
            tabChain.push_back(widget);
        if (!firstTabStop && c.has(WS_TABSTOP))
            firstTabStop = widget;
        widget->setVisible(c.has(WS_VISIBLE));
    }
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
        // Leave the button its frame around the picture.
        const QSize room = (button->size() - QSize(6, 6)).expandedTo(QSize(1, 1));
        button->setIcon(QIcon(image));
        const bool fits = image.width() <= room.width() && image.height() <= room.height();
        button->setIconSize(fits ? image.size() : image.size().scaled(room, Qt::KeepAspectRatio));
        return true;
    }
    return false;
}
