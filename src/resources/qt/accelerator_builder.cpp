#include "resources/qt/resource_builder.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <optional>

namespace {

// The key sequence that types this character with Ctrl held: a capital needs Shift as well.
std::optional<QKeySequence> SequenceFor(const AcceleratorEntry& entry)
{
    Qt::KeyboardModifiers modifiers = entry.control ? Qt::ControlModifier : Qt::NoModifier;
    const char c = entry.key;
    Qt::Key key;
    if (c >= 'a' && c <= 'z') {
        key = static_cast<Qt::Key>(Qt::Key_A + (c - 'a'));
    } else if (c >= 'A' && c <= 'Z') {
        key = static_cast<Qt::Key>(Qt::Key_A + (c - 'A'));
        modifiers |= Qt::ShiftModifier;
    } else if (c >= '0' && c <= '9') {
        key = static_cast<Qt::Key>(Qt::Key_0 + (c - '0'));
    } else {
        return std::nullopt;
    }
    return QKeySequence(QKeyCombination(modifiers, key));
}

}  // namespace

bool AttachAcceleratorTable(ResourceId tableId, QWidget* window, std::function<void(ResourceId)> command)
{
    const AcceleratorTable* table = FindAcceleratorTable(tableId);
    if (!table || !window)
        return false;
    for (const AcceleratorEntry& entry : table->entries) {
        const std::optional<QKeySequence> sequence = SequenceFor(entry);
        if (!sequence)
            continue;
        auto* shortcut = new QShortcut(*sequence, window);
        shortcut->setContext(Qt::WindowShortcut);
        const ResourceId id = entry.command;
        QObject::connect(shortcut, &QShortcut::activated, shortcut, [command, id] {
            if (command)
                command(id);
        });
    }
    return true;
}
