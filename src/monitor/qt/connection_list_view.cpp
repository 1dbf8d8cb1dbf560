#include "monitor/qt/connection_list_view.h"

#include "monitor/qt/cell_widths.h"
#include "monitor/qt/connection_list_accessible.h"
#include "monitor/qt/connection_list_model.h"
#include "monitor/qt/plain_text_cell.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace {

constexpr int kIconSize = 16;

// One height for every row of both panes, and for sizing the list to a number of rows.
int RowHeightFor(const QFontMetrics& metrics) { return std::max(metrics.height() + 4, kIconSize + 2); }

// Draws each column's vertical separator and the state icon centred in its cell, and gives every
// row of both panes one height, so that the panes' rows stay side by side.
class ColumnDelegate : public QStyledItemDelegate {
public:
    ColumnDelegate(const ConnectionListModel* model, CellWidths* widths, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), widths_(widths)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (!PaintPlainTextCell(painter, cell)) {
            const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);
        }
        const std::uint32_t flags = model_->DataFlags(static_cast<std::size_t>(index.column()));
        if (flags & column_flags::kIcon) {
            const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
            const QRect target = QStyle::alignedRect(option.direction, Qt::AlignCenter, QSize(kIconSize, kIconSize),
                                                     option.rect);
            icon.paint(painter, target);
        }
        if (flags & column_flags::kVerticalSeparator) {
            painter->save();
            painter->setPen(option.palette.color(QPalette::Mid));
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->restore();
        }
    }

    // The width comes from the list's measured texts: the view asks for a row's size hint each
    // time its first row changes, and laying out every text of the row again costs more than the
    // repaint.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto column = static_cast<std::size_t>(index.column());
        return {widths_->TextWidth(column, model_->CellText(static_cast<std::size_t>(index.row()), column)),
                RowHeight(option)};
    }

    // What sizeHint() gives for a cell of index's column showing text.
    QSize MeasureText(const QStyleOptionViewItem& option, const QModelIndex& index, const QString& text) const
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.text = text;
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), widget);
        if (model_->DataFlags(static_cast<std::size_t>(index.column())) & column_flags::kIcon)
            size.setWidth(std::max(size.width(), kIconSize + 8));
        size.setHeight(RowHeight(option));
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // The icon is painted by hand, centred; the style draws the cell without it.
        if (model_->DataFlags(static_cast<std::size_t>(index.column())) & column_flags::kIcon) {
            option->features &= ~QStyleOptionViewItem::HasDecoration;
            option->icon = QIcon();
        }
    }

private:
    static int RowHeight(const QStyleOptionViewItem& option) { return RowHeightFor(option.fontMetrics); }

    const ConnectionListModel* model_;
    CellWidths* widths_;
};

// A pane that tells how its cells are drawn, for measuring them.
class ListPane : public QTreeView {
public:
    using QTreeView::QTreeView;
    QStyleOptionViewItem CellOption() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }

protected:
    // QTreeView's own tell assistive technology of the current cell and of the selection by
    // numbers that count every model column; the list's accessible table counts the columns on
    // the screen, so these tell it by its own numbers (connection_list_accessible.h).
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QAbstractItemView::currentChanged(current, previous);
        // The focus frame spans the whole row.
        UpdateRow(previous);
        UpdateRow(current);
        TellCurrentCell(this, current);
    }
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override
    {
        QAbstractItemView::selectionChanged(selected, deselected);
        TellSelectionChanged(this, selected, deselected);
    }

    // For a region of several rectangles the view paints every row it touches whole; painted one
    // rectangle at a time, a poll that changed two rows repaints only their changed cells.
    void paintEvent(QPaintEvent* event) override
    {
        const QRegion& region = event->region();
        if (region.rectCount() <= 1) {
            QTreeView::paintEvent(event);
            return;
        }
        for (const QRect& rect : region) {
            QPaintEvent part(rect);
            QTreeView::paintEvent(&part);
        }
    }

private:
    void UpdateRow(const QModelIndex& index)
    {
        if (!index.isValid())
            return;
        // The row's place from any column this pane shows: a hidden one has none.
        for (int column = 0; column < model()->columnCount(); ++column) {
            if (isColumnHidden(column))
                continue;
            const QRect cell = visualRect(index.siblingAtColumn(column));
            viewport()->update(QRect(0, cell.top(), viewport()->width(), cell.height()));
            return;
        }
    }
};

