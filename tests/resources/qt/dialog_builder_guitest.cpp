#include "platform/help/qt/help_instance.h"
#include "platform/window/qt/qt_geometry.h"
#include "platform/window/qt/qt_window_ids.h"
#include "resources/qt/dialog_font.h"
#include "resources/dialog_templates.h"
#include "resources/qt/resource_builder.h"
#include "support/qt/test_language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTreeView>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

void SendKey(QWidget* target, Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers mods = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

void Type(QWidget* target, const QString& text)
{
    for (QChar c : text)
        SendKey(target, Qt::Key_A, QString(c));
}

void Click(QWidget* target, QPoint at)
{
    const QPointF local(at);
    const QPointF global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void Wheel(QWidget* target)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

std::string ShownText(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text().toStdString();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text().toStdString();
    return {};
}

template <class W>
W* Control(QWidget& dialog, ResourceId id)
{
    return qobject_cast<W*>(WindowFromId(&dialog, id));
}

TEST(DialogBuilder, PlacesControlsFromDialogUnitsWithYFlipped)
{
    // Template rectangles as the layouts define them, in dialog units.
    const struct {
        ResourceId dialog;
        ResourceId control;
        DialogRect units;
    } kCases[] = {
        {256, 1000, {0, 14, 326, 36}},  {256, 1009, {138, 1, 42, 8}},    {256, 1010, {183, 10, 42, 4}},
        {256, 1006, {256, 0, 8, 8}},    {257, 1000, {70, 4, 54, 14}},   {257, 1005, {88, 42, 22, 18}},
        {257, 1001, {4, 68, 188, 8}},   {259, 1002, {164, 4, 50, 14}},  {276, 1500, {6, 44, 276, 34}},
        {276, 1505, {236, 4, 44, 14}},
    };
    // The units follow the dialog's font: the application's, or a larger one the caller gave.
    QFont large = QApplication::font();
    large.setPointSize(QApplication::font().pointSize() * 2);
    for (const QFont& font : {QApplication::font(), large}) {
        for (const auto& c : kCases) {
            SCOPED_TRACE(::testing::Message() << c.dialog << "/" << c.control << " at " << font.pointSize() << "pt");
            QWidget dialog;
            dialog.setFont(font);
            ASSERT_TRUE(BuildDialogFromTemplate(c.dialog, &dialog));
            const DialogUnitScale scale = DialogUnitScaleForFont(font);
            const DialogTemplate* t = FindDialogTemplate(c.dialog);
            const PmRect size = DialogSizeToPixels(t->cx, t->cy, scale);
            EXPECT_EQ(dialog.size(), QSize(size.cx, size.cy));
            QWidget* control = WindowFromId(&dialog, c.control);
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(control->geometry(), ToQtRect(DialogRectToPixels(c.units, scale), dialog.height()));
        }
    }
}

TEST(DialogBuilder, ProductInformationReadsTopToBottomAsDesigned)
{
    QWidget dialog;
    ASSERT_TRUE(BuildDialogFromTemplate(257, &dialog));
    std::vector<ResourceId> order = {1000, 1001, 1002, 1003, 1004, 1005};
    std::sort(order.begin(), order.end(), [&](ResourceId a, ResourceId b) {
        return WindowFromId(&dialog, a)->y() < WindowFromId(&dialog, b)->y();
    });
    EXPECT_EQ(order, (std::vector<ResourceId>{1001, 1002, 1005, 1003, 1004, 1000}));
    // The monitor client keeps its list above the status row.
    QWidget monitor;
    ASSERT_TRUE(BuildDialogFromTemplate(256, &monitor));
    EXPECT_EQ(WindowFromId(&monitor, 1000)->y(), 0);
    EXPECT_EQ(WindowFromId(&monitor, 1005)->geometry().bottom(), monitor.height() - 1);
}

TEST(DialogBuilder, EntryFieldBorderSurroundsTheTextArea)
{
    for (ResourceId dialogId : {259, 276}) {
        QWidget dialog;
        ASSERT_TRUE(BuildDialogFromTemplate(dialogId, &dialog));
        const DialogTemplate* t = FindDialogTemplate(dialogId);
        for (const DialogControl& c : t->controls) {
            if (c.controlClass != ControlClass::EntryField)
                continue;
            SCOPED_TRACE(c.id);
            auto* field = Control<QLineEdit>(dialog, c.id);
            ASSERT_NE(field, nullptr);
            const QRect textArea =
                ToQtRect(DialogRectToPixels(c.rect, DialogUnitScaleForFont(dialog.font())), dialog.height());
            EXPECT_TRUE(field->geometry().contains(textArea));
            EXPECT_GE(field->height(), field->sizeHint().height());
            EXPECT_EQ(field->geometry().center().y(), textArea.center().y());
        }
    }
}

TEST(DialogBuilder, EveryControlIsFoundByIdAsItsKind)
{
    for (const DialogTemplate& t : DialogTemplates()) {
        QWidget dialog;
        ASSERT_TRUE(BuildDialogFromTemplate(t.id, &dialog));
        EXPECT_EQ(WindowId(&dialog), t.id);
        EXPECT_EQ(dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(),
                  static_cast<qsizetype>(t.controls.size()));
        for (const DialogControl& c : t.controls) {
            SCOPED_TRACE(::testing::Message() << t.id << "/" << c.id);
            QWidget* w = WindowFromId(&dialog, c.id);
            ASSERT_NE(w, nullptr);
            switch (c.controlClass) {
            case ControlClass::Static:
                EXPECT_NE(qobject_cast<QLabel*>(w), nullptr);
                break;
            case ControlClass::Button:
                EXPECT_NE(qobject_cast<QAbstractButton*>(w), nullptr);
                break;
            case ControlClass::EntryField:
                EXPECT_NE(qobject_cast<QLineEdit*>(w), nullptr);
                break;
            case ControlClass::Slider:
                EXPECT_NE(qobject_cast<QSlider*>(w), nullptr);
                break;
            case ControlClass::Container:
                EXPECT_NE(qobject_cast<QTreeView*>(w), nullptr);
                break;
            }
        }
    }
    QWidget none;
    EXPECT_FALSE(BuildDialogFromTemplate(258, &none));
    EXPECT_TRUE(none.children().isEmpty());
}

TEST(DialogBuilder, TabOrderIsTemplateOrderAndStartsOnTheFirstTabStop)
{
    const struct {
        ResourceId dialog;
        std::vector<ResourceId> tabStops;
    } kCases[] = {
        {256, {1000, 1005, 1007, 1008}},
        {257, {1000}},
        {259, {1003, 1000, 1001}},  // the help button is not a tab stop
        {276, {1502, 1503, 1504, 1505}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dialog);
        QWidget dialog;
        ASSERT_TRUE(BuildDialogFromTemplate(c.dialog, &dialog));
        QWidget* first = WindowFromId(&dialog, c.tabStops.front());
        EXPECT_EQ(dialog.focusWidget(), first);
        std::vector<ResourceId> chain;
        QWidget* w = first;
        do {
            if ((w->focusPolicy() & Qt::TabFocus) && w->parentWidget() == &dialog)
                chain.push_back(WindowId(w));
            w = w->nextInFocusChain();
        } while (w != first);
        EXPECT_EQ(chain, c.tabStops);
    }
}

TEST(DialogBuilder, ConnectionListSelectsOneRowAndIsNotEditable)
{
    QWidget dialog;
    ASSERT_TRUE(BuildDialogFromTemplate(256, &dialog));
    auto* list = Control<QTreeView>(dialog, 1000);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(QFontInfo(list->font()).pointSize(), 8);
}

TEST(DialogBuilder, LoadMetersHaveElevenPositionsAndIgnoreTheUser)
{
    QWidget dialog;
    ASSERT_TRUE(BuildDialogFromTemplate(256, &dialog));
    dialog.show();
    for (ResourceId id : {1010, 1011}) {
        SCOPED_TRACE(id);
        auto* meter = Control<QSlider>(dialog, id);
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->minimum(), 0);
        EXPECT_EQ(meter->maximum(), 10);
        meter->setValue(4);
        Click(meter, QPoint(meter->width() - 2, meter->height() / 2));
        Wheel(meter);
        SendKey(meter, Qt::Key_Right);
        SendKey(meter, Qt::Key_End);
        EXPECT_EQ(meter->value(), 4);
        EXPECT_EQ(meter->focusPolicy(), Qt::NoFocus);
    }
}

TEST(DialogBuilder, AutodialSwitchClicksThroughOffOnUndetermined)
{
    QWidget dialog;
    ASSERT_TRUE(BuildDialogFromTemplate(256, &dialog));
    auto* box = Control<QCheckBox>(dialog, 1008);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTristate());
    EXPECT_EQ(box->text(), "Automatisch Anwahl");
    std::vector<Qt::CheckState> seen{box->checkState()};
    for (int i = 0; i < 3; ++i) {
        box->click();
        seen.push_back(box->checkState());
    }
    EXPECT_EQ(seen, (std::vector<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked, Qt::Unchecked}));
    box->setCheckState(Qt::PartiallyChecked);  // the program sets "undetermined" itself too
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
}

