#include "platform/window/qt/system_pointers.h"

#include <QApplication>
#include <QStyle>

QIcon QuerySystemApplicationIcon()
{
    QIcon icon = QIcon::fromTheme(QStringLiteral("application-x-executable"));
    if (icon.isNull() && QApplication::style())
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    return icon;
}