QTreeView* MakePane(ConnectionListModel* model, CellWidths* widths, QWidget* parent)
{
    auto* pane = new ListPane(parent);
    pane->setModel(model);
    pane->setItemDelegate(new ColumnDelegate(model, widths, pane));
    pane->setRootIsDecorated(false);
    pane->setItemsExpandable(false);
    pane->setUniformRowHeights(true);
    pane->setAllColumnsShowFocus(true);
    pane->setSelectionBehavior(QAbstractItemView::SelectRows);
    pane->setSelectionMode(QAbstractItemView::SingleSelection);
    pane->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pane->setIconSize(QSize(16, 16));
    pane->header()->setStretchLastSection(false);
    pane->header()->setSectionsMovable(false);
    pane->header()->setSectionResizeMode(QHeaderView::Interactive);
    pane->header()->setDefaultAlignment(Qt::AlignCenter);
    return pane;
}

}  // namespace

ConnectionListView::ConnectionListView(ConnectionListModel* model, QWidget* parent)
    : QWidget(parent), model_(model),
      widths_(std::make_unique<CellWidths>(
          *model, [this](std::size_t column, const QString& text) { return MeasureCell(column, text); })),
      splitter_(new QSplitter(Qt::Horizontal, this)), left_(MakePane(model, widths_.get(), splitter_)),
      right_(MakePane(model, widths_.get(), splitter_))
{
    InstallConnectionListAccessibility();
    connect(model, &QAbstractItemModel::modelReset, this, [this] { widths_->RowsReset(); });
    titleWidths_.fill(-1);
    connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { titleWidths_.fill(-1); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(left_);
    splitter_->addWidget(right_);
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);

    // One selection for both panes.
    QItemSelectionModel* shared = right_->selectionModel();
    QItemSelectionModel* own = left_->selectionModel();
    left_->setSelectionModel(shared);
    delete own;
    connect(shared, &QItemSelectionModel::selectionChanged, this, [this] { Q_EMIT SelectionChanged(SelectedRow()); });

    // One vertical scroll position: the right pane's bar serves both.
    left_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(right_->verticalScrollBar(), &QScrollBar::valueChanged, left_->verticalScrollBar(), &QScrollBar::setValue);
    connect(left_->verticalScrollBar(), &QScrollBar::valueChanged, right_->verticalScrollBar(), &QScrollBar::setValue);
    // Both panes keep a horizontal bar, so their rows stay at the same heights.
    left_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    right_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    hidden_ = InitialHiddenColumns();
    SetHiddenColumns(hidden_);
    SetSplitPosition(kInitialSplit);
    // Only a drag of the bar moves the splitter with this signal.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { splitMovedByUser_ = true; });

    // One tab stop: the keyboard works the right pane, and a click into the left one gives the
    // focus to the right one too.
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(right_);
    left_->setFocusPolicy(Qt::ClickFocus);
    left_->setFocusProxy(right_);

    // The mouse's and the context-menu key's requests arrive as context-menu events; Shift+F10
    // is a key of its own.
    for (QTreeView* pane : {left_, right_}) {
        pane->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(pane, &QWidget::customContextMenuRequested, this, [this] { RequestContextMenu(); });
        pane->installEventFilter(this);
    }
}

void ConnectionListView::RequestContextMenu() { Q_EMIT ContextMenuRequested(); }

int ConnectionListView::FirstShownRightColumn() const
{
    for (std::size_t column = kLeftPaneColumns; column < kColumnCount; ++column) {
        if (!right_->isColumnHidden(static_cast<int>(column)))
            return static_cast<int>(column);
    }
    return 0;
}

bool ConnectionListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keys work the right pane, whose cursor would spend a first key stepping out of a
        // column it does not show (the state icon and the name are in the left pane).
        const QModelIndex current = right_->currentIndex();
        if (watched == right_ && current.isValid() && right_->isColumnHidden(current.column()))
            right_->selectionModel()->setCurrentIndex(current.siblingAtColumn(FirstShownRightColumn()),
                                                      QItemSelectionModel::NoUpdate);
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
            RequestContextMenu();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::optional<std::size_t> ConnectionListView::SelectedRow() const
{
    const QModelIndexList rows = right_->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return static_cast<std::size_t>(rows.first().row());
}