TEST(DialogBuilder, DefaultAndHelpButtons)
{
    const struct {
        ResourceId dialog;
        ResourceId button;
        bool isDefault;
        bool isHelp;
    } kCases[] = {
        {257, 1000, false, false}, {259, 1000, true, false}, {259, 1001, false, false},
        {259, 1002, false, true},  {276, 1503, true, false}, {276, 1505, false, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(::testing::Message() << c.dialog << "/" << c.button);
        QWidget dialog;
        ASSERT_TRUE(BuildDialogFromTemplate(c.dialog, &dialog));
        auto* button = Control<QPushButton>(dialog, c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isDefault(), c.isDefault);
        EXPECT_EQ(button->property(kHelpButtonProperty).toBool(), c.isHelp);
    }
}

TEST(DialogBuilder, EnterInThePipeNameFieldPressesOk)
{
    QDialog dialog;
    ASSERT_TRUE(BuildDialogFromTemplate(259, &dialog));
    auto* ok = Control<QPushButton>(dialog, 1000);
    auto* field = Control<QLineEdit>(dialog, 1003);
    int clicked = 0;
    QObject::connect(ok, &QPushButton::clicked, [&clicked] { ++clicked; });
    dialog.show();
    field->setFocus();
    SendKey(field, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(clicked, 1);
}

TEST(DialogBuilder, EntryFieldsStopAtTheirTextLimit)
{
    const struct {
        ResourceId dialog;
        ResourceId field;
        int limit;
    } kCases[] = {{259, 1003, 32}, {276, 1502, 254}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.field);
        QWidget dialog;
        ASSERT_TRUE(BuildDialogFromTemplate(c.dialog, &dialog));
        auto* field = Control<QLineEdit>(dialog, c.field);
        ASSERT_NE(field, nullptr);
        Type(field, QString(c.limit + 5, QChar(u'ä')));
        EXPECT_EQ(field->text().size(), c.limit);
    }
}

TEST(DialogBuilder, StaticTextsAsWritten)
{
    QWidget path;
    ASSERT_TRUE(BuildDialogFromTemplate(276, &path));
    auto* explanation = Control<QLabel>(path, 1500);
    ASSERT_NE(explanation, nullptr);
    EXPECT_TRUE(explanation->wordWrap());
    EXPECT_TRUE(explanation->text().contains(QStringLiteral("läßt sich nicht anlegen")));
    EXPECT_EQ(explanation->alignment(), Qt::AlignLeft | Qt::AlignTop);

    QWidget monitor;
    ASSERT_TRUE(BuildDialogFromTemplate(256, &monitor));
    auto* label = Control<QLabel>(monitor, 1001);
    EXPECT_EQ(label->text(), " Kanal 1");
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(label->font().family(), "Helvetica");
    EXPECT_EQ(label->font().pointSize(), 8);

    QWidget info;
    ASSERT_TRUE(BuildDialogFromTemplate(257, &info));
    EXPECT_EQ(Control<QLabel>(info, 1002)->text(), "für OS/2 Presentation Manager");
    EXPECT_EQ(Control<QLabel>(info, 1002)->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
}

TEST(DialogBuilder, ATextTooLongForItsBoxIsOfferedWholeAsToolTip)
{
    // A tiny dialog font makes tiny dialog units, while the controls with a font of their own
    // ("8.Helv") keep it: there is not room enough beside every one of them.
    QFont wide = QApplication::font();
    wide.setPointSize(3);
    int cutTexts = 0;
    for (const ResourceId id : {256, 257, 259, 276}) {
        QWidget dialog;
        dialog.setFont(wide);
        ASSERT_TRUE(BuildDialogFromTemplate(id, &dialog));
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            SCOPED_TRACE(button->text().toStdString());
            const auto* push = qobject_cast<const QPushButton*>(button);
            const int needed = push ? push->fontMetrics().horizontalAdvance(QString(push->text()).remove('&')) +
                                          2 * push->style()->pixelMetric(QStyle::PM_ButtonMargin)
                                    : button->sizeHint().width();
            const bool cut = !button->text().isEmpty() && needed > button->width();
            cutTexts += cut ? 1 : 0;
            EXPECT_EQ(button->toolTip(), cut ? QString(button->text()).remove('&') : QString());
        }
    }
    EXPECT_GT(cutTexts, 0) << "the fixture shows no cut text";
}

TEST(DialogBuilder, ImagesFromTheArtGoIntoTheirControls)
{
    QWidget monitor;
    ASSERT_TRUE(BuildDialogFromTemplate(256, &monitor));
    for (ResourceId led : {1003, 1004, 1006}) {
        auto* label = Control<QLabel>(monitor, led);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(label->pixmap().isNull()) << led;
        EXPECT_LE(label->pixmap().width(), label->width());
    }
    auto* dial = Control<QPushButton>(monitor, 1005);
    EXPECT_TRUE(dial->text().isEmpty());
    EXPECT_FALSE(dial->icon().isNull());
    EXPECT_LE(dial->iconSize().height(), dial->height());

    // Replacing the picture, as the monitor does with the LED and telephone bitmaps.
    QPixmap small(14, 14);
    small.fill(Qt::green);
    EXPECT_TRUE(SetControlImage(WindowFromId(&monitor, 1003), small));
    EXPECT_EQ(Control<QLabel>(monitor, 1003)->pixmap().size(), QSize(14, 14));
    EXPECT_FALSE(SetControlImage(WindowFromId(&monitor, 1000), small));

    QWidget info;
    ASSERT_TRUE(BuildDialogFromTemplate(257, &info));
    EXPECT_FALSE(Control<QLabel>(info, 1005)->pixmap().isNull());
}

// In either language every text of every dialog fits the box the template gives it.
class DialogTexts : public ::testing::TestWithParam<UiLanguage> {};
INSTANTIATE_TEST_SUITE_P(Languages, DialogTexts, ::testing::Values(UiLanguage::german, UiLanguage::english),
                         [](const auto& language) { return language.param == UiLanguage::german ? "German" : "English"; });

TEST_P(DialogTexts, NoTemplateTextIsCutAndGrownControlsStayClearOfTheirNeighbours)
{
    const auto language = SpeakForTest(GetParam());
    ASSERT_TRUE(GetParam() == UiLanguage::german || !language->MessageFile().empty());
    for (const DialogTemplate& t : DialogTemplates()) {
        const ResourceId id = t.id;
        SCOPED_TRACE("dialog " + std::to_string(id));
        QDialog dialog;
        ASSERT_TRUE(BuildDialogFromTemplate(id, &dialog));
        const QList<QWidget*> controls = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (const QWidget* control : controls) {
            SCOPED_TRACE("control " + std::to_string(WindowId(control)));
            const auto* button = qobject_cast<const QAbstractButton*>(control);
            const auto* label = qobject_cast<const QLabel*>(control);
            const bool oneLine = (button && !button->text().isEmpty()) ||
                                 (label && !label->wordWrap() && !label->text().isEmpty());
            if (oneLine) {
                // A push button's size hint holds the style's least button width: measure its text.
                const auto* push = qobject_cast<const QPushButton*>(control);
                const int needed = push ? push->fontMetrics().horizontalAdvance(QString(push->text()).remove('&')) +
                                              2 * push->style()->pixelMetric(QStyle::PM_ButtonMargin)
                                        : control->sizeHint().width();
                EXPECT_LE(needed, control->width()) << "text cut: " << ShownText(control);
                EXPECT_TRUE(dialog.rect().contains(control->geometry()));
            }
            // A text that wraps needs its lines' height.
            if (label && label->wordWrap() && !label->text().isEmpty()) {
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "text cut: " << ShownText(control);
            }
        }
    }
    // "Automatisch Anwahl" grew, and not into the hang-up button or the pipe LED's caption.
    QDialog monitor;
    ASSERT_TRUE(BuildDialogFromTemplate(256, &monitor));
    const QRect box = WindowFromId(&monitor, 1008)->geometry();
    EXPECT_FALSE(box.intersects(WindowFromId(&monitor, 1007)->geometry()));
    EXPECT_FALSE(box.intersects(WindowFromId(&monitor, 1009)->geometry()));
}

}  // namespace
