#include "monitor/qt/connection_list_view.h"

#include "monitor/qt/cell_widths.h"
#include "monitor/qt/connection_list_accessible.h"
#include "monitor/qt/connection_list_model.h"
#include "monitor/qt/plain_text_cell.h"
#include "monitor/qt/separator_shape.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <map>
#include <vector>

namespace {

constexpr int kIconSize = 16;

// One height for every row of both panes, and for sizing the list to a number of rows.
int RowHeightFor(const QFontMetrics& metrics) { return std::max(metrics.height() + 4, kIconSize + 2); }

// Draws each column's vertical separator and the state icon centred in its cell, and gives every
// row of both panes one height, so that the panes' rows stay side by side.
class ColumnDelegate : public QStyledItemDelegate {
public:
    ColumnDelegate(const ConnectionListModel* model, CellWidths* widths, PlainTextCells* cells, QObject* parent)
        : QStyledItemDelegate(parent), model_(model), widths_(widths), cells_(cells)
    {
    }

    void SetByStyle(bool byStyle) { byStyle_ = byStyle; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (byStyle_ || !cells_->Paint(painter, cell)) {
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
        if (flags & column_flags::kVerticalSeparator)
            PaintSeparator(painter, option);
    }

    // Paints a text cell of a repaint that the pane paints itself, with the pane's own painter:
    // cell is the view's option for it, to which the index's data is added here as
    // initStyleOption() adds it for this model (the text and its alignment; the model gives no
    // font, colours, check state or background), without asking the model for every role there
    // is, which cost more than drawing the text. False, having painted nothing, for a cell that
    // paint() must draw: the icon's, an empty one, one the kept texts cannot draw.
    bool PaintText(QPainter* painter, QStyleOptionViewItem& cell, const QModelIndex& index) const
    {
        const auto column = static_cast<std::size_t>(index.column());
        const std::uint32_t flags = model_->DataFlags(column);
        if (byStyle_ || (flags & column_flags::kIcon))
            return false;
        cell.index = index;
        cell.text = model_->CellText(static_cast<std::size_t>(index.row()), column);
        if (cell.text.isEmpty() || cell.text.contains(QLatin1Char('\n')))
            return false;
        cell.features |= QStyleOptionViewItem::HasDisplay;
        cell.displayAlignment = model_->DataAlignment(column);
        cell.backgroundBrush = QBrush();
        if (!cells_->Paint(painter, cell, true))
            return false;
        if (flags & column_flags::kVerticalSeparator)
            PaintSeparator(painter, cell);
        return true;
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

    // The column's separator: a line down the cell's last column of pixels in the palette's mid
    // tone, filled as the pixels the pen's line covers (stroking a line cost more than the rest of
    // the cell).
    void PaintSeparator(QPainter* painter, const QStyleOptionViewItem& option) const
    {
        const QColor colour = option.palette.color(QPalette::Mid);
        const std::optional<QRectF> covered = separators_.Covered(*painter, option.rect.height());
        if (!covered) {
            painter->save();
            painter->setPen(colour);
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->restore();
            return;
        }
        painter->fillRect(covered->translated(option.rect.topRight()), colour);
    }

    const ConnectionListModel* model_;
    CellWidths* widths_;
    PlainTextCells* cells_;
    mutable SeparatorShapes separators_;
    bool byStyle_ = false;
};

// A pane that tells how its cells are drawn, for measuring them, and paints the cells of a
// repaint itself: the tree view's own painting asks the X server where the mouse pointer is on
// every paint (for the branch under it, which these panes do not show), and each such round trip
// wakes the program twice more. Whatever the view draws beyond its cells, it paints itself: the
// row under the mouse, a drop, an edit, an animation, columns moved out of order.
class ListPane : public QTreeView {
public:
    ListPane(PlainTextCells* cells, QWidget* parent) : QTreeView(parent), cells_(cells) {}
    QStyleOptionViewItem CellOption() const
    {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        return option;
    }
    void SetByStyle(bool byStyle) { byStyle_ = byStyle; }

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

    void paintEvent(QPaintEvent* event) override
    {
        const QRegion& region = event->region();
        if (!byStyle_ && PaintCells(region))
            return;
        // For a region of several rectangles the view paints every row it touches whole; painted
        // one rectangle at a time, a poll that changed two rows repaints only their changed cells.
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
    bool PaintsLikeTheView() const
    {
        return !underMouse() && state() == NoState && uniformRowHeights() && !alternatingRowColors() &&
               !header()->sectionsMoved() &&
               !isFirstColumnSpanned(0, QModelIndex()) && model() && model()->rowCount() > 0;
    }

    // Where the view would place a cell among the shown columns (QStyleOptionViewItem's
    // beginning, middle or end), from the shown columns before and after it.
    QStyleOptionViewItem::ViewItemPosition PositionOf(int column) const
    {
        const int count = header()->count();
        int before = -1, after = -1;
        for (int c = column - 1; c >= 0 && before < 0; --c)
            before = isColumnHidden(c) ? -1 : c;
        for (int c = column + 1; c < count && after < 0; ++c)
            after = isColumnHidden(c) ? -1 : c;
        if (count == 1 || (column == 0 && after == -1))
            return QStyleOptionViewItem::OnlyOne;
        if (column == 0 || before == -1)
            return QStyleOptionViewItem::Beginning;
        if (after == -1)
            return QStyleOptionViewItem::End;
        return QStyleOptionViewItem::Middle;
    }

    // The cells the region touches, each painted once, row by row, as the view's row painting
    // paints them; false when the view must paint the region itself.
    bool PaintCells(const QRegion& region)
    {
        if (!PaintsLikeTheView())
            return false;
        const int rows = model()->rowCount();
        const int columns = header()->count();
        int firstShown = -1;
        for (int c = 0; c < columns && firstShown < 0; ++c)
            firstShown = isColumnHidden(c) ? -1 : c;
        const QModelIndex current = currentIndex();
        if (firstShown < 0 || (current.isValid() && isColumnHidden(current.column())))
            return false;

        executeDelayedItemsLayout();
        const QRect firstRow = visualRect(model()->index(0, firstShown));
        if (firstRow.height() <= 0)
            return false;
        std::map<int, std::vector<bool>> cells;  // row: the columns to paint
        for (const QRect& rect : region) {
            const int top = std::max(0, (rect.top() - firstRow.top()) / firstRow.height());
            for (int row = top; row < rows; ++row) {
                const QRect rowRect = visualRect(model()->index(row, firstShown));
                if (rowRect.top() > rect.bottom())
                    break;
                if (rowRect.bottom() < rect.top())
                    continue;
                std::vector<bool>& paint = cells[row];
                paint.resize(static_cast<std::size_t>(columns));
                for (int c = 0; c < columns; ++c) {
                    const int left = columnViewportPosition(c);
                    if (!isColumnHidden(c) && left <= rect.right() && left + columnWidth(c) > rect.left())
                        paint[static_cast<std::size_t>(c)] = true;
                }
            }
        }
        if (cells.empty())
            return true;

        QPainter painter(viewport());
        QStyleOptionViewItem base;
        initViewItemOption(&base);
        const bool frameFromFirstColumn = !base.showDecorationSelected;
        base.showDecorationSelected = true;  // whole rows are selected
        const bool focused = hasFocus();
        const auto* delegate = static_cast<const ColumnDelegate*>(itemDelegate());
        // One option for every cell, of which each sets what differs: copying the view's option
        // for each cell cost more than painting its text.
        QStyleOptionViewItem cell = base;
        for (const auto& [row, paint] : cells) {
            const QRect rowRect = visualRect(model()->index(row, firstShown));
            const QStyle::State rowState = base.state | (row + 1 < rows ? QStyle::State_Sibling : QStyle::State_None);
            for (int c = 0; c < columns; ++c) {
                if (!paint[static_cast<std::size_t>(c)])
                    continue;
                const QModelIndex index = model()->index(row, c);
                cell.rect = QRect(columnViewportPosition(c), rowRect.y(), columnWidth(c), rowRect.height());
                cell.viewItemPosition = PositionOf(c);
                cell.state = rowState;
                cell.features = base.features;
                cell.palette.setCurrentColorGroup(base.palette.currentColorGroup());
                if (selectionModel()->isSelected(index))
                    cell.state |= QStyle::State_Selected;
                if (cell.state & QStyle::State_Enabled) {
                    if (!(model()->flags(index) & Qt::ItemIsEnabled)) {
                        cell.state &= ~QStyle::State_Enabled;
                        cell.palette.setCurrentColorGroup(QPalette::Disabled);
                    } else {
                        cell.palette.setCurrentColorGroup((cell.state & QStyle::State_Active) ? QPalette::Active
                                                                                             : QPalette::Inactive);
                    }
                }
                // The panel behind the cell, without the selection (the delegate draws that).
                const QStyle::State withSelection = cell.state;
                cell.state &= ~QStyle::State_Selected;
                if (cells_->StyleDraws(PlainTextCells::Part::rowPanel, cell))
                    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, this);
                cell.state = withSelection;
                if (delegate && delegate->PaintText(&painter, cell, index))
                    continue;
                // What PaintText added, paint() adds again from the model.
                itemDelegateForIndex(index)->paint(&painter, cell, index);
            }
            if (focused && current.isValid() && current.row() == row) {
                QStyleOptionViewItem rowOption = base;
                rowOption.state = rowState;
                PaintFocusFrame(&painter, rowOption, frameFromFirstColumn, rowRect, model()->index(row, 0));
            }
        }
        return true;
    }

    // The frame around the current row of the focused list, across the whole row.
    void PaintFocusFrame(QPainter* painter, const QStyleOptionViewItem& base, bool fromFirstColumn,
                         const QRect& rowRect, const QModelIndex& rowIndex) const
    {
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(base);
        frame.state |= QStyle::State_KeyboardFocusChange;
        const QPalette::ColorGroup group = (base.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        frame.backgroundColor =
            base.palette.color(group, selectionModel()->isSelected(rowIndex) ? QPalette::Highlight : QPalette::Window);
        const int x = fromFirstColumn ? header()->sectionPosition(0) : 0;
        const QRect across(x - header()->offset(), rowRect.y(), header()->length() - x, rowRect.height());
        frame.rect = style()->visualRect(layoutDirection(), viewport()->rect(), across);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter);
    }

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

    PlainTextCells* cells_;
    bool byStyle_ = false;
};

QTreeView* MakePane(ConnectionListModel* model, CellWidths* widths, PlainTextCells* cells, QWidget* parent)
{
    auto* pane = new ListPane(cells, parent);
    pane->setModel(model);
    pane->setItemDelegate(new ColumnDelegate(model, widths, cells, pane));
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
      cells_(std::make_unique<PlainTextCells>()), splitter_(new QSplitter(Qt::Horizontal, this)),
      left_(MakePane(model, widths_.get(), cells_.get(), splitter_)),
      right_(MakePane(model, widths_.get(), cells_.get(), splitter_))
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
    connect(shared, &QItemSelectionModel::selectionChanged, this, [this] {
        selectedRow_.reset();
        Q_EMIT SelectionChanged(SelectedRow());
    });
    // A reset or a change of the rows moves or clears the selection without a word from the
    // selection model.
    const auto forgetSelectedRow = [this] { selectedRow_.reset(); };
    connect(model, &QAbstractItemModel::modelReset, this, forgetSelectedRow);
    connect(model, &QAbstractItemModel::rowsInserted, this, forgetSelectedRow);
    connect(model, &QAbstractItemModel::rowsRemoved, this, forgetSelectedRow);
    connect(model, &QAbstractItemModel::rowsMoved, this, forgetSelectedRow);
    connect(model, &QAbstractItemModel::layoutChanged, this, forgetSelectedRow);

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
    if (selectedRow_)
        return *selectedRow_;
    const QModelIndexList rows = right_->selectionModel()->selectedRows();
    selectedRow_ = rows.isEmpty() ? std::nullopt : std::optional(static_cast<std::size_t>(rows.first().row()));
    return *selectedRow_;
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

void ConnectionListView::SetPaintedByStyle(bool byStyle)
{
    for (QTreeView* pane : {left_, right_}) {
        static_cast<ListPane*>(pane)->SetByStyle(byStyle);
        static_cast<ColumnDelegate*>(pane->itemDelegate())->SetByStyle(byStyle);
        pane->viewport()->update();
    }
}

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
    const QStyleOptionViewItem option = pane->CellOption();
    const auto byStyle = [&](const QString& measured) { return delegate->MeasureText(option, sameColumn, measured).width(); };
    // The counters bring new texts every second; the style lays each out to measure it, while
    // their natural width is the sum of their kept figures' advances.
    if (model_->DataFlags(column) & column_flags::kIcon)
        return byStyle(text);
    std::optional<std::optional<int>>& margin = figureMargins_[column];
    if (!margin) {
        const QString one = QStringLiteral("0"), all = QStringLiteral("0123456789:.,-");
        const std::optional<int> naturalOne = cells_->NaturalWidth(option.font, one);
        const std::optional<int> naturalAll = cells_->NaturalWidth(option.font, all);
        margin.emplace();
        if (naturalOne && naturalAll) {
            const int added = byStyle(one) - *naturalOne;
            if (byStyle(all) - *naturalAll == added)
                *margin = added;
        }
    }
    if (*margin) {
        if (const std::optional<int> natural = cells_->NaturalWidth(option.font, text))
            return *natural + **margin;
    }
    return byStyle(text);
}

void ConnectionListView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        widths_->Forget();
        titleWidths_.fill(-1);
        figureMargins_.fill(std::nullopt);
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