void ConnectionListView::SelectRow(std::size_t row)
{
    const QModelIndex index = model_->index(static_cast<int>(row), FirstShownRightColumn());
    right_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QTreeView* ConnectionListView::PaneOf(std::size_t column) const
{
    return column < kLeftPaneColumns ? left_ : right_;
}

void ConnectionListView::SetHiddenColumns(const std::array<bool, kColumnCount>& hidden)
{
    hidden_ = hidden;
    for (std::size_t column = 0; column < kColumnCount; ++column) {
        const bool left = column < kLeftPaneColumns;
        left_->setColumnHidden(static_cast<int>(column), !left || hidden[column]);
        right_->setColumnHidden(static_cast<int>(column), left || hidden[column]);
    }
    TellColumnsChanged(right_);
    RefreshColumnLayout();
}

bool ConnectionListView::IsColumnShown(std::size_t column) const
{
    return !PaneOf(column)->isColumnHidden(static_cast<int>(column));
}

void ConnectionListView::SetTitlesShown(bool shown)
{
    titlesShown_ = shown;
    left_->header()->setVisible(shown);
    right_->header()->setVisible(shown);
}

ConnectionListView::~ConnectionListView() = default;

void ConnectionListView::RefreshColumnLayout()
{
    // As the view's resizeColumnToContents(), from the kept cell widths.
    for (std::size_t column = 0; column < kColumnCount; ++column) {
        if (hidden_[column])
            continue;
        QHeaderView* header = PaneOf(column)->header();
        const int section = static_cast<int>(column);
        const int titleWidth = header->isHidden() ? 0 : TitleWidth(column);
        header->resizeSection(section, std::max(widths_->ColumnWidth(column), titleWidth));
    }
}

int ConnectionListView::TitleWidth(std::size_t column)
{
    int& width = titleWidths_[column];
    if (width < 0)
        width = PaneOf(column)->header()->sectionSizeHint(static_cast<int>(column));
    return width;
}

void ConnectionListView::RefreshRow(std::size_t row)
{
    model_->RowChanged(row);
    widths_->RowChanged(row);
}

int ConnectionListView::ColumnDataWidth(std::size_t column) const { return std::max(0, widths_->ColumnWidth(column)); }

int ConnectionListView::MeasureCell(std::size_t column, const QString& text) const
{
    const auto* pane = static_cast<const ListPane*>(PaneOf(column));
    const auto* delegate = static_cast<const ColumnDelegate*>(pane->itemDelegate());
    const QModelIndex sameColumn = model_->index(0, static_cast<int>(column));
    return delegate->MeasureText(pane->CellOption(), sameColumn, text).width();
}

void ConnectionListView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        widths_->Forget();
        titleWidths_.fill(-1);
    }
    QWidget::changeEvent(event);
}

int ConnectionListView::AverageCharWidth() const { return fontMetrics().averageCharWidth(); }

void ConnectionListView::SetSplitPosition(int position)
{
    const int total = std::max(splitter_->width(), position + 1);
    splitter_->setSizes({position, std::max(1, total - position - splitter_->handleWidth())});
}

int ConnectionListView::SplitPosition() const { return splitter_->sizes().value(0); }

QSize ConnectionListView::SizeForRows(int rows) const
{
    const int rowHeight = std::max(right_->sizeHintForRow(0), RowHeightFor(fontMetrics()));
    int height = rows * rowHeight + right_->horizontalScrollBar()->sizeHint().height() + 2 * right_->frameWidth();
    if (titlesShown_)
        height += right_->header()->sizeHint().height();
    int columns = 0;
    for (std::size_t column = kLeftPaneColumns; column < kColumnCount; ++column) {
        if (!right_->isColumnHidden(static_cast<int>(column)))
            columns += right_->header()->sectionSize(static_cast<int>(column));
    }
    const int width = SplitPosition() + splitter_->handleWidth() + columns +
                      right_->verticalScrollBar()->sizeHint().width() + 2 * right_->frameWidth();
    return {width, height};
}
