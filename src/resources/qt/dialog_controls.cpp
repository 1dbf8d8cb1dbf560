#include "resources/qt/dialog_controls.h"

#include "platform/help/qt/help_instance.h"
#include "platform/os/ui_text.h"
#include "resources/qt/dialog_font.h"
#include "resources/menu_text.h"
#include "resources/qt/resource_builder.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTreeView>
#include <QWheelEvent>

namespace {

// The automatic three-state check box steps unchecked, checked, undetermined, unchecked...,
// the order in which the autodial switch is meant to be clicked through (Qt's own tristate
// order puts "undetermined" second).
class ThreeStateCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override
    {
        switch (checkState()) {
        case Qt::Unchecked:
            setCheckState(Qt::Checked);
            break;
        case Qt::Checked:
            setCheckState(Qt::PartiallyChecked);
            break;
        case Qt::PartiallyChecked:
            setCheckState(Qt::Unchecked);
            break;
        }
    }
};

// A meter: shown as a normal slider, but the user cannot move its arm by any means.
class ReadOnlySlider : public QSlider {
public:
    using QSlider::QSlider;

protected:
    void mousePressEvent(QMouseEvent* event) override { event->ignore(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->ignore(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->ignore(); }
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

Qt::Alignment TextAlignment(const DialogControl& c)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (c.has(DT_CENTER))
        horizontal = Qt::AlignHCenter;
    else if (c.has(DT_RIGHT))
        horizontal = Qt::AlignRight;
    Qt::Alignment vertical = Qt::AlignTop;
    if (c.has(DT_VCENTER))
        vertical = Qt::AlignVCenter;
    else if (c.has(DT_BOTTOM))
        vertical = Qt::AlignBottom;
    return horizontal | vertical;
}

// The template's text in the user's language.
std::string TemplateText(const DialogControl& c)
{
    return c.text && *c.text ? TranslatedUiText(kDialogTemplateContext, c.text) : std::string();
}

QString PlainTemplateText(const DialogControl& c)
{
    return QString::fromStdString(TemplateText(c));
}

QString MnemonicTemplateText(const DialogControl& c)
{
    return QString::fromStdString(MnemonicTextToQt(TemplateText(c)));
}

QWidget* CreateStatic(const DialogControl& c, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFocusPolicy(Qt::NoFocus);
    if (c.has(SS_BITMAP) || c.has(SS_ICON)) {
        label->setAlignment(Qt::AlignCenter);
        return label;  // the image goes in once the label has its size
    }
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(TextAlignment(c));
    label->setWordWrap(c.has(DT_WORDBREAK));
    label->setText(PlainTemplateText(c));
    return label;
}

QWidget* CreateButton(const DialogControl& c, QWidget* parent)
{
    if (c.has(BS_AUTO3STATE)) {
        auto* box = new ThreeStateCheckBox(MnemonicTemplateText(c), parent);
        box->setTristate(true);
        return box;
    }
    if (c.has(BS_AUTOCHECKBOX))
        return new QCheckBox(MnemonicTemplateText(c), parent);
    auto* button = new QPushButton(parent);
    if (!c.has(BS_BITMAP))
        button->setText(MnemonicTemplateText(c));
    button->setDefault(c.has(BS_DEFAULT));
    if (c.has(BS_HELP))
        MarkHelpButton(button);
    return button;
}

QWidget* CreateEntryField(const DialogControl& c, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    // The original entry field takes 32 characters unless told otherwise.
    field->setMaxLength(c.textLimit > 0 ? c.textLimit : 32);
    field->setFrame(c.has(ES_MARGIN));
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setText(PlainTemplateText(c));
    return field;
}

QWidget* CreateSlider(const DialogControl& c, QWidget* parent)
{
    QSlider* slider = c.has(SLS_READONLY) ? new ReadOnlySlider(Qt::Horizontal, parent)
                                          : new QSlider(Qt::Horizontal, parent);
    const int positions = c.scale1.increments > 0 ? c.scale1.increments : 1;
    slider->setRange(0, positions - 1);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::NoTicks);
    if (c.has(SLS_READONLY))
        slider->setFocusPolicy(Qt::NoFocus);
    return slider;
}

QWidget* CreateContainer(const DialogControl& c, QWidget* parent)
{
    auto* view = new QTreeView(parent);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(c.has(CCS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                 : QAbstractItemView::ExtendedSelection);
    if (c.has(CCS_READONLY))
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(false);
    return view;
}

}  // namespace

QWidget* CreateDialogControl(const DialogControl& c, QWidget* parent)
{
    QWidget* widget = nullptr;
    switch (c.controlClass) {
    case ControlClass::Static:
        widget = CreateStatic(c, parent);
        break;
    case ControlClass::Button:
        widget = CreateButton(c, parent);
        break;
    case ControlClass::EntryField:
        widget = CreateEntryField(c, parent);
        break;
    case ControlClass::Slider:
        widget = CreateSlider(c, parent);
        break;
    case ControlClass::Container:
        widget = CreateContainer(c, parent);
        break;
    }
    if (c.font) {
        if (const std::optional<QFont> font = PresentationFontToQFont(c.font))
            widget->setFont(*font);
    }
    return widget;
}
