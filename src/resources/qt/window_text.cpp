#include "platform/window/qt/plain_text.h"
#include "resources/menu_text.h"
#include "resources/qt/resource_builder.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

void SetWindowText(QWidget* window, const std::string& text)
{
    if (!window)
        return;
    if (auto* label = qobject_cast<QLabel*>(window))
        SetPlainText(label, QString::fromStdString(text));
    else if (auto* button = qobject_cast<QAbstractButton*>(window))
        button->setText(QString::fromStdString(MnemonicTextToQt(text)));
    else if (auto* field = qobject_cast<QLineEdit*>(window))
        field->setText(QString::fromStdString(text));
    else
        window->setWindowTitle(PlainText(text, TextPlace::windowTitle));
}

void SetTitleFromStringId(QWidget* window, ResourceId id)
{
    if (id == 0) {
        SetWindowText(window, std::string());
        return;
    }
    SetWindowText(window, LoadStringFormatted(id).value_or(std::string()));
}

QString LoadQtString(ResourceId id)
{
    const char* text = FindString(id);
    return text ? QString::fromStdString(StringFormatFor(text)) : QString();
}

QString LoadQtMnemonicString(ResourceId id)
{
    const char* text = FindString(id);
    return text ? QString::fromStdString(MnemonicTextToQt(StringFormatFor(text))) : QString();
}
