#include "monitor/qt/connection_list_accessible.h"

#include "monitor/qt/connection_list_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

ConnectionListView* ListOf(const QObject* pane)
{
    for (QObject* up = pane ? pane->parent() : nullptr; up; up = up->parent()) {
        if (auto* list = qobject_cast<ConnectionListView*>(up))
            return list;
    }
    return nullptr;
}

// The model columns the list shows, in the order they stand on the screen.
std::vector<int> ShownColumns(const ConnectionListView& list)
{
    std::vector<int> shown;
    for (std::size_t column = 0; column < kColumnCount; ++column) {
        if (list.IsColumnShown(column))
            shown.push_back(static_cast<int>(column));
    }
    return shown;
}

QRect GlobalRect(const QWidget* widget, const QRect& local)
{
    return local.isEmpty() ? QRect() : local.translated(widget->mapToGlobal(QPoint(0, 0)));
}

class ListTable;

// A cell of the table, or the title of one of its columns (row -1).
class ListCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ListCell(ConnectionListView* list, int row, int column)
        : list_(list), row_(row), column_(column),
          index_(row < 0 ? QModelIndex() : list->RightPane()->model()->index(row, column))
    {
    }

    bool IsTitle() const { return row_ < 0; }
    int Row() const { return row_; }
    int Column() const { return column_; }

    bool isValid() const override { return list_ && (IsTitle() || index_.isValid()); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return list_ ? QAccessible::queryAccessibleInterface(list_->RightPane()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (IsTitle())
            return t == QAccessible::Name
                       ? list_->RightPane()->model()->headerData(column_, Qt::Horizontal).toString()
                       : QString();
        if (t == QAccessible::Name)
            return index_.data(Qt::AccessibleTextRole).toString();
        if (t == QAccessible::Description)
            return index_.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QTreeView* pane = list_->PaneOf(static_cast<std::size_t>(column_));
        if (IsTitle()) {
            const QHeaderView* header = pane->header();
            if (header->isHidden())
                return {};
            return GlobalRect(header, QRect(header->sectionViewportPosition(column_), 0,
                                            header->sectionSize(column_), header->height()));
        }
        return GlobalRect(pane->viewport(), pane->visualRect(index_).intersected(pane->viewport()->rect()));
    }

    QAccessible::Role role() const override { return IsTitle() ? QAccessible::ColumnHeader : QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.invisible = rect().isEmpty();
        state.offscreen = state.invisible;
        if (IsTitle())
            return state;
        const QTreeView* right = list_->RightPane();
        state.selectable = true;
        state.selected = isSelected();
        state.focusable = true;
        state.focused = right->hasFocus() && right->currentIndex().row() == row_ && IsCurrentColumn();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override
    {
        return isValid() && !IsTitle() && list_->RightPane()->selectionModel()->isRowSelected(row_, QModelIndex());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override;
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // The current cell of the right pane, or the first shown column when the current one is not.
    bool IsCurrentColumn() const
    {
        const std::vector<int> shown = ShownColumns(*list_);
        const int current = list_->RightPane()->currentIndex().column();
        const bool currentShown = std::find(shown.begin(), shown.end(), current) != shown.end();
        return column_ == current || (!currentShown && !shown.empty() && column_ == shown.front());
    }

    QPointer<ConnectionListView> list_;
    int row_;
    int column_;
    QPersistentModelIndex index_;
};

// The right pane: the whole list as one table, the titles of the shown columns first, then the
// rows with their shown cells.
class ListTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    ListTable(QTreeView* pane, ConnectionListView* list) : QAccessibleWidget(pane, QAccessible::Table), list_(list) {}
    ~ListTable() override { Forget(); }
    ListTable(const ListTable&) = delete;
    ListTable& operator=(const ListTable&) = delete;

    // The child index of a cell (row -1: a title); -1 when its column is not shown.
    int ChildIndex(int row, int column) const
    {
        const std::vector<int> shown = ShownColumns(*list_);
        const auto at = std::find(shown.begin(), shown.end(), column);
        if (at == shown.end() || row < -1)
            return -1;
        return (row + 1) * static_cast<int>(shown.size()) + static_cast<int>(at - shown.begin());
    }
    QAccessibleInterface* Cell(int row, int column) const
    {
        if (row >= list_->RightPane()->model()->rowCount() || ChildIndex(row, column) < 0)
            return nullptr;
        const auto known = cells_.find({row, column});
        if (known != cells_.end())
            return QAccessible::accessibleInterface(known->second);
        auto* cell = new ListCell(list_, row, column);
        cells_[{row, column}] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }
    // The cells are numbered anew: every interface made so far goes.
    void Forget()
    {
        for (const auto& [place, id] : cells_)
            QAccessible::deleteAccessibleInterface(id);
        cells_.clear();
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return list_ ? list_->accessibleName() : QString();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override
    {
        if (!list_)
            return 0;
        return (list_->RightPane()->model()->rowCount() + 1) * static_cast<int>(ShownColumns(*list_).size());
    }
    QAccessibleInterface* child(int index) const override
    {
        if (!list_ || index < 0)
            return nullptr;
        const std::vector<int> shown = ShownColumns(*list_);
        if (shown.empty())
            return nullptr;
        const auto width = static_cast<int>(shown.size());
        return Cell(index / width - 1, shown[static_cast<std::size_t>(index % width)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* cell = dynamic_cast<const ListCell*>(child);
        return cell && list_ ? ChildIndex(cell->Row(), cell->Column()) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (!list_)
            return nullptr;
        for (QTreeView* pane : {list_->LeftPane(), list_->RightPane()}) {
            const QPoint inside = pane->viewport()->mapFromGlobal(QPoint(x, y));
            if (!pane->viewport()->rect().contains(inside))
                continue;
            const QModelIndex index = pane->indexAt(inside);
            return index.isValid() ? Cell(index.row(), index.column()) : nullptr;
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QTreeView* right = list_ ? list_->RightPane() : nullptr;
        if (!right || !right->hasFocus() || !right->currentIndex().isValid())
            return nullptr;
        return CurrentCell(right->currentIndex());
    }
    // The cell that stands for index: its own, or its row's first shown one.
    QAccessibleInterface* CurrentCell(const QModelIndex& index) const
    {
        if (QAccessibleInterface* own = Cell(index.row(), index.column()))
            return own;
        const std::vector<int> shown = ShownColumns(*list_);
        return shown.empty() ? nullptr : Cell(index.row(), shown.front());
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        const std::vector<int> shown = ShownColumns(*list_);
        if (column < 0 || column >= static_cast<int>(shown.size()) || row < 0)
            return nullptr;
        return Cell(row, shown[static_cast<std::size_t>(column)]);
    }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const int row : selectedRows()) {
            for (const int column : ShownColumns(*list_))
                cells.append(Cell(row, column));
        }
        return cells;
    }
    QString columnDescription(int column) const override
    {
        const std::vector<int> shown = ShownColumns(*list_);
        if (column < 0 || column >= static_cast<int>(shown.size()))
            return {};
        return list_->RightPane()->model()->headerData(shown[static_cast<std::size_t>(column)], Qt::Horizontal).toString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    int columnCount() const override { return static_cast<int>(ShownColumns(*list_).size()); }
    int rowCount() const override { return list_->RightPane()->model()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        for (const QModelIndex& index : list_->RightPane()->selectionModel()->selectedRows())
            rows.append(index.row());
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        return list_->RightPane()->selectionModel()->isRowSelected(row, QModelIndex());
    }
    // One row at a time, as the mouse and the keyboard select.
    bool selectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        list_->SelectRow(static_cast<std::size_t>(row));
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override
    {
        if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            Forget();
    }

private:
    QPointer<ConnectionListView> list_;
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

// The left pane: its columns are the table's first ones, so it has no children of its own.
class NamesPane : public QAccessibleWidget {
public:
    explicit NamesPane(QWidget* pane) : QAccessibleWidget(pane, QAccessible::Pane) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
};

QAccessibleInterface* PaneInterface(const QString& className, QObject* object)
{
    if (className != QLatin1String("QTreeView"))
        return nullptr;
    ConnectionListView* list = ListOf(object);
    if (!list)
        return nullptr;
    if (object == list->RightPane())
        return new ListTable(list->RightPane(), list);
    if (object == list->LeftPane())
        return new NamesPane(list->LeftPane());
    return nullptr;
}

// Without assistive technology listening there is no table to tell.
ListTable* TableOf(QTreeView* pane)
{
    if (!QAccessible::isActive())
        return nullptr;
    ConnectionListView* list = ListOf(pane);
    if (!list || pane != list->RightPane())
        return nullptr;
    return dynamic_cast<ListTable*>(QAccessible::queryAccessibleInterface(pane));
}

void Tell(QTreeView* pane, QAccessible::Event type, int child)
{
    if (child < 0)
        return;
    QAccessibleEvent event(pane, type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void InstallConnectionListAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(PaneInterface);
        return true;
    }();
    (void)installed;
}

void TellCurrentCell(QTreeView* pane, const QModelIndex& current)
{
    ListTable* table = TableOf(pane);
    if (!table || !current.isValid() || !pane->hasFocus())
        return;
    if (QAccessibleInterface* cell = table->CurrentCell(current))
        Tell(pane, QAccessible::Focus, table->indexOfChild(cell));
}

void TellSelectionChanged(QTreeView* pane, const QItemSelection& selected, const QItemSelection& deselected)
{
    ListTable* table = TableOf(pane);
    if (!table)
        return;
    for (const auto& [indexes, type] : {std::pair{selected.indexes(), QAccessible::SelectionAdd},
                                        std::pair{deselected.indexes(), QAccessible::SelectionRemove}}) {
        if (indexes.isEmpty())
            continue;
        if (QAccessibleInterface* cell = table->CurrentCell(indexes.first()))
            Tell(pane, type, table->indexOfChild(cell));
    }
}

void TellColumnsChanged(QTreeView* pane)
{
    if (!TableOf(pane))
        return;
    QAccessibleTableModelChangeEvent event(pane, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
}

QList<QAccessibleInterface*> ListCell::columnHeaderCells() const
{
    auto* table = dynamic_cast<ListTable*>(parent());
    QAccessibleInterface* title = table ? table->Cell(-1, column_) : nullptr;
    return title ? QList<QAccessibleInterface*>{title} : QList<QAccessibleInterface*>{};
}

int ListCell::columnIndex() const
{
    if (!list_)
        return -1;
    const std::vector<int> shown = ShownColumns(*list_);
    const auto at = std::find(shown.begin(), shown.end(), column_);
    return at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
}
