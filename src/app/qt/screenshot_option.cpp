#include "app/qt/screenshot_option.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <cstdio>
#include <cstring>

ScreenshotOption TakeScreenshotOption(int& argc, char** argv)
{
    ScreenshotOption option;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--screenshot") == 0 && hasValue) {
            option.file = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(argv[i], "--screenshot-command") == 0 && hasValue) {
            option.command = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--screenshot-after") == 0 && hasValue) {
            option.afterSeconds = std::max(0, std::atoi(argv[++i]));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return option;
}

namespace {

bool ColumnShown(const QAbstractItemView* view, int column)
{
    if (const auto* tree = qobject_cast<const QTreeView*>(view))
        return !tree->isColumnHidden(column);
    if (const auto* table = qobject_cast<const QTableView*>(view))
        return !table->isColumnHidden(column);
    return column == 0;
}

// The rows a list or table shows, each one line with its cells apart by tabs; a list of two panes
// gives each pane's columns.
QStringList RowTexts(const QAbstractItemView* view)
{
    QStringList rows;
    const QAbstractItemModel* model = view->model();
    if (!model)
        return rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column) {
            if (ColumnShown(view, column))
                cells << model->index(row, column).data().toString();
        }
        if (!cells.isEmpty())
            rows << cells.join(QLatin1Char('\t'));
    }
    return rows;
}

// The texts a window shows, in the order of its controls (a menu: its items; a list or a table:
// its rows).
QStringList ShownTexts(const QWidget* window)
{
    QStringList texts;
    if (!window->windowTitle().isEmpty())
        texts << window->windowTitle();
    if (const auto* menu = qobject_cast<const QMenu*>(window)) {
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
        return texts;
    }
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->text().isEmpty())
            texts << label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(child); button && !button->text().isEmpty())
            texts << button->text();
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(child); view && !qobject_cast<const QHeaderView*>(child))
            texts << RowTexts(view);
    }
    return texts;
}

bool SavePicture(QWidget* window, const QString& file)
{
    QImage picture = window->grab().toImage();
    picture.setText(QStringLiteral("Description"), ShownTexts(window).join(QLatin1Char('\n')));
    if (picture.save(file))
        return true;
    std::fprintf(stderr, "tarvikrm: cannot write the screenshot %s\n", qPrintable(file));
    return false;
}

// A window of its own that the command opened beside the frame (not modal, not a menu).
QWidget* OpenedOwnedWindow(QWidget* frame)
{
    QWidget* opened = nullptr;
    for (QWidget* child : frame->findChildren<QWidget*>()) {
        if (child->isWindow() && child->isVisible() && !qobject_cast<QMenu*>(child))
            opened = child;
    }
    return opened;
}

}  // namespace

void ScheduleScreenshot(const ScreenshotOption& option, QWidget* window, std::function<void(int)> command)
{
    QPointer<QWidget> target(window);
    QTimer::singleShot(option.afterSeconds * 1000, window, [target, option, command] {
        if (!target)
            return;
        if (!option.command || !command) {
            SavePicture(target, option.file);
            target->close();
            return;
        }
        // The command may run a modal loop: the picture is taken from inside it, and closing what
        // the command opened lets it return.
        QTimer::singleShot(500, target, [target, file = option.file] {
            QWidget* opened = QApplication::activeModalWidget();
            if (!opened)
                opened = QApplication::activePopupWidget();
            if (!opened)
                opened = OpenedOwnedWindow(target);
            SavePicture(opened ? opened : target.data(), file);
            if (opened)
                opened->close();
            target->close();
        });
        command(*option.command);
    });
}
