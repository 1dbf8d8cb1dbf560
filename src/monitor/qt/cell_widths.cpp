#include "monitor/qt/cell_widths.h"

#include "monitor/qt/connection_list_model.h"

#include <algorithm>
#include <limits>

int CellWidths::TextWidth(std::size_t column, const QString& text)
{
    QHash<QString, int>& known = known_[column];
    const auto found = known.constFind(text);
    if (found != known.constEnd())
        return *found;
    const int width = measure_(column, text);
    // Counters and times bring new texts every second: what was measured long ago goes.
    if (static_cast<std::size_t>(known.size()) >= std::max(kMeasuredRows, rows_.size()) * 2)
        known.clear();
    known.insert(text, width);
    return width;
}

int CellWidths::ColumnWidth(std::size_t column)
{
    BringUpToDate();
    if (rows_.empty())
        return -1;
    int widest = 0;
    for (const RowWidths& row : rows_)
        widest = std::max<int>(widest, row[column]);
    return widest;
}

void CellWidths::RowsReset() { current_ = false; }

void CellWidths::RowChanged(std::size_t row)
{
    // Measured when the widths are asked for, which most changes never cause.
    if (current_ && row < rows_.size() && std::find(changed_.begin(), changed_.end(), row) == changed_.end())
        changed_.push_back(row);
}

void CellWidths::Forget()
{
    for (QHash<QString, int>& known : known_)
        known.clear();
    newRow_.reset();
    current_ = false;
}

void CellWidths::MeasureRow(std::size_t row)
{
    const bool onlyUserEntry = model_.ShowsOnlyItsUserEntry(row);
    RowWidths& widths = rows_[row];
    for (std::size_t column = 0; column < kColumnCount; ++column) {
        if (onlyUserEntry && newRow_ && !ConnectionListModel::IsUserEntryColumn(model_.Field(column))) {
            widths[column] = (*newRow_)[column];
            continue;
        }
        const int width = TextWidth(column, model_.CellText(row, column));
        widths[column] = static_cast<std::uint16_t>(std::clamp(width, 0, int{std::numeric_limits<std::uint16_t>::max()}));
    }
    if (onlyUserEntry && !newRow_)
        newRow_ = widths;
}

void CellWidths::BringUpToDate()
{
    if (current_) {
        for (const std::size_t row : changed_)
            MeasureRow(row);
        changed_.clear();
        return;
    }
    changed_.clear();
    // Rows further down count once a sample changed them; a list of many thousand new users
    // would otherwise be measured text by text.
    rows_.assign(static_cast<std::size_t>(model_.rowCount()), RowWidths{});
    for (std::size_t row = 0; row < std::min(rows_.size(), kMeasuredRows); ++row)
        MeasureRow(row);
    current_ = true;
}
