#pragma once
// The connection list on screen: a details view split in two panes, the state icon and the name
// on the left, everything else on the right. The panes share one model, one selection and one
// vertical scroll position, so they read and select as one list.
#include "monitor/list_columns.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class CellWidths;
class ConnectionListModel;
class PlainTextCells;
class QSplitter;
class QTreeView;

class ConnectionListView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t kLeftPaneColumns = 2;  // the left pane ends after the name
    static constexpr int kInitialSplit = 130;

    ConnectionListView(ConnectionListModel* model, QWidget* parent = nullptr);
    ~ConnectionListView() override;

    std::optional<std::size_t> SelectedRow() const;
    void SelectRow(std::size_t row);

    void SetHiddenColumns(const std::array<bool, kColumnCount>& hidden);
    bool IsColumnShown(std::size_t column) const;
    void SetTitlesShown(bool shown);
    bool TitlesShown() const { return titlesShown_; }

    // Recomputes the width of every column from its widest value and its title.
    void RefreshColumnLayout();
    void RefreshRow(std::size_t row);
    int ColumnDataWidth(std::size_t column) const;
    int AverageCharWidth() const;
    void SetSplitPosition(int position);
    int SplitPosition() const;
    bool SplitMovedByUser() const { return splitMovedByUser_; }
    // The size that shows this many rows and every shown column whole, with the titles if they
    // are shown and both scroll bars.
    QSize SizeForRows(int rows) const;

    QTreeView* LeftPane() const { return left_; }
    QTreeView* RightPane() const { return right_; }
    // The panes paint their cells as the tree view and the style paint them, text laid out anew
    // on every paint (true), or from the text they keep (false, as they start): for comparing.
    void SetPaintedByStyle(bool byStyle);
    // The pane that holds column: the left one the state icon and the name, the right one the rest.
    QTreeView* PaneOf(std::size_t column) const;

Q_SIGNALS:
    // The selected row (or none), whenever the selection changes.
    void SelectionChanged(std::optional<std::size_t> row);
    // The user asks for the list's pop-up menu: the right mouse button, or the keyboard's
    // context-menu key or Shift+F10.
    void ContextMenuRequested();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RequestContextMenu();
    int FirstShownRightColumn() const;
    int MeasureCell(std::size_t column, const QString& text) const;

    ConnectionListModel* model_;
    std::unique_ptr<CellWidths> widths_;
    std::unique_ptr<PlainTextCells> cells_;
    QSplitter* splitter_;
    QTreeView* left_;
    QTreeView* right_;
    std::array<bool, kColumnCount> hidden_{};
    // The titles' own widths, as the header measures them; -1 until measured. Kept, since the
    // header lays every title out again each time it is asked.
    std::array<int, kColumnCount> titleWidths_{};
    // What the style adds to a counter's natural width in each column, found by measuring two of
    // them the style's way; unset until asked, empty where the two disagree.
    mutable std::array<std::optional<std::optional<int>>, kColumnCount> figureMargins_{};
    int TitleWidth(std::size_t column);
    bool titlesShown_ = true;
    bool splitMovedByUser_ = false;
    // The selected row as the selection model last said, asked anew only after the selection or
    // the rows changed: every row update asks for it, and the selection model builds a list of
    // indexes for each such question.
    mutable std::optional<std::optional<std::size_t>> selectedRow_;
};
