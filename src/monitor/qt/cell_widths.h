#pragma once
// The width of the cells of the connection list, kept per row, so that the widest value of a
// column is found without measuring its texts again: a text is measured once per column (until
// the font changes), and a rebuild measures only the user's own texts of each row, since every
// other cell of a new row shows the same.
#include "monitor/list_columns.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class ConnectionListModel;

class CellWidths {
public:
    // As the view's own measure, the first thousand rows; a row below counts from its first change.
    static constexpr std::size_t kMeasuredRows = 1000;

    // The pixel width a text takes in a column's cell, as the list draws it. A function, not a
    // signal: the widths are its answers.
    using Measure = std::function<int(std::size_t column, const QString& text)>;

    CellWidths(const ConnectionListModel& model, Measure measure) : model_(model), measure_(std::move(measure)) {}

    int TextWidth(std::size_t column, const QString& text);
    // The widest cell of a column; -1 when there are no rows.
    int ColumnWidth(std::size_t column);

    void RowsReset();                  // the model holds other rows now
    void RowChanged(std::size_t row);  // one row shows other values
    void Forget();                     // the font or the style changed: measure everything again

private:
    using RowWidths = std::array<std::uint16_t, kColumnCount>;
    void MeasureRow(std::size_t row);
    void BringUpToDate();

    const ConnectionListModel& model_;
    Measure measure_;
    std::array<QHash<QString, int>, kColumnCount> known_;
    std::vector<RowWidths> rows_;
    std::optional<RowWidths> newRow_;  // the widths of a row that shows only its user entry
    std::vector<std::size_t> changed_;  // rows to measure again
    bool current_ = false;
};
